#pragma once

#include "MediaAudioRing.h"
#include "MediaHostClock.h"

#include <QAudioDevice>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QAudioSink;

// Plays a ring's audio on one sound output through a QAudioSink that lives on its own thread.
// The sink pulls 48 kHz stereo float; each pull asks `itemTimeAt` where the player will stand
// when the pulled audio is heard (host time now plus the sink's buffer) and lets the ring drop or
// pad to meet it. Created, opened and closed on one thread (the player's).
class MediaAudioSink {
public:
    // Item time in seconds at a host time; none while the player is paused or not yet started.
    using ItemTimeAt = std::function<std::optional<double>(double hostTime)>;

    // How far from the player's clock the audio may be before frames are dropped or padded.
    static constexpr double tolerance = 0.02;

    MediaAudioSink(std::shared_ptr<MediaHostClock> clock, std::shared_ptr<MediaAudioRing> ring, ItemTimeAt itemTimeAt);
    // Closes the sink and stops its thread.
    ~MediaAudioSink();
    MediaAudioSink(const MediaAudioSink&) = delete;
    MediaAudioSink& operator=(const MediaAudioSink&) = delete;

    // Opens a sink on the device (closing one that is open). False, with nothing open, for a null
    // device, a device that refuses the format or a sink that fails to start.
    bool open(const QAudioDevice& device);
    void close();
    bool isOpen() const { return m_open; }
    // The device of the open sink.
    QAudioDevice device() const { return m_device; }

    void setVolume(float volume) { m_volume.store(volume); }

private:
    class Feed;

    std::shared_ptr<MediaHostClock> m_clock;
    std::shared_ptr<MediaAudioRing> m_ring;
    ItemTimeAt m_itemTimeAt;
    std::atomic<float> m_volume{1};
    QThread m_thread;
    std::unique_ptr<QObject> m_context; // lives on m_thread
    QAudioSink* m_sink = nullptr; // lives on m_thread
    Feed* m_feed = nullptr;       // lives on m_thread
    QAudioDevice m_device;
    bool m_open = false;
};
