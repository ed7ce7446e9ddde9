/*
 * Adds a downloaded song to a video creation as a music clip and saves the creation. The creation
 * is read or made first, the song is downloaded into its Music folder, and the new file is
 * accepted and then probed on a worker thread before the clip is appended. The account, the store
 * and the creation can change while the add waits, so they are checked again before the save.
 * Nothing is saved until the last step, and an accepted file is deleted when a later step throws.
 */
#include "session/ArtistMusicProjectImport.h"

#include "base/Cancellation.h"
#include "library/CreationStore.h"
#include "model/VideoAudioClip.h"
#include "planner/ContentError.h"
#include "platform/media/MediaAsset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>
#include <exception>

QString ArtistMusicProjectImport::readOnlyRefusal()
{
    return QStringLiteral("The creation library needs recovery before adding music.");
}

QString ArtistMusicProjectImport::accountChangedRefusal()
{
    return QStringLiteral("The signed-in account changed, so this song was not added. Try again from the music picker.");
}

QString ArtistMusicProjectImport::notNewFileRefusal()
{
    return QStringLiteral("The download was not saved as a new project audio file.");
}

QString ArtistMusicProjectImport::noAudioRefusal()
{
    return QStringLiteral("The downloaded file has no readable audio.");
}

QString ArtistMusicProjectImport::unavailableTargetRefusal()
{
    return QStringLiteral("Choose an available video project before adding music.");
}

QString ArtistMusicProjectImport::pendingEditsRefusal()
{
    return QStringLiteral("Save the video's pending edits before adding music.");
}

namespace {

using namespace ArtistMusicProjectImport;

// Reads the creation afresh and refuses one that is missing, archived, not a video or has a
// pending edit. add calls it before the download, to refuse early, and again just before the save.
CreationProject current(const CreationStore& store, const QUuid& id)
{
    const std::optional<CreationProject> project = store.project(id);
    if (!project || project->kind != CreationKind::video || project->archived)
        throw ContentError(unavailableTargetRefusal());
    if (store.pendingEdit(id))
        throw ContentError(pendingEditsRefusal());
    return *project;
}

// The entries of the folder as canonical paths; none when it cannot be read.
QSet<QString> entries(const QString& folder)
{
    QSet<QString> listed;
    const QDir directory(folder);
    for (const QFileInfo& entry : directory.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                          QDir::NoDotAndDotDot)) {
        // Both spellings are kept, so a file reached through a symbolic link still counts as
        // present. A dangling link has no canonical path and is listed by its absolute one alone.
        listed.insert(entry.absoluteFilePath());
        const QString canonical = entry.canonicalFilePath();
        if (!canonical.isEmpty())
            listed.insert(canonical);
    }
    return listed;
}

struct Probed {
    double duration = 0;
    bool hasAudio = false;
};

QCoro::Task<Probed> probeInBackground(QString path)
{
    struct Outcome {
        Probed probed;
        std::exception_ptr failure;
    };
    // The failure travels as an exception_ptr, because QtConcurrent replaces an exception not
    // derived from QException with QUnhandledException and the caller would lose its type.
    const QFuture<Outcome> future = QtConcurrent::run([path] {
        Outcome result;
        try {
            const MediaAssetInfo info = MediaAsset::probe(path);
            result.probed = {info.duration, !info.audioTracks().isEmpty()};
        } catch (...) {
            result.failure = std::current_exception();
        }
        return result;
    });
    const Outcome outcome = co_await future;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return outcome.probed;
}

} // namespace

QCoro::Task<CreationProject> ArtistMusicProjectImport::add(QString title, std::optional<QUuid> target,
                                                           CreationStore& storeRef, std::function<bool()> canContinue,
                                                           Download download, std::stop_token stop)
{
    QPointer<CreationStore> store(&storeRef);
    if (store->readOnly())
        throw ContentError(readOnlyRefusal());
    if (!canContinue())
        throw ContentError(accountChangedRefusal());

    // A new creation exists only in memory until the save, but its id already decides the folder.
    // The title "Rain" gives "Rain video".
    CreationProject project = target ? current(*store, *target)
                                     : CreationProject(title + QStringLiteral(" video"), CreationKind::video);
    const QString music = QDir(store->directory(project.id).toLocalFile()).filePath(QStringLiteral("Music"));
    // Taken before the download starts. A folder that does not exist yet gives an empty set, so
    // whatever file appears in it counts as new.
    const QSet<QString> before = entries(music);

    const QUrl destination = QUrl::fromLocalFile(music);
    QCoro::Task<QUrl> downloading = download(destination);
    const QUrl returned = co_await std::move(downloading);

    const QFileInfo file(returned.toLocalFile());
    // Resolved after the download, which may have made the folder: the canonical path of a missing
    // folder is empty.
    const QString folder = QFileInfo(music).canonicalFilePath();
    // The file must lie directly in the folder and be absent from the earlier listing: Music/a.mp3
    // can pass, Music/x/a.mp3 cannot. A refused file stays on disk, since it may not belong to
    // this add.
    const bool accepted = returned.isLocalFile() && file.exists() && !folder.isEmpty() &&
                          QFileInfo(file.absolutePath()).canonicalFilePath() == folder &&
                          !before.contains(file.absoluteFilePath()) && !before.contains(file.canonicalFilePath());
    if (!accepted)
        throw ContentError(notNewFileRefusal());

    const QString path = file.absoluteFilePath();
    // From here on every failure removes this add's file.
    auto checkpoint = [&] {
        // The stop comes first, so a cancelled add reports the cancellation and not a changed
        // account.
        Cancellation::check(stop);
        if (!store || !canContinue())
            throw ContentError(accountChangedRefusal());
    };
    try {
        checkpoint();
        QCoro::Task<Probed> probing = probeInBackground(path);
        const Probed probed = co_await std::move(probing);
        if (!std::isfinite(probed.duration) || probed.duration <= 0 || !probed.hasAudio)
            throw ContentError(noAudioRefusal());
        checkpoint();
        // The creation may have been saved again while the add waited. Appending to the copy read
        // at the start would overwrite those changes.
        if (target)
            project = current(*store, *target);
        VideoAudioClip clip(VideoMediaReference(QUrl::fromLocalFile(path)), probed.duration, VideoAudioRole::music, 0);
        project.video.audio.append(clip);
        co_return store->save(project);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}
