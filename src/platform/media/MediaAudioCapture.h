#pragma once

#include "AudioFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <variant>


// A thread with its own event loop (QAudioSource needs one) on which captures are opened, run and
// stopped, in the order their work is posted.
class MediaAudioCaptureThread {
public:
    explicit MediaAudioCaptureThread(const QString& name);
    // Runs what was posted before, then ends the thread.
    ~MediaAudioCaptureThread();
    MediaAudioCaptureThread(const MediaAudioCaptureThread&) = delete;
    MediaAudioCaptureThread& operator=(const MediaAudioCaptureThread&) = delete;

    // Runs `work` on the thread after everything posted before it.
    void post(std::function<void()> work);
    const QThread& thread() const { return m_thread; }

private:
    QThread m_thread;
    QObject* m_context = nullptr; // lives on the thread
};

// Where a capture's sound and time come from: a microphone on a steady clock, or a stand-in.
// Used on the capture's thread, by the capture that owns it.
class MediaAudioCaptureSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The sound captured since the last read: 48 kHz mono 16-bit samples, in native byte order,
    // perhaps ending inside a sample.
    virtual QByteArray read() = 0;
    // Now, in nanoseconds on a steady clock.
    virtual qint64 nanoseconds() const = 0;
    // Closes the input.
    virtual void stop() = 0;

signals:
    void soundArrived();
    // The input stopped delivering sound.
    void failed();
};

// Records one microphone at 48,000 Hz, one channel, 16-bit, into new WAV files. It lives on a
// capture thread: open, startRecording, stopRecording and stop run there, and its signals reach
// other threads queued. Its level and recorded length are read from any thread through meter().
class MediaAudioCapture final : public QObject {
    Q_OBJECT
public:
    static constexpr int sampleRate = 48000;
    // The sound server hands over captured sound in blocks of about this length; without a
    // request it may keep seconds of sound before handing any over.
    static constexpr int blockMilliseconds = 40;
    static constexpr int stopWaitMilliseconds = 4000;

    enum class Failure {
        noDevice,          // no input has the id
        unsupportedFormat, // the input cannot give 48 kHz mono 16-bit
        notRunning,        // the input did not start
    };

    // Written by the capture thread, read anywhere.
    struct Meter {
        std::atomic<float> levelDecibels{-INFINITY}; // RMS of the last block, dBFS
        std::atomic<qint64> framesWritten{0};        // of the file being recorded
    };

    // On the capture thread: opens the input with that id in the recording format and starts it;
    // blocks of sound are measured from then on and written once a file is recording.
    static std::variant<MediaAudioCapture*, Failure> open(const QString& deviceID);
    // On the source's thread: a capture of what `source` hands over, from now on; it owns the source.
    static MediaAudioCapture* of(std::unique_ptr<MediaAudioCaptureSource> source);

    std::shared_ptr<const Meter> meter() const { return m_meter; }

    // On the capture thread. Creates the new file `path` (never replacing one): fileStarted follows
    // at once, the take's time running from then, or fileFinished with the error when it cannot be
    // created. Sound captured before is dropped.
    void startRecording(const QString& path);
    // Ends the take at this moment: once the sound up to now has arrived, completes the file's
    // header and closes it; fileFinished follows (with an error when the header could not be
    // completed). Sound that has not arrived stopWaitMilliseconds later is written as silence
    // (unless none arrived at all): a take holds as much sound as the time between its start and
    // its stop. Nothing while no file is recording.
    void stopRecording();
    // Ends any recording as stopRecording does, closes the input and deletes the capture.
    void stop();

signals:
    void fileStarted(const QString& path);
    // `error` is empty when the file was completed.
    void fileFinished(const QString& path, const QString& error);

private:
    MediaAudioCapture() = default;
    void readAvailable();
    void finish(const QString& error);
    // Frames of time since the file was created.
    qint64 elapsedFrames() const;

    MediaAudioCaptureSource* m_source = nullptr; // a child
    std::unique_ptr<AudioFileWriter> m_writer;
    QString m_path;
    qint64 m_recordingStart = 0; // when the file was created, on the source's clock
    bool m_catchingUp = true;        // the take may still hold sound from before its start
    std::optional<qint64> m_stopFrame; // the take's length once it was stopped
    QByteArray m_pending; // a byte of a sample split across reads
    std::shared_ptr<Meter> m_meter = std::make_shared<Meter>();
};
