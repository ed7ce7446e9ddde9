/*
 * Reads the audio tracks inside a media file and makes one stereo file or a set of waveform peaks
 * from them. prepare probes the file, settles the chosen channels through selected, and returns
 * the source itself when no mixing is needed. Otherwise render writes one stereo file per track
 * that has chosen channels, mixes these, and renames the mix to a name derived from cacheKey. The
 * intermediate files live in a work folder that is removed however the render ends. waveforms uses
 * the same probing and track opening but writes nothing.
 */
#include "EmbeddedAudio.h"

#include "EmbeddedAudioError.h"

#include "platform/media/AudioFile.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaAudio.h"
#include "platform/media/MediaAudioReader.h"

#include "base/Cancellation.h"
#include "base/Hashing.h"
#include "base/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace EmbeddedAudio {
namespace {

// Size of the sample buffers and so the upper limit of a single write. At 48 kHz a full block is
// about 85 ms of audio.
constexpr qint64 blockFrames = 4096;

QString cacheFolderName()
{
    return QStringLiteral("Source-audio");
}

// Takes the index counted from zero and shows it counted from one: index 0 reads "audio track 1".
QString readTrackMessage(int index)
{
    return QStringLiteral("Could not read audio track %1.").arg(index + 1);
}

struct Inspection {
    QList<EmbeddedAudioTrack> tracks;
    double duration = 0;
};

// checkedTrack throws on an unsupported channel count, so one such track fails the inspection of
// the whole file. Tracks are numbered by their position among the audio tracks, not among all
// tracks.
Inspection inspectFile(const QString& path)
{
    const MediaAssetInfo info = MediaAsset::probe(path);
    Inspection result;
    result.duration = info.duration;
    const QList<MediaTrackInfo> audio = info.audioTracks();
    for (qsizetype i = 0; i < audio.size(); ++i)
        result.tracks.append(checkedTrack(i, audio[i].channels));
    return result;
}

// A reader positioned on the track, or the track's read failure.
std::unique_ptr<MediaAudioReader> openTrack(const QString& path, const EmbeddedAudioTrack& track)
{
    auto reader = std::make_unique<MediaAudioReader>(path);
    // The file is opened anew after the inspection, so the index is tested against this reader's
    // own count before the track is selected.
    if (track.index >= reader->audioTrackCount() || !reader->selectTrack(track.index, track.channels))
        throw EmbeddedAudioError(readTrackMessage(track.index));
    return reader;
}

// A cache file that opens and has exactly `frames` frames of 48 kHz stereo.
bool isReusable(const QString& path, qint64 frames)
{
    if (!QFileInfo::exists(path))
        return false;
    // A file that cannot be read counts as not reusable rather than as an error, which lets the
    // caller render it again.
    try {
        const AudioFileReader reader(path);
        return reader.frameCount() == frames && reader.channels() == 2 && reader.sampleRate() == MediaAudio::sampleRate;
    } catch (const UserFacingError&) {
        return false;
    }
}

// Removes a folder and everything in it when it goes out of scope.
class WorkFolder {
public:
    explicit WorkFolder(QString path) : m_path(std::move(path)) {}
    ~WorkFolder() { QDir(m_path).removeRecursively(); }
    // A copy would remove the folder as soon as either object ended, while the other still relied
    // on it.
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

private:
    QString m_path;
};

// Writes exactly `frames` frames of the track's chosen channels as stereo: a stereo track with
// both its channels passes through, anything else is the average of the chosen channels on both
// sides. Gaps (a late start, an early end) are silence.
void renderTrack(const QString& source, const EmbeddedAudioTrack& track, const QList<int>& channels, qint64 frames,
                 const QString& destination, const std::stop_token& stop)
{
    const std::unique_ptr<MediaAudioReader> reader = openTrack(source, track);
    AudioFileWriter writer(destination, AudioFileType::caf, MediaAudio::sampleRate, 2);
    std::vector<float> left(blockFrames), right(blockFrames);
    const float* planes[] = {left.data(), right.data()};

    // Fills with zeros up to the absolute frame position until, in blocks, and does nothing when
    // the writer is already there. It serves both the gaps between buffers and the tail.
    const auto silence = [&](qint64 until) {
        while (writer.framePosition() < until) {
            Cancellation::check(stop);
            const qint64 count = std::min(until - writer.framePosition(), blockFrames);
            std::fill_n(left.begin(), count, 0.0f);
            std::fill_n(right.begin(), count, 0.0f);
            writer.writePlanar(planes, count);
        }
    };

    // The comparison depends on order; render builds the list from sorted channels, so both
    // channels of a stereo track arrive as 0, 1.
    const bool passThrough = track.channels == 2 && channels == QList<int>{0, 1};
    // Three chosen channels weigh one third each, so the average cannot exceed the loudest of
    // them. The list must not be empty, which render ensures by skipping such tracks.
    const float share = 1.0f / float(channels.size());
    const int width = track.channels;
    MediaAudioBuffer buffer;
    while (reader->read(buffer)) {
        Cancellation::check(stop);
        const qint64 n = buffer.frames();
        const qint64 start = buffer.start;
        // A buffer starting at 500 with nothing written yet is preceded by 500 silent frames. The
        // clamp keeps a negative start from mattering and a start beyond the end from filling past
        // frames.
        silence(std::clamp<qint64>(start, 0, frames));
        // Drops the part of the buffer that lies before the write position. With a start of -100
        // and nothing written, skip is 100 and the first kept frame lands at 0; the same rule
        // removes an overlap with the previous buffer.
        qint64 skip = std::max<qint64>(writer.framePosition() - start, 0);
        while (skip < n && writer.framePosition() < frames) {
            // A buffer may be larger than the block: 10000 frames go out as 4096, 4096 and 1808.
            // The middle term cuts off audio beyond the wanted length.
            const qint64 count = std::min({n - skip, frames - writer.framePosition(), blockFrames});
            for (qint64 i = 0; i < count; ++i) {
                // Samples are interleaved with width values per frame, so frame[c] is channel c of
                // this moment.
                const float* frame = buffer.samples.data() + (skip + i) * width;
                if (passThrough) {
                    left[size_t(i)] = frame[0];
                    right[size_t(i)] = frame[1];
                } else {
                    float sum = 0;
                    for (int channel : channels)
                        sum += frame[channel];
                    left[size_t(i)] = right[size_t(i)] = sum * share;
                }
            }
            writer.writePlanar(planes, count);
            skip += count;
        }
    }
    // Pads a track that ended early, or gave no buffers at all, to the full length that mix
    // demands.
    silence(frames);
    writer.close();
}

// Sums the per-track stereo files, each at 1/N level, into exactly `frames` frames.
void mix(const QStringList& files, qint64 frames, const QString& destination, const std::stop_token& stop)
{
    std::vector<std::unique_ptr<AudioFileReader>> readers;
    for (const QString& file : files)
        readers.push_back(std::make_unique<AudioFileReader>(file));
    AudioFileWriter writer(destination, AudioFileType::caf, MediaAudio::sampleRate, 2);
    std::vector<float> sumLeft(blockFrames), sumRight(blockFrames), readLeft(blockFrames), readRight(blockFrames);
    const float* sums[] = {sumLeft.data(), sumRight.data()};
    float* const reads[] = {readLeft.data(), readRight.data()};
    // Counts the tracks that take part, not all tracks of the source. Two tracks at 0.8 and 0.4
    // give 0.4 + 0.2 = 0.6, so the sum stays within the loudest track's level.
    const float divisor = float(readers.size());

    while (writer.framePosition() < frames) {
        Cancellation::check(stop);
        const qint64 count = std::min(frames - writer.framePosition(), blockFrames);
        std::fill_n(sumLeft.begin(), count, 0.0f);
        std::fill_n(sumRight.begin(), count, 0.0f);
        for (const auto& reader : readers) {
            // renderTrack wrote every file at full length, so a short read means a damaged file
            // and must not pass as silence.
            if (reader->channels() != 2 || reader->readPlanar(reads, count) < count)
                throw EmbeddedAudioError(QStringLiteral("The audio cache is incomplete."));
            for (qint64 i = 0; i < count; ++i) {
                sumLeft[size_t(i)] += readLeft[size_t(i)] / divisor;
                sumRight[size_t(i)] += readRight[size_t(i)] / divisor;
            }
        }
        writer.writePlanar(sums, count);
    }
    writer.close();
}

// Gives back the path of a cached mix, making it first if needed. It expects a non-empty choice
// and a checked duration, both of which prepare provides.
QString render(const QString& source, const QList<EmbeddedAudioTrack>& tracks,
               const QSet<EmbeddedAudioChannel>& chosen, double duration, const QString& directory,
               const std::stop_token& stop)
{
    struct stat status {};
    if (::stat(QFile::encodeName(source).constData(), &status) != 0)
        throw UserFacingError(
            QStringLiteral("The file \u201c%1\u201d could not be read.").arg(QFileInfo(source).fileName()));
    const double modified = double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;

    // A QSet has no dependable order. Sorting also gives renderTrack its channels in ascending
    // order, which its pass-through test needs.
    QList<EmbeddedAudioChannel> sorted(chosen.begin(), chosen.end());
    std::sort(sorted.begin(), sorted.end());
    const QString key = cacheKey(source, qint64(status.st_size), modified, sorted);
    const QString folder = QDir(directory).filePath(cacheFolderName());
    if (!QDir().mkpath(folder))
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(folder));
    const QString destination = QDir(folder).filePath(Hashing::sha256Hex(key) + QStringLiteral(".caf"));

