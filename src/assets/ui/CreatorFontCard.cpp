/*
 * Draws a selectable card from stacked parts: label, wrapped preview and detail. The wrapping in
 * `lines` feeds both the height given to layouts and the painting, so what is measured is what
 * gets drawn. Its result is cached for one text width and dropped when the preview changes; the
 * face is fixed at construction and needs no such reset. Font metrics are read on the GUI thread,
 * from the same style fonts in measuring and painting.
 */
#include "assets/ui/CreatorFontCard.h"

#include "platform/text/FontRegistry.h"
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

constexpr int padding = 14;
constexpr int spacing = 6;
constexpr int radius = 10;
constexpr int checkSize = 16;

// At least as tall as the check mark, so choosing a card never changes its height.
int headlineHeight()
{
    return std::max(QFontMetrics(AppStyle::font(AppStyle::TextStyle::headline)).height(), checkSize);
}

int captionHeight()
{
    return QFontMetrics(AppStyle::font(AppStyle::TextStyle::caption)).height();
}

} // namespace

CreatorFontCard::CreatorFontCard(const QString& name, const QString& label, const QString& detail, QWidget* parent)
    : QAbstractButton(parent), m_name(name), m_label(label), m_detail(detail)
{
    m_face = FontRegistry::shared().font(name).value_or(QApplication::font());
    // Set after the lookup, so the registry's face and the application font fallback both get the
    // same pixel size.
    m_face.setPixelSize(previewPixels);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CreatorFontCard::setPreview(const QString& preview)
{
    if (preview == m_preview)
        return;
    m_preview = preview;
    // No text width is below 1, so -1 forces a new wrap even at an unchanged width. The line count
    // may differ, hence the `updateGeometry` as well as the repaint.
    m_linesWidth = -1;
    updateGeometry();
    update();
}

void CreatorFontCard::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    update();
}

// Wraps by words, breaking inside a word only when it doesn't fit. The cache is keyed on the text
// width: a 300 pixel card wraps at 300 - 28 = 272.
QStringList CreatorFontCard::lines(int width) const
{
    const int textWidth = std::max(1, width - 2 * padding);
    if (textWidth == m_linesWidth)
        return m_lines;
    m_linesWidth = textWidth;
    m_lines.clear();
    QTextLayout layout(m_preview, m_face);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textWidth);
        if (m_lines.size() == maximumPreviewLines - 1) {
            // The last line shows what is left, cut with an ellipsis.
            const QString rest = m_preview.mid(line.textStart()).simplified();
            m_lines.append(QFontMetrics(m_face).elidedText(rest, Qt::ElideRight, textWidth));
            break;
        }
        m_lines.append(m_preview.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // An empty preview still counts as one line, so the card keeps room for it.
    if (m_lines.isEmpty())
        m_lines.append(QString());
    return m_lines;
}

// Must add up the same steps as `paintEvent`. With a headline of 18, two preview lines of 36 and a
// caption of 14: 14 + 18 + 6 + 72 + 6 + 14 + 14 = 144.
int CreatorFontCard::heightForWidth(int width) const
{
    const int preview = int(lines(width).size()) * QFontMetrics(m_face).lineSpacing();
    return padding + headlineHeight() + spacing + preview + spacing + captionHeight() + padding;
}

QSize CreatorFontCard::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 480;
    return {width, heightForWidth(width)};
}

QSize CreatorFontCard::minimumSizeHint() const
{
    // Measuring at 160 replaces the single cache entry, so the next paint at another width wraps
    // again.
    return {160, heightForWidth(160)};
}

void CreatorFontCard::paintEvent(QPaintEvent*)
{
    const AppStyle::Colors& colors = AppStyle::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_chosen ? colors.accent : colors.text;
    fill.setAlphaF(m_chosen ? 0.12f : (underMouse() ? 0.07f : 0.04f));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, fill);
    if (hasFocus()) {
        QPen ring(colors.accent);
        ring.setWidthF(1.5);
        painter.setPen(ring);
        painter.drawPath(shape);
    }

    const QRect content = rect().adjusted(padding, padding, -padding, -padding);
    int y = content.top();
    const int head = headlineHeight();
    QRect labelRect(content.left(), y, content.width(), head);
    if (m_chosen) {
        // `QRect::right()` is the last pixel inside, hence the + 1. In a 300 pixel card the
        // content ends at 285, the check spans 270 to 285 and the label stops at 264.
        const QRect check(content.right() - checkSize + 1, y + (head - checkSize) / 2, checkSize, checkSize);
        SymbolIcons::icon(QStringLiteral("checkmark.circle.fill"), checkSize, colors.accent).paint(&painter, check);
        labelRect.setRight(check.left() - 6);
    }
    const QFont headline = AppStyle::font(AppStyle::TextStyle::headline);
    painter.setFont(headline);
    painter.setPen(colors.text);
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(headline).elidedText(m_label, Qt::ElideMiddle, labelRect.width()));
    y += head + spacing;

    painter.setFont(m_face);
    const QFontMetrics face(m_face);
    for (const QString& line : lines(width())) {
        painter.drawText(QRect(content.left(), y, content.width(), face.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += face.lineSpacing();
    }
    y += spacing;

    const QFont caption = AppStyle::font(AppStyle::TextStyle::caption);
    painter.setFont(caption);
    painter.setPen(colors.secondaryText);
    painter.drawText(QRect(content.left(), y, content.width(), captionHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(caption).elidedText(m_detail, Qt::ElideRight, content.width()));
}
