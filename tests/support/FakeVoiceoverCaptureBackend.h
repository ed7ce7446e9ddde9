#pragma once

#include "inspector/VoiceoverCaptureBackend.h"
#include "inspector/VoiceoverError.h"
#include "platform/media/AudioFile.h"

#include <QTimer>
#include <QUrl>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

// A capture that writes a generated 440 Hz tone (48 kHz, mono, 16-bit) when its file starts. Its
// events come on the next turn of the event loop, or, while `hold` is set, only when the test sends them.
class FakeVoiceoverCapture final : public VoiceoverCapture {
public:
    struct Options {
        double toneSeconds = 0.5;
        bool writeNothing = false;     // the file gets a header and no samples
        QString finishError;           // reported with the finished event
        bool finishedSuccessfully = false;
        bool hold = false;
    };

    explicit FakeVoiceoverCapture(Options options) : m_options(std::move(options)) {}

    void startRecording(const QUrl& file) override
    {
        file_ = file;
        ++startRequests;
        AudioFileWriter writer(file.toLocalFile(), AudioFileType::wav, 48000, 1, AudioSampleFormat::int16,
                               AudioFileCreation::newOnly);
        if (!m_options.writeNothing) {
            const qint64 frames = qint64(m_options.toneSeconds * 48000);
            std::vector<qint16> samples(static_cast<size_t>(frames));
            for (qint64 i = 0; i < frames; ++i)
                samples[size_t(i)] = qint16(std::lround(16000 * std::sin(2 * std::numbers::pi * 440 * double(i) / 48000)));
            writer.writeInterleaved(samples.data(), frames);
        }
        writer.close();
        if (!m_options.hold)
            QTimer::singleShot(0, this, [this] { sendStarted(); });
    }

    void stopRecording() override
    {
        ++stopRequests;
        if (!m_options.hold)
            QTimer::singleShot(0, this, [this] { sendFinished(); });
    }

    QList<float> averagePowerLevels() const override { return {levelDecibels}; }
    double recordedDuration() const override { return duration; }
    void stopSession() override { ++sessionStops; }

    void sendStarted() { emit fileStarted(file_); }
    void sendFinished() { emit fileFinished(file_, m_options.finishError, m_options.finishedSuccessfully); }
    void sendFinished(const QUrl& other) { emit fileFinished(other, {}, false); }

    QUrl file_;
    int startRequests = 0;
    int stopRequests = 0;
    int sessionStops = 0;
    float levelDecibels = -12;
    double duration = 0.25;

private:
    Options m_options;
};

// Configures fake captures, or fails as a microphone can; `holdConfigure` keeps the configuration
// waiting until `releaseConfigure`.
class FakeVoiceoverCaptureBackend final : public VoiceoverCaptureBackend {
public:
    QCoro::Task<std::shared_ptr<VoiceoverCapture>> configure(QString deviceID) override
    {
        configured.append(deviceID);
        while (holdConfigure)
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (configureError)
            throw VoiceoverError(*configureError);
        auto capture = std::make_shared<FakeVoiceoverCapture>(options);
        captures.push_back(capture);
        co_return capture;
    }

    FakeVoiceoverCapture* last() const { return captures.empty() ? nullptr : captures.back().get(); }

    FakeVoiceoverCapture::Options options;
    std::optional<QString> configureError;
    bool holdConfigure = false;
    QStringList configured;
    std::vector<std::shared_ptr<FakeVoiceoverCapture>> captures;
};
