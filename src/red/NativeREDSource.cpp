/*
 * Answers questions about one open clip and produces its frames and its camera audio file. A frame
 * request turns seconds into an index, builds a key from everything that affects the picture, and
 * lets the shared frame cache call the decoder on a miss. Audio is copied block by block into a
 * temporary file, checked, and renamed into place, so a file under the final name is a complete
 * one.
 */
#include "NativeREDSource.h"

#include "red/NativeREDFrameCache.h"
#include "red/VTREDSource.h"

#include "model/REDMediaError.h"
#include "model/REDRawSettings.h"

#include "platform/media/AudioFile.h"
#include "platform/media/MediaError.h"

#include "base/Cancellation.h"
#include "base/StoredJson.h"
#include "base/UserFacingError.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

bool supportedChannels(qint64 channels)
{
    return channels >= 1 && channels <= NativeREDSource::maximumAudioChannels;
}

[[noreturn]] void failUnsupportedAudio()
{
    throw REDMediaError(QStringLiteral("This RED clip has no supported camera audio."));
}

} // namespace

NativeREDSource::NativeREDSource(std::unique_ptr<VTREDSource> decoder, QString key)
    : m_decoder(std::move(decoder))
    , m_key(std::move(key))
{
}

// Defined here because the header only declares VTREDSource, and unique_ptr needs the full type to
// delete it.
NativeREDSource::~NativeREDSource() = default;

double NativeREDSource::duration() const
{
    return double(m_decoder->frameCount()) / m_decoder->frameRate();
}

bool NativeREDSource::hasAudio() const
{
    return m_decoder->audioChannels() > 0 && m_decoder->audioSamples() != 0 && m_decoder->audioRate() > 0;
}

bool NativeREDSource::supportsAudio(qint64 channels, qint64 rate)
{
    return supportedChannels(channels) && rate >= 1 && rate <= maximumAudioRate;
}

bool NativeREDSource::hasSupportedAudio() const
{
    return hasAudio() && supportsAudio(m_decoder->audioChannels(), m_decoder->audioRate());
}

QList<EmbeddedAudioTrack> NativeREDSource::audioTracks() const
{
    if (!hasAudio())
        return {};
    // Audio that exists but cannot be written is an error, not an empty list, so callers can tell
    // it from a silent clip.
    if (!hasSupportedAudio())
        failUnsupportedAudio();
    return {EmbeddedAudioTrack{0, int(m_decoder->audioChannels())}};
}

QList<EmbeddedAudioTrack> NativeREDSource::checkedAudioTracks(const QList<EmbeddedAudioTrack>& tracks)
{
    for (const EmbeddedAudioTrack& track : tracks) {
        if (!supportedChannels(track.channels))
            failUnsupportedAudio();
    }
    return tracks;
}

int NativeREDSource::divisor(qint64 shortEdge, bool fullQuality) const
{
    if (fullQuality)
        return 1;
    const qint64 shortest = std::min(m_decoder->width(), m_decoder->height());
    // Tried from the strongest reduction down. For 8192 × 4320 and a short edge of 1080, 16 gives
    // 270, 8 gives 540 and 4 gives 1080, so 4 is chosen.
    for (const int candidate : {16, 8, 4, 2}) {
        if (shortest / candidate >= shortEdge)
            return candidate;
    }
    return 1;
}

