#pragma once

#include "editor/PreviewAudioOutput.h"

#include "model/VideoEditorError.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// The sound outputs of a test: each listing answers `outputs` on a later turn of the event loop,
// or throws `failure` as a VideoEditorError; while `hold` is set it waits until release().
class FakeAudioOutputs : public std::enable_shared_from_this<FakeAudioOutputs> {
public:
    ~FakeAudioOutputs() { release(); }

    // A listing that counts in `calls`; it holds the fake alive until it ends.
    PreviewAudioOutput::Discover discover()
    {
        return [weak = weak_from_this()] {
            std::shared_ptr<FakeAudioOutputs> fake = weak.lock();
            return list(std::move(fake));
        };
    }

    void release()
    {
        const QList<std::coroutine_handle<>> waiting = std::exchange(m_waiting, {});
        for (const std::coroutine_handle<>& handle : waiting)
            handle.resume();
    }
    qsizetype heldCount() const { return m_waiting.size(); }

    QList<PreviewAudioOutput> outputs;
    std::optional<QString> failure;
    bool hold = false;
    int calls = 0;

private:
    struct Held {
        FakeAudioOutputs& fake;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { fake.m_waiting.append(handle); }
        void await_resume() const noexcept {}
    };

    static QCoro::Task<QList<PreviewAudioOutput>> list(std::shared_ptr<FakeAudioOutputs> fake)
    {
        if (!fake)
            throw VideoEditorError(PreviewAudioOutput::listingFailure());
        ++fake->calls;
        if (fake->hold)
            co_await Held{*fake};
        else
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (fake->failure)
            throw VideoEditorError(*fake->failure);
        // A copy: QCoro moves from a non-const lvalue that is co_returned.
        const QList<PreviewAudioOutput> outputs = fake->outputs;
        co_return outputs;
    }

    QList<std::coroutine_handle<>> m_waiting;
};
