/*
 * Holds timed stereo chunks in a deque guarded by one mutex, with a condition on which the writer
 * waits for space. write queues whole chunks; read discards what is late, pads what is early and
 * copies the rest. Both the discarding and the copying go through consume, which keeps the
 * buffered count in step with the deque. read, abort and reset signal the condition so that a
 * waiting writer tests the state again.
 */
#include "MediaAudioRing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

MediaAudioRing::MediaAudioRing(qint64 capacityFrames) : m_capacity(std::max<qint64>(1, capacityFrames)) {}

bool MediaAudioRing::write(std::vector<float> samples, double itemStart, double itemStep)
{
    const qint64 frames = qint64(samples.size()) / channels;
    std::unique_lock lock(m_mutex);
    // A chunk larger than the ring goes in once the ring is empty.
    m_space.wait(lock, [&] { return m_aborted || m_buffered == 0 || m_buffered + frames <= m_capacity; });
    if (m_aborted)
        return false;
    if (frames > 0) {
        m_chunks.push_back({std::move(samples), 0, itemStart, itemStep});
        m_buffered += frames;
    }
    return true;
}

// The caller must hold m_mutex. A null `out` discards frames instead of copying them. If the
// chunks run out first, the rest of `out` stays untouched, so read fills it with silence
// beforehand.
void MediaAudioRing::consume(qint64 frames, float* out)
{
    while (frames > 0 && !m_chunks.empty()) {
        Chunk& chunk = m_chunks.front();
        const qint64 take = std::min(frames, chunk.frames());
        if (out) {
            std::memcpy(out, chunk.samples.data() + chunk.offset * channels, size_t(take * channels) * sizeof(float));
            out += take * channels;
        }
        chunk.offset += take;
        m_buffered -= take;
        frames -= take;
        if (chunk.frames() == 0)
            m_chunks.pop_front();
    }
}

void MediaAudioRing::read(float* out, qint64 frames, std::optional<double> itemTime, double tolerance)
{
    std::fill(out, out + frames * channels, 0.0f);
    if (!itemTime)
        return;
    std::lock_guard lock(m_mutex);
    // Late frames go.
    while (!m_chunks.empty()) {
        const Chunk& chunk = m_chunks.front();
        const double late = *itemTime - chunk.frontTime();
        if (late <= tolerance || chunk.itemStep <= 0)
            break;
        // Dropping at least one frame makes the loop advance. Audio 0.05 s late at a step of
        // 1/48000 s loses 2400 frames, or the whole chunk if that is shorter; the next chunk is
        // then judged by its own time.
        const qint64 drop = std::min(chunk.frames(), std::max<qint64>(1, std::llround(late / chunk.itemStep)));
        m_dropped += drop;
        consume(drop, nullptr);
    }
    qint64 written = 0;
    if (!m_chunks.empty()) {
        const Chunk& chunk = m_chunks.front();
        const double early = chunk.frontTime() - *itemTime;
        if (early > tolerance && chunk.itemStep > 0)
            written = std::min(frames, std::llround(early / chunk.itemStep));
    }
    consume(frames - written, out + written * channels);
    m_space.notify_all();
}

void MediaAudioRing::abort()
{
    std::lock_guard lock(m_mutex);
    m_aborted = true;
    m_space.notify_all();
}

void MediaAudioRing::reset()
{
    std::lock_guard lock(m_mutex);
    m_aborted = false;
    m_chunks.clear();
    m_buffered = 0;
    m_space.notify_all();
}

qint64 MediaAudioRing::bufferedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_buffered;
}

qint64 MediaAudioRing::droppedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}
