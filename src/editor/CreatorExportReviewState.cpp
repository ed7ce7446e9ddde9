/*
 * Holds the state behind the export review: a draft design, the export decisions for it, and the
 * rows and texts derived from both. Each check runs on a worker thread with its own copies of the
 * draft and directory, then reports back through awaitCheck(). A generation number ties a result
 * to the check that asked for it, so results overtaken by a newer check or a cancel are dropped.
 * Changes are announced through changed(), after which rows() can be read again.
 */
#include "editor/CreatorExportReviewState.h"

#include "settings/CreatorOutputChoice.h"
#include "base/UserFacingError.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace {

// Carries either decisions or an error text from the worker thread; when the error is set, the
// decisions are left empty.
struct CheckOutcome {
    QMap<QString, VideoExportDecision> decisions;
    std::optional<QString> error;
};

// Runs the check on the global thread pool and passes its outcome to the callback. The arguments
// are taken by value because the coroutine outlives the call that started it.
QCoro::Task<void> awaitCheck(QPointer<CreatorExportReviewState> state, quint64 generation,
                             CreatorExportReviewState::DecisionCheck check, VideoDesign design, QString directory,
                             std::function<void(quint64, CheckOutcome)> apply)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    // The future is made outside the co_await expression: g++ 12 destroys temporaries of that
    // expression twice.
    QFuture<CheckOutcome> running = QtConcurrent::run(pool, [check = std::move(check), design = std::move(design),
                                                             directory = std::move(directory)] {
        // Exceptions are turned into text here, so a failed check comes back as an ordinary
        // outcome.
        CheckOutcome result;
        try {
            result.decisions = check(design, directory);
        } catch (const UserFacingError& error) {
            result.error = error.message();
        } catch (const std::exception& error) {
            result.error = QString::fromUtf8(error.what());
        }
        return result;
    });
    CheckOutcome outcome = co_await running;
    // The callback uses the state through a plain pointer, so it may be called only while the
    // state still exists.
    if (state)
        apply(generation, std::move(outcome));
}

} // namespace

CreatorExportReviewState::CreatorExportReviewState(VideoDesign project, QString directory,
                                                   EditorBinding<bool> saveNewVersion, DecisionCheck check,
                                                   QObject* parent)
    : QObject(parent), m_draft(std::move(project)), m_directory(std::move(directory)),
      m_saveNewVersion(std::move(saveNewVersion)), m_check(std::move(check))
{
}

CreatorExportReviewState::~CreatorExportReviewState() = default;

void CreatorExportReviewState::check()
{
    // Raises the generation before it is read below. If check 1 is still running when check 2
    // starts, m_generation is 2 and the outcome carrying 1 is ignored.
    cancel();
    const quint64 generation = m_generation;
    m_checking = true;
    // Only the error is cleared; the earlier decisions stay until a successful check replaces
    // them.
    m_checkError.reset();
    emit changed();
    runCheck(generation, m_draft, m_directory);
}

void CreatorExportReviewState::runCheck(quint64 generation, VideoDesign design, QString directory)
{
    awaitCheck(this, generation, m_check, std::move(design), std::move(directory),
               [this](quint64 finished, CheckOutcome outcome) {
                   // Must come before any change: a stale outcome would otherwise clear m_checking
                   // while the newer check is still running.
                   if (finished != m_generation)
                       return;
                   if (outcome.error)
                       m_checkError = outcome.error;
                   else
                       m_decisions = std::move(outcome.decisions);
                   m_checking = false;
                   emit changed();
               });
}

void CreatorExportReviewState::cancel()
{
    // The worker is not interrupted; its outcome simply no longer matches.
    ++m_generation;
}

void CreatorExportReviewState::setDraft(const VideoDesign& draft)
{
    // Writing back an equal design starts no new check, so an editor that repeats its current
    // value costs nothing.
    if (draft == m_draft)
        return;
    m_draft = draft;
    check();
}

void CreatorExportReviewState::setSaveNewVersion(bool value)
{
    if (value == m_saveNewVersion.get())
        return;
    // The choice affects the texts and row statuses, not the decisions, so no new check is
    // started.
    m_saveNewVersion.set(value);
    emit changed();
}

EditorBinding<VideoDesign> CreatorExportReviewState::draftBinding()
{
    // The binding may outlive this object: reads then give a default design and writes are
    // ignored.
    QPointer<CreatorExportReviewState> self(this);
    return {[self] { return self ? self->m_draft : VideoDesign(); },
            [self](const VideoDesign& design) {
                if (self)
                    self->setDraft(design);
            }};
}

QString CreatorExportReviewState::explanation() const
{
    return saveNewVersion() ? QStringLiteral("Save a fresh set of files. Previous versions stay available.")
                            : QStringLiteral("Reuse unchanged videos. Changed platforms get new files; your post "
                                             "updates only after the complete export is saved.");
}

QString CreatorExportReviewState::summary() const
{
    const qsizetype count = m_draft.profiles().size();
    return QStringLiteral("%1 %2 · Matching edits and settings share an export. File sizes are estimates.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("file") : QStringLiteral("files"));
}

// The settings must equal the defaults of every destination, so one mismatch is enough for "Custom
// settings": 24 fps instead of 30, for example, or two destinations with different default
// aspects. A profile without destinations counts as recommended.
QString CreatorExportReviewState::recommendation(const VideoOutputProfile& profile)
{
    for (const VideoDestination destination : profile.destinations) {
        VideoProfileSettings defaults;
        defaults.aspect = defaultAspect(destination);
        defaults.shortEdge = 1080;
        defaults.fps = 30;
        defaults.quality = VideoQuality::high;
        if (profile.settings != defaults)
            return QStringLiteral("Custom settings");
    }
    return QStringLiteral("Recommended");
}

QList<CreatorExportReviewState::Row> CreatorExportReviewState::rows() const
{
    // Resolved once for all rows. If the first clip's source throws, the rows are still built,
    // only without a source picture to fall back on.
    std::optional<QUrl> source;
    if (!m_draft.clips.isEmpty()) {
        try {
            source = m_draft.clips.first().source.resolve();
        } catch (const std::exception&) {
        }
    }
    const double duration = m_draft.duration();
    QList<Row> rows;
    for (const VideoOutputProfile& profile : m_draft.profiles()) {
        Row row;
        row.id = profile.id();
        row.destinations = profile.destinationNames();
        const auto decision = m_decisions.constFind(row.id);
        const bool decided = decision != m_decisions.cend();
        // A running check hides every other status, then the choice of a new version wins over the
        // decision. A profile the last successful check did not cover shows "New".
        if (m_checking)
            row.status = QStringLiteral("Checking…");
        else if (saveNewVersion())
            row.status = QStringLiteral("New version");
        else
            row.status = decided ? decision->status() : QStringLiteral("New");
        const VideoProfileSettings& settings = profile.settings;
        row.format = QStringLiteral("%1 × %2 · %3 fps · MP4").arg(settings.width()).arg(settings.height()).arg(settings.fps);
        row.summary = QStringLiteral("%1 · About %2 MB").arg(recommendation(profile), CreatorOutputChoice::estimatedMegabytes(settings, duration));
        // The previous export serves as thumbnail only if the decision has one with a reusable
        // file; otherwise the row falls back to the source clip.
        const std::optional<QUrl> lastExport =
            decided && decision->previous ? decision->previous->reusableURL() : std::nullopt;
        row.thumbnail = lastExport ? lastExport : source;
        row.thumbnailCaption = lastExport ? QStringLiteral("Last export") : QStringLiteral("Source");
        rows.append(row);
    }
    return rows;
}