    // One frame count, taken from the duration of the file, is used for the cache test, every
    // track file and the mix, so tracks of different lengths stay aligned.
    const qint64 frames = MediaAudio::frameCount(duration);
    if (isReusable(destination, frames))
        return destination;

    // A folder of its own keeps parallel renders apart, though their track files have the same
    // names. Lying inside the cache folder, it also lets the final rename stay a simple move.
    const QString workPath = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!QDir().mkdir(workPath))
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(workPath));
    // Created only once the folder exists; from here on each return and exception removes it with
    // the track files. The finished mix has been renamed out of it by then and survives.
    const WorkFolder work(workPath);

    QStringList trackFiles;
    for (const EmbeddedAudioTrack& track : tracks) {
        QList<int> channels;
        for (const EmbeddedAudioChannel& channel : sorted) {
            if (channel.track == track.index)
                channels.append(channel.channel);
        }
        // Skipping the track leaves it out of the mix altogether; a silent file for it would lower
        // the level of the others.
        if (channels.isEmpty())
            continue;
        Cancellation::check(stop);
        const QString file = work.filePath(QStringLiteral("track-%1.caf").arg(track.index));
        renderTrack(source, track, channels, frames, file, stop);
        trackFiles.append(file);
    }
    const QString mixed = work.filePath(QStringLiteral("mix.caf"));
    mix(trackFiles, frames, mixed, stop);
    Cancellation::check(stop);

    // Another render of the same key may have finished first; its file stands.
    if (isReusable(destination, frames))
        return destination;
    // A failed rename is still a success when a usable file stands at the destination, as after a
    // parallel render.
    if (std::rename(QFile::encodeName(mixed).constData(), QFile::encodeName(destination).constData()) != 0
        && !isReusable(destination, frames))
        throw UserFacingError(QStringLiteral("The audio cache file could not be saved."));
    return destination;
}

} // namespace

