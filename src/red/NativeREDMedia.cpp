/*
 * Identifies RED clips by their files' state and keeps recently requested ones open. A request
 * computes the fingerprint, then looks it up under the cache lock and opens the clip on a miss.
 * The coroutines wrap that blocking path in background work and then use the opened clip. A
 * changed file gives a new key and so a new open, while the old entry ages out.
 */
#include "NativeREDMedia.h"

#include "red/REDDecoder.h"
#include "red/REDFileSystem.h"
#include "red/REDSdkFolder.h"
#include "red/VTREDSource.h"

#include "base/BackgroundWork.h"
#include "base/Cancellation.h"
#include "base/Hashing.h"
#include "base/NumberText.h"
#include "base/PathText.h"
#include "base/UserFacingError.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <mutex>

namespace NativeREDMedia {

namespace {

struct ClipCache {
    std::mutex lock; // held for the whole of open()
    QHash<QString, std::shared_ptr<NativeREDSource>> sources;
    QStringList recent; // oldest first, each key once
};

// Made on first use and never destroyed, so no clip is closed while the process exits.
ClipCache& clipCache()
{
    static ClipCache* cache = new ClipCache;
    return *cache;
}

// Size and modification time stand in for the content, so the file is not read; a change to either
// changes the fingerprint.
QString fileLine(const QString& path)
{
    const REDFileSystem::Attributes attributes = REDFileSystem::attributes(path);
    if (!attributes.exists)
        throw UserFacingError(QStringLiteral("\u201c%1\u201d could not be read. Check that the file can be opened.")
                                  .arg(PathText::lastComponent(path)));
    return path + QLatin1Char('|') + QString::number(attributes.size) + QLatin1Char('|')
        + NumberText::format(attributes.modified);
}

} // namespace

QString libraryDirectory()
{
    return REDSdkFolder::libraryDirectory();
}

QString fingerprint(const QUrl& clip)
{
    const QList<QUrl> segments = REDDecoder::sourceSegments(clip);
    QStringList lines;
    for (const QUrl& segment : segments)
        lines.append(fileLine(segment.toLocalFile()));

    // Needs at least one segment, and only the first one's folder is searched for side files.
    const QString folder = QFileInfo(segments.first().toLocalFile()).absolutePath();
    QStringList sideFiles;
    for (const QString& name : REDFileSystem::entries(folder)) {
        // Lowercased, so "LOOK.CUBE" counts just like "look.cube".
        const QString extension = PathText::extension(name).toLower();
        if (extension == QLatin1String("rmd") || extension == QLatin1String("cube"))
            sideFiles.append(QDir(folder).filePath(name));
    }
    // Sorted so that the order of the folder listing cannot change the key.
    std::sort(sideFiles.begin(), sideFiles.end());
    for (const QString& path : sideFiles)
        lines.append(fileLine(path));

    // Changing the prefix changes every key, and with it the names of the saved camera audio
    // files.
    return Hashing::sha256Hex(QStringLiteral("native-sdk-9.2.1-v1|") + lines.join(QLatin1Char('\n')));
}

std::shared_ptr<NativeREDSource> open(const QUrl& clip, std::stop_token stop)
{
    Cancellation::check(stop);
    // Computed before the lock is taken, so slow file access here does not hold up other requests.
    const QString key = fingerprint(clip);

    ClipCache& cache = clipCache();
    std::lock_guard lock(cache.lock);
    // Recorded before the lookup and the open, so a clip that fails to open still has its key here
    // without an entry in `sources`.
    cache.recent.removeAll(key);
    cache.recent.append(key);
    if (const auto found = cache.sources.constFind(key); found != cache.sources.cend())
        return *found;

    // The SDK is started before the decoder is constructed; the cache lock keeps two opens from
    // doing this at once.
    VTREDSource::startSDK(libraryDirectory());
    const QList<QUrl> segments = REDDecoder::sourceSegments(clip);
    auto source = std::make_shared<NativeREDSource>(std::make_unique<VTREDSource>(segments.first().toLocalFile()), key);
    cache.sources.insert(key, source);
    // A loop, because opens that threw left keys behind without trimming. Removing a key that has
    // no source does nothing, and an evicted clip stays open for those who still hold it.
    while (cache.recent.size() > maximumOpenClips)
        cache.sources.remove(cache.recent.takeFirst());
    return source;
}

QStringList recentKeys()
{
    ClipCache& cache = clipCache();
    std::lock_guard lock(cache.lock);
    return cache.recent;
}

// Tasks and closures are made in statements of their own, never as temporaries of a co_await
// expression: g++ 12 destroys those twice.

QCoro::Task<std::shared_ptr<NativeREDSource>> source(QUrl clip, std::stop_token stop)
{
    auto opening = BackgroundWork::run<std::shared_ptr<NativeREDSource>>([clip, stop] { return open(clip, stop); });
    co_return co_await std::move(opening);
}

// The arguments are taken by value because the coroutine can outlive the caller's own objects.
QCoro::Task<MediaImportInfo> inspect(QUrl clip, std::stop_token stop)
{
    auto opening = source(clip, stop);
    const std::shared_ptr<NativeREDSource> opened = co_await std::move(opening);
    co_return MediaImportInfo{opened->duration(), opened->hasAudio()};
}

QCoro::Task<QUrl> audioURL(QUrl clip, QString directory, std::stop_token stop)
{
    auto opening = source(clip, stop);
    const std::shared_ptr<NativeREDSource> opened = co_await std::move(opening);
    // Capturing `opened` keeps the clip open until the audio is written, even if the cache drops
    // it meanwhile.
    auto writing = BackgroundWork::run<QUrl>([opened, directory, stop] { return opened->writeAudio(directory, stop); });
    co_return co_await std::move(writing);
}

} // namespace NativeREDMedia
