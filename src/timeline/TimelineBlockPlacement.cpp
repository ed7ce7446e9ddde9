/*
 * Computes where each timeline item is drawn and what its block shows, from the design, the layout
 * and the zoom; nothing is stored between calls. blocks() builds the drawing list and rect()
 * answers for a single item, and both end in placed(), so drawing and marquee hits agree on the
 * geometry. Media takes its vertical place from its track and overlays from their row, and an item
 * with neither gets no rectangle. Times and ranges come from the design, while the layout decides
 * which tracks and overlays are shown.
 */
#include "timeline/TimelineBlockPlacement.h"

#include "timeline/TimelineTrackSizing.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineLookup.h"

#include "model/ClipTiming.h"

#include "base/EnumRaw.h"

#include <algorithm>

namespace TimelineBlockPlacement {

namespace {

// The shrink is twice the inset, which centres a block in its lane: a lane 60 high at y 100 gives
// a block 50 high at y 105. Changing one means changing the other.
constexpr double mediaInset = 5;
constexpr double mediaShrink = 10;
// Used for an overlay that no row holds, so that blockHeight() still has an answer.
constexpr double unheldItemHeight = 28;

// Returns a copy, so the result doesn't depend on the list staying alive. None means the track
// isn't in this list, for example because it isn't shown.
std::optional<VideoTimelineTrack> findTrack(const QList<VideoTimelineTrack>& tracks, const QUuid& id)
{
    const qsizetype index = VideoTimelineLookup::indexOf(tracks, id);
    return index < 0 ? std::nullopt : std::optional(tracks.at(index));
}

// The lane track of a clip or audio clip among the shown tracks.
std::optional<VideoTimelineTrack> laneTrack(const VideoTimelineSelection& item, const VideoDesign& design,
                                            const VideoTimelineViewLayout& layout)
{
    // Two lookups: the design gives the clip's track id, and the layout's list tells whether that
    // track is shown. A failure of either gives none.
    if (item.kind == VideoTimelineSelection::Kind::video) {
        const qsizetype index = VideoTimelineLookup::clipIndex(design, item.id);
        return index < 0 ? std::nullopt : findTrack(layout.videoTracks, design.clips.at(index).trackID);
    }
    if (item.kind == VideoTimelineSelection::Kind::audio) {
        const qsizetype index = VideoTimelineLookup::audioIndex(design, item.id);
        return index < 0 ? std::nullopt : findTrack(layout.audioTracks, design.audio.at(index).trackID);
    }
    return std::nullopt;
}

double blockWidth(const VideoTimelineSelection& item, const VideoTimelineRange& range, double pixelsPerSecond)
{
    // The minimum keeps very short items visible and easy to grab: a clip of 0.2 s at 40 pixels
    // per second would be 8 wide and gets 15. Such a block reaches past its true end, so
    // neighbouring blocks can overlap.
    return std::max(range.duration() * pixelsPerSecond, item.isOverlay() ? 1.0 : 15.0);
}

// The rectangle of an item with a known range, track or row.
std::optional<QRectF> placed(const VideoTimelineSelection& item, const VideoTimelineRange& range,
                             const std::optional<VideoTimelineTrack>& track, const VideoTimelineViewLayout& layout,
                             double pixelsPerSecond)
{
    const double x = range.position * pixelsPerSecond;
    const double width = blockWidth(item, range, pixelsPerSecond);
    if (!item.isOverlay()) {
        // Without a shown track there is no lane to take a y from, so the item isn't placed.
        if (!track)
            return std::nullopt;
        return QRectF(x, layout.mediaY(track->id) + mediaInset, width,
                      blockHeight(item, track, false, layout));
    }
    // Overlays ask the overlay layout for their y; one that is in no row there has no place.
    const std::optional<double> y = layout.overlayLayout.itemY(item);
    if (!y)
        return std::nullopt;
    return QRectF(x, *y, width, blockHeight(item, std::nullopt, true, layout));
}

} // namespace

// The switch has no default, so compilers can warn about a tint that was added without a colour. A
// value outside the enum gives an invalid QColor.
QColor color(Tint tint)
{
    switch (tint) {
    case Tint::purple: return QColor(0xAF, 0x52, 0xDE);
    case Tint::green: return QColor(0x34, 0xC7, 0x59);
    case Tint::teal: return QColor(0x30, 0xB0, 0xC7);
    case Tint::pink: return QColor(0xFF, 0x2D, 0x55);
    case Tint::orange: return QColor(0xFF, 0x95, 0x00);
    }
    return {};
}

// Looks up the range and track on every call. blocks() avoids this by finding them once and
// calling placed() itself.
std::optional<QRectF> rect(const VideoTimelineSelection& item, const VideoDesign& design,
                           const VideoTimelineViewLayout& layout, double pixelsPerSecond)
{
    const std::optional<VideoTimelineRange> range = VideoTimelineEditing::range(item, design);
    if (!range)
        return std::nullopt;
    return placed(item, *range, laneTrack(item, design, layout), layout, pixelsPerSecond);
}

double blockHeight(const VideoTimelineSelection& item, const std::optional<VideoTimelineTrack>& track, bool compact,
                   const VideoTimelineViewLayout& layout)
{
    // The compact case comes first because overlays have no track and take their height from their
    // row.
    if (compact) {
        const std::optional<TimelineOverlayLayout::Row> row = layout.overlayLayout.row(item);
        return row ? row->itemHeight : unheldItemHeight;
    }
    // Without a track the layout's base height stands in for the lane's, with the same shrink.
    if (!track)
        return layout.baseHeight - mediaShrink;
    return layout.mediaHeight(track->id) - mediaShrink;
}

// Collects what a vertical drag needs: the lanes of the item's kind, their heights, the item's
// index and the limits of the movement, measured from where the block is now.
Reach reach(const VideoTimelineSelection& item, const std::optional<VideoTimelineTrack>& track,
            const VideoTimelineViewLayout& layout)
{
    Reach result;
    const bool video = track && track->kind == VideoTrackKind::video;
    // Anything not on a video track gets the audio lanes, including overlays, which have no track.
    result.group = video ? layout.videoTracks : layout.audioTracks;
    // A track missing from the group counts as index 0, so the index is never negative.
    if (track)
        result.trackIndex = int(std::max<qsizetype>(VideoTimelineLookup::indexOf(result.group, track->id), 0));
    for (const VideoTimelineTrack& each : result.group)
        result.heights.append(layout.mediaHeight(each.id));
    // Titles move between title lanes, so their own bounds replace those of the media lanes and
    // the function ends here.
    if (const auto bounds = layout.overlayLayout.titleDragBounds(item)) {
        result.minY = bounds->lower;
        result.maxY = bounds->upper;
        return result;
    }
    // Items with neither title bounds nor a track keep the default limits of Reach.
    if (!track)
        return result;
    // The limits are distances to the first and last lane tops. With offsets 0, 60 and 100 and the
    // block in lane 1, it may go from −60 to 40.
    const QList<double> offsets = TimelineTrackSizing::offsets(result.heights);
    const double own = result.trackIndex < offsets.size() ? offsets.at(result.trackIndex) : 0;
    const double last = offsets.isEmpty() ? 0 : offsets.last();
    result.minY = -own;
    result.maxY = std::max(last - own, 0.0);
    return result;
}

bool frameHold(const VideoTimelineSelection& item, const VideoDesign& design)
{
    // Only video clips can hold a frame; audio, overlays and ids that aren't found give false.
    if (item.kind != VideoTimelineSelection::Kind::video)
        return false;
    const qsizetype index = VideoTimelineLookup::clipIndex(design, item.id);
    if (index < 0)
        return false;
    // The small tolerance matters because outPoint − inPoint carries rounding errors: a clip of
    // exactly one frame may come out slightly longer than 1/30 s at 30 fps.
    const VideoClip& clip = design.clips.at(index);
    return clip.freezeDuration.has_value()
           || clip.outPoint - clip.inPoint <= 1.0 / double(design.timelineFPS) + 0.000001;
}

QString label(const QString& title, const VideoTimelineSelection& item, const VideoTimelineRange& range,
              const VideoDesign& design)
{
    // Freeze is tested first and returns, so a frozen clip never shows a speed as well.
    if (item.kind == VideoTimelineSelection::Kind::video) {
        const qsizetype index = VideoTimelineLookup::clipIndex(design, item.id);
        if (index >= 0 && design.clips.at(index).freezeDuration)
            return title + QStringLiteral(" · Freeze");
    }
    // An exact comparison: only a speed of exactly 1 leaves the title bare.
    if (range.speed != 1)
        return title + QStringLiteral(" · ") + ClipTiming::label(range.speed);
    return title;
}

QString overlayLabel(const VideoTimelineSelection& item, const VideoDesign& design,
                     const QHash<QUuid, VideoTitle>& titles, const QHash<QUuid, VideoGraphic>& graphics)
{
    // Takes the scope from the design; a caller that already knows it uses the other overload and
    // saves the lookup.
    return overlayLabel(item, design, titles, graphics, design.overlayScope(item));
}

QString overlayLabel(const VideoTimelineSelection& item, const VideoDesign& design,
                     const QHash<QUuid, VideoTitle>& titles, const QHash<QUuid, VideoGraphic>& graphics,
                     const std::optional<QSet<VideoDestination>>& scope)
{
    const auto title = titles.constFind(item.id);
    const auto graphic = graphics.constFind(item.id);
    // An id missing from its table is passed as null, which shownLabel() treats as an item without
    // text. The pointers lead into the hashes and are used only during this call.
    return shownLabel(item, design, title == titles.cend() ? nullptr : &*title,
                      graphic == graphics.cend() ? nullptr : &*graphic, scope);
}

QString shownLabel(const VideoTimelineSelection& item, const VideoDesign& design, const VideoTitle* title,
                   const VideoGraphic* graphic, const std::optional<QSet<VideoDestination>>& scope)
{
    QString text;
    if (item.kind == VideoTimelineSelection::Kind::title) {
        if (title)
            text = title->text;
    } else if (graphic) {
        // A graphic with a source is named after it, and one without after its kind, with the
        // first letter in upper case. The emptiness check protects text[0], which an empty string
        // doesn't have.
        if (graphic->source) {
            text = graphic->source->name();
        } else {
            text = rawValue(graphic->kind);
            if (!text.isEmpty())
                text[0] = text[0].toUpper();
        }
    }
    // The separator is added only when there is a scope to name. An item without text but with a
    // scope label starts with the separator.
    const QString scopeLabel = design.overlayScopeLabel(scope);
    return scopeLabel.isEmpty() ? text : text + QStringLiteral(" · ") + scopeLabel;
}

// Answers for clips and audio clips from the design, whether or not the track is shown. Overlays,
// an empty selection and an id that isn't found give none.
std::optional<QUuid> selectionTrackID(const std::optional<VideoTimelineSelection>& selection,
                                      const VideoDesign& design)
{
    if (!selection)
        return std::nullopt;
    if (selection->kind == VideoTimelineSelection::Kind::video) {
        const qsizetype index = VideoTimelineLookup::clipIndex(design, selection->id);
        return index < 0 ? std::nullopt : std::optional(design.clips.at(index).trackID);
    }
    if (selection->kind == VideoTimelineSelection::Kind::audio) {
        const qsizetype index = VideoTimelineLookup::audioIndex(design, selection->id);
        return index < 0 ? std::nullopt : std::optional(design.audio.at(index).trackID);
    }
    return std::nullopt;
}

QList<Block> blocks(const VideoDesign& design, const VideoTimelineViewLayout& layout, double pixelsPerSecond,
                    const std::optional<QString>& profileID, const std::optional<VideoTimelineSelection>& selection,
                    const std::function<bool(VideoTimelineSelection::Kind)>& placing)
{
    Q_UNUSED(profileID); // the layout's overlays are already those of the output
    using Kind = VideoTimelineSelection::Kind;
    // An empty function means that every kind is wanted. Testing it first matters, because calling
    // an empty std::function throws.
    const auto places = [&](Kind kind) { return !placing || placing(kind); };
    QList<Block> result;
    // Room for one block per element of the design; fewer are added when kinds or tracks are left
    // out.
    result.reserve(design.titles.size() + design.graphics.size() + design.clips.size() + design.audio.size());
    const std::optional<QUuid> selectedTrack = selectionTrackID(selection, design);
    // An item's range is that of the first element with its id.
    const auto indices = [&](Kind kind, const auto& list) {
        // Built once per kind, so each block finds its range by hash and not by a search through
        // the list. If two clips share an id, both blocks get the range of the first. A kind that
        // isn't wanted gets an empty table.
        return places(kind) ? VideoTimelineLookup::firstIndices(list) : QHash<QUuid, qsizetype>();
    };
    const QHash<QUuid, qsizetype> clipAt = indices(Kind::video, design.clips);
    const QHash<QUuid, qsizetype> audioAt = indices(Kind::audio, design.audio);
    const QHash<QUuid, qsizetype> titleAt = indices(Kind::title, design.titles);
    const QHash<QUuid, qsizetype> graphicAt = indices(Kind::graphic, design.graphics);
    // The common end of all three loops: it places the block, fills in range, rectangle and
    // stacking order, and appends it. An item without a place is dropped here, so the loops
    // needn't check for it.
    const auto add = [&](Block block, const VideoTimelineRange& range) {
        const std::optional<QRectF> area = placed(block.item, range, block.track, layout, pixelsPerSecond);
        if (!area)
            return;
        block.range = range;
        block.rect = *area;
        // The selected block gets the higher order of the two. laneOrder does the same for the
        // whole lane: every block on the selected item's track gets 3 and the others 0.
        block.order = selection == block.item ? 2 : 1;
        block.laneOrder = block.track && selectedTrack == block.track->id ? 3 : 0;
        result.append(std::move(block));
    };

    // The overlays as the output shows them, by id.
    QHash<QUuid, const VideoTitle*> titles;
    // The tables hold pointers into the layout's lanes, which avoids copying titles and graphics.
    // They stay valid because the layout is a const reference for the whole call.
    if (places(Kind::title))
        for (const TitleTimelineLane& lane : layout.overlayLayout.titleLanes)
            for (const VideoTitle& title : lane.titles)
                titles.insert(title.id, &title);
    QHash<QUuid, const VideoGraphic*> graphics;
    if (places(Kind::graphic))
        for (const QList<VideoGraphic>& lane : layout.overlayLayout.graphicLanes)
            for (const VideoGraphic& graphic : lane)
                graphics.insert(graphic.id, &graphic);
    for (const TimelineOverlayLayout::Row& row : layout.overlayLayout.rows) {
        for (const VideoTimelineSelection& item : row.items) {
            if (!places(item.kind))
                continue;
            const bool title = item.kind == VideoTimelineSelection::Kind::title;
            // The row may name an item that the design doesn't hold; −1 marks it, and it is
            // skipped before the index is used.
            const qsizetype index = (title ? titleAt : graphicAt).value(item.id, -1);
            if (index < 0)
                continue;
            Block block;
            block.item = item;
            block.compact = true;
            // The text comes from the overlay as the layout holds it, while the scope comes from
            // the element in the design. If the layout has no such overlay, the pointer is null
            // and the text stays empty.
            block.title = shownLabel(item, design, titles.value(item.id), graphics.value(item.id),
                                     title ? design.titles.at(index).destinationScope
                                           : design.graphics.at(index).destinationScope);
            block.tint = title ? Tint::pink : Tint::orange;
            block.symbol = title ? QStringLiteral("textformat") : QStringLiteral("square.on.circle");
            // The range is read from the design by index, as for rect(), so both give the same x
            // and width.
            add(std::move(block), title ? VideoTimelineEditing::range(design.titles.at(index))
                                        : VideoTimelineEditing::range(design.graphics.at(index)));
        }
    }
    // An unwanted kind loops over an empty list. Going track by track puts the blocks in lane
    // order and leaves out clips whose track isn't shown.
    for (const VideoTimelineTrack& track : places(Kind::video) ? layout.videoTracks : QList<VideoTimelineTrack>()) {
        for (const VideoClip& clip : design.clips) {
            if (clip.trackID != track.id)
                continue;
            Block block;
            block.item = VideoTimelineSelection::video(clip.id);
            block.title = clip.source.name();
            block.tint = Tint::purple;
            block.symbol = clip.source.isRED() ? QStringLiteral("camera.aperture") : QStringLiteral("film");
            block.source = clip.source;
            block.track = track;
            // The lookup can't miss: the clip comes from the same list that clipAt was built from,
            // and this loop runs only when video is wanted.
            add(std::move(block), VideoTimelineEditing::range(design.clips.at(clipAt.value(clip.id))));
        }
    }
    for (const VideoTimelineTrack& track : places(Kind::audio) ? layout.audioTracks : QList<VideoTimelineTrack>()) {
        for (const VideoAudioClip& clip : design.audio) {
            if (clip.trackID != track.id)
                continue;
            Block block;
            block.item = VideoTimelineSelection::audio(clip.id);
            block.title = clip.source.name();
            // The role decides both tint and symbol, so voiceovers can be told apart from other
            // audio on the same track.
            const bool voiceover = clip.role == VideoAudioRole::voiceover;
            block.tint = voiceover ? Tint::teal : Tint::green;
            block.symbol = voiceover ? QStringLiteral("mic.fill") : QStringLiteral("waveform");
            block.track = track;
            add(std::move(block), VideoTimelineEditing::range(design.audio.at(audioAt.value(clip.id))));
        }
    }
    return result;
}

QSet<VideoTimelineSelection> itemsIntersecting(const QRectF& area, const VideoDesign& design,
                                               const VideoTimelineViewLayout& layout, double pixelsPerSecond)
{
    QSet<VideoTimelineSelection> hit;
    // Covers every item of the design; those without a rectangle, such as clips on tracks that
    // aren't shown, can't be hit. The area needs a width and height of at least 0, since the test
    // takes left() as the smaller x and top() as the smaller y.
    for (const VideoTimelineSelection& item : VideoTimelineViewLayout::orderedItems(design)) {
        const std::optional<QRectF> block = rect(item, design, layout, pixelsPerSecond);
        // Closed edges, so a marquee no wider or taller than a line still meets the blocks it crosses.
        if (block && block->left() <= area.right() && area.left() <= block->right() && block->top() <= area.bottom()
            && area.top() <= block->bottom())
            hit.insert(item);
    }
    return hit;
}

} // namespace TimelineBlockPlacement
