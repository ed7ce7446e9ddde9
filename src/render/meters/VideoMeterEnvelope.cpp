/*
 * Reduces decoded audio to stereo peaks in fixed time bins and answers level queries from them.
 * Reading sizes the bins from the duration, pulls blocks from a media reader and keeps the largest
 * absolute sample per bin and channel. A query then takes the maximum over the bins of its hold
 * window, without decoding again.
 */
#include "VideoMeterEnvelope.h"

#include "model/VideoEditorError.h"

#include "platform/media/MediaAssetReader.h"
#include "platform/media/MediaComposition.h"

#include "base/Cancellation.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

constexpr double sampleRate = 48000;
constexpr double longestDuration = 86400;

} // namespace

VideoMeterEnvelope VideoMeterEnvelope::read(const MediaComposition& asset, const QList<qint32>& tracks,
                                            const MediaAudioMix& mix, double duration, std::stop_token stop)
{
    // Written as a negation so that NaN, which fails both comparisons, is refused as well. This
    // runs before the check for empty tracks, so a bad duration throws even when there is nothing
    // to decode.
    if (!(duration > 0 && duration < longestDuration))
        throw VideoEditorError(QStringLiteral("Audio meters support timelines shorter than 24 hours."));
    // The extra bin gives a sample at exactly the end a place: 2.5 s makes 50 + 1 = 51 bins, and
    // time 2.5 falls in bin 50.
    const qsizetype bins = qsizetype(std::ceil(duration * rate)) + 1;
    VideoMeterEnvelope envelope;
    envelope.peaks = QList<VideoStereoPeak>(bins);
    if (tracks.isEmpty())
        return envelope;

    MediaAssetReader reader(asset);
    // Samples past the last bin are never counted.
    reader.setTimeRange({MediaTime{}, std::min(asset.duration(), MediaTime::fromSeconds(double(bins) / rate))});
    if (!reader.addAudioMixOutput(tracks, mix))
        throw VideoEditorError(QStringLiteral("Audio levels are unavailable for this mix."));
    if (!reader.startReading()) {
        const QString error = reader.error();
        throw VideoEditorError(error.isEmpty() ? QStringLiteral("Could not read timeline audio levels.") : error);
    }
    // Declared after the reader, so it runs before the reader is destroyed, on a normal return as
    // well as on a throw.
    auto cancelFirst = qScopeGuard([&] { reader.cancelReading(); });

    VideoStereoPeak* peaks = envelope.peaks.data();
    while (reader.status() == MediaAssetReader::Status::reading) {
        Cancellation::check(stop);
        const std::optional<MediaAudioBuffer> buffer = reader.copyNextAudioBlock();
        if (!buffer)
            break;
        const qint64 frames = buffer->frames();
        const double start = double(buffer->start) / sampleRate;
        if (!std::isfinite(start) || frames < 1)
            continue;
        // The loop below reads interleaved pairs, so a block must be stereo and hold at least two
        // floats per frame.
        if (buffer->channels != 2 || qint64(buffer->samples.size()) < frames * 2)
            throw VideoEditorError(QStringLiteral("Could not decode audio level samples."));
        const float* samples = buffer->samples.data();
        for (qint64 i = 0; i < frames; ++i) {
            // The time is worked out per frame because one block can span several bins. With a
            // start of 1 s, frame 1200 lies at 1.025 s, and 1.025 × 20 = 20.5 puts it in bin 20.
            const double bin = std::floor((start + double(i) / sampleRate) * rate);
            if (bin < 0 || bin >= double(bins))
                continue;
            VideoStereoPeak& peak = peaks[qsizetype(bin)];
            const float left = std::abs(samples[2 * i]);
            const float right = std::abs(samples[2 * i + 1]);
            // A NaN or infinite sample is skipped for its own channel only and never reaches the
            // stored peak.
            if (std::isfinite(left))
                peak.left = std::max(peak.left, left);
            if (std::isfinite(right))
                peak.right = std::max(peak.right, right);
        }
    }
    // The loop also ends when reading fails, so the status decides whether the bins are complete.
    if (reader.status() == MediaAssetReader::Status::failed) {
        const QString error = reader.error();
        throw VideoEditorError(error.isEmpty() ? QStringLiteral("Audio level analysis failed.") : error);
    }
    Cancellation::check(stop);
    return envelope;
}

VideoStereoPeak VideoMeterEnvelope::peak(double time, double hold) const
{
    if (!(time >= 0) || !std::isfinite(time))
        return {};
    const double index = std::floor(time * rate);
    if (index >= double(peaks.size()))
        return {};
    const qsizetype last = qsizetype(index);
    // A negative or undefined hold reads the one bin under the time.
    const double back = hold > 0 ? std::min(std::trunc(hold * rate), index) : 0;
    // At time 1 with hold 0.25 the index is 20 and 5 bins are added before it, giving bins 15 to
    // 20. Near the start the step back is capped at the index, so the first bin is never below 0.
    const qsizetype first = qsizetype(index - back);
    VideoStereoPeak result;
    for (qsizetype k = first; k <= last; ++k) {
        result.left = std::max(result.left, peaks[k].left);
        result.right = std::max(result.right, peaks[k].right);
    }
    return result;
}
