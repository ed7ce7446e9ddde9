#pragma once

#include "red/REDFrame.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// Decoded RED frames, bounded by count and by estimated bytes, least recently used first out.
// One lock serialises every request and is held while a missing frame decodes, so a frame
// requested twice at once is decoded once.
class NativeREDFrameCache {
public:
    static constexpr qsizetype maximumCount = 24;
    static constexpr qint64 maximumBytes = 167772160; // 160 MiB

    // The process-wide cache.
    static NativeREDFrameCache& shared();

    NativeREDFrameCache() = default;
    NativeREDFrameCache(const NativeREDFrameCache&) = delete;
    NativeREDFrameCache& operator=(const NativeREDFrameCache&) = delete;

    // The frame stored under `key`, else what `decode` returns, kept at `cost` bytes when it
    // fits the byte limit. A decode failure passes through and changes nothing.
    REDFrame image(const QString& key, qint64 cost, const std::function<REDFrame()>& decode);

    bool contains(const QString& key) const;
    qsizetype count() const;
    qint64 byteCount() const;

private:
    struct Entry {
        REDFrame frame;
        qint64 cost = 0;
    };

    mutable std::mutex m_lock;
    QHash<QString, Entry> m_values;
    QStringList m_recent; // oldest first
    qint64 m_bytes = 0;
};
