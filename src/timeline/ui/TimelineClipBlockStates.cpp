/*
 * Keeps one entry per timeline item with its flags, its still and the request that is fetching
 * that still, so all of it outlives the block objects. Setters and replies both write to the entry
 * and emit changed() only when the state differs. A request is a shared stop source: replacing the
 * key, forgetting the item or destroying this object stops it, and a late reply is recognised by
 * comparing that pointer.
 */
#include "timeline/ui/TimelineClipBlockStates.h"

#include "timeline/TimelineThumbnail.h"

#include <qcoro/qcorotask.h>

#include <exception>

TimelineClipBlockStates::TimelineClipBlockStates(QObject* parent)
    : TimelineClipBlockStates(TimelineThumbnail::shared(), parent)
{
}

TimelineClipBlockStates::TimelineClipBlockStates(TimelineThumbnail& thumbnails, QObject* parent)
    : QObject(parent), m_thumbnails(thumbnails)
{
}

TimelineClipBlockStates::~TimelineClipBlockStates()
{
    for (Entry& entry : m_entries)
        stop(entry);
}

TimelineClipBlockState TimelineClipBlockStates::state(const VideoTimelineSelection& item) const
{
    // value() hands back a default entry without inserting one, so reading never grows the hash.
    return m_entries.value(item).state;
}

void TimelineClipBlockStates::setFlag(const VideoTimelineSelection& item, bool TimelineClipBlockState::*flag, bool on)
{
    Entry& entry = m_entries[item];
    if (entry.state.*flag == on)
        return;
    entry.state.*flag = on;
    emit changed(item);
}

void TimelineClipBlockStates::setInteracting(const VideoTimelineSelection& item, bool interacting)
{
    setFlag(item, &TimelineClipBlockState::interacting, interacting);
}

void TimelineClipBlockStates::setHovering(const VideoTimelineSelection& item, bool hovering)
{
    setFlag(item, &TimelineClipBlockState::hovering, hovering);
}

void TimelineClipBlockStates::stop(Entry& entry)
{
    if (entry.request)
        entry.request->request_stop();
    entry.request.reset();
}

void TimelineClipBlockStates::refreshThumbnail(const TimelineClipBlock& block)
{
    const QString key = block.thumbnailKey();
    Entry& entry = m_entries[block.item];
    // A new entry holds no key at all, which differs from every string, so its first refresh
    // always gets past this test.
    if (entry.key == key)
        return;
    stop(entry);
    entry.key = key;
    const VideoTimelineSelection item = block.item;
    if (!entry.state.thumbnail.isNull()) {
        entry.state.thumbnail = QImage();
        emit changed(item);
    }
    if (key == QLatin1String("off") || !block.source)
        return;
    QUrl url;
    try {
        url = block.source->resolve();
    } catch (const std::exception&) {
        // The key stays stored, so the same key is not tried again until it changes or the item is
        // forgotten.
        return;
    }
    // Security-scoped access has no counterpart here: the file is read directly.
    const auto request = std::make_shared<std::stop_source>();
    entry.request = request;
    QCoro::connect(m_thumbnails.image(url, block.sampleTime(), block.thumbnailRaw, request->get_token()), this,
                   [this, item, request](const QImage& still) {
                       const auto found = m_entries.find(item);
                       // The pointer test covers an item that was forgotten and added again: the
                       // item is found in the hash, but the entry belongs to another request.
                       if (request->stop_requested() || found == m_entries.end() || found->request != request)
                           return;
                       found->request.reset();
                       if (found->state.thumbnail.isNull() && still.isNull())
                           return;
                       found->state.thumbnail = still;
                       emit changed(item);
                   });
}

void TimelineClipBlockStates::forget(const VideoTimelineSelection& item)
{
    const auto found = m_entries.find(item);
    if (found == m_entries.end())
        return;
    stop(*found);
    m_entries.erase(found);
}
