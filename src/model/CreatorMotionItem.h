#pragma once

#include "model/VideoTimelineSelection.h"

#include <QHashFunctions>
#include <QUuid>

#include <optional>

// The element whose movement is recorded or edited. Audio clips never move.
struct CreatorMotionItem {
    enum class Kind { title, graphic, video };

    Kind kind = Kind::title;
    QUuid id; // of the VideoTitle, VideoGraphic or VideoClip

    static CreatorMotionItem title(const QUuid& id) { return {Kind::title, id}; }
    static CreatorMotionItem graphic(const QUuid& id) { return {Kind::graphic, id}; }
    static CreatorMotionItem video(const QUuid& id) { return {Kind::video, id}; }

    bool operator==(const CreatorMotionItem&) const = default;

    // The timeline item of the same element.
    VideoTimelineSelection selection() const
    {
        switch (kind) {
        case Kind::title:
            return VideoTimelineSelection::title(id);
        case Kind::graphic:
            return VideoTimelineSelection::graphic(id);
        case Kind::video:
            break;
        }
        return VideoTimelineSelection::video(id);
    }

    // The moved element of a timeline item; none for an audio clip.
    static std::optional<CreatorMotionItem> from(const VideoTimelineSelection& selection)
    {
        switch (selection.kind) {
        case VideoTimelineSelection::Kind::title:
            return title(selection.id);
        case VideoTimelineSelection::Kind::graphic:
            return graphic(selection.id);
        case VideoTimelineSelection::Kind::video:
            return video(selection.id);
        case VideoTimelineSelection::Kind::audio:
            break;
        }
        return std::nullopt;
    }
};

inline size_t qHash(const CreatorMotionItem& item, size_t seed = 0) noexcept
{
    return qHashMulti(seed, int(item.kind), item.id);
}