REDFrame NativeREDSource::frame(double seconds, const REDRawSettings& raw, qint64 divisor) const
{
    raw.validate();
    if (raw.output != REDOutputSpace::rec709)
        throw REDMediaError(QStringLiteral("Choose Rec.709 for native RED preview and export."));

    const double rate = m_decoder->frameRate();
    const qint64 frameCount = m_decoder->frameCount();
    if (!std::isfinite(seconds) || seconds < 0 || seconds > double(frameCount) / rate + 0.001)
        throw REDMediaError(QStringLiteral("The requested RED frame is outside this clip."));
    // The small addition makes up for rounding: a product of 28.9999999 that stands for frame 29
    // would otherwise be floored to 28.
    const double position = std::floor(seconds * rate + 0.00001);
    // The exact end belongs to the last frame: 10 seconds into 240 frames at 24 per second gives
    // 240, which becomes 239.
    const qint64 index = std::min(std::max(qint64(position), qint64(0)), frameCount - 1);

    // Base64 has no '|', so the settings cannot blur the boundaries of the key's fields.
    const QString settings = QString::fromLatin1(StoredJson::serialize(raw.toJson(), -1).toBase64());
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(m_key).arg(index).arg(divisor).arg(settings);
    // About 8 bytes a decoded pixel, whichever path the decoder takes. A divisor the decoder
    // refuses still gets a cost; the decode then fails and nothing is kept.
    const qint64 reduction = std::max(divisor, qint64(1));
    // The 8192 × 4320 clip at divisor 4 costs 2048 × 1080 × 8 = 17,694,720 bytes, so nine such
    // frames fit the cache's byte limit.
    const qint64 cost = (m_decoder->width() / reduction) * (m_decoder->height() / reduction) * 8;

    VTREDSource& decoder = *m_decoder;
    // The closure is called before image() returns, if at all, so capturing locals by reference is
    // enough. The cache's lock also keeps two frame decodes from running at once.
    return NativeREDFrameCache::shared().image(key, cost,
                                               [&] { return decoder.frameAtIndex(index, divisor, raw); });
}

QUrl NativeREDSource::writeAudio(const QString& directory, std::stop_token stop)
{
    // Held for the whole extraction: a second request on this object waits, then finds the
    // finished file and reuses it.
    std::lock_guard lock(m_audioLock);
    Cancellation::check(stop);

    const qint64 channels = m_decoder->audioChannels();
    const qint64 rate = m_decoder->audioRate();
    const quint64 samples = m_decoder->audioSamples();
    if (!supportsAudio(channels, rate) || samples < 1)
        failUnsupportedAudio();

    const QString folder = QDir(directory).filePath(QStringLiteral("RED-native-audio"));
    if (!QDir().mkpath(folder))
        throw UserFacingError(QStringLiteral("The folder \u201cRED-native-audio\u201d could not be created."));
    const QString target = QDir(folder).filePath(m_key + QStringLiteral(".caf"));

    if (QFile::exists(target)) {
        try {
            const AudioFileReader existing(target);
            // The name already ties the file to the clip; length, channels and rate must match as
            // well before it is reused.
            if (quint64(existing.frameCount()) == samples && existing.channels() == channels
                && existing.sampleRate() == rate)
                return QUrl::fromLocalFile(target);
        } catch (const MediaError&) {
            // Unreadable: written again below.
        }
    }

    // A fresh name keeps writers apart, and the same folder keeps the later rename within one file
    // system.
    const QString temporary =
        QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".caf"));
    struct RemoveTemporary {
        const QString& path;
        // After a successful rename nothing is left at this path, so the removal has an effect
        // only when the method ends early.
        ~RemoveTemporary() { QFile::remove(path); }
    } removeTemporary{temporary};

    {
        AudioFileWriter writer(temporary, AudioFileType::caf, int(rate), int(channels));
        quint64 position = 0;
        while (position < samples) {
            Cancellation::check(stop);
            const REDAudioBlock block = m_decoder->audioAtSample(position, audioBlockFrames);
            // Samples are interleaved floats: a full stereo block of 524,288 bytes is 65,536
            // frames.
            const qint64 frames = block.byteCount() / (channels * qint64(sizeof(float)));
            // An empty block must end the loop with an error, since the position would never
            // advance.
            if (frames == 0 || frames > audioBlockFrames || !block.samples)
                throw REDMediaError(QStringLiteral("The RED camera audio ended unexpectedly."));
            writer.writeInterleaved(block.samples.get(), frames);
            position += quint64(frames);
        }
        Cancellation::check(stop);
        // Closed before the file is reopened below to count its frames.
        writer.close();
    }
    // Also catches a last block that ran past the expected sample count, which the loop condition
    // alone would accept.
    if (quint64(AudioFileReader(temporary).frameCount()) != samples)
        throw REDMediaError(QStringLiteral("The RED audio cache is incomplete."));

    // rename(2) replaces an existing file in one step: a reader sees the old file or the new one.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error)
        throw UserFacingError(QStringLiteral("The camera audio file \u201c%1.caf\u201d could not be saved.").arg(m_key));
    return QUrl::fromLocalFile(target);
}