// The channel count is checked while still 64 bits wide, before it is narrowed to int. The
// position becomes the track's index, and the message shows it counted from one.
EmbeddedAudioTrack checkedTrack(qsizetype position, qint64 channels)
{
    if (channels < 1 || channels > maximumChannels)
        throw EmbeddedAudioError(
            QStringLiteral("Audio track %1 has an unsupported channel layout.").arg(qint64(position) + 1));
    return {int(position), int(channels)};
}

QList<EmbeddedAudioTrack> checkedTracks(const QList<EmbeddedAudioTrack>& tracks)
{
    // Called for its exception only: the list goes back unchanged, with the index values it came
    // with. The message names the position in the list.
    for (qsizetype i = 0; i < tracks.size(); ++i)
        checkedTrack(i, tracks[i].channels);
    return tracks;
}

QList<EmbeddedAudioTrack> inspect(const QUrl& file)
{
    return inspectFile(file.toLocalFile()).tracks;
}

// No choice means every channel of every track, while an empty list is a real choice of nothing
// and gives an empty set. Duplicates in the choice fall together.
QSet<EmbeddedAudioChannel> selected(const std::optional<QList<EmbeddedAudioChannel>>& choice,
                                    const QList<EmbeddedAudioTrack>& tracks)
{
    QSet<EmbeddedAudioChannel> available;
    for (const EmbeddedAudioTrack& track : tracks) {
        for (const EmbeddedAudioChannel& channel : track.components())
            available.insert(channel);
    }
    if (!choice)
        return available;
    const QSet<EmbeddedAudioChannel> chosen(choice->begin(), choice->end());
    // One missing channel rejects the whole choice, so a file that was replaced by another with
    // fewer channels does not quietly lose part of its sound.
    if (!available.contains(chosen))
        throw EmbeddedAudioError(QStringLiteral(
            "The selected source audio channels are missing. Choose channels again in the inspector."));
    return chosen;
}

