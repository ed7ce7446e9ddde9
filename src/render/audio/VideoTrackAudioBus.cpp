/*
 * Turns a list of segments into one cached WAV file, named by a hash of the inputs. prepare hashes
 * the key text, opens the sources through a mixer, and returns early when a valid file of that
 * name and length exists. Otherwise it writes the mixer's blocks to a temporary file, checks the
 * result and commits it under the target name. The block observer is the one piece of state shared
 * between calls, and it has no lock.
 */
#include "VideoTrackAudioBus.h"

#include "VideoPCMBlockMixer.h"

#include "audio/AudioCacheFile.h"
#include "base/Cancellation.h"
#include "base/Hashing.h"
#include "base/NumberText.h"
#include "base/UserFacingError.h"
#include "model/VideoEditorError.h"
#include "platform/media/AudioFile.h"
#include "platform/media/MediaAudio.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringList>
#include <QUuid>

namespace VideoTrackAudioBus {

namespace {

std::function<void(const QString&)>& blockObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

// Two ranges give the form a:b,c:d, and an empty list gives an empty field.
QString voicesField(const QList<std::pair<double, double>>& voices)
{
    QStringList pairs;
    for (const auto& [start, end] : voices)
        pairs << NumberText::format(start) + QLatin1Char(':') + NumberText::format(end);
    return pairs.join(QLatin1Char(','));
}

// One line per segment, in list order, so reordering the same segments gives another key. The
// first line names the rendering scheme: a change to how samples are made needs a new name there,
// or files made the old way would still match.
QString keyText(const QList<VideoAudioRenderSegment>& segments, double duration)
{
    QStringList lines{QStringLiteral("continuous-track-bus-v1"), NumberText::format(duration)};
    for (const VideoAudioRenderSegment& segment : segments) {
        const QString path = segment.url.toLocalFile();
        // Size and modification time are in the key so that a segment file rewritten at the same
        // path gets a new bus.
        const AudioCacheFile::Stamp stamp = AudioCacheFile::stamp(path);
        const QStringList fields{AudioCacheFile::standardizedPath(path),
                                 QString::number(stamp.size),
                                 NumberText::format(stamp.modified),
                                 NumberText::format(segment.sourceStart),
                                 NumberText::format(segment.duration),
                                 NumberText::format(segment.position),
                                 NumberText::format(segment.gain),
                                 NumberText::format(segment.fadeIn),
                                 NumberText::format(segment.fadeOut),
                                 voicesField(segment.voices)};
        lines << fields.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QUrl prepare(const QList<VideoAudioRenderSegment>& segments, double duration, const QString& directory,
             std::stop_token stop)
{
    Cancellation::check(stop);
    const QString digest = Hashing::sha256Hex(keyText(segments, duration));
    const QString folder = QDir(directory).filePath(cacheFolderName);
    if (!QDir().mkpath(folder))
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("Bus-") + digest + QStringLiteral(".wav"));

    // Built before the cache lookup because it supplies the expected frame count. An invalid or
    // unreadable segment therefore throws even when a finished bus is in place.
    VideoPCMBlockMixer mixer(segments, duration, false, 1);
    const qint64 frames = mixer.frameCount();
    if (AudioCacheFile::isValid(target, frames))
        return QUrl::fromLocalFile(target);

    // The random name keeps two renders of the same key from writing into one file.
    const QString temporary = QDir(folder).filePath(
        QStringLiteral(".bus-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".wav"));
    // Declared before the writer, so when an exception unwinds, the writer is destroyed first and
    // the file removed after it.
    const auto removeTemporary = qScopeGuard([&] { QFile::remove(temporary); });
    {
        AudioFileWriter writer(temporary, AudioFileType::wav, MediaAudio::sampleRate, VideoPCMBlockMixer::channels);
        const auto cancelled = [&stop] { return stop.stop_requested(); };
        // A stop leaves this loop by an exception from nextSample; the loop ends normally just
        // when the timeline is used up.
        while (const std::optional<MediaAudioBuffer> block = mixer.nextSample(cancelled)) {
            const qint64 count = block->frames();
            if (block->channels != VideoPCMBlockMixer::channels || block->samples.empty()
                || count > VideoPCMBlockMixer::blockFrames)
                throw VideoEditorError(QStringLiteral("Could not read track bus samples."));
            writer.writeInterleaved(block->samples.data(), count);
            if (const auto& observer = blockObserver())
                observer(temporary);
        }
        // Closed here so that the validity check below reads a finished file.
        writer.close();
    }
    // Catches a stop requested after the mixer's last check, before anything is committed.
    Cancellation::check(stop);
    if (!AudioCacheFile::isValid(temporary, frames))
        throw VideoEditorError(QStringLiteral("The continuous track bus did not finish rendering."));
    // The URL is built from the path commit returns, not from target.
    return QUrl::fromLocalFile(AudioCacheFile::commit(temporary, target, frames));
}

void setBlockObserver(std::function<void(const QString& temporary)> observer)
{
    blockObserver() = std::move(observer);
}

} // namespace VideoTrackAudioBus
