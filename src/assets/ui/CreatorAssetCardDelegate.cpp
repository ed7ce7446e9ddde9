/*
 * Lays out and paints asset cards of one fixed size for the grid. cardHeight() and paint() add up
 * the same insets, spacings and font heights, so a change to one must be made in the other. The
 * wrapped name lines are cached by name for the current width, and setCardWidth() empties that
 * cache. paint() draws from the model's card data and also triggers the thumbnail load, so only
 * cards that get painted start one.
 */
#include "assets/ui/CreatorAssetCardDelegate.h"

#include "assets/ui/CreatorAssetGridModel.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// The symbol size of the title 2 text style.
int symbolSize()
{
    return QFontMetrics(AppStyle::font(AppStyle::TextStyle::title2)).height();
}

} // namespace

CreatorAssetCardDelegate::CreatorAssetCardDelegate(CreatorAssetGridModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(&model)
    , m_nameFont(AppStyle::font(AppStyle::TextStyle::caption))
    , m_kindFont(AppStyle::font(AppStyle::TextStyle::caption))
{
    // Measuring and drawing both use this font, so its weight must be set before any name is
    // wrapped and cached.
    m_nameFont.setWeight(QFont::DemiBold);
}

void CreatorAssetCardDelegate::setCardWidth(int width)
{
    if (width == m_cardWidth)
        return;
    m_cardWidth = width;
    // The cached lines were broken for the old width and would overflow or wrap too early at the
    // new one.
    m_nameLines.clear();
}

int CreatorAssetCardDelegate::cardHeight() const
{
    // Two name lines are counted even for a short name, which keeps cards equally tall. The fixed
    // parts come to 7 + 92 + 5 + 5 + 7 = 116 pixels, plus three text lines.
    return inset + thumbnailHeight + rowSpacing + 2 * QFontMetrics(m_nameFont).height() + rowSpacing
        + QFontMetrics(m_kindFont).height() + inset;
}

QSize CreatorAssetCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {m_cardWidth, cardHeight()};
}

QRect CreatorAssetCardDelegate::cardRect(const QRect& cell) const
{
    QRect card(0, 0, m_cardWidth, cardHeight());
    // Spare room in the cell is split around the card: a 150-pixel card in a 170-pixel cell leaves
    // about 10 on each side.
    card.moveCenter(cell.center());
    return card;
}

QStringList CreatorAssetCardDelegate::nameLines(const QString& name) const
{
    if (const auto found = m_nameLines.constFind(name); found != m_nameLines.cend())
        return *found;
    const int width = m_cardWidth - 2 * inset;
    const QFontMetrics metrics(m_nameFont);
    QStringList lines;
    QTextLayout layout(name, m_nameFont);
    QTextOption option;
    // Breaks inside a word when needed, so a long file name without spaces still fits the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == 1) { // the last line shown takes the rest, elided
            // Elides everything from the start of the second line to the end of the name, not just
            // the text that fits on that line, so the ellipsis shows that more follows.
            lines.append(metrics.elidedText(name.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        // Trimming drops the space at the break.
        lines.append(name.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    m_nameLines.insert(name, lines);
    return lines;
}

void CreatorAssetCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    // Does nothing when the asset already has an entry in the model, so repainting does not start
    // the load again.
    m_model->requestThumbnail(row);
    const CreatorAssetGridModel::Card& card = m_model->card(row);
    const AppStyle::Colors& colors = AppStyle::colors();
    const QRect rect = cardRect(option.rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The 0.75 inset is half of the 1.5 selection pen, which keeps the stroke inside the card's
    // rectangle.
    outline.addRoundedRect(QRectF(rect).adjusted(0.75, 0.75, -0.75, -0.75), cornerRadius, cornerRadius);
    painter->fillPath(outline, card.selected ? withAlpha(colors.accent, 0.16) : withAlpha(colors.text, 0.025));
    if (card.selected)
        painter->strokePath(outline, QPen(colors.accent, 1.5));

    const QRect area(rect.left() + inset, rect.top() + inset, rect.width() - 2 * inset, thumbnailHeight);
    // This inner save confines the clip to the thumbnail area. The matching restore must come
    // before the text, or the name and kind would be clipped away.
    painter->save();
    painter->setClipRect(area);
    painter->fillRect(area, withAlpha(colors.text, 0.05));
    const QPixmap picture = m_model->scaledThumbnail(row, area.size(), painter->device()->devicePixelRatioF());
    if (!picture.isNull()) {
        // The pixmap is sized in device pixels, so it is divided by its ratio for layout: 272
        // pixels at ratio 2 take 136 here.
        const QSize shown = (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
        QRect target(QPoint(), shown);
        target.moveCenter(area.center());
        painter->drawPixmap(target, picture);
    } else {
        // A missing file takes precedence over the kind, both for this symbol and for the text
        // line below.
        const QString name = card.unavailable ? QStringLiteral("externaldrive.badge.exclamationmark") : symbol(card.asset.kind);
        const int size = symbolSize();
        QRect target(0, 0, size, size);
        target.moveCenter(area.center());
        SymbolIcons::icon(name, size, colors.secondaryText).paint(painter, target);
    }
    painter->restore();

    // QRect::bottom() is the last row inside the area, so one is added to reach the first row
    // below it.
    int y = area.bottom() + 1 + rowSpacing;
    const int textWidth = rect.width() - 2 * inset;
    const QFontMetrics nameMetrics(m_nameFont);
    painter->setFont(m_nameFont);
    painter->setPen(colors.text);
    for (const QString& line : nameLines(card.asset.name)) {
        painter->drawText(QRect(area.left(), y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += nameMetrics.height();
    }
    // Counted from the thumbnail again instead of from the last name line, so the kind line stays
    // in place when the name needs only one line.
    y = area.bottom() + 1 + rowSpacing + 2 * nameMetrics.height() + rowSpacing;
    painter->setFont(m_kindFont);
    painter->setPen(card.unavailable ? colors.orange : colors.secondaryText);
    const QString kind = card.unavailable ? QStringLiteral("File unavailable") : card.kindLabel;
    painter->drawText(QRect(area.left(), y, textWidth, QFontMetrics(m_kindFont).height()), Qt::AlignLeft | Qt::AlignVCenter,
                      kind);
    painter->restore();
}
