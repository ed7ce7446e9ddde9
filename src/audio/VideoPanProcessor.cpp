/*
 * Renders a span of a source's audio through filters, plug-ins, balance and gain into a cached WAV
 * file. Without active plug-ins a single render does it all; otherwise each enabled stage becomes
 * a chain of files, each step reading the one before, and a last render applies balance and gain.
 * A render derives the cache name from its inputs, returns an existing valid file early, and
 * otherwise decodes block by block through a feed that places samples by frame position. The
 * filters keep state from block to block, so blocks run strictly in order, starting with the
 * pre-roll.
 */
#include "VideoPanProcessor.h"

#include "AudioPluginHost.h"
#include "VideoAudioBiquad.h"

#include "model/VideoPanError.h"
#include "platform/media/AudioFile.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaAudio.h"
#include "platform/media/MediaAudioReader.h"

#include "base/Cancellation.h"
#include "base/Hashing.h"
#include "base/ScopeExit.h"
#include "base/NumberText.h"
#include "base/StoredJson.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <vector>

namespace VideoPanProcessor {
namespace {

QString noAudioMessage()
{
    return QStringLiteral("This source has no audio to balance.");
}

// Checks the start, length, balance and gain before any of them reaches a frame count or a cache
// key. The isfinite tests stop NaN and infinity; a duration of 0 is refused, while a gain of 0 is
// allowed and gives silence.
bool numbersValid(double sourceStart, double duration, double pan, double gain)
{
    return std::isfinite(sourceStart) && sourceStart >= 0 && std::isfinite(duration) && duration > 0
           && duration <= MediaAudio::maximumSeconds && std::isfinite(pan) && std::abs(pan) <= 1
           && std::isfinite(gain) && gain >= 0 && gain <= maximumGain;
}

// The decoded stereo audio of a source by 48 kHz frame position, read front to back. Positions
// without decoded audio (before the audio starts, in gaps, at or after its end) are silence.
class SourceFeed {
public:
    // The reader and the stop token are held by reference and must outlive the feed. The decoded
    // end begins at the audio's start, so a source that yields no buffer at all still fails the
    // length check in fill.
    SourceFeed(MediaAudioReader& reader, qint64 audioStart, qint64 audioEnd, const std::stop_token& stop)
        : m_reader(reader), m_audioEnd(audioEnd), m_decodedEnd(audioStart), m_stop(stop)
    {
    }

    // Writes `count` interleaved stereo frames starting at `position`. Throws VideoPanError when
    // the decoder stops short of the audio's end by more than the tolerance.
    void fill(float* out, qint64 position, qint64 count)
    {
        // Starting from silence means that gaps need no handling of their own: whatever the
        // decoder does not cover stays 0.
        std::fill_n(out, 2 * count, 0.0f);
        const qint64 end = position + count;
        while (true) {
            if (m_offset >= m_buffer.frames()) {
                if (m_ended || !next())
                    break;
                continue;
            }
            const qint64 bufferStart = m_buffer.start + m_offset;
            const qint64 bufferEnd = m_buffer.start + m_buffer.frames();
            if (bufferStart >= end)
                break; // belongs to a later block
            // Copies the overlap of buffer and block. With a block of 4096 … 8192 and a buffer of
            // 3000 … 6000, frames 4096 … 6000 go to the front of `out`. A buffer that lies wholly
            // before the block, as can follow a seek, has no overlap and is passed over.
            const qint64 from = std::max(bufferStart, position);
            const qint64 to = std::min({bufferEnd, end, m_audioEnd});
            if (to > from)
                std::copy_n(m_buffer.samples.data() + 2 * (from - m_buffer.start), 2 * (to - from),
                            out + 2 * (from - position));
            // Moves on even when nothing was copied, otherwise the loop would meet the same buffer
            // again. If the buffer reaches past the block, the rest stays for the next call.
            m_offset = std::min(bufferEnd, end) - m_buffer.start;
            if (bufferEnd > end)
                break;
        }
        const qint64 wanted = std::min(end, m_audioEnd);
        // Checked once the decoder has ended. A shortfall of up to 0.05 s, 2400 frames, is left as
        // silence; a larger one is an error instead of an unnoticed hole.
        if (m_ended && m_decodedEnd < wanted - MediaAudio::frameCount(endTolerance))
            throw VideoPanError(QStringLiteral("The source audio decoder did not produce the expected samples."));
    }

private:
    // Loads the next buffer. A finished read and a buffer that is not stereo both end the feed for
    // good, because m_ended stays set and fill then stops calling.
    bool next()
    {
        Cancellation::check(m_stop);
        m_offset = 0;
        if (!m_reader.read(m_buffer) || m_buffer.channels != 2) {
            m_buffer = {};
            m_ended = true;
            return false;
        }
        // The maximum keeps this from moving back when a buffer ends earlier than one already
        // seen.
        m_decodedEnd = std::max(m_decodedEnd, m_buffer.start + m_buffer.frames());
        return true;
    }

