#pragma once

#include "model/VideoClip.h"

#include <QMap>
#include <QUuid>

#include <functional>
#include <optional>

// The draft copy of the clip being framed, shared by the editor screen and its on-canvas framing
// views, which listen for every change. Lives as long as the editor screen. GUI thread only.
class FramingDraft {
public:
    using Listener = std::function<void(const std::optional<VideoClip>&)>;

    const std::optional<VideoClip>& clip() const { return m_clip; }
    // Stores the clip, then calls every listener with it, equal values included. The listeners
    // are copied after the store, so a listener may add or remove listeners.
    void setClip(std::optional<VideoClip> clip);

    // Replaces any listener under the id.
    void setListener(const QUuid& id, Listener listener) { m_listeners.insert(id, std::move(listener)); }
    void removeListener(const QUuid& id) { m_listeners.remove(id); }
    bool hasListener(const QUuid& id) const { return m_listeners.contains(id); }

private:
    std::optional<VideoClip> m_clip;
    QMap<QUuid, Listener> m_listeners;
};
