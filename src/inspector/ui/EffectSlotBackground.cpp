/*
 * Draws the backdrop in a static routine that needs only a painter and a rectangle, which
 * paintEvent() calls with the widget's own.
 */
#include "inspector/ui/EffectSlotBackground.h"

#include "ui/AppStyle.h"

#include <QPainter>
#include <QPainterPath>

EffectSlotBackground::EffectSlotBackground(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void EffectSlotBackground::paint(QPainter& painter, const QRectF& rect, qreal fill)
{
    const QColor primary = AppStyle::colors().text;
    QColor fillColor = primary;
    fillColor.setAlphaF(float(fill));
    QColor border = primary;
    border.setAlphaF(float(borderOpacity));
    // Saved and restored so that the caller's pen, brush and render hints survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the rectangle: its 1-pixel stroke is centred half a pixel in.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fillColor);
    // The radius shrinks with the rectangle: 5.5 at the stroke's centre plus half its width gives
    // 6 at the outer edge.
    painter.drawRoundedRect(inner, cornerRadius - 0.5, cornerRadius - 0.5);
    painter.restore();
}

void EffectSlotBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), fillOpacity);
}
