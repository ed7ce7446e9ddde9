/*
 * Paints a button without the style's own button face: paintEvent() lays down the slot background,
 * a centred plus and, with focus, a focus frame. The label is not drawn; it goes into the
 * accessible name, which describe() builds in the constructor and again when setNumber() brings a
 * different number.
 */
#include "inspector/ui/EmptyEffectSlot.h"

#include "inspector/ui/EffectSlotBackground.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

EmptyEffectSlot::EmptyEffectSlot(const QString& label, int number, int height, QWidget* parent)
    : QToolButton(parent), m_label(label), m_number(number), m_height(height)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(height);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    describe();
}

void EmptyEffectSlot::setNumber(int number)
{
    if (number == m_number)
        return;
    m_number = number;
    describe();
}

void EmptyEffectSlot::describe()
{
    setAccessibleName(m_label + QStringLiteral(", slot ") + QString::number(m_number));
}

QSize EmptyEffectSlot::sizeHint() const
{
    return {symbolSize + 16, m_height};
}

QSize EmptyEffectSlot::minimumSizeHint() const
{
    return sizeHint();
}

void EmptyEffectSlot::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    // Pressed wins over hovered: the opacity is 0.07 while down, 0.0525 under the mouse and 0.035
    // at rest.
    const qreal fill = isDown() ? fillOpacity * 2 : underMouse() ? fillOpacity * 1.5 : fillOpacity;
    EffectSlotBackground::paint(painter, rect(), fill);
    const QRect symbol(QPoint(0, 0), QSize(symbolSize, symbolSize));
    const QIcon plus = SymbolIcons::icon(QStringLiteral("plus"), symbolSize, AppStyle::colors().secondaryText);
    // Moves the square by the distance between the two centres, so the plus stays in the middle at
    // any size.
    plus.paint(&painter, QRect(symbol.translated(rect().center() - symbol.center())));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}
