#include "timeline/ui/TimelineLanes.h"

#include "timeline/VideoTimelineViewState.h"
#include "timeline/ui/TimelineResizeGrip.h"
#include "timeline/ui/TimelineTrackGrips.h"

#include "app/ui/AppStyle.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

TimelineLanes::TimelineLanes(VideoTimelineViewState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TimelineLanes::sync()
{
    const VideoTimelineViewLayout& layout = m_state.layout();
    setFixedSize(int(std::ceil(layout.lanesWidth)), int(std::ceil(layout.contentHeight)));
    TimelineTrackGrips::place(m_state, this, m_grips, width());
    update();
}

void TimelineLanes::paintEvent(QPaintEvent* event)
{
    const VideoTimelineViewLayout& layout = m_state.layout();
    const AppStyle::Colors& colors = AppStyle::colors();
    QPainter painter(this);
    painter.fillRect(event->rect(), colors.separator);
    painter.fillRect(QRectF(0, 0, width(), VideoTimelineViewLayout::rulerHeight), colors.window);
    for (const TimelineOverlayLayout::Row& row : layout.overlayLayout.rows)
        painter.fillRect(QRectF(0, row.y, width(), row.height), colors.alternateBackground);
    for (const QList<VideoTimelineTrack>* tracks : {&layout.videoTracks, &layout.audioTracks})
        for (const VideoTimelineTrack& track : *tracks)
            painter.fillRect(QRectF(0, layout.mediaY(track.id), width(), layout.mediaHeight(track.id)),
                             colors.controlBackground);
}
