#include "VideoEditorController.h"

#include "editor/VideoExportVersions.h"
#include "editor/VideoPreviewPlanner.h"

#include "render/compositor/VideoDirectPlanes.h"
#include "render/export/VideoEncodedSoundtracks.h"

#include "model/VideoEditorError.h"

#include "base/Cancellation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// Runs `work` on the thread pool and gives its value back, or throws what it threw.
template <typename Work>
auto inBackground(const Work& work) -> QCoro::Task<decltype(work())>
{
    using Value = decltype(work());
    struct Outcome {
        std::optional<Value> value;
        std::exception_ptr failure;
    };
    // The future is made in a statement of its own: g++ 12 destroys a closure that is a
    // temporary of a co_await expression twice.
    const QFuture<Outcome> future = QtConcurrent::run([work] {
        Outcome outcome;
        try {
            outcome.value = work();
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
    Outcome outcome = co_await future;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.value);
}

// The folder of an output's files: its destinations' raw values joined by " + ".
QString exportFolder(const QString& base, const VideoOutputProfile& profile)
{
    QStringList names;
    for (VideoDestination destination : profile.destinations)
        names.append(rawValue(destination));
    return QDir(base).filePath(QStringLiteral("Exports/") + names.join(QStringLiteral(" + ")));
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw VideoEditorError(
            QStringLiteral("The folder “%1” could not be created. Check that it can be written to.").arg(QFileInfo(path).fileName()));
}

} // namespace

struct VideoEditorController::ExportRun {
    VideoDesign design;
    QString directory;
    std::optional<QString> exportDirectory;
    bool saveNewVersion = false;
    std::function<void(const QUrl&)> onExport;
    QUuid token;
    std::shared_ptr<VideoPreviewPlanner> planner;
    VideoExportEncoder::Factory makeEncoder;
    // Outputs with the same audio encode it once.
    std::shared_ptr<VideoEncodedSoundtracks> soundtracks = std::make_shared<VideoEncodedSoundtracks>();
    // Outputs with the same grade make its table once.
    std::shared_ptr<void> gradeTables = VideoDirectPlanes::keepGradeTables();
};

void VideoEditorController::exportDesign(const VideoDesign& design, const QString& directory,
                                         const std::optional<QString>& exportDirectory, bool saveNewVersion,
                                         std::function<void(const QUrl&)> onExport)
{
    cancel();
    setBusy(true);
    setError(std::nullopt);
    setProgress(0);
    runID = QUuid::createUuid();
    ExportRun run{design, directory, exportDirectory, saveNewVersion, std::move(onExport), runID, m_seams.planner,
                  m_seams.makeEncoder};
    exportSoundtracks = run.soundtracks;
    task = VideoEditorTask::start([&](std::stop_token stop) { return runExport(this, std::move(run), std::move(stop)); });
}

std::function<void(double)> VideoEditorController::exportProgress(Self self, QUuid run, qsizetype index,
                                                                  qsizetype count)
{
    // The guard is copied on the GUI thread only; reports from other threads copy the shared handle.
    const auto guard = std::make_shared<Self>(std::move(self));
    // Reports come once a frame; the bar shows at most about twenty a second: the first, the
    // last and those that move it by a step of 0.1 % after that pause reach the GUI thread.
    struct Pace {
        std::mutex lock;
        std::optional<std::chrono::steady_clock::time_point> posted;
        qint64 step = -1;
    };
    const auto pace = std::make_shared<Pace>();
    return [guard, run, index, count, pace](double fraction) {
        const double overall = (double(index) + fraction) / double(count);
        {
            const auto now = std::chrono::steady_clock::now();
            const qint64 step = std::isfinite(overall) ? qint64(overall * 1000) : 0;
            std::lock_guard locked(pace->lock);
            const bool due = !pace->posted || fraction >= 1
                             || (step > pace->step && now - *pace->posted >= std::chrono::milliseconds(50));
            if (!due)
                return;
            pace->posted = now;
            pace->step = std::max(pace->step, step);
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, run, overall] {
                const Self& controller = *guard;
                if (controller && controller->runID == run)
                    controller->setProgress(overall);
            },
            Qt::QueuedConnection);
    };
}

void VideoEditorController::stopExport()
{
    if (job)
        job->cancel();
    job.reset();
    // The soundtrack may run ahead of the files; it stops with them.
    if (exportSoundtracks)
        exportSoundtracks->stop();
    exportSoundtracks.reset();
}

