/*
 * Computes the geometry of the timeline panel from the design and the view settings. The
 * constructor takes or builds the overlay rows, orders the media tracks and stacks their lanes
 * from the overlay layout's mediaY downwards. Its sizes come from the static functions, so callers
 * without a layout get the same numbers from them. Each layout records what its overlay rows were
 * derived from, which lets the next one reuse them.
 */
#include "timeline/VideoTimelineViewLayout.h"

#include "timeline/TimelineTrackSizing.h"
#include "timeline/TitlePieceLinks.h"

#include "base/StoredJson.h"

#include <algorithm>
#include <cmath>

VideoTimelineViewLayout::OverlaySource VideoTimelineViewLayout::overlaySourceOf(const VideoDesign& design,
                                                                                const Inputs& inputs)
{
    OverlaySource source{design, inputs.activeProfileID, baseHeightOf(inputs.trackHeight), inputs.heightRatios};
    // Clips and audio clips are left out of the comparison, so moving or trimming one does not by
    // itself cause the overlay rows to be rebuilt.
    source.design.clips.clear();
    source.design.audio.clear();
    return source;
}

// Members are initialised in declaration order, overlayLayout before m_overlaySource. The reuse
// test therefore computes the source anew instead of reading the member, which does not exist yet
// at that point.
VideoTimelineViewLayout::VideoTimelineViewLayout(const VideoDesign& design, const Inputs& inputs,
                                                 const VideoTimelineViewLayout* previous)
    : overlayLayout(previous && previous->m_overlaySource == overlaySourceOf(design, inputs)
                        ? previous->overlayLayout
                        : TimelineOverlayLayout(design, inputs.activeProfileID, true, true,
                                                baseHeightOf(inputs.trackHeight), rulerHeight, inputs.heightRatios)),
      m_overlaySource(overlaySourceOf(design, inputs))
{
    for (auto track = design.tracks.crbegin(); track != design.tracks.crend(); ++track)
        if (track->kind == VideoTrackKind::video)
            videoTracks.append(*track);
    for (const VideoTimelineTrack& track : design.tracks)
        if (track.kind == VideoTrackKind::audio)
            audioTracks.append(track);

    timelineEnd = timelineEndOf(design, inputs.position);
    baseHeight = baseHeightOf(inputs.trackHeight);
    headerColumnWidth = headerWidthOf(inputs.trackHeaderWidth);
    // Needs timelineEnd and headerColumnWidth, so both must be set before this.
    lanesWidth = lanesWidthOf(inputs.panelWidth, headerColumnWidth, timelineEnd, inputs.pixelsPerSecond);

    // Filled with the video tracks first and then the audio tracks. The loop that assigns the tops
    // counts through the offsets in the same order; changing only one of the loops would give
    // tracks the tops of others.
    QList<double> heights;
    for (const QList<VideoTimelineTrack>* tracks : {&videoTracks, &audioTracks})
        for (const VideoTimelineTrack& track : *tracks) {
            const double height = mediaHeightOf(track.id, baseHeight, inputs.heightRatios);
            heights.append(height);
            m_heights.insert(track.id, height);
        }
    const QList<double> offsets = TimelineTrackSizing::offsets(heights);
    int index = 0;
    for (const QList<VideoTimelineTrack>* tracks : {&videoTracks, &audioTracks})
        for (const VideoTimelineTrack& track : *tracks)
            m_tops.insert(track.id, overlayLayout.mediaY + offsets.at(index++));

    // Each lane is followed by its spacing, the last one included: two lanes of 76 add 154 points
    // below mediaY.
    contentHeight = overlayLayout.mediaY;
    for (double height : heights)
        contentHeight += height + laneSpacing;
}

double VideoTimelineViewLayout::mediaHeight(const QUuid& trackID) const
{
    // An id that names no track gets the base height.
    return m_heights.value(trackID, baseHeight);
}

double VideoTimelineViewLayout::mediaY(const QUuid& trackID) const
{
    return m_tops.value(trackID, overlayLayout.mediaY);
}

