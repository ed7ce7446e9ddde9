/*
 * Publishes draft changes from local copies, so a listener may call setClip() during the loop.
 */
#include "viewer/FramingDraft.h"

void FramingDraft::setClip(std::optional<VideoClip> clip)
{
    m_clip = std::move(clip);
    const QMap<QUuid, Listener> listeners = m_listeners;
    const std::optional<VideoClip> stored = m_clip;
    for (const Listener& listener : listeners)
        listener(stored);
}
