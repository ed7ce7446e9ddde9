/*
 * Supplies fakes for what a voiceover panel needs from the system, so that tests decide
 * permission, inputs, capture and the pace of the countdown. A test owns a Microphones value,
 * whose factory builds recorders on one shared fake backend. The lambdas it hands out point back
 * at that value, so it must outlive their use and must not be moved.
 */
#pragma once

#include "inspector/VoiceoverRecorder.h"
#include "inspector/ui/VoiceoverPanel.h"

#include "support/EventLoopWait.h"
#include "support/FakeEditorSleep.h"
#include "support/FakeVoiceoverCaptureBackend.h"

#include "base/Cancellation.h"

#include <QDir>
#include <QTemporaryDir>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>

namespace VoiceoverTest {

inline const QString accessOff = QStringLiteral(
    "Microphone access is off. Enable this app in System Settings → Privacy & Security → Microphone, then try again.");

// A countdown second that ends only when the test lets one pass (or the take is stopped).
class SteppedSleep final : public VideoEditorSleep {
public:
    // The duration is ignored. count rises when a wait begins and steps falls when one ends: with
    // steps at 2, two waits pass and a third keeps polling. A stop also ends the loop and is
    // checked before a step is spent.
    QCoro::Task<> sleep(double, std::stop_token stop) override
    {
        ++count;
        while (steps == 0 && !stop.stop_requested())
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        Cancellation::check(stop);
        --steps;
    }

    int count = 0;
    int steps = 0;
};

// The microphones, permission and capture a panel's recorder sees.
struct Microphones {
    VoiceoverMicrophoneAccess access()
    {
        VoiceoverMicrophoneAccess access;
        access.authorizationStatus = [this] { return status; };
        access.requestAccess = [this]() -> QCoro::Task<bool> {
            ++requests;
            status = grant ? VoiceoverAuthorization::authorized : VoiceoverAuthorization::denied;
            co_return grant;
        };
        access.inputs = [this] { return inputs; };
        access.defaultInputID = [this] { return defaultID; };
        return access;
    }

    VoiceoverPanel::RecorderFactory factory()
    {
        // stepped is read when a recorder is built, so changing it later has no effect on
        // recorders that already exist.
        return [this] {
            return std::make_unique<VoiceoverRecorder>(access(), backend, stepped ? std::shared_ptr<VideoEditorSleep>(sleep)
                                                                                  : std::shared_ptr<VideoEditorSleep>(quick));
        };
    }

    VoiceoverAuthorization status = VoiceoverAuthorization::authorized;
    bool grant = true;
    int requests = 0;
    QList<VoiceoverInput> inputs{{QStringLiteral("mic-a"), QStringLiteral("Desk microphone")},
                                 {QStringLiteral("mic-b"), QStringLiteral("Headset")}};
    // The default is the second input, so picking the default and picking the first row give
    // different results.
    std::optional<QString> defaultID = QStringLiteral("mic-b");
    std::shared_ptr<FakeVoiceoverCaptureBackend> backend = std::make_shared<FakeVoiceoverCaptureBackend>();
    // Countdown seconds pass when the test steps them, or at once.
    bool stepped = true;
    std::shared_ptr<SteppedSleep> sleep = std::make_shared<SteppedSleep>();
    std::shared_ptr<FakeEditorSleep> quick = std::make_shared<FakeEditorSleep>(std::make_shared<FakeHostClock>());
};

// Lets the event loop run a few turns, so late events would have arrived.
inline void settle()
{
    // The condition is never true, so no wait can end early on success.
    for (int turn = 0; turn < 20; ++turn)
        waitUntil([] { return false; }, 0.002);
}

inline QStringList takesIn(const QString& folder)
{
    // QDir gives an empty list for a folder that does not exist, so having no takes needs no
    // special case.
    return QDir(folder + QStringLiteral("/Voiceovers")).entryList(QDir::Files);
}

} // namespace VoiceoverTest
