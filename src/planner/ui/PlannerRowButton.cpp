/*
 * A button that paints a rounded background and leaves its content to child widgets in a
 * horizontal layout. Its size hints come from that layout, and add() makes the children ignore the
 * mouse so that presses reach the button.
 */
#include "planner/ui/PlannerRowButton.h"

#include "ui/AppStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

PlannerRowButton::PlannerRowButton(const QColor& fill, qreal cornerRadius, QWidget* parent)
    : QAbstractButton(parent)
    , m_fill(fill)
    , m_radius(cornerRadius)
    , m_row(new QHBoxLayout(this))
{
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click does not take the focus from where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PlannerRowButton::add(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(widget, stretch, alignment);
}

QSize PlannerRowButton::sizeHint() const
{
    return m_row->sizeHint();
}

QSize PlannerRowButton::minimumSizeHint() const
{
    return m_row->minimumSize();
}

void PlannerRowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    QColor fill = m_fill;
    // While pressed, the fill doubles its opacity up to full: 0.1 becomes 0.2, and 0.6 stops at
    // 1.0.
    if (isDown())
        fill.setAlphaF(std::min(1.0f, fill.alphaF() * 2.0f));
    painter.fillPath(path, fill);
    if (hasFocus()) {
        painter.setPen(QPen(AppStyle::colors().accent, 1));
        painter.drawPath(path);
    }
}
