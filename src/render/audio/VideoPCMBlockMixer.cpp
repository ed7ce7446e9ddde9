/*
 * Checks and opens the segments once in the constructor, then mixes the timeline block by block as
 * nextSample is called. Each segment becomes a Source whose times are turned into whole frames up
 * front, so the mixing loop cuts its ranges in integers and goes back to seconds just for the
 * level envelope. m_position is the state that moves from block to block; the files are sought
 * anew for each block, so setPosition needs no other work.
 */
#include "VideoPCMBlockMixer.h"

#include "render/planner/VideoRenderer.h"

#include "base/Cancellation.h"
#include "model/VideoEditorError.h"
#include "platform/media/AudioFile.h"
#include "platform/media/MediaAudio.h"

#include <algorithm>
#include <cmath>

namespace {

bool isFiniteAtLeastZero(double value)
{
    return std::isfinite(value) && value >= 0;
}

} // namespace

VideoPCMBlockMixer::VideoPCMBlockMixer(const QList<VideoAudioRenderSegment>& segments, double duration,
                                       bool clampOutput, double masterGain)
    : m_clampOutput(clampOutput), m_masterGain(masterGain)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(masterGain >= 0 && masterGain <= 1))
        throw VideoEditorError(QStringLiteral("Master level must be between silence and 0 dB."));
    if (!(std::isfinite(duration) && duration > 0 && duration < MediaAudio::maximumSeconds))
        throw VideoEditorError(QStringLiteral("The audio timeline duration is invalid."));
    m_frameCount = MediaAudio::frameCount(duration);
    // Holds the largest read: nextSample cuts its ranges to one block, at most 4,096 frames of two
    // floats, 8,192 values.
    m_input.resize(size_t(blockFrames * channels));
    m_sources.reserve(size_t(segments.size()));
    for (const VideoAudioRenderSegment& segment : segments)
        m_sources.push_back(open(segment));
}

// Defined here because AudioFileReader is incomplete in the header, and destroying the sources'
// unique_ptr needs the full type.
VideoPCMBlockMixer::~VideoPCMBlockMixer() = default;

VideoPCMBlockMixer::Source VideoPCMBlockMixer::open(const VideoAudioRenderSegment& segment)
{
    const bool valid = isFiniteAtLeastZero(segment.sourceStart) && isFiniteAtLeastZero(segment.position)
        && std::isfinite(segment.duration) && segment.duration > 0 && isFiniteAtLeastZero(segment.gain)
        && segment.gain <= 3 && isFiniteAtLeastZero(segment.fadeIn) && isFiniteAtLeastZero(segment.fadeOut);
    if (!valid)
        throw VideoEditorError(QStringLiteral("An export audio segment is invalid."));
    Source source;
    source.segment = segment;
    source.file = std::make_unique<AudioFileReader>(segment.url.toLocalFile());
    source.first = MediaAudio::frameCount(segment.position);
    source.length = MediaAudio::frameCount(segment.duration);
    source.sourceFirst = MediaAudio::frameCount(segment.sourceStart);
    const AudioFileReader& file = *source.file;
    // Compared as a difference so that huge spans cannot overflow.
    const bool holdsSpan = file.frameCount() >= source.sourceFirst
        && file.frameCount() - source.sourceFirst >= source.length;
    // nextSample takes file frames one for one, without resampling or channel mapping, so another
    // rate would play at the wrong speed.
    if (file.sampleRate() != MediaAudio::sampleRate || file.channels() != channels || !holdsSpan)
        throw VideoEditorError(QStringLiteral("Prepare a final-quality audio render before exporting."));
    return source;
}

std::optional<MediaAudioBuffer> VideoPCMBlockMixer::nextSample(const std::function<bool()>& cancelled)
{
    const auto checkCancelled = [&cancelled] {
        if (cancelled && cancelled())
            throw CancellationError();
    };
    checkCancelled();
    if (m_position >= m_frameCount)
        return std::nullopt;
    const qint64 count = std::min(m_frameCount - m_position, blockFrames);
    const qint64 end = m_position + count;
    std::vector<float> sum(size_t(count * channels), 0.0f);

    for (Source& source : m_sources) {
        checkCancelled();
        if (source.first >= end)
            continue;
        // Cuts the segment to the block. For the block 4096 to 8192 and a segment at frame 5000
        // lasting 1000 frames, start is 5000, stop 6000 and offset 904, so output begins at float
        // 1808. Adding the smaller length to first avoids forming first + length, which could
        // overflow.
        const qint64 start = std::max(m_position, source.first);
        const qint64 stop = source.first + std::min(source.length, end - source.first);
        // True for a segment that ended before this block, and for one whose length came to 0
        // frames.
        if (start >= stop)
            continue;
        const qint64 frames = stop - start;
        const qint64 offset = start - m_position;
        source.file->seek(source.sourceFirst + (start - source.first));
        if (source.file->readInterleaved(m_input.data(), frames) != frames)
            throw VideoEditorError(QStringLiteral("An audio source ended before its selected edit range."));
        const VideoAudioRenderSegment& segment = source.segment;
        float* out = sum.data() + offset * channels;
        const float* in = m_input.data();
        for (qint64 i = 0; i < frames; ++i) {
            // Time comes from the absolute timeline frame, so fades run on smoothly across block
            // borders.
            const double time = double(start + i) / double(MediaAudio::sampleRate);
            const auto level = float(VideoRenderer::audioLevel(time, segment.position, segment.duration, segment.gain,
                                                               segment.fadeIn, segment.fadeOut, segment.voices));
            out[2 * i] += level * in[2 * i];
            out[2 * i + 1] += level * in[2 * i + 1];
        }
    }

    // Gain comes before the clamp: a sum of 1.5 at gain 0.5 gives 0.75, where clamping first would
    // give 0.5.
    if (m_masterGain != 1) {
        const auto gain = float(m_masterGain);
        for (float& sample : sum)
            sample *= gain;
    }
    if (m_clampOutput) {
        for (float& sample : sum)
            sample = std::clamp(sample, -1.0f, 1.0f);
    }

    MediaAudioBuffer block;
    block.start = m_position;
    block.channels = channels;
    block.samples = std::move(sum);
    // Moved on last, after the steps that can throw, so a failed block can be asked for again.
    m_position = end;
    return block;
}