QCoro::Task<> VideoEditorController::runExport(Self self, ExportRun run, std::stop_token stop)
{
    const auto current = [&] { return self && self->runID == run.token; };
    // However the run ends, what it made for itself goes (the task that ran it stays).
    struct Release {
        ExportRun& run;
        ~Release()
        {
            run.soundtracks->stop();
            run.gradeTables.reset();
            returnFreedMemory();
        }
    } release{run};
    std::exception_ptr failure;
    try {
        const QList<VideoOutputProfile> profiles = run.design.profiles();
        if (profiles.isEmpty())
            throw VideoEditorError(QStringLiteral("Select at least one destination."));
        makeFolder(run.directory);
        // Closures and tasks are named before they are awaited: g++ 12 destroys a temporary of a
        // co_await expression twice.
        const auto decide = [design = run.design, directory = run.directory] {
            return VideoExportVersions::decisions(design, directory);
        };
        QCoro::Task<QMap<QString, VideoExportDecision>> deciding = inBackground(decide);
        const QMap<QString, VideoExportDecision> decisions = co_await std::move(deciding);

        QList<std::pair<VideoOutputProfile, QUrl>> handled;
        const qsizetype count = profiles.size();
        for (qsizetype index = 0; index < count; ++index) {
            const VideoOutputProfile& profile = profiles[index];
            const QString place = QStringLiteral("%1 of %2").arg(index + 1).arg(count);
            Cancellation::check(stop);
            if (!current())
                co_return;
            self->setPhase(QStringLiteral("Exporting %1 · %2").arg(place, rawValue(profile.settings.aspect)));
            const auto decision = decisions.constFind(profile.id());
            if (decision == decisions.cend())
                throw VideoEditorError(QStringLiteral("Could not check this platform’s export."));
            // Serves the profile with a file and moves the progress to its end.
            const auto serve = [&](const QUrl& url) {
                handled.append({profile, url});
                if (run.onExport)
                    run.onExport(url);
                if (current())
                    self->setProgress(double(index + 1) / double(count));
            };

            if (const std::optional<QUrl> unchanged = decision->unchangedURL(); unchanged && !run.saveNewVersion) {
                self->setPhase(QStringLiteral("Reusing unchanged video · ") + place);
                serve(*unchanged);
                continue;
            }

            const QString folder = exportFolder(run.exportDirectory.value_or(run.directory), profile);
            makeFolder(folder);
            const QString target = QDir(folder).filePath(
                QStringLiteral("Video-%1-%2.mp4")
                    .arg(profile.settings.key(), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(8)));
            try {
                const auto equal = std::find_if(handled.cbegin(), handled.cend(), [&](const auto& pair) {
                    return run.design.canReuseExport(pair.first, profile);
                });
                if (equal != handled.cend()) {
                    self->setPhase(QStringLiteral("Preparing identical platform video · ") + place);
                    Cancellation::check(stop);
                    const QUrl shared = equal->second;
                    VideoExportVersions::record(shared, profile, decision->fingerprint, run.directory);
                    serve(shared);
                    continue;
                }

                QCoro::Task<VideoRenderPlan> planning =
                    run.planner->prepare(run.design, profile, run.directory, true, true, stop);
                VideoRenderPlan plan = co_await std::move(planning);
                plan.sharedAudio = run.soundtracks;
                // Footage larger than the output draws it is reduced once, before its colours are
                // converted and it is composed, as for the previews.
                if (plan.videoComposition)
                    plan.sourceShortEdgeLimit = VideoPreviewPlanner::sourceShortEdge(*plan.videoComposition);
                const std::shared_ptr<VideoExportEncoder> encoder = run.makeEncoder();
                if (!current())
                    co_return;
                self->job = encoder;
                QCoro::Task<> encoding =
                    encoder->run(plan, QUrl::fromLocalFile(target), exportProgress(self, run.token, index, count), stop);
                co_await std::move(encoding);
                // A stop that came as the encoder finished still finds the file unchecked and
                // unrecorded: it goes like a partial one.
                Cancellation::check(stop);
            } catch (...) {
                QFile::remove(target);
                throw;
            }
            if (!current()) {
                QFile::remove(target);
                co_return;
            }

            if (QFileInfo(target).size() <= 0)
                throw VideoEditorError(QStringLiteral("The export was empty."));
            const auto check = [design = run.design, profile] { return VideoExportVersions::fingerprint(design, profile); };
            QCoro::Task<QString> checking = inBackground(check);
            const QString fingerprint = co_await std::move(checking);
            if (fingerprint != decision->fingerprint)
                throw VideoEditorError(
                    QStringLiteral("Source media changed during export. Export again before updating your post."));
            const QUrl url = QUrl::fromLocalFile(target);
            VideoExportVersions::record(url, profile, fingerprint, run.directory);
            // A run replaced while the fingerprint was computed keeps the valid file recorded but no
            // longer hands it on.
            if (!current())
                co_return;
            handled.append({profile, url});
            if (run.onExport)
                run.onExport(url);
        }
        if (current()) {
            self->setProgress(1);
            self->setPhase(QStringLiteral("Export complete. Files are ready to attach to your posts."));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (current())
        self->endExport(failure);
}

void VideoEditorController::endExport(const std::exception_ptr& failure)
{
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const CancellationError&) {
            setPhase(QStringLiteral("Export canceled. Completed files are kept."));
        } catch (const UserFacingError& error) {
            setError(error.message());
            setPhase(QStringLiteral("Export stopped. Completed files are kept."));
        } catch (const std::exception& error) {
            setError(QString::fromUtf8(error.what()));
            setPhase(QStringLiteral("Export stopped. Completed files are kept."));
        }
    }
    job.reset();
    exportSoundtracks.reset();
    setBusy(false);
}
