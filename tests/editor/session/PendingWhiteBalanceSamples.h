#pragma once

#include "editor/VideoTimelineEditorSession.h"
#include "effects/AutoWhiteBalanceResult.h"

#include "support/EventLoopWait.h"
#include "timeline/TimelineTestProject.h"

#include <QList>
#include <QPromise>

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

#include <exception>
#include <memory>
#include <optional>
#include <stop_token>

// A colour-wheels slot whose id is uid(n).
inline VideoEffectSlot wheelsSlot(int n)
{
    VideoEffectSlot slot(VideoEffectKind::colorWheels);
    slot.id = TimelineTestProject::uid(n);
    return slot;
}

// What a fake sample ends with: a result or an exception.
struct SampleOutcome {
    std::optional<AutoWhiteBalanceResult> result;
    std::exception_ptr failure;
};

// One frame asked of the fake sampler; it stays pending until the test finishes it.
struct PendingSample {
    QUuid clipID;
    double sourceTime = 0;
    std::stop_token stop;
    std::shared_ptr<QPromise<SampleOutcome>> promise = std::make_shared<QPromise<SampleOutcome>>();
    std::shared_ptr<bool> resumed = std::make_shared<bool>(false);

    void finish(const SampleOutcome& outcome) const
    {
        promise->addResult(outcome);
        promise->finish();
    }
};

inline QCoro::Task<AutoWhiteBalanceResult> awaitSample(QFuture<SampleOutcome> future, std::shared_ptr<bool> resumed)
{
    const SampleOutcome outcome = co_await future;
    *resumed = true;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return *outcome.result;
}

// A sampler for the editor that keeps every frame it is asked for in `samples`, pending.
inline VideoTimelineEditorSession::WhiteBalanceSample pendingSampler(QList<PendingSample>& samples)
{
    return [&samples](VideoClip clip, double sourceTime, std::stop_token stop) {
        PendingSample pending{clip.id, sourceTime, stop};
        samples.append(pending);
        pending.promise->start();
        return awaitSample(pending.promise->future(), pending.resumed);
    };
}

// Finishes a sample and waits until its outcome has reached the editor.
inline void finishSample(QList<PendingSample>& samples, qsizetype index, const SampleOutcome& outcome)
{
    samples[index].finish(outcome);
    ASSERT_TRUE(waitUntil([&] { return *samples[index].resumed; }));
}
