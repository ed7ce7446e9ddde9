/*
 * Takes a voiceover from permission to a checked file, one at a time. start launches the coroutine
 * run, which opens the microphone, counts down and requests the file; the capture's events then
 * carry the state on, and finishTake checks and delivers the result. Two values guard against late
 * arrivals: m_generation identifies the current attempt for run, and m_recordingURL the file whose
 * events still count. stop renews the first, and clears the second unless a file is already
 * recording.
 */
#include "inspector/VoiceoverRecorder.h"

#include "inspector/VoiceoverError.h"
#include "inspector/VoiceoverFiles.h"
#include "base/Cancellation.h"

#include <algorithm>
#include <cmath>

VoiceoverRecorder::VoiceoverRecorder(VoiceoverMicrophoneAccess microphone,
                                     std::shared_ptr<VoiceoverCaptureBackend> backend,
                                     std::shared_ptr<VideoEditorSleep> sleep, QObject* parent)
    : QObject(parent), m_microphone(std::move(microphone)), m_backend(std::move(backend)), m_sleep(std::move(sleep))
{
    refreshInputs();
}

VoiceoverRecorder::~VoiceoverRecorder()
{
    if (m_startTask)
        m_startTask->cancel();
    if (m_capture)
        m_capture->stopSession();
}

// An empty input list blocks a start only when access is authorized. In the other states
// refreshInputs has cleared the list, and run must still get the chance to ask for access or
// report that it is off.
bool VoiceoverRecorder::canStartRecording() const
{
    return !busy() && (m_authorization != VoiceoverAuthorization::authorized || !m_inputs.isEmpty());
}

void VoiceoverRecorder::setSelectedInput(const QString& id)
{
    if (id == m_selectedInput)
        return;
    m_selectedInput = id;
    emit stateChanged();
}

// Keeps the selection while it is still listed, then tries the default input, then the first one,
// and ends with an empty id when there are none. With "b" selected, inputs "a" and "c" and default
// "c", the choice becomes "c". Without authorization the list is cleared but the selection stays.
void VoiceoverRecorder::refreshInputs()
{
    m_authorization = m_microphone.authorizationStatus();
    if (m_authorization != VoiceoverAuthorization::authorized) {
        m_inputs.clear();
        emit stateChanged();
        return;
    }
    m_inputs = m_microphone.inputs();
    const auto listed = [this](const QString& id) {
        return std::any_of(m_inputs.cbegin(), m_inputs.cend(), [&id](const VoiceoverInput& input) { return input.id == id; });
    };
    if (!listed(m_selectedInput)) {
        const std::optional<QString> preferred = m_microphone.defaultInputID();
        if (preferred && listed(*preferred))
            m_selectedInput = *preferred;
        else
            m_selectedInput = m_inputs.isEmpty() ? QString() : m_inputs.first().id;
    }
    emit stateChanged();
}

void VoiceoverRecorder::start(const QUrl& directory, int countdownSeconds, OnRecording onRecording,
                              std::function<void()> onStart, std::function<void()> onStop)
{
    if (busy())
        return;
    // A new id makes an earlier run that is still suspended give up when it resumes.
    m_generation = QUuid::createUuid();
    m_onRecording = std::move(onRecording);
    m_onStart = std::move(onStart);
    m_onStop = std::move(onStop);
    m_deliverRecording = true;
    m_started = false;
    m_error.reset();
    m_elapsed = 0;
    m_preparing = true;
    emit stateChanged();
    const QPointer<VoiceoverRecorder> self(this);
    const QUuid generation = m_generation;
    m_startTask = VideoEditorTask::start([self, generation, directory, countdownSeconds](std::stop_token stop) {
        return run(self, generation, directory, countdownSeconds, std::move(stop));
    });
}