    MediaAudioReader& m_reader;
    qint64 m_audioEnd;
    qint64 m_decodedEnd; // where the decoded audio has reached
    const std::stop_token& m_stop;
    MediaAudioBuffer m_buffer;
    qint64 m_offset = 0; // frames of m_buffer already used
    bool m_ended = false;
};

// One section per filter that does something, in stage order with high-pass before low-pass. A
// cutoff at its open limit adds none, so stages without effective filters give an empty list. The
// sections begin with zero state, so each render needs its own set.
std::vector<VideoAudioBiquad> filterSections(const QList<VideoAudioEffects>& activeStages)
{
    std::vector<VideoAudioBiquad> sections;
    for (const VideoAudioEffects& stage : activeStages) {
        if (!stage.filtersEnabled)
            continue;
        if (stage.highPassHz > VideoAudioEffects::openHighPassHz)
            sections.push_back(VideoAudioBiquad::highPass(stage.highPassHz));
        if (stage.lowPassHz < VideoAudioEffects::openLowPassHz)
            sections.push_back(VideoAudioBiquad::lowPass(stage.lowPassHz));
    }
    return sections;
}

} // namespace

double readStart(double sourceStart, bool hasActiveStage)
{
    // With an active stage, a span at 3 s is read from 2.5 s and one at 0.2 s from 0.
    return hasActiveStage ? std::max(sourceStart - preRollSeconds, 0.0) : sourceStart;
}

QString cacheKey(const QString& sourcePath, const AudioCacheFile::Stamp& source, double sourceStart, double duration,
                 double pan, double gain, const QList<VideoAudioEffects>& activeStages)
{
    return QStringList{QStringLiteral("stereo-balance-filters-v6"),
                       AudioCacheFile::standardizedPath(sourcePath),
                       QString::number(source.size),
                       NumberText::format(source.modified),
                       NumberText::format(sourceStart),
                       NumberText::format(duration),
                       NumberText::format(pan),
                       NumberText::format(gain),
                       QString::fromUtf8(StoredJson::encode(activeStages, -1))}
        .join(QLatin1Char('\n'));
}

QUrl render(const QUrl& url, double sourceStart, double duration, double pan, const QString& directory, double gain,
            const QList<VideoAudioEffects>& effects, std::stop_token stop)
{
    Cancellation::check(stop);
    if (!numbersValid(sourceStart, duration, pan, gain))
        throw VideoPanError(QStringLiteral("Audio balance or trim is outside its valid range."));
    const QString source = url.toLocalFile();
    const AudioCacheFile::Stamp stamp = AudioCacheFile::stamp(source);
    if (!stamp.regular || stamp.size < 1)
        throw VideoPanError(QStringLiteral("The audio source is missing or empty. Relink it before exporting."));
    // Runs over all stages before the inactive ones are dropped, so a switched-off stage with
    // invalid values throws as well.
    for (const VideoAudioEffects& stage : effects)
        stage.validated();
    QList<VideoAudioEffects> active;
    std::copy_if(effects.cbegin(), effects.cend(), std::back_inserter(active),
                 [](const VideoAudioEffects& stage) { return stage.isActive(); });

    // Built from the active stages alone: adding or editing a stage that stays inactive leads to
    // the same cached file.
    const QString digest = Hashing::sha256Hex(cacheKey(source, stamp, sourceStart, duration, pan, gain, active));
    const QString folder = QDir(directory).filePath(cacheFolderName);
    if (!QDir().mkpath(folder))
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("Balance-") + digest + QStringLiteral(".wav"));
    const qint64 expected = MediaAudio::frameCount(duration);
    // A hit returns before the source is probed or decoded.
    if (AudioCacheFile::isValid(target, expected))
        return QUrl::fromLocalFile(target);

