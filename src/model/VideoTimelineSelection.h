#pragma once

#include <QHash>
#include <QUuid>

// One timeline item: a video clip, an audio clip, a title or a graphic, named by its id.
struct VideoTimelineSelection {
    enum class Kind { video, audio, title, graphic };

    Kind kind = Kind::video;
    QUuid id;

    static VideoTimelineSelection video(const QUuid& id) { return {Kind::video, id}; }
    static VideoTimelineSelection audio(const QUuid& id) { return {Kind::audio, id}; }
    static VideoTimelineSelection title(const QUuid& id) { return {Kind::title, id}; }
    static VideoTimelineSelection graphic(const QUuid& id) { return {Kind::graphic, id}; }

    // Titles and graphics lie over the footage; video and audio clips do not.
    bool isOverlay() const { return kind == Kind::title || kind == Kind::graphic; }

    bool operator==(const VideoTimelineSelection&) const = default;
};

// The id's bytes go through the byte hash: ids that differ in a few low bits (as counters make
// them) would otherwise fill neighbouring buckets and make lookups probe long runs.
inline size_t qHash(const VideoTimelineSelection& selection, size_t seed = 0) noexcept
{
    static_assert(sizeof(QUuid) == 16);
    return qHashMulti(seed, int(selection.kind), qHashBits(&selection.id, sizeof(QUuid), seed));
}