// Works through a QPointer because the recorder may be destroyed at any co_await, so self is
// tested after each one before it is used. The parameters are taken by value, as they must outlive
// the caller's arguments.
QCoro::Task<> VoiceoverRecorder::run(QPointer<VoiceoverRecorder> self, QUuid generation, QUrl directory,
                                     int countdownSeconds, std::stop_token stop)
{
    if (!self)
        co_return;
    try {
        // A copy, so that the function being awaited stays alive even if the recorder goes.
        VoiceoverMicrophoneAccess microphone = self->m_microphone;
        const VoiceoverAuthorization status = microphone.authorizationStatus();
        bool granted = false;
        if (status == VoiceoverAuthorization::notDetermined)
            granted = co_await microphone.requestAccess();
        if (!self || self->m_generation != generation || stop.stop_requested())
            co_return;
        self->m_authorization = microphone.authorizationStatus();
        // Needs both an earlier or newly given grant and a fresh status that confirms it. A denied
        // status leads to the error without a prompt.
        const bool authorized = (status == VoiceoverAuthorization::authorized || granted)
                                && self->m_authorization == VoiceoverAuthorization::authorized;
        if (!authorized)
            throw VoiceoverError(QStringLiteral("Microphone access is off. Enable this app in System Settings → "
                                                "Privacy & Security → Microphone, then try again."));
        // The list was empty until access was authorized, so a selection can only be relied on
        // after this.
        self->refreshInputs();
        if (self->m_selectedInput.isEmpty())
            throw VoiceoverError(QStringLiteral("No microphone is available. Connect one and refresh the input list."));
        // Done before the microphone opens, so a folder that cannot be created leaves no capture
        // running.
        const QUrl file = VoiceoverFiles::newRecording(directory);
        const std::shared_ptr<VoiceoverCaptureBackend> backend = self->m_backend;
        const std::shared_ptr<VoiceoverCapture> capture = co_await backend->configure(self->m_selectedInput);
        // The capture is not in m_capture yet, so it has to be stopped here; stop and the
        // destructor cannot reach it.
        if (!self || self->m_generation != generation || stop.stop_requested()) {
            capture->stopSession();
            co_return;
        }
        self->m_capture = capture;
        VoiceoverRecorder* recorder = self.data();
        connect(capture.get(), &VoiceoverCapture::fileStarted, recorder, &VoiceoverRecorder::fileStarted);
        connect(capture.get(), &VoiceoverCapture::fileFinished, recorder, &VoiceoverRecorder::fileFinished);
        self->m_recordingURL = file;
        self->m_preparing = false;
        // The meter already runs during the countdown, so the level can be seen before recording
        // begins.
        self->startMeter();
        emit self->stateChanged();

        // 15 becomes 10, and 0 or less skips the loop and records at once. With 3, the countdown
        // shows 3, 2 and 1 for a second each.
        const int seconds = std::clamp(countdownSeconds, 0, 10);
        const std::shared_ptr<VideoEditorSleep> sleep = self->m_sleep;
        for (int left = seconds; left >= 1; --left) {
            self->m_countdown = left;
            emit self->stateChanged();
            co_await sleep->sleep(1.0, stop);
            if (!self)
                co_return;
            Cancellation::check(stop);
        }
        if (self->m_generation != generation)
            co_return;
        self->m_countdown = 0;
        // Set again because fileStarted accepts a file only while the take is preparing.
        self->m_preparing = true;
        emit self->stateChanged();
        // A listener of stateChanged may have stopped the take just now, which clears m_capture.
        if (self->m_capture)
            self->m_capture->startRecording(file);
    } catch (const CancellationError&) {
        if (self)
            self->failStart(generation, std::nullopt);
    } catch (const UserFacingError& error) {
        if (self)
            self->failStart(generation, error.message());
    } catch (const std::exception& error) {
        if (self)
            self->failStart(generation, QString::fromLocal8Bit(error.what()));
    }
}

// Ignores an attempt that stop or a newer start has replaced, so it cannot end the newer one's
// session. No message means a cancellation, which shows no error.
void VoiceoverRecorder::failStart(const QUuid& generation, const std::optional<QString>& message)
{
    if (m_generation != generation)
        return;
    if (message)
        m_error = message;
    m_preparing = false;
    m_countdown = 0;
    stopSession();
    emit stateChanged();
}

void VoiceoverRecorder::startMeter()
{
    delete m_meter;
    m_meter = new QTimer(this);
    m_meter->setInterval(meterIntervalMs);
    connect(m_meter, &QTimer::timeout, this, &VoiceoverRecorder::tick);
    m_meter->start();
}

