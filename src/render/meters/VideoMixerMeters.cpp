/*
 * Keeps the meters' current analysis and the notice shown beside it, and signals when they change.
 * A load clears the old levels, runs the analysis on a pool of its own and resumes with either a
 * result or a caught exception. The object may be destroyed or the load stopped in the meantime,
 * so both are checked before anything is stored.
 */
#include "VideoMixerMeters.h"

#include "base/Cancellation.h"

#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>
#include <memory>
#include <variant>

namespace {

// The analyses run below the priority of playback and export work.
QThreadPool& analysisPool()
{
    // Made on first use and never deleted, so no pool destructor waits for a running analysis at
    // program exit.
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool();
        created->setObjectName(QStringLiteral("com.vellumtide.meters"));
        created->setThreadPriority(QThread::LowPriority);
        return created;
    }();
    return *pool;
}

} // namespace

VideoMixerMeters::VideoMixerMeters(QObject* parent) : QObject(parent) {}

void VideoMixerMeters::setAnalysis(std::optional<VideoMeterAnalysis> analysis)
{
    // Clearing what is already clear sends no signal; setting an analysis always does, even an
    // equal one.
    if (!analysis && !m_analysis)
        return;
    m_analysis = std::move(analysis);
    emit analysisChanged();
}

void VideoMixerMeters::setNotice(std::optional<QString> notice)
{
    if (notice == m_notice)
        return;
    m_notice = std::move(notice);
    emit noticeChanged();
}

// Loads do not queue or replace one another: a caller that starts a new one should first request
// stop on the previous, whose result is then dropped.
QCoro::Task<> VideoMixerMeters::load(std::optional<VideoMeterSource> source, std::stop_token stop)
{
    setAnalysis(std::nullopt);
    setNotice(std::nullopt);
    if (!source) {
        setNotice(QStringLiteral("Prepare playback to show levels"));
        co_return;
    }
    setNotice(QStringLiteral("Preparing audio meters\u2026"));

    // The analysis stops with the caller.
    auto analysisStop = std::make_shared<std::stop_source>();
    // If stop was already requested, the callback runs right here and the analysis starts with a
    // stopped token.
    const std::stop_callback linked(stop, [analysisStop] { analysisStop->request_stop(); });
    using Result = std::variant<VideoMeterAnalysis, std::exception_ptr>;
    // The worker gets its own copy of the source and never touches this object; the guarded
    // pointer becomes null if the object dies while the coroutine is suspended.
    const QPointer<VideoMixerMeters> self(this);
    // Made in a statement of its own: g++ 12 destroys temporaries of a co_await expression twice.
    const QFuture<Result> analysing = QtConcurrent::run(&analysisPool(), [source = *source, token = analysisStop->get_token()]() -> Result {
        try {
            return VideoMeterAnalysis::read(source, token);
        } catch (...) {
            // The exception travels back as a value and is rethrown after the await, where its
            // type selects the notice.
            return std::current_exception();
        }
    });
    Result result = co_await analysing;
    // The null test comes first, since members must not be touched once the object is gone. A
    // stopped load leaves levels and notice alone, as a newer load may have set them.
    if (!self || stop.stop_requested())
        co_return;
    if (auto* analysis = std::get_if<VideoMeterAnalysis>(&result)) {
        setAnalysis(std::move(*analysis));
        setNotice(std::nullopt);
        co_return;
    }
    try {
        std::rethrow_exception(std::get<std::exception_ptr>(result));
    } catch (const CancellationError&) {
        // The notice stays until the next load.
    } catch (const UserFacingError& error) {
        setNotice(QStringLiteral("Levels unavailable: ") + error.message());
    } catch (const std::exception& error) {
        setNotice(QStringLiteral("Levels unavailable: ") + QString::fromUtf8(error.what()));
    }
}
