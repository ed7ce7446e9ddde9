#include "timeline/VideoTimelineViewState.h"

bool VideoTimelineViewState::dropCaptionStyle(const TimelineOverlayLayout::Row& row, const QStringList& texts)
{
    const TimelineOverlayLayout& overlays = layout().overlayLayout;
    if (row.kind.kind != TimelineOverlayLayout::Kind::Case::title || row.kind.index < 0
        || row.kind.index >= overlays.titleLanes.size())
        return false;
    QSet<QUuid> ids;
    for (const VideoTitle& title : overlays.titleLanes.at(row.kind.index).titles)
        ids.insert(title.id);
    VideoDesign changed = design();
    if (!captionStyleDrop.drop(changed, texts, ids, m_inputs.activeProfileID))
        return false;
    writeDesign(changed);
    return true;
}
