/*
 * Keeps decoded frames in a hash, with a list of keys that gives their order of use. Both change
 * together under one lock, so each stored key stands in the list once and m_bytes is the sum of
 * the stored costs.
 */
#include "NativeREDFrameCache.h"

NativeREDFrameCache& NativeREDFrameCache::shared()
{
    static NativeREDFrameCache* cache = new NativeREDFrameCache; // kept until the process ends
    return *cache;
}

REDFrame NativeREDFrameCache::image(const QString& key, qint64 cost, const std::function<REDFrame()>& decode)
{
    std::lock_guard lock(m_lock);
    if (const auto found = m_values.constFind(key); found != m_values.cend()) {
        m_recent.removeOne(key);
        m_recent.append(key);
        return found->frame;
    }

    // Runs under the lock, which is not recursive, so `decode` must not call this cache. If it
    // throws, nothing has been evicted yet.
    REDFrame frame = decode();

    while (!m_recent.isEmpty() && (m_recent.size() >= maximumCount || m_bytes + cost > maximumBytes)) {
        const QString oldest = m_recent.takeFirst();
        if (const auto found = m_values.constFind(oldest); found != m_values.cend()) {
            m_bytes -= found->cost;
            m_values.erase(found);
        }
    }
    // A frame larger than the whole budget is returned but not kept.
    if (cost <= maximumBytes) {
        m_values.insert(key, {frame, cost});
        m_recent.append(key);
        m_bytes += cost;
    }
    return frame;
}

bool NativeREDFrameCache::contains(const QString& key) const
{
    std::lock_guard lock(m_lock);
    return m_values.contains(key);
}

qsizetype NativeREDFrameCache::count() const
{
    std::lock_guard lock(m_lock);
    return m_values.size();
}

qint64 NativeREDFrameCache::byteCount() const
{
    std::lock_guard lock(m_lock);
    return m_bytes;
}
