#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

// Interleaved stereo float audio on its way from a player's mixing thread to the sound card. Each
// frame carries the item time it plays at, so the reading side can follow the player's clock:
// frames that are late are dropped, and silence is played before frames that are early. One
// writer and one reader thread; every member is thread safe.
class MediaAudioRing {
public:
    static constexpr int channels = 2;

    explicit MediaAudioRing(qint64 capacityFrames);

    // Appends frames whose first plays at item time `itemStart` (seconds), each next one `itemStep`
    // seconds later. Waits while the ring is full; false (nothing added) once aborted.
    bool write(std::vector<float> samples, double itemStart, double itemStep);

    // Fills `frames` frames of `out` for the moment the player stands at `itemTime` (seconds):
    // frames more than `tolerance` before it are dropped, silence is padded while the next frame
    // lies more than `tolerance` after it, then frames are copied; silence where the ring runs
    // dry. No item time (paused): silence, nothing consumed.
    void read(float* out, qint64 frames, std::optional<double> itemTime, double tolerance);

    // Wakes a waiting writer for good; later writes fail.
    void abort();
    // Drops every frame and accepts writes again.
    void reset();

    qint64 bufferedFrames() const;
    // Frames dropped by read because they came too late.
    qint64 droppedFrames() const;

private:
    struct Chunk {
        std::vector<float> samples;
        qint64 offset = 0; // frames already read
        double itemStart = 0;
        double itemStep = 0;

        qint64 frames() const { return qint64(samples.size()) / channels - offset; }
        double frontTime() const { return itemStart + double(offset) * itemStep; }
    };

    void consume(qint64 frames, float* out);

    mutable std::mutex m_mutex;
    std::condition_variable m_space;
    std::deque<Chunk> m_chunks;
    qint64 m_capacity;
    qint64 m_buffered = 0;
    qint64 m_dropped = 0;
    bool m_aborted = false;
};
