/*
 * Draws one selectable card and works out its height from the wrapped text. layoutTexts() wraps
 * for a given width; heightForWidth() uses it for widths that are only being tried out, while
 * relayout() keeps the result for the real width, with the fonts and icons that paintEvent()
 * needs. Resizes and palette, font or style changes therefore have to go through relayout(), or
 * painting would use stale texts and colours.
 */
#include "CreatorPreviewChoiceRow.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int padding = 16;
constexpr int symbolFrame = 32; // width of the symbol's column
constexpr int symbolSize = 22;
constexpr int spacing = 14;
constexpr int textSpacing = 5;
constexpr int markSize = 20;
constexpr qreal cornerRadius = 10;

int textWidth(int rowWidth)
{
    // Leaves out both paddings, the symbol column, the mark and two gaps: a row of 482 gives 482 -
    // 32 - 32 - 20 - 28 = 370. A row of 100 would give -12, and QStaticText does not wrap at a
    // negative width, hence the minimum of 1.
    return std::max(1, rowWidth - 2 * padding - symbolFrame - markSize - 2 * spacing);
}

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

CreatorPreviewChoiceRow::CreatorPreviewChoiceRow(CreatorPreviewPresentation presentation, QWidget* parent)
    : QAbstractButton(parent), m_presentation(presentation)
{
    setCheckable(true);
    setAutoExclusive(true); // read as a radio button
    setText(label(presentation));
    setAccessibleName(label(presentation));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, &CreatorPreviewChoiceRow::updateAccessibleValue);
    // The width is still provisional here; resizeEvent() lays the texts out again.
    relayout();
    updateAccessibleValue();
}

CreatorPreviewChoiceRow::Texts CreatorPreviewChoiceRow::layoutTexts(int width) const
{
    Texts texts{QStaticText(label(m_presentation)), QStaticText(detail(m_presentation))};
    const int available = textWidth(width);
    for (QStaticText* text : {&texts.label, &texts.detail}) {
        text->setTextFormat(Qt::PlainText);
        text->setTextWidth(available);
    }
    // prepare() lays the text out in its font, so that size() measures with that font.
    // paintEvent() has to draw with the same fonts for the measured height to hold.
    texts.label.prepare(QTransform(), AppStyle::font(AppStyle::TextStyle::headline));
    texts.detail.prepare(QTransform(), AppStyle::font(AppStyle::TextStyle::callout));
    return texts;
}

void CreatorPreviewChoiceRow::relayout()
{
    m_texts = layoutTexts(width());
    m_labelFont = AppStyle::font(AppStyle::TextStyle::headline);
    m_detailFont = AppStyle::font(AppStyle::TextStyle::callout);
    const AppStyle::Colors& colors = AppStyle::colors();
    m_symbol = SymbolIcons::icon(symbol(m_presentation), symbolSize);
    // The mark colours are fixed when the icons are made, which is why a palette change needs a
    // new relayout().
    m_selectedMark = SymbolIcons::icon(QStringLiteral("checkmark.circle.fill"), markSize, colors.accent);
    m_mark = SymbolIcons::icon(QStringLiteral("circle"), markSize, colors.secondaryText);
}

void CreatorPreviewChoiceRow::updateAccessibleValue()
{
    // Qt has no free-text value for a button; the description carries it.
    setAccessibleDescription(isChecked() ? QStringLiteral("Selected") : QString());
    update();
}

int CreatorPreviewChoiceRow::heightForWidth(int width) const
{
    const Texts texts = layoutTexts(width);
    const int textHeight = qCeil(texts.label.size().height() + textSpacing + texts.detail.size().height());
    // The tallest of text, symbol and mark decides, so a row is at least 2 * 16 + 22 = 54 high.
    return 2 * padding + std::max({textHeight, symbolSize, markSize});
}

QSize CreatorPreviewChoiceRow::sizeHint() const
{
    // Equals the inner width of the sheet, 530 - 2 * 24.
    constexpr int preferredWidth = 482;
    return {preferredWidth, heightForWidth(preferredWidth)};
}

QSize CreatorPreviewChoiceRow::minimumSizeHint() const
{
    constexpr int narrowest = 320;
    return {narrowest, heightForWidth(narrowest)};
}

void CreatorPreviewChoiceRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    relayout();
}

void CreatorPreviewChoiceRow::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange
        || event->type() == QEvent::StyleChange)
        relayout();
}

void CreatorPreviewChoiceRow::paintEvent(QPaintEvent*)
{
    const AppStyle::Colors& colors = AppStyle::colors();
    const bool selected = isChecked();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The half-pixel inset centres a one-pixel border on whole pixels, which keeps it sharp and
    // inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(outline, selected ? withAlpha(colors.accent, isDown() ? 0.2 : 0.12)
                                       : withAlpha(colors.text, isDown() ? 0.08 : 0.04));
    QPen pen(selected ? colors.accent : withAlpha(colors.text, 0.12));
    pen.setWidthF(hasFocus() ? 2 : 1);
    // Focus recolours the border even on an unselected card; the fill and the mark still tell
    // whether it is selected.
    if (hasFocus())
        pen.setColor(colors.accent);
    painter.setPen(pen);
    painter.drawPath(outline);

    const int left = padding;
    m_symbol.paint(&painter, QRect(left + (symbolFrame - symbolSize) / 2, padding, symbolSize, symbolSize));

    const int textLeft = left + symbolFrame + spacing;
    painter.setPen(colors.text);
    painter.setFont(m_labelFont);
    painter.drawStaticText(textLeft, padding, m_texts.label);
    painter.setPen(colors.secondaryText);
    painter.setFont(m_detailFont);
    // drawStaticText() takes the top-left corner, not the baseline, so the detail is placed by the
    // label's height: a label 18.4 high puts it at 16 + 19 + 5 = 40.
    painter.drawStaticText(textLeft, padding + qCeil(m_texts.label.size().height()) + textSpacing, m_texts.detail);

    (selected ? m_selectedMark : m_mark).paint(&painter, QRect(width() - padding - markSize, padding, markSize, markSize));
}
