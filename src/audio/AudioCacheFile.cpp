/*
 * Supplies the file steps shared by code that caches rendered audio. A caller takes a stamp of the
 * source for its key, asks isValid whether a result is already there, and hands a newly rendered
 * file to commit. commit runs the same validity test again, so a result that appeared during the
 * render is kept. No state is held between calls.
 */
#include "AudioCacheFile.h"

#include "platform/media/AudioFile.h"
#include "platform/media/MediaAudio.h"

#include "base/UserFacingError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace AudioCacheFile {

Stamp stamp(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // errno is copied first, because building the message makes further calls that may
        // overwrite it.
        const int error = errno;
        throw UserFacingError(QStringLiteral("The file \u201c%1\u201d could not be read (%2).")
                                  .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(error))));
    }
    Stamp result;
    result.size = qint64(status.st_size);
    result.modified = double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
    result.regular = S_ISREG(status.st_mode);
    return result;
}

QString standardizedPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isValid(const QString& path, qint64 frames)
{
    // A missing file, the ordinary cache miss, is answered here without opening a reader and
    // catching its exception.
    if (!QFileInfo(path).isFile())
        return false;
    try {
        const AudioFileReader reader(path);
        return reader.frameCount() == frames && reader.sampleRate() == MediaAudio::sampleRate && reader.channels() == 2;
    } catch (const UserFacingError&) {
        return false;
    }
}

QString commit(const QString& rendered, const QString& target, qint64 frames)
{
    // In this branch the rendered file stays on disk, so removing it is left to the caller.
    if (isValid(target, frames))
        return target;
    // rename() replaces an invalid file at the target in one step.
    if (std::rename(QFile::encodeName(rendered).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        throw UserFacingError(QStringLiteral("The audio cache file \u201c%1\u201d could not be saved (%2).")
                                  .arg(QFileInfo(target).fileName(), QString::fromLocal8Bit(std::strerror(error))));
    }
    return target;
}

} // namespace AudioCacheFile