    const QString temporary = QDir(folder).filePath(
        QStringLiteral(".balance-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
        + QStringLiteral(".wav"));
    // Declared before the writer, so when an error unwinds, the writer is destroyed before its
    // file is removed.
    const ScopeExit temporaryRemoval([&temporary] { QFile::remove(temporary); });

    const MediaAssetInfo info = MediaAsset::probe(source);
    const QList<MediaTrackInfo> audio = info.audioTracks();
    if (audio.isEmpty() || audio.first().sampleRate <= 0)
        throw VideoPanError(noAudioMessage());
    const MediaTrackInfo& track = audio.first();
    if (!std::isfinite(track.start) || !std::isfinite(track.duration))
        throw VideoPanError(
            QStringLiteral("This file has audio edits or timing that cannot be converted safely. Flatten its audio to "
                           "WAV before applying filters or balance."));
    // Audio before the asset's time 0 is not part of its timeline.
    const double audioStart = std::max(track.start, 0.0);
    // A track that states no duration is taken to last as long as the file.
    const double audioEnd = track.duration > 0 ? track.start + track.duration : info.duration;
    if (!std::isfinite(audioEnd))
        throw VideoPanError(QStringLiteral("The source audio timeline is invalid."));
    // Also catches a track that ends before time 0: start -2 with duration 1 gives an end of -1
    // against a start of 0.
    if (!(audioEnd > audioStart))
        throw VideoPanError(noAudioMessage());
    // With audio ending at 10 s, a span from 8 s may last 2.04 s but not 2.06 s.
    if (sourceStart + duration > audioEnd + endTolerance)
        throw VideoPanError(QStringLiteral("The audio trim extends past the source file."));

    MediaAudioReader reader(source);
    if (!reader.selectTrack(0, 2))
        throw VideoPanError(QStringLiteral("The source audio cannot be converted to stereo."));

    const double start = readStart(sourceStart, !active.isEmpty());
    const qint64 readFrame = MediaAudio::frameCount(start);
    const qint64 skip = MediaAudio::frameCount(sourceStart - start); // pre-roll: filtered, not written
    // A 1 s span at 3 s with an active stage reads from frame 120000, skips 24000 frames and
    // produces 72000 in total.
    const qint64 total = skip + expected;
    // Deep into a long source, decoding starts near the span instead of at the file's start.
    reader.seek(readFrame);
    SourceFeed feed(reader, MediaAudio::frameCount(audioStart), MediaAudio::frameCount(audioEnd), stop);

    AudioFileWriter writer(temporary, AudioFileType::wav, MediaAudio::sampleRate, 2);
    const float level = float(gain);
    const float balance = float(pan);
    // Balance lowers the opposite side and never raises one: balance 0.25 with gain 2 gives 1.5 on
    // the left and 2 on the right, and -1 silences the right.
    const float leftGain = level * (balance > 0 ? 1 - balance : 1.0f);
    const float rightGain = level * (balance < 0 ? 1 + balance : 1.0f);
    std::vector<VideoAudioBiquad> sections = filterSections(active);
    std::vector<float> block(size_t(blockFrames) * 2);

    // A span that reaches past the end of the audio (within the tolerance) ends in silence, which
    // runs through the filters like the rest.
    qint64 produced = 0;
    qint64 written = 0;
    while (written < expected) {
        Cancellation::check(stop);
        const qint64 count = std::min(blockFrames, total - produced);
        feed.fill(block.data(), readFrame + produced, count);
        // The part of this block that is still pre-roll. With 24000 frames to skip, five blocks of
        // 4096 are pre-roll throughout; the sixth starts at 20480, so 3520 of its frames are
        // dropped and 576 are written.
        const qint64 preRoll = std::clamp<qint64>(skip - produced, 0, count);
        const qint64 toWrite = std::min(expected - written, count - preRoll);
        // The pre-roll passes through the filters too, as that is what settles their state.
        for (VideoAudioBiquad& section : sections)
            section.process(block.data(), preRoll + toWrite);
        // Must advance before the `continue`, or a block of pure pre-roll would be read again
        // forever.
        produced += count;
        if (toWrite <= 0)
            continue;
        float* frames = block.data() + 2 * preRoll;
        for (qint64 i = 0; i < toWrite; ++i) {
            frames[2 * i] *= leftGain;
            frames[2 * i + 1] *= rightGain;
        }
        writer.writeInterleaved(frames, toWrite);
        written += toWrite;
    }
    // A duration so short that it rounds to 0 frames skips the loop and is refused here.
    if (written != expected || written < 1)
        throw VideoPanError(QStringLiteral(
            "The selected audio range could not be decoded completely. Relink or shorten the clip before exporting."));
    writer.close();
    Cancellation::check(stop);
    return QUrl::fromLocalFile(AudioCacheFile::commit(temporary, target, expected));
}

QUrl prepare(const QUrl& url, double sourceStart, double duration, double pan, const QString& directory, double gain,
             const QList<VideoAudioEffects>& effects, std::stop_token stop)
{
    // Validating everything up front means that an invalid later stage fails before an earlier
    // stage has started any plug-in job.
    for (const VideoAudioEffects& stage : effects)
        stage.validated();
    if (std::none_of(effects.cbegin(), effects.cend(),
                     [](const VideoAudioEffects& stage) { return stage.hasActivePlugins(); }))
        return render(url, sourceStart, duration, pan, directory, gain, effects, stop);

    // Each enabled stage: its filters (a plain trimmed copy when they do nothing), then its
    // enabled slots in order, each on the file the step before made. Balance and gain come last.
    QUrl current = url;
    double start = sourceStart;
    for (const VideoAudioEffects& stage : effects) {
        if (!stage.enabled)
            continue;
        // Only the filter settings are copied. The stage's slots stay out of the cache key, so
        // changing a plug-in parameter leaves the name of the filtered file unchanged.
        VideoAudioEffects filters;
        filters.filtersEnabled = stage.filtersEnabled;
        filters.highPassHz = stage.highPassHz;
        filters.lowPassHz = stage.lowPassHz;
        current = render(current, start, duration, 0, directory, 1, {filters}, stop);
        // The first intermediate file already holds just the span, so from here on reading starts
        // at 0.
        start = 0;
        for (const AudioPluginSlot& slot : stage.plugins) {
            if (slot.enabled)
                current = AudioPluginHost::process(current, slot, directory, stop);
        }
    }
    // If all stages were disabled, `start` would still be the source's own; hasActivePlugins
    // having held for one of them is what leads to this path.
    return render(current, 0, duration, pan, directory, gain, {}, stop);
}

} // namespace VideoPanProcessor
