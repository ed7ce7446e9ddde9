#pragma once

#include "editor/VideoExportEncoder.h"

#include "model/VideoEditorError.h"

#include "base/Cancellation.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

// Export encoders for the editor's tests: each run writes a partial file at once, reports half its
// progress, finishes on a later turn of the event loop (or, while `hold` is set, once the test
// calls release()), then fails as `failures` says for its position, or writes the whole file
// (an empty one for positions in `empty`) and calls `finished`.
class FakeExportEncoders : public std::enable_shared_from_this<FakeExportEncoders> {
public:
    ~FakeExportEncoders() { release(); }

    VideoExportEncoder::Factory factory()
    {
        return [self = shared_from_this()] { return std::make_shared<Encoder>(self); };
    }

    // Finishes every held run now.
    void release()
    {
        const QList<std::coroutine_handle<>> waiting = std::exchange(m_waiting, {});
        for (const std::coroutine_handle<>& handle : waiting)
            handle.resume();
    }
    qsizetype heldCount() const { return m_waiting.size(); }

    QList<QString> targets; // the file of every run, in order
    QList<int> sourceShortEdgeLimits; // of every run's plan, in order
    qsizetype cancels = 0;
    bool hold = false;
    QMap<qsizetype, QString> failures; // run position → sentence
    QSet<qsizetype> empty;
    std::function<void(qsizetype)> finished;

private:
    struct Held {
        FakeExportEncoders& owner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { owner.m_waiting.append(handle); }
        void await_resume() const noexcept {}
    };

    class Encoder final : public VideoExportEncoder {
    public:
        explicit Encoder(std::shared_ptr<FakeExportEncoders> owner) : m_owner(std::move(owner)) {}

        QCoro::Task<> run(VideoRenderPlan plan, QUrl url, std::function<void(double)> progress,
                          std::stop_token stop) override
        {
            const std::shared_ptr<FakeExportEncoders> owner = m_owner;
            const QString path = url.toLocalFile();
            const qsizetype position = owner->targets.size();
            owner->targets.append(path);
            owner->sourceShortEdgeLimits.append(plan.sourceShortEdgeLimit);
            write(path, "partial");
            progress(0.5);
            if (owner->hold)
                co_await Held{*owner};
            else
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (m_cancelled || stop.stop_requested())
                throw CancellationError();
            if (owner->failures.contains(position))
                throw VideoEditorError(owner->failures.value(position));
            write(path, owner->empty.contains(position) ? QByteArray() : QByteArray("whole movie ") + path.toUtf8());
            if (owner->finished)
                owner->finished(position);
            progress(1);
        }

        void cancel() override
        {
            m_cancelled = true;
            ++m_owner->cancels;
        }

    private:
        static void write(const QString& path, const QByteArray& bytes)
        {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(bytes);
        }

        std::shared_ptr<FakeExportEncoders> m_owner;
        bool m_cancelled = false;
    };

    QList<std::coroutine_handle<>> m_waiting;
};
