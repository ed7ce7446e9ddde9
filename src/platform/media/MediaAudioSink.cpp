/*
 * Feeds a QAudioSink from the ring, on a thread that runs its own event loop. open and close post
 * their work to that thread through m_context and block until it is done, so the pointers and
 * m_open can be read afterwards without a lock. While the sink runs, it pulls through
 * Feed::readData, which turns the clock into an item time, lets the ring fill the buffer and
 * applies the volume. Neither open nor close may be called from the sink's thread, where the
 * blocking call would deadlock.
 */
#include "MediaAudioSink.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMetaObject>

#include <algorithm>

namespace {

constexpr int sampleRate = 48000;
constexpr qint64 bytesPerFrame = qint64(sizeof(float)) * MediaAudioRing::channels;
// The sink's own buffer: 100 ms.
constexpr qint64 bufferFrames = sampleRate / 10;

} // namespace

// What the QAudioSink pulls from: the ring, at the player's clock.
class MediaAudioSink::Feed final : public QIODevice {
public:
    explicit Feed(MediaAudioSink& owner) : m_owner(owner) {}

    bool isSequential() const override { return true; }
    // Reports a full sink buffer even when the ring is empty, since readData fills the request
    // with silence if it must.
    qint64 bytesAvailable() const override { return bufferFrames * bytesPerFrame + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Whole frames of 8 bytes are delivered: a request for 100 bytes gives 12 frames, 96
        // bytes.
        const qint64 frames = maxSize / bytesPerFrame;
        if (frames <= 0)
            return 0;
        auto* out = reinterpret_cast<float*>(data);
        // What is pulled now is heard once the sink's buffer has played.
        const double heardAt = m_owner.m_clock->now() + double(bufferFrames) / sampleRate;
        m_owner.m_ring->read(out, frames, m_owner.m_itemTimeAt(heardAt), tolerance);
        const float volume = std::clamp(m_owner.m_volume.load(), 0.0f, 1.0f);
        if (volume != 1.0f)
            std::for_each(out, out + frames * MediaAudioRing::channels, [volume](float& s) { s *= volume; });
        return frames * bytesPerFrame;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    MediaAudioSink& m_owner;
};

MediaAudioSink::MediaAudioSink(std::shared_ptr<MediaHostClock> clock, std::shared_ptr<MediaAudioRing> ring,
                               ItemTimeAt itemTimeAt)
    : m_clock(std::move(clock)), m_ring(std::move(ring)), m_itemTimeAt(std::move(itemTimeAt))
{
    m_thread.setObjectName(QStringLiteral("MediaAudioSink"));
    m_context = std::make_unique<QObject>();
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

MediaAudioSink::~MediaAudioSink()
{
    // close runs its work on the thread's event loop, so it has to come before quit.
    close();
    m_thread.quit();
    m_thread.wait();
}

bool MediaAudioSink::open(const QAudioDevice& device)
{
    close();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(MediaAudioRing::channels);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        return false;
    // The sink and its feed are made, started and destroyed on the sink's thread.
    QMetaObject::invokeMethod(
        m_context.get(),
        [&] {
            m_feed = new Feed(*this);
            m_feed->open(QIODevice::ReadOnly);
            m_sink = new QAudioSink(device, format);
            m_sink->setBufferSize(int(bufferFrames * bytesPerFrame));
            m_sink->start(m_feed);
            m_open = m_sink->error() == QAudio::NoError && m_sink->state() != QAudio::StoppedState;
        },
        Qt::BlockingQueuedConnection);
    // A sink that was made but did not start still exists here, and close deletes it.
    if (!m_open) {
        close();
        return false;
    }
    m_device = device;
    return true;
}

void MediaAudioSink::close()
{
    // Tests the pointers and not m_open, which is false after a failed start.
    if (!m_sink && !m_feed)
        return;
    QMetaObject::invokeMethod(
        m_context.get(),
        [&] {
            if (m_sink)
                m_sink->stop();
            // The sink goes before the feed it pulls from.
            delete m_sink;
            delete m_feed;
            m_sink = nullptr;
            m_feed = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_open = false;
    m_device = {};
}
