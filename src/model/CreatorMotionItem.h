#pragma once

#include <QHashFunctions>
#include <QUuid>

// The element whose movement is recorded or edited. Audio clips never move.
struct CreatorMotionItem {
    enum class Kind { title, graphic, video };

    Kind kind = Kind::title;
    QUuid id; // of the VideoTitle, VideoGraphic or VideoClip

    static CreatorMotionItem title(const QUuid& id) { return {Kind::title, id}; }
    static CreatorMotionItem graphic(const QUuid& id) { return {Kind::graphic, id}; }
    static CreatorMotionItem video(const QUuid& id) { return {Kind::video, id}; }

    bool operator==(const CreatorMotionItem&) const = default;
};

inline size_t qHash(const CreatorMotionItem& item, size_t seed = 0) noexcept
{
    return qHashMulti(seed, int(item.kind), item.id);
}
