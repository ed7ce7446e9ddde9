#pragma once

#include "inspector/VoiceoverCapture.h"
#include "inspector/VoiceoverCaptureBackend.h"
#include "inspector/VoiceoverMicrophoneAccess.h"
#include "editor/VideoEditorSleep.h"
#include "editor/VideoEditorTask.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// Records one voiceover take at a time from a microphone into a new WAV file: permission, input
// choice, an optional countdown, a live level and elapsed time, start and stop notices, a check that
// the file holds audio, and every failure sentence. GUI thread only; the capture itself runs on
// the backend's queue.
//
// Phases, read from the flags: idle; preparing (a take is set up); counting down (countdown > 0);
// starting file (preparing again once the file is asked for); recording; finishing (the file is
// closed and checked).
class VoiceoverRecorder final : public QObject {
    Q_OBJECT
public:
    using OnRecording = std::function<void(const QUrl& file)>;

    static constexpr int meterIntervalMs = 80;

    explicit VoiceoverRecorder(VoiceoverMicrophoneAccess microphone = VoiceoverMicrophoneAccess::system(),
                               std::shared_ptr<VoiceoverCaptureBackend> backend = VoiceoverCaptureBackend::system(),
                               std::shared_ptr<VideoEditorSleep> sleep = VideoEditorSleep::system(),
                               QObject* parent = nullptr);
    ~VoiceoverRecorder() override;

    const QList<VoiceoverInput>& inputs() const { return m_inputs; }
    VoiceoverAuthorization microphoneAuthorization() const { return m_authorization; }
    const QString& selectedInput() const { return m_selectedInput; }
    bool preparing() const { return m_preparing; }
    bool recording() const { return m_recording; }
    bool finishing() const { return m_finishing; }
    int countdown() const { return m_countdown; }
    double level() const { return m_level; }
    double elapsed() const { return m_elapsed; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QUrl>& lastRecording() const { return m_lastRecording; }

    bool busy() const { return m_preparing || m_recording || m_finishing || m_countdown > 0; }
    // Not busy, and either access is not authorized (a start then asks or reports it) or an input exists.
    bool canStartRecording() const;

    void setSelectedInput(const QString& id);
    // Reads permission and inputs again; keeps a connected selection, else the default input,
    // else the first, else none.
    void refreshInputs();

    // Begins a take in "Voiceovers" of `directory` after `countdownSeconds` (held to 0…10) and
    // returns at once; nothing while busy. `onStart` once the file has begun, `onStop` after it,
    // `onRecording` with the file once it passes the check.
    void start(const QUrl& directory, int countdownSeconds, OnRecording onRecording, std::function<void()> onStart,
               std::function<void()> onStop);
    // Cancels a take being prepared or counted down (no file, no notice, no message) or ends the
    // running one. With `deliver` false a running take that finishes becomes lastRecording
    // without onRecording.
    void stop(bool deliver = true);

signals:
    // Any published value other than the level and elapsed time changed.
    void stateChanged();
    // The meter's level or the elapsed time changed.
    void meterChanged();

private:
    static QCoro::Task<> run(QPointer<VoiceoverRecorder> self, QUuid generation, QUrl directory,
                             int countdownSeconds, std::stop_token stop);
    static QCoro::Task<> finishTake(QPointer<VoiceoverRecorder> self, QUrl file);
    void failStart(const QUuid& generation, const std::optional<QString>& message);
    void startMeter();
    void tick();
    void stopSession();
    void fileStarted(const QUrl& file);
    void fileFinished(const QUrl& file, const QString& error, bool finishedSuccessfully);

    VoiceoverMicrophoneAccess m_microphone;
    std::shared_ptr<VoiceoverCaptureBackend> m_backend;
    std::shared_ptr<VideoEditorSleep> m_sleep;

    QList<VoiceoverInput> m_inputs;
    VoiceoverAuthorization m_authorization = VoiceoverAuthorization::notDetermined;
    QString m_selectedInput;
    bool m_preparing = false;
    bool m_recording = false;
    bool m_finishing = false;
    int m_countdown = 0;
    double m_level = 0;
    double m_elapsed = 0;
    std::optional<QString> m_error;
    std::optional<QUrl> m_lastRecording;

    std::shared_ptr<VoiceoverCapture> m_capture;
    std::optional<VideoEditorTask> m_startTask;
    QTimer* m_meter = nullptr;
    QUuid m_generation = QUuid::createUuid();
    std::optional<QUrl> m_recordingURL;
    bool m_started = false;
    bool m_deliverRecording = true;
    OnRecording m_onRecording;
    std::function<void()> m_onStart;
    std::function<void()> m_onStop;
};