void VoiceoverRecorder::tick()
{
    if (!m_capture)
        return;
    const QList<float> levels = m_capture->averagePowerLevels();
    // The loudest channel counts: -40 and -20 give -20, which reads as about 0.67. No channels
    // read as 0.
    const float loudest = levels.isEmpty() ? -60.0f : *std::max_element(levels.cbegin(), levels.cend());
    m_level = VoiceoverFiles::normalizedLevel(loudest);
    if (m_recording) {
        const double seconds = m_capture->recordedDuration();
        // A duration that is not finite leaves the last elapsed time in place.
        if (std::isfinite(seconds))
            m_elapsed = std::max(seconds, 0.0);
    }
    emit meterChanged();
}

void VoiceoverRecorder::stopSession()
{
    delete m_meter;
    m_meter = nullptr;
    // Remembered so that listeners hear once more that the level has dropped to 0, but only if it
    // was above it.
    const bool metered = m_level != 0;
    m_level = 0;
    // m_capture is emptied first, so a repeated call finds nothing to stop; the local pointer
    // keeps the capture alive until it has been disconnected and stopped.
    if (const std::shared_ptr<VoiceoverCapture> capture = std::exchange(m_capture, nullptr)) {
        disconnect(capture.get(), nullptr, this, nullptr);
        capture->stopSession();
    }
    if (metered)
        emit meterChanged();
}

void VoiceoverRecorder::fileStarted(const QUrl& file)
{
    if (m_recordingURL != file)
        return;
    // A file that begins when no take is preparing is ended at once.
    if (!m_preparing) {
        if (m_capture)
            m_capture->stopRecording();
        return;
    }
    m_preparing = false;
    m_recording = true;
    m_started = true;
    emit stateChanged();
    if (m_onStart)
        m_onStart();
}

void VoiceoverRecorder::fileFinished(const QUrl& file, const QString& error, bool finishedSuccessfully)
{
    if (m_recordingURL != file)
        return;
    if (m_started) {
        // Cleared before the callback, here and in stop, so onStop runs once for each onStart,
        // whichever of the two comes first.
        m_started = false;
        if (m_onStop)
            m_onStop();
    }
    m_recording = false;
    m_preparing = false;
    m_finishing = true;
    m_countdown = 0;
    stopSession();
    // An error marked as finished successfully does not fail the take; the file goes on to
    // validation like any other.
    if (!error.isEmpty() && !finishedSuccessfully) {
        m_error = QStringLiteral("Voiceover recording failed: ") + error;
        m_finishing = false;
        m_recordingURL.reset();
        emit stateChanged();
        return;
    }
    emit stateChanged();
    finishTake(QPointer<VoiceoverRecorder>(this), file);
}

QCoro::Task<> VoiceoverRecorder::finishTake(QPointer<VoiceoverRecorder> self, QUrl file)
{
    const bool valid = co_await VoiceoverFiles::validate(file);
    if (!self)
        co_return;
    if (valid) {
        // Remembered even when stop asked for no delivery; only the callback is skipped then.
        self->m_lastRecording = file;
        if (self->m_deliverRecording && self->m_onRecording)
            self->m_onRecording(file);
    } else {
        self->m_error = QStringLiteral("No usable audio was recorded. Check the microphone and try again.");
    }
    // The callback may have destroyed the recorder.
    if (!self)
        co_return;
    self->m_finishing = false;
    self->m_recordingURL.reset();
    emit self->stateChanged();
}

// Ends the take at whatever stage it is. With deliver false, a file that has begun is still
// completed and checked, but onRecording is not called.
void VoiceoverRecorder::stop(bool deliver)
{
    m_deliverRecording = deliver;
    if (m_startTask) {
        m_startTask->cancel();
        m_startTask.reset();
    }
    // The run that may still be suspended no longer matches, so it returns without touching the
    // state set below.
    m_generation = QUuid::createUuid();
    m_countdown = 0;
    m_preparing = false;
    if (m_started) {
        m_started = false;
        if (m_onStop)
            m_onStop();
    }
    if (m_capture && m_recording) {
        // The file has begun: its finished event completes the take.
        m_recording = false;
        m_finishing = true;
        // The session and m_recordingURL are kept, because fileFinished needs the URL to recognise
        // the file and closes the session itself.
        m_capture->stopRecording();
        emit stateChanged();
        return;
    }
    // Nothing written yet: the take is dropped, and late events of its file are ignored.
    m_recordingURL.reset();
    m_recording = false;
    m_finishing = false;
    stopSession();
    emit stateChanged();
}
