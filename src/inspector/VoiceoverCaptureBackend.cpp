/*
 * Bridges the caller's thread to microphone captures that live on one capture thread. Opening a
 * device is posted to that thread and awaited without blocking, and a failure becomes the sentence
 * the user reads. A success is wrapped in an object that posts its start and stop requests to the
 * same thread, while level and duration are read straight from a shared meter. Ending the session
 * gives up the pointer to the capture, and start or stop requests after that do nothing.
 */
#include "inspector/VoiceoverCaptureBackend.h"

#include "inspector/VoiceoverError.h"
#include "platform/media/MediaAudioCapture.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

namespace {

// A capture of the media layer, reached through its thread's queue.
class SystemVoiceoverCapture final : public VoiceoverCapture {
public:
    SystemVoiceoverCapture(std::shared_ptr<MediaAudioCaptureThread> thread, MediaAudioCapture* capture)
        : m_thread(std::move(thread)), m_capture(capture), m_meter(capture->meter())
    {
        connect(capture, &MediaAudioCapture::fileStarted, this,
                [this](const QString& path) { emit fileStarted(QUrl::fromLocalFile(path)); });
        connect(capture, &MediaAudioCapture::fileFinished, this, [this](const QString& path, const QString& error) {
            // The flag is false for every finish, so with this backend a non-empty error makes the
            // recorder fail the take.
            emit fileFinished(QUrl::fromLocalFile(path), error, false);
        });
    }

    ~SystemVoiceoverCapture() override { stopSession(); }

    void startRecording(const QUrl& file) override
    {
        // The pointer is copied into the job, which therefore does not depend on this object still
        // existing when the queue reaches it.
        if (MediaAudioCapture* capture = m_capture)
            m_thread->post([capture, path = file.toLocalFile()] { capture->startRecording(path); });
    }

    void stopRecording() override
    {
        if (MediaAudioCapture* capture = m_capture)
            m_thread->post([capture] { capture->stopRecording(); });
    }

    QList<float> averagePowerLevels() const override { return {m_meter->levelDecibels.load()}; }

    double recordedDuration() const override
    {
        // At a rate of 48000, 24000 written frames give 0.5 seconds.
        return double(m_meter->framesWritten.load()) / MediaAudioCapture::sampleRate;
    }

    void stopSession() override
    {
        // Taking the pointer out lets a second call, such as the destructor's after an explicit
        // stop, return early, so the stop is posted once.
        MediaAudioCapture* capture = std::exchange(m_capture, nullptr);
        if (!capture)
            return;
        // Cut before the stop is posted, so that events caused by stopping do not reach this
        // object.
        disconnect(capture, nullptr, this, nullptr);
        m_thread->post([capture] { capture->stop(); });
    }

private:
    std::shared_ptr<MediaAudioCaptureThread> m_thread;
    MediaAudioCapture* m_capture; // owned by the capture thread until its stop runs there
    std::shared_ptr<const MediaAudioCapture::Meter> m_meter;
};

class SystemVoiceoverCaptureBackend final : public VoiceoverCaptureBackend {
public:
    SystemVoiceoverCaptureBackend()
        : m_thread(std::make_shared<MediaAudioCaptureThread>(QStringLiteral("com.vellumtide.manager.voiceover")))
    {
    }

    QCoro::Task<std::shared_ptr<VoiceoverCapture>> configure(QString deviceID) override
    {
        using Opened = std::variant<MediaAudioCapture*, MediaAudioCapture::Failure>;
        // QPromise cannot be copied, so the queued job and this coroutine share one.
        auto promise = std::make_shared<QPromise<Opened>>();
        QFuture<Opened> future = promise->future();
        promise->start();
        m_thread->post([promise, deviceID] {
            promise->addResult(MediaAudioCapture::open(deviceID));
            promise->finish();
        });
        const Opened opened = co_await future;
        if (const auto* failure = std::get_if<MediaAudioCapture::Failure>(&opened)) {
            switch (*failure) {
            case MediaAudioCapture::Failure::noDevice:
                throw VoiceoverError(QStringLiteral("That microphone is no longer connected. Choose another input."));
            case MediaAudioCapture::Failure::unsupportedFormat:
                throw VoiceoverError(QStringLiteral("This microphone cannot record a WAV voiceover."));
            // Leaves the switch for the general sentence below it.
            case MediaAudioCapture::Failure::notRunning:
                break;
            }
            throw VoiceoverError(
                QStringLiteral("The microphone could not start. Check the selected input and try again."));
        }
        co_return std::make_shared<SystemVoiceoverCapture>(m_thread, std::get<MediaAudioCapture*>(opened));
    }

private:
    std::shared_ptr<MediaAudioCaptureThread> m_thread;
};

} // namespace

std::shared_ptr<VoiceoverCaptureBackend> VoiceoverCaptureBackend::system()
{
    return std::make_shared<SystemVoiceoverCaptureBackend>();
}
