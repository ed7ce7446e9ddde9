#pragma once

#include <QString>
#include <QtGlobal>

// Files of the audio render caches: the source facts that enter a cache key, the validity test
// of a cached result and the final move of a finished render into its place.
namespace AudioCacheFile {

// What the file system says about a source file.
struct Stamp {
    qint64 size = 0;
    double modified = 0; // seconds since 1970, with the sub-second part
    bool regular = false;

    bool operator==(const Stamp&) const = default;
};

// Throws UserFacingError naming the file when its attributes cannot be read.
Stamp stamp(const QString& path);

// The absolute path with "." and ".." segments removed.
QString standardizedPath(const QString& path);

// True when the file opens as an audio file of exactly `frames` frames at 48 kHz in two channels.
// Never throws.
bool isValid(const QString& path, qint64 frames);

// Moves a finished render to `target` and returns `target`. A valid file already there (a parallel
// render finished first) is kept and the render dropped; an invalid one is replaced. Throws
// UserFacingError when the move fails.
QString commit(const QString& rendered, const QString& target, qint64 frames);

} // namespace AudioCacheFile
