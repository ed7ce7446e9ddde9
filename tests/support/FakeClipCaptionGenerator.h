#pragma once

#include "captions/ClipCaptionGenerator.h"

#include "base/Cancellation.h"
#include "model/VideoEditorError.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <optional>

// A scripted transcription: the offered languages, progress sentences, then the words or a
// failure. Each pass first returns to the event loop, as the real one does. A held pass waits
// after its progress until released or stopped; held languages wait until released.
class FakeClipCaptionGenerator final : public ClipCaptionGenerator {
public:
    struct Call {
        ClipCaptionSource source;
        QString locale;
        QString directory;
        std::stop_token stop;
    };

    bool isAvailable = true;
    QStringList locales = {QStringLiteral("en_US")};
    bool holdLanguages = false;
    QStringList progress;
    QList<CaptionCue> words;
    std::optional<QString> failure; // thrown as VideoEditorError
    bool hold = false;

    QList<Call> calls;
    int languageCalls = 0;
    int running = 0;          // passes not ended yet
    int languagesRunning = 0; // language loads not ended yet

    bool available() const override { return isAvailable; }

    QCoro::Task<QStringList> languages() override
    {
        ++languageCalls;
        ++languagesRunning;
        struct Ended {
            int& running;
            ~Ended() { --running; }
        } ended{languagesRunning};
        for (bool first = true; first || holdLanguages; first = false) {
            QCoro::Task<> waiting = wait(first ? 1 : 2);
            co_await std::move(waiting);
        }
        // A copy: g++ 12 moves from a member named by co_return.
        QStringList offered = locales;
        co_return offered;
    }

    QCoro::Task<QList<CaptionCue>> generate(ClipCaptionSource source, QString locale, QString directory,
                                            LocalClipCaptions::Progress report, std::stop_token stop) override
    {
        calls.append({source, locale, directory, stop});
        ++running;
        struct Ended {
            int& running;
            ~Ended() { --running; }
        } ended{running};
        QCoro::Task<> starting = wait(1);
        co_await std::move(starting);
        for (const QString& sentence : progress) {
            Cancellation::check(stop);
            report(sentence);
        }
        while (hold && !stop.stop_requested()) {
            QCoro::Task<> waiting = wait(2);
            co_await std::move(waiting);
        }
        Cancellation::check(stop);
        if (failure)
            throw VideoEditorError(*failure);
        QList<CaptionCue> result = words;
        co_return result;
    }

private:
    // Returns to the event loop for a while. Each awaited task is made in a statement of its own:
    // g++ 12 destroys temporaries of a co_await expression twice.
    static QCoro::Task<> wait(int milliseconds)
    {
        QCoro::Task<> sleeping = QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
        co_await std::move(sleeping);
    }
};
