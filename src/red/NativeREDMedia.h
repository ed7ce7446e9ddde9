#pragma once

#include "red/NativeREDSource.h"

#include "platform/media/MediaImportInfo.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stop_token>

// The entry point for RED clips: their fingerprint, a small process-wide cache of open clips
// (one lock, held for a whole open) and the background operations the application awaits.
namespace NativeREDMedia {

constexpr qsizetype maximumOpenClips = 4;

// The folder the SDK libraries are loaded from.
QString libraryDirectory();

// The clip key: lowercase SHA-256 hex of "native-sdk-9.2.1-v1|" and one line per segment (in
// order) and per ".rmd" or ".cube" file beside the first segment (sorted by path), each
// "path|size|modification time". Throws the errors of REDDecoder::sourceSegments and
// UserFacingError when a file or the folder cannot be read.
QString fingerprint(const QUrl& clip);

// The open clip, from the cache or opened now from its first segment; at most four stay
// cached, least recently requested out first. Every request, failed ones included, counts as
// the key's most recent use. Blocks; the stop is looked at only before the work starts.
std::shared_ptr<NativeREDSource> open(const QUrl& clip, std::stop_token stop = {});

// The keys of the cache's requests, least recent first.
QStringList recentKeys();

// open() on the thread pool; the caller resumes on its own thread.
QCoro::Task<std::shared_ptr<NativeREDSource>> source(QUrl clip, std::stop_token stop = {});

// The duration and audio presence of the clip, opening it as source() does.
QCoro::Task<MediaImportInfo> inspect(QUrl clip, std::stop_token stop = {});

// The clip's camera audio file in `directory`/"RED-native-audio", extracted on the thread pool
// when no matching one exists (NativeREDSource::writeAudio).
QCoro::Task<QUrl> audioURL(QUrl clip, QString directory, std::stop_token stop = {});

} // namespace NativeREDMedia
