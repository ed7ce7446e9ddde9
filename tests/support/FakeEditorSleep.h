#pragma once

#include "editor/VideoEditorSleep.h"

#include "FakeHostClock.h"

#include "base/Cancellation.h"

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>

// A pause that moves the fake host clock by its length and resumes on the next turn of the event
// loop, so that waits of many seconds pass at once.
class FakeEditorSleep final : public VideoEditorSleep {
public:
    explicit FakeEditorSleep(std::shared_ptr<FakeHostClock> clock) : m_clock(std::move(clock)) {}

    QCoro::Task<> sleep(double seconds, std::stop_token stop) override
    {
        Cancellation::check(stop);
        ++count;
        m_clock->advance(seconds);
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        Cancellation::check(stop);
    }

    int count = 0;

private:
    std::shared_ptr<FakeHostClock> m_clock;
};
