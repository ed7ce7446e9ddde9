/*
 * Answers timing and partnership questions about timeline items without changing the project.
 * Clips, sounds, titles and graphics are all turned into the same kind of range, so trimming and
 * moving can treat them alike. Partnership builds up in steps: a mutual reference makes a
 * companion, link flags on both sides make a linked pair, and a selection is expanded by such
 * pairs before linked title pieces are added.
 */
#include "VideoTimelineEditing.h"

#include "TitlePieceLinks.h"
#include "VideoTimelineLookup.h"

#include "model/VideoDesign.h"

#include <limits>

namespace VideoTimelineEditing {

using Kind = VideoTimelineSelection::Kind;
using namespace VideoTimelineLookup;

namespace {

// The largest finite value rather than infinity, because the trim checks reject a source duration
// that is not finite.
constexpr double unbounded = std::numeric_limits<double>::max();

// Treats an item without source media as its own source, running at speed 1 and starting at its
// timeline start. A title from 2 to 5 gets position 2, source 2 to 5. Its start can then be
// trimmed back to 0, as position and source in reach 0 together, and its end has no practical
// limit.
VideoTimelineRange overlayRange(double start, double end)
{
    return {start, start, end, unbounded, 1};
}

} // namespace

VideoTimelineRange range(const VideoClip& clip)
{
    // A freeze frame takes its length from freezeDuration alone; the clip's in and out points,
    // source duration and speed are left out, so it can be stretched past its footage.
    if (clip.freezeDuration)
        return overlayRange(clip.position, clip.position + *clip.freezeDuration);
    return VideoTimelineRange{clip.position, clip.inPoint, clip.outPoint, clip.sourceDuration, clip.speed};
}

VideoTimelineRange range(const VideoAudioClip& sound)
{
    return VideoTimelineRange{sound.position, sound.inPoint, sound.outPoint, sound.sourceDuration, sound.speed};
}

VideoTimelineRange range(const VideoTitle& title)
{
    return overlayRange(title.start, title.end);
}

VideoTimelineRange range(const VideoGraphic& graphic)
{
    return overlayRange(graphic.start, graphic.end);
}

std::optional<VideoTimelineRange> range(const VideoTimelineSelection& item, const VideoDesign& design)
{
    switch (item.kind) {
    case Kind::video: {
        const qsizetype index = clipIndex(design, item.id);
        return index < 0 ? std::nullopt : std::optional(range(design.clips[index]));
    }
    case Kind::audio: {
        const qsizetype index = audioIndex(design, item.id);
        return index < 0 ? std::nullopt : std::optional(range(design.audio[index]));
    }
    case Kind::title: {
        const qsizetype index = titleIndex(design, item.id);
        return index < 0 ? std::nullopt : std::optional(range(design.titles[index]));
    }
    case Kind::graphic: {
        const qsizetype index = graphicIndex(design, item.id);
        return index < 0 ? std::nullopt : std::optional(range(design.graphics[index]));
    }
    }
    return std::nullopt;
}

std::optional<VideoTimelineSelection> companion(const VideoTimelineSelection& item, const VideoDesign& design)
{
    switch (item.kind) {
    case Kind::video: {
        const qsizetype index = clipIndex(design, item.id);
        if (index < 0 || !design.clips[index].companionAudioID)
            return std::nullopt;
        const QUuid partner = *design.clips[index].companionAudioID;
        for (const VideoAudioClip& sound : design.audio) {
            // The reference must point back. An empty companionVideoID compares unequal to any id,
            // and the search goes on past a sound that has the right id but names another clip.
            if (sound.id == partner && sound.companionVideoID == item.id)
                return VideoTimelineSelection::audio(partner);
        }
        return std::nullopt;
    }
    case Kind::audio: {
        const qsizetype index = audioIndex(design, item.id);
        if (index < 0 || !design.audio[index].companionVideoID)
            return std::nullopt;
        const QUuid partner = *design.audio[index].companionVideoID;
        for (const VideoClip& clip : design.clips) {
            if (clip.id == partner && clip.companionAudioID == item.id)
                return VideoTimelineSelection::video(partner);
        }
        return std::nullopt;
    }
    case Kind::title:
    case Kind::graphic: return std::nullopt;
    }
    return std::nullopt;
}

bool isLinked(const VideoTimelineSelection& item, const VideoDesign& design)
{
    const std::optional<VideoTimelineSelection> partner = companion(item, design);
    if (!partner)
        return false;
    const auto flag = [&](const VideoTimelineSelection& member) {
        if (member.kind == Kind::video) {
            const qsizetype index = clipIndex(design, member.id);
            return index >= 0 && design.clips[index].linkedAV;
        }
        const qsizetype index = audioIndex(design, member.id);
        return index >= 0 && design.audio[index].linkedAV;
    };
    // One cleared flag is enough to unlink the pair, even while both sides still name each other.
    return flag(item) && flag(*partner);
}

QList<VideoTimelineSelection> members(const VideoTimelineSelection& item, const VideoDesign& design)
{
    if (isLinked(item, design)) {
        if (const std::optional<VideoTimelineSelection> partner = companion(item, design))
            return {item, *partner};
    }
    // An id that names nothing also ends up here and is returned as it is, so callers must cope
    // with missing elements.
    return {item};
}

QSet<VideoTimelineSelection> expandedSelection(const QSet<VideoTimelineSelection>& selection, const VideoDesign& design)
{
    // Being a set, it holds a pair once even when both halves were selected. Partners go in first,
    // so the title piece step sees the complete set.
    QSet<VideoTimelineSelection> linked;
    for (const VideoTimelineSelection& item : selection) {
        for (const VideoTimelineSelection& member : members(item, design))
            linked.insert(member);
    }
    return TitlePieceLinks::expanded(linked, design);
}

} // namespace VideoTimelineEditing
