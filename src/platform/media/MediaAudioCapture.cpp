#include "MediaAudioCapture.h"

#include "MediaAudioInputs.h"
#include "MediaError.h"

#include <QAudioSource>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include <vector>

MediaAudioCaptureThread::MediaAudioCaptureThread(const QString& name)
{
    m_thread.setObjectName(name);
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

MediaAudioCaptureThread::~MediaAudioCaptureThread()
{
    // Queued behind the work already posted, so every capture's stop runs before the loop ends.
    post([thread = &m_thread] { thread->quit(); });
    m_thread.wait();
}

void MediaAudioCaptureThread::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

namespace {

// A started input of the sound server.
class MicrophoneSource final : public MediaAudioCaptureSource {
public:
    MicrophoneSource(QAudioSource* audio, QIODevice* input) : m_audio(audio), m_input(input)
    {
        m_audio->setParent(this);
        m_clock.start();
        connect(m_input, &QIODevice::readyRead, this, &MediaAudioCaptureSource::soundArrived);
        connect(m_audio, &QAudioSource::stateChanged, this, [this] {
            if (m_audio->state() == QAudio::StoppedState && m_audio->error() != QAudio::NoError)
                emit failed();
        });
    }

    QByteArray read() override { return m_input->readAll(); }
    qint64 nanoseconds() const override { return m_clock.nsecsElapsed(); }
    void stop() override { m_audio->stop(); }

private:
    QAudioSource* m_audio;
    QIODevice* m_input;
    QElapsedTimer m_clock;
};

} // namespace

std::variant<MediaAudioCapture*, MediaAudioCapture::Failure> MediaAudioCapture::open(const QString& deviceID)
{
    const QAudioDevice device = MediaAudioInputs::device(deviceID);
    if (device.isNull())
        return Failure::noDevice;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return Failure::unsupportedFormat;
    auto audio = std::make_unique<QAudioSource>(device, format);
    audio->setBufferSize(format.bytesForDuration(qint64(blockMilliseconds) * 1000));
    QIODevice* input = audio->start();
    if (!input || audio->error() != QAudio::NoError || audio->state() == QAudio::StoppedState)
        return Failure::notRunning;
    return of(std::make_unique<MicrophoneSource>(audio.release(), input));
}

MediaAudioCapture* MediaAudioCapture::of(std::unique_ptr<MediaAudioCaptureSource> source)
{
    auto* capture = new MediaAudioCapture;
    capture->m_source = source.release();
    capture->m_source->setParent(capture);
    connect(capture->m_source, &MediaAudioCaptureSource::soundArrived, capture, &MediaAudioCapture::readAvailable);
    connect(capture->m_source, &MediaAudioCaptureSource::failed, capture, [capture] {
        if (capture->m_writer)
            capture->finish(QStringLiteral("The microphone stopped delivering sound."));
    });
    return capture;
}

void MediaAudioCapture::readAvailable()
{
    QByteArray bytes = m_pending + m_source->read();
    const qint64 frames = bytes.size() / qint64(sizeof(qint16));
    m_pending = bytes.mid(frames * qint64(sizeof(qint16)));
    if (frames == 0)
        return;
    std::vector<qint16> samples(static_cast<size_t>(frames));
    std::memcpy(samples.data(), bytes.constData(), size_t(frames) * sizeof(qint16));
    double sum = 0;
    for (const qint16 sample : samples) {
        const double value = sample / 32768.0;
        sum += value * value;
    }
    const double meanSquare = sum / double(frames);
    m_meter->levelDecibels.store(meanSquare > 0 ? float(10.0 * std::log10(meanSquare)) : -INFINITY);
    if (!m_writer)
        return;
    // A take holds the time between its start and its stop. The server may hand over sound in
    // blocks of seconds, the first one reaching back before the start: while the take holds more
    // than the time since its start, the oldest sound of a block is dropped.
    const qint64 now = elapsedFrames();
    const qint64 written = m_writer->framePosition();
    qint64 from = 0;
    if (m_catchingUp) {
        from = std::clamp<qint64>(written + frames - std::max<qint64>(now, 1), 0, frames);
        m_catchingUp = from > 0 || written == 0;
    }
    qint64 to = frames;
    if (m_stopFrame)
        to = std::clamp<qint64>(from + (*m_stopFrame - written), from, frames);
    if (to > from) {
        try {
            m_writer->writeInterleaved(samples.data() + from, to - from);
        } catch (const MediaError& error) {
            finish(error.message());
            return;
        }
        m_meter->framesWritten.store(m_writer->framePosition());
    }
    if (m_stopFrame && m_writer->framePosition() >= *m_stopFrame)
        finish({});
}

qint64 MediaAudioCapture::elapsedFrames() const
{
    return (m_source->nanoseconds() - m_recordingStart) * sampleRate / 1000000000;
}

void MediaAudioCapture::startRecording(const QString& path)
{
    if (m_writer)
        return;
    // Sound already captured belongs to no take: it is measured and dropped.
    readAvailable();
    m_path = path;
    m_catchingUp = true;
    m_stopFrame.reset();
    m_meter->framesWritten.store(0);
    try {
        m_writer = std::make_unique<AudioFileWriter>(path, AudioFileType::wav, sampleRate, 1,
                                                     AudioSampleFormat::int16, AudioFileCreation::newOnly);
    } catch (const MediaError& error) {
        emit fileFinished(path, error.message());
        return;
    }
    // The take's time runs from here, whenever its first sound arrives.
    m_recordingStart = m_source->nanoseconds();
    emit fileStarted(m_path);
}

void MediaAudioCapture::stopRecording()
{
    if (!m_writer || m_stopFrame)
        return;
    // The take ends now; the sound of its last moments may still be on its way from the server.
    m_stopFrame = std::max<qint64>(elapsedFrames(), 1);
    readAvailable();
    if (!m_writer)
        return;
    if (m_writer->framePosition() >= *m_stopFrame) {
        finish({});
        return;
    }
    QTimer::singleShot(stopWaitMilliseconds, this, [this, path = m_path] {
        if (!m_writer || m_path != path || !m_stopFrame)
            return;
        // The server kept the last moments back: they are silent, and the take keeps its length.
        // A microphone that gave no sound at all leaves the file empty.
        const qint64 missing = *m_stopFrame - m_writer->framePosition();
        try {
            if (missing > 0 && m_writer->framePosition() > 0) {
                const std::vector<qint16> silence(static_cast<size_t>(missing), 0);
                m_writer->writeInterleaved(silence.data(), missing);
            }
        } catch (const MediaError& error) {
            finish(error.message());
            return;
        }
        finish({});
    });
}

void MediaAudioCapture::finish(const QString& failure)
{
    QString error = failure;
    try {
        m_writer->close();
    } catch (const MediaError& closing) {
        if (error.isEmpty())
            error = closing.message();
    }
    m_writer.reset();
    m_stopFrame.reset();
    emit fileFinished(m_path, error);
}

void MediaAudioCapture::stop()
{
    // No waiting for the last sound: the input closes now.
    if (m_writer)
        finish({});
    m_source->stop();
    delete this;
}
