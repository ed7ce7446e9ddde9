/*
 * Copies a post's media and captions into a new folder tree for one posting run. request() comes
 * first and reads the store, turning the checked post into plain values; prepareInBackground()
 * then hands these to prepare() on a worker thread. prepare() either returns every copy or removes
 * its run folder and throws. An exception from the worker is carried back in an Outcome and thrown
 * again in the awaiting coroutine.
 */
#include "ContentPostingPackage.h"

#include "planner/ContentError.h"
#include "planner/ContentStore.h"

#include "base/AtomicFile.h"
#include "base/PathText.h"
#include "base/UserFacingError.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>

namespace ContentPostingPackage {

namespace {

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Shows only the last path component, which keeps the message short and the full path out of it.
[[noreturn]] void cannotCreate(const QString& path)
{
    throw UserFacingError(
        QStringLiteral("“%1” could not be created. Check that the disk has space and the folder can be written to.")
            .arg(PathText::lastComponent(path)));
}

// "01-name", "02-name", … "100-name". Only the source's last component is used, and the number
// prefix keeps it from ever reading as "." or ".."; separators are replaced so the copy always
// lands in the platform folder.
QString copyName(qsizetype number, const QUrl& source)
{
    QString name = PathText::lastComponent(source.toLocalFile());
    // For example, a name that still holds a backslash, such as a\b.mov, becomes a_b.mov.
    for (QChar& character : name) {
        if (character == QLatin1Char('/') || character == QLatin1Char('\\') || character == QChar(0))
            character = QLatin1Char('_');
    }
    // Two digits are a minimum width, so file 3 gets "03-" and file 100 gets "100-". The name is
    // added after arg() has run, so a "%1" inside a file name stays as it is.
    return QStringLiteral("%1-").arg(number, 2, 10, QLatin1Char('0')) + name;
}

void copyInto(const QDir& folder, qsizetype number, const QUrl& source, QList<QUrl>& copies)
{
    const QString target = folder.filePath(copyName(number, source));
    // QFile::copy() refuses to overwrite, so a target that already exists is kept and listed as a
    // copy instead of failing the run.
    if (!QFile::exists(target)) {
        if (!source.isLocalFile() || !QFile::copy(source.toLocalFile(), target))
            throw UserFacingError(QStringLiteral("“%1” could not be copied into the posting folder. Check that the "
                                                 "file still exists and the disk has space.")
                                      .arg(PathText::lastComponent(source.toLocalFile())));
    }
    copies.append(QUrl::fromLocalFile(target));
}

// The outcome of a background run, carried back to the awaiting thread.
struct Outcome {
    QList<QUrl> copies;
    // Null on success. An exception_ptr keeps the exact exception type across threads, so callers
    // can still catch a UserFacingError.
    std::exception_ptr failure;
};

} // namespace

QList<QUrl> prepare(const QList<QUrl>& files, const QList<ContentDestination>& destinations, const QUuid& postID,
                    const std::optional<QUuid>& revision, const QString& caption, const QString& root,
                    const QMap<QString, QString>& platformCaptions, const QMap<QString, QList<QUrl>>& platformFiles)
{
    if (destinations.isEmpty())
        return {};

    // The new id at the end separates two runs of the same revision, so cleaning up a failed run
    // can't remove the copies of another.
    const QString runName =
        (revision ? uuidText(*revision) : QStringLiteral("Draft")) + QLatin1Char('-') + uuidText(QUuid::createUuid());
    const QString runPath = QDir(QDir(root).filePath(uuidText(postID))).filePath(runName);
    // Also creates the root and post folders if needed. The cleanup below removes only the run
    // folder and leaves those two.
    if (!QDir().mkpath(runPath))
        cannotCreate(runPath);

    QDir run(runPath);
    QList<QUrl> copies;
    try {
        for (const ContentDestination destination : destinations) {
            const QString platformName = label(destination);
            if (!run.mkpath(platformName))
                cannotCreate(run.filePath(platformName));
            const QDir platform(run.filePath(platformName));

            const QString key = rawValue(destination);
            // The fallback applies only when the key is missing; a platform entry with an empty
            // list gets no media.
            const QList<QUrl> sources = platformFiles.value(key, files);
            // Numbering starts again at 01 in each platform folder.
            for (qsizetype index = 0; index < sources.size(); ++index)
                copyInto(platform, index + 1, sources[index], copies);

            // An empty platform caption is still an entry, so it is written as it is and not
            // replaced by the shared one. Media copies start with a number and so can't collide
            // with Caption.txt.
            const QString text = platformCaptions.value(key, caption);
            AtomicFile::write(platform.filePath(QStringLiteral("Caption.txt")), text.toUtf8());
        }
    } catch (...) {
        // The result of the removal is ignored and the bare throw passes on the original error, so
        // a failed cleanup never hides the cause.
        run.removeRecursively();
        throw;
    }
    return copies;
}

QString exportsRoot(const QString& downloads)
{
    // Builds the path only; the folder comes into being when prepare() calls mkpath().
    return QDir(downloads).filePath(QStringLiteral("Vellumtide Exports"));
}

Request request(const ContentStore& store, const QUuid& postID, const QList<ContentDestination>& destinations,
                const QString& downloads)
{
    // Goes first because it throws for an empty or unsuitable selection, which is what makes
    // destinations.first() below valid.
    const QMap<QString, QList<QUrl>> platformFiles = store.postingFilesByDestination(postID, destinations);
    const auto post = store.post(postID);
    if (!post)
        throw ContentError(QStringLiteral("The post no longer exists."));

    Request request;
    request.files = platformFiles.value(rawValue(destinations.first()));
    request.destinations = destinations;
    request.postID = post->id;
    request.revision = post->revision;
    request.caption = post->caption;
    request.root = exportsRoot(downloads);
    // Every chosen platform gets an entry in both maps, so prepare() doesn't need its shared
    // fallbacks for a request built here.
    for (const ContentDestination destination : destinations)
        request.platformCaptions.insert(rawValue(destination), post->captionFor(destination));
    request.platformFiles = platformFiles;
    return request;
}

QCoro::Task<QList<QUrl>> prepareInBackground(Request request)
{
    // The worker gets its own copy of the request; the store is not touched off this thread.
    // The future is made in a statement of its own: g++ 12 destroys a closure that is a
    // temporary of a co_await expression twice.
    const QFuture<Outcome> future = QtConcurrent::run([request] {
        Outcome result;
        // Catches everything on the worker, so a failure reaches the awaiting side as a value in
        // the Outcome.
        try {
            result.copies = prepare(request.files, request.destinations, request.postID, request.revision,
                                    request.caption, request.root, request.platformCaptions, request.platformFiles);
        } catch (...) {
            result.failure = std::current_exception();
        }
        return result;
    });
    const Outcome outcome = co_await future;
    // Checked before the copies are used, since they are empty after a failure.
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return outcome.copies;
}

} // namespace ContentPostingPackage
