#pragma once

#include "timeline/VideoTimelineRange.h"
#include "timeline/VideoTimelineViewLayout.h"

#include "model/VideoDesign.h"
#include "model/VideoMediaReference.h"
#include "model/VideoTimelineSelection.h"
#include "model/VideoTimelineTrack.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// Where the lanes draw each timeline item, and so where a point or the marquee finds it: one block
// per item in its media lane or overlay row, in lanes coordinates (x = seconds × pixels per second).
namespace TimelineBlockPlacement {

// Lane and block tints.
enum class Tint { purple, green, teal, pink, orange };
QColor color(Tint tint);

// What one block shows and where it lies.
struct Block {
    VideoTimelineSelection item;
    VideoTimelineRange range;
    QString title;
    Tint tint = Tint::purple;
    QString symbol;
    std::optional<VideoMediaReference> source;
    std::optional<VideoTimelineTrack> track; // the lane's track; none in an overlay row
    bool compact = false;                    // in an overlay row
    QRectF rect;                             // the committed block
    int laneOrder = 0;                       // 3 in the lane of the primary selection's track
    int order = 1;                           // 2 for the primary selection

    bool operator==(const Block&) const = default;
};

// The block's rectangle: x at the range's position, at least 15 points wide for clips and 1 for
// titles and graphics; clips 5 points into their track's lane and 10 points lower than it,
// titles and graphics at their y and item height in their row. None for an item without a
// range, a track the lanes show or a row.
std::optional<QRectF> rect(const VideoTimelineSelection& item, const VideoDesign& design,
                           const VideoTimelineViewLayout& layout, double pixelsPerSecond);

// The track of the primary selected clip or audio clip.
std::optional<QUuid> selectionTrackID(const std::optional<VideoTimelineSelection>& selection,
                                      const VideoDesign& design);

// Every drawn block: the overlay rows' items, then each media lane's clips in project order; with
// `placing`, only the items of the kinds it accepts.
QList<Block> blocks(const VideoDesign& design, const VideoTimelineViewLayout& layout, double pixelsPerSecond,
                    const std::optional<QString>& profileID, const std::optional<VideoTimelineSelection>& selection,
                    const std::function<bool(VideoTimelineSelection::Kind)>& placing = {});

// The items, in timeline order, whose blocks meet `area`.
QSet<VideoTimelineSelection> itemsIntersecting(const QRectF& area, const VideoDesign& design,
                                               const VideoTimelineViewLayout& layout, double pixelsPerSecond);

// The block's height: an overlay row's item height (28 outside every row), the base height less
// 10 without a track, else its lane's height less 10.
double blockHeight(const VideoTimelineSelection& item, const std::optional<VideoTimelineTrack>& track, bool compact,
                   const VideoTimelineViewLayout& layout);

// The vertical drag limits of a block, and the lanes of its kind it may be dragged across.
struct Reach {
    double minY = 0;
    double maxY = 0;
    QList<VideoTimelineTrack> group; // the video or the audio tracks
    QList<double> heights;           // their lane heights
    int trackIndex = 0;
};
Reach reach(const VideoTimelineSelection& item, const std::optional<VideoTimelineTrack>& track,
            const VideoTimelineViewLayout& layout);

// A clip held on one frame: frozen, or no longer than a frame.
bool frameHold(const VideoTimelineSelection& item, const VideoDesign& design);

// The block's title with " · Freeze" for a frozen clip, else " · " and the speed when not 1.
QString label(const QString& title, const VideoTimelineSelection& item, const VideoTimelineRange& range,
              const VideoDesign& design);

// The label of an overlay item: its text, its source's name or its kind, and its scope; the
// titles and graphics are those the profile shows.
QString overlayLabel(const VideoTimelineSelection& item, const VideoDesign& design,
                     const QHash<QUuid, VideoTitle>& titles, const QHash<QUuid, VideoGraphic>& graphics);
// The same with the item's scope in hand (that of the first overlay with its id).
QString overlayLabel(const VideoTimelineSelection& item, const VideoDesign& design,
                     const QHash<QUuid, VideoTitle>& titles, const QHash<QUuid, VideoGraphic>& graphics,
                     const std::optional<QSet<VideoDestination>>& scope);
// The same with the shown title or graphic (either may be absent) and the scope in hand.
QString shownLabel(const VideoTimelineSelection& item, const VideoDesign& design, const VideoTitle* title,
                   const VideoGraphic* graphic, const std::optional<QSet<VideoDestination>>& scope);

} // namespace TimelineBlockPlacement