std::optional<QUrl> prepare(const QUrl& source, const std::optional<QList<EmbeddedAudioChannel>>& choice,
                            const QString& directory, std::stop_token stop)
{
    const QString path = source.toLocalFile();
    const Inspection inspection = inspectFile(path);
    const QSet<EmbeddedAudioChannel> chosen = selected(choice, inspection.tracks);
    // Reached when the file has no audio tracks and no choice was made, or when the choice is
    // empty.
    if (chosen.isEmpty())
        return std::nullopt;
    // A lone mono or stereo track needs no mix, so the source is used directly and no cache file
    // is made. This comes before the duration test, which matters only for rendering. An explicit
    // choice goes through render even if it names every channel.
    if (!choice && inspection.tracks.size() == 1 && inspection.tracks.first().channels <= 2)
        return source;

    const double duration = inspection.duration;
    // Written as negated comparisons so that NaN, for which every comparison is false, is refused
    // as well.
    if (!(duration > 0) || !std::isfinite(duration) || !(duration < MediaAudio::maximumSeconds))
        throw EmbeddedAudioError(QStringLiteral("Audio duration is invalid."));
    return QUrl::fromLocalFile(render(path, inspection.tracks, chosen, duration, directory, stop));
}

// Finds the largest absolute sample per bin for each channel, reading the file once per track. An
// unusable duration or bin count gives an empty map instead of an error. Otherwise every channel
// gets a list of exactly bins values, and stretches without audio stay at 0.
QMap<EmbeddedAudioChannel, QList<float>> waveforms(const QUrl& file, int bins, std::stop_token stop)
{
    const QString path = file.toLocalFile();
    const Inspection inspection = inspectFile(path);
    const double duration = inspection.duration;
    QMap<EmbeddedAudioChannel, QList<float>> result;
    if (!(duration > 0) || !std::isfinite(duration) || bins < 1)
        return result;

    for (const EmbeddedAudioTrack& track : inspection.tracks) {
        const std::unique_ptr<MediaAudioReader> reader = openTrack(path, track);
        std::vector<QList<float>> peaks(size_t(track.channels), QList<float>(bins, 0.0f));
        MediaAudioBuffer buffer;
        while (reader->read(buffer)) {
            Cancellation::check(stop);
            const qint64 n = buffer.frames();
            for (qint64 j = 0; j < n; ++j) {
                // The position comes from the buffer's start time, so gaps and late starts fall
                // into the right bins. All tracks share the file's duration and therefore one time
                // scale.
                const double x = MediaAudio::seconds(buffer.start + j) / duration * bins;
                // With a duration of 10 s and 100 bins, 2.5 s goes to bin 25. Audio at 10.2 s
                // would be 102 and lands in bin 99, and a time before zero lands in bin 0, so the
                // index stays in range.
                const int bin = x < 1 ? 0 : x >= bins ? bins - 1 : int(x);
                const float* frame = buffer.samples.data() + j * track.channels;
                for (int c = 0; c < track.channels; ++c) {
                    const float value = std::abs(frame[c]);
                    float& peak = peaks[size_t(c)][bin];
                    if (value > peak)
                        peak = value;
                }
            }
        }
        for (int c = 0; c < track.channels; ++c)
            result.insert({track.index, c}, peaks[size_t(c)]);
    }
    return result;
}

QString cacheKey(const QString& path, qint64 size, double modified, QList<EmbeddedAudioChannel> channels)
{
    // The list is the function's own copy, so callers may pass channels in any order and get the
    // same key.
    std::sort(channels.begin(), channels.end());
    QStringList items;
    for (const EmbeddedAudioChannel& channel : channels)
        items.append(QStringLiteral("VellumtideManager.EmbeddedAudioChannel(track: %1, channel: %2)")
                         .arg(channel.track)
                         .arg(channel.channel));
    return QStringLiteral("source-channel-mix-v1|") + path + QLatin1Char('|') + QString::number(size)
           + QLatin1Char('|') + NumberText::format(modified) + QStringLiteral("|[")
           + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace EmbeddedAudio
