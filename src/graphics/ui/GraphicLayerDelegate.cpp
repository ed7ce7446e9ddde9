/*
 * Draws, measures and hit-tests one row of the layer list. Painting, clicks and tooltips all take
 * the eye's place from eyeRect, so the drawn icon and the area that reacts stay aligned. What a
 * row shows comes from the roles of GraphicLayerListModel; a click leaves as a layer id through
 * one of two optional callbacks, and the delegate changes no data itself.
 */
#include "GraphicLayerDelegate.h"

#include "graphics/ui/GraphicLayerListModel.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int inset = 7;
constexpr int eyeSize = 16;
constexpr int rowGap = 2; // between two rows' highlights
} // namespace

GraphicLayerDelegate::GraphicLayerDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_eye(SymbolIcons::icon(QStringLiteral("eye"), eyeSize)),
      m_eyeSlash(SymbolIcons::icon(QStringLiteral("eye.slash"), eyeSize))
{
}

QRect GraphicLayerDelegate::eyeRect(const QRect& row)
{
    const QRect body = row.adjusted(0, 0, 0, -rowGap);
    // QRect::right() is the last pixel inside, hence the + 1. In a 200 x 32 row at 0,0 the body is
    // 30 high, so the eye starts at x = 199 - 7 - 16 + 1 = 177 and y = 14 - 8 = 6, with 7 pixels
    // left beside it.
    return {body.right() - inset - eyeSize + 1, body.center().y() - eyeSize / 2, eyeSize, eyeSize};
}

int GraphicLayerDelegate::rowHeight(const QFontMetrics& metrics)
{
    // A font 14 high gives 16 + 14 + 2 = 32: the eye sets the minimum, and the gap below the
    // highlight counts as part of the row.
    return std::max(metrics.height(), eyeSize) + 2 * inset + rowGap;
}

void GraphicLayerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect body = option.rect.adjusted(0, 0, 0, -rowGap);
    if (index.data(GraphicLayerListModel::selectedRole).toBool()) {
        QColor purple(0xA8, 0x55, 0xF7);
        purple.setAlphaF(0.15);
        painter->setPen(Qt::NoPen);
        painter->setBrush(purple);
        painter->drawRoundedRect(QRectF(body), 6, 6);
    }
    const QRect eye = eyeRect(option.rect);
    // The title stops 6 pixels short of the eye, and this width also decides where the text is
    // elided.
    const QRect title(body.left() + inset, body.top() + inset, eye.left() - 6 - (body.left() + inset),
                      body.height() - 2 * inset);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                       title.width());
    painter->drawText(title, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, text);
    const QIcon& icon = index.data(GraphicLayerListModel::visibleRole).toBool() ? m_eye : m_eyeSlash;
    icon.paint(painter, eye);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(AppStyle::focusRing(AppStyle::colors()), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(eye).adjusted(-3, -3, 3, 3), 4, 4);
    }
    painter->restore();
}

QSize GraphicLayerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), rowHeight(option.fontMetrics)};
}

bool GraphicLayerDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    const QUuid id = index.data(GraphicLayerListModel::idRole).toUuid();
    // The eye reacts 4 pixels beyond its edges, a 24 x 24 target. A click there never selects the
    // row, even with no toggle callback set.
    if (eyeRect(option.rect).adjusted(-4, -4, 4, 4).contains(mouse->position().toPoint())) {
        if (onToggleVisible)
            onToggleVisible(id);
    } else if (onSelect) {
        onSelect(id);
    }
    return true;
}

bool GraphicLayerDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && eyeRect(option.rect).adjusted(-4, -4, 4, 4).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Show or hide layer"), view);
        return true;
    }
    // Elsewhere the base class shows the model's tooltip role, which is the full title even when
    // the row elides it.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
