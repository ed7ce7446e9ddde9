#pragma once

#include "timeline/ui/TimelineClipBlock.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <optional>
#include <stop_token>

class TimelineThumbnail;

// The per-item state of the blocks of one lanes widget (interacting, thumbnail, hovering), kept
// across rebuilds of the blocks, and each video block's thumbnail request, keyed by the block's
// thumbnail key: a new key stops the old request and starts another; a still arrives only while
// its key holds.
class TimelineClipBlockStates final : public QObject {
    Q_OBJECT
public:
    explicit TimelineClipBlockStates(QObject* parent = nullptr);
    TimelineClipBlockStates(TimelineThumbnail& thumbnails, QObject* parent = nullptr);
    ~TimelineClipBlockStates() override;

    // The item's state; the initial one for an unknown item.
    TimelineClipBlockState state(const VideoTimelineSelection& item) const;
    void setInteracting(const VideoTimelineSelection& item, bool interacting);
    void setHovering(const VideoTimelineSelection& item, bool hovering);

    // Keeps, or replaces, the item's thumbnail request for the block's current key. A key of
    // "off", a block without media or media that does not resolve leave it without a still.
    void refreshThumbnail(const TimelineClipBlock& block);
    // The item left the screen: its request stops and its state goes.
    void forget(const VideoTimelineSelection& item);

signals:
    // The item's state changed; its block needs drawing.
    void changed(const VideoTimelineSelection& item);

private:
    struct Entry {
        TimelineClipBlockState state;
        std::optional<QString> key;
        std::shared_ptr<std::stop_source> request;
    };
    void setFlag(const VideoTimelineSelection& item, bool TimelineClipBlockState::*flag, bool on);
    void stop(Entry& entry);

    TimelineThumbnail& m_thumbnails;
    QHash<VideoTimelineSelection, Entry> m_entries;
};
