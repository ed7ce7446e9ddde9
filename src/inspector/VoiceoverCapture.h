#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// One prepared take's capture: the microphone runs (its level can be read) from its configuration
// until stopSession; a file records between startRecording and its fileFinished. Used on the GUI
// thread; its events arrive there.
class VoiceoverCapture : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts writing the take file; fileStarted follows once writing has begun.
    virtual void startRecording(const QUrl& file) = 0;
    // Ends the file; fileFinished follows.
    virtual void stopRecording() = 0;
    // The average power of each input channel in decibels (empty when it has none).
    virtual QList<float> averagePowerLevels() const = 0;
    // Seconds written to the file being recorded.
    virtual double recordedDuration() const = 0;
    // Stops the microphone on the capture queue; nothing is called afterwards.
    virtual void stopSession() = 0;

signals:
    void fileStarted(const QUrl& file);
    // `error` is empty when the file was completed; `finishedSuccessfully` marks an error after
    // which the file is nevertheless complete.
    void fileFinished(const QUrl& file, const QString& error, bool finishedSuccessfully);
};
