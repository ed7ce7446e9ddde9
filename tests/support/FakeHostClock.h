/*
 * Holds a time in seconds that tests set or advance, atomic so that now() can be read from another
 * thread meanwhile.
 */
#pragma once

#include "platform/media/MediaHostClock.h"

#include <atomic>

// A host clock that moves only when told.
class FakeHostClock final : public MediaHostClock {
public:
    explicit FakeHostClock(double start = 1000) : m_now(start) {}

    double now() const override { return m_now.load(); }
    void set(double seconds) { m_now.store(seconds); }
    void advance(double seconds) { m_now.store(m_now.load() + seconds); }

private:
    std::atomic<double> m_now;
};
