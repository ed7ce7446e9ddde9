#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// One piece of delayed work; stopping it before it fires means it never runs.
class EditorScheduledWork {
public:
    virtual ~EditorScheduledWork() = default;
    virtual void stop() = 0;
};

// Runs work once after a delay on the GUI thread's event loop.
class EditorScheduler {
public:
    virtual ~EditorScheduler() = default;

    // `work` runs once after `delay` unless the handle is stopped or destroyed first, or `context`
    // is destroyed.
    virtual std::unique_ptr<EditorScheduledWork> after(std::chrono::milliseconds delay, QObject* context,
                                                       std::function<void()> work) = 0;

    // Single-shot QTimers.
    static EditorScheduler& timers();
};
