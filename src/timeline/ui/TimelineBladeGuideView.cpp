/*
 * Places a cut line and its time label from a pointer position and repaints only the area they
 * touch. showAt() computes and stores the geometry, and paintEvent() draws what was stored.
 */
#include "TimelineBladeGuideView.h"

#include "ui/AppStyle.h"
#include "timeline/TimelineBladeGuideLayout.h"

#include <QPainter>
#include <QPaintEvent>

TimelineBladeGuideView::TimelineBladeGuideView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QStringLiteral("Blade cut guide"));
}

QRect TimelineBladeGuideView::paintedArea() const
{
    // Rounds outwards to whole pixels and adds one more on each side, so no edge of the old guide
    // stays behind.
    return (m_line.toAlignedRect() | m_label.toAlignedRect()).adjusted(-1, -1, 1, 1);
}

void TimelineBladeGuideView::showAt(const QPointF& position)
{
    // Taken before the rectangles are overwritten, as the old place must be repainted too.
    const QRect before = m_shown ? paintedArea() : QRect();
    const double time = TimelineBladeGuideLayout::time(position.x(), pixelsPerSecond, fps, snap);
    // The part that is shown: inside a scroll area, only what the viewport shows.
    QRectF visible = visibleRegion().boundingRect();
    // The visible region is empty while the widget is hidden; the label is then placed within the
    // whole widget.
    if (visible.isEmpty())
        visible = rect();
    m_line = QRectF(pixelsPerSecond * time, 0, 1, height());
    m_label = TimelineBladeGuideLayout::labelFrame(m_line.x(), visible);
    m_text = TimelineBladeGuideLayout::label(time, fps);
    m_shown = true;
    update(before | paintedArea());
}

void TimelineBladeGuideView::hideGuide()
{
    if (!m_shown)
        return;
    m_shown = false;
    // The rectangles keep their last values, so the area to clear is still known.
    update(paintedArea());
}

void TimelineBladeGuideView::paintEvent(QPaintEvent*)
{
    if (!m_shown)
        return;
    QPainter painter(this);
    const QColor orange = AppStyle::colors().orange;
    painter.fillRect(m_line, orange);
    painter.fillRect(m_label, orange);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(m_label, Qt::AlignCenter, m_text);
}