QString VideoTimelineViewLayout::trackKey(const QUuid& trackID)
{
    return StoredJson::uuidText(trackID);
}

double VideoTimelineViewLayout::timelineEndOf(const VideoDesign& design, double position)
{
    // Follows the playhead once it passes the end of the design. With a duration of 30, the
    // playhead at 10, no audio and the last title ending at 34, this is 35 and the title end 37,
    // so the result is 37. The result is never below 20.
    const double mediaEnd = std::max(design.duration(), position) + 5;
    double titleEnd = 3;
    if (!design.titles.isEmpty()) {
        // The whole list is searched for the latest end, so the titles need not be sorted by time.
        double latest = design.titles.first().end;
        for (const VideoTitle& title : design.titles)
            latest = std::max(latest, title.end);
        titleEnd += latest;
    }
    double audioEnd = 3;
    if (!design.audio.isEmpty()) {
        double latest = design.audio.first().position + design.audio.first().duration();
        for (const VideoAudioClip& clip : design.audio)
            latest = std::max(latest, clip.position + clip.duration());
        audioEnd += latest;
    }
    return std::max({mediaEnd, 20.0, titleEnd, audioEnd});
}

double VideoTimelineViewLayout::baseHeightOf(double storedTrackHeight)
{
    return std::clamp(storedTrackHeight, minimumBaseHeight, maximumBaseHeight);
}

double VideoTimelineViewLayout::headerWidthOf(double storedHeaderWidth)
{
    return std::clamp(storedHeaderWidth, minimumHeaderWidth, maximumHeaderWidth);
}

double VideoTimelineViewLayout::mediaHeightOf(const QUuid& trackID, double base, const QHash<QString, double>& ratios)
{
    return TimelineTrackSizing::height(trackKey(trackID), base, ratios);
}

double VideoTimelineViewLayout::lanesWidthOf(double panelWidth, double headerWidth, double timelineEnd,
                                             double pixelsPerSecond)
{
    // The lanes fill the panel or show the whole timeline, whichever is wider. A panel of 800 with
    // a header of 230 leaves 567, but 20 s at 42 points per second need 840, so 840 is used.
    return std::max(panelWidth - headerWidth - lanesInset, timelineEnd * pixelsPerSecond);
}

double VideoTimelineViewLayout::zoomed(double pixelsPerSecond, int step)
{
    // Only the sign of the step counts, and 0 zooms out. One step in takes 42 to 58.8; from 150 it
    // would reach 210 and stops at 180.
    const double next = step > 0 ? pixelsPerSecond * zoomFactor : pixelsPerSecond * (1 / zoomFactor);
    return std::clamp(next, minimumZoom, maximumZoom);
}

QSet<VideoTimelineSelection> VideoTimelineViewLayout::effectiveSelection(
    const QSet<VideoTimelineSelection>& selectedItems, const std::optional<VideoTimelineSelection>& selection,
    const VideoDesign& design)
{
    // The single selection counts only while the set is empty. Linked title pieces are added
    // afterwards, so they join a single title as well.
    QSet<VideoTimelineSelection> items = selectedItems;
    if (items.isEmpty() && selection)
        items.insert(*selection);
    return TitlePieceLinks::expanded(items, design);
}

QList<VideoTimelineSelection> VideoTimelineViewLayout::orderedItems(const VideoDesign& design)
{
    // The order matters to callers that pick a primary item: they take the first entry found in
    // the selection, so a title wins over a graphic, a graphic over a clip and a clip over audio.
    QList<VideoTimelineSelection> items;
    for (const VideoTitle& title : design.titles)
        items.append(VideoTimelineSelection::title(title.id));
    for (const VideoGraphic& graphic : design.graphics)
        items.append(VideoTimelineSelection::graphic(graphic.id));
    for (const VideoClip& clip : design.clips)
        items.append(VideoTimelineSelection::video(clip.id));
    for (const VideoAudioClip& clip : design.audio)
        items.append(VideoTimelineSelection::audio(clip.id));
    return items;
}
