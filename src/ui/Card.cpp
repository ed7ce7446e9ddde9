/*
 * Places the content inside equal margins and paints the rounded background itself, reading the
 * palette at each paint.
 */
#include "Card.h"

#include "AppStyle.h"

#include <QPainter>
#include <QVBoxLayout>

Card::Card(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    const int padding = AppStyle::Spacing::cardPadding;
    layout->setContentsMargins(padding, padding, padding, padding);
    // The layout makes the content a child of the card, which then frees it.
    layout->addWidget(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = AppStyle::Spacing::cardCornerRadius;
    // The 1-pixel outline sits on pixel centres.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The outline is the text colour at 7 % opacity, so it contrasts with both light and dark
    // backgrounds.
    QColor stroke = palette().color(QPalette::WindowText);
    stroke.setAlphaF(0.07);
    painter.setPen(QPen(stroke, 1.0));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(outline, radius, radius);
}
