/*
 * Turns the segments of one track into interleaved stereo for a requested window of frames.
 * Rendering starts from silence, overlays the part of each segment that falls in the window, and
 * applies the volume last. Samples come from a single cached source, which decodes forward and
 * keeps a sliding window of stereo frames. It is replaced when a segment names another file or
 * track, and starts decoding again when asked for a position before its window, so requests that
 * move forward in time are the cheap ones.
 */
#include "MediaCompositionAudioRenderer.h"

#include "MediaAudio.h"
#include "MediaAudioReader.h"
#include "MediaError.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

// The decoded audio of one file's track, kept from the last asked position on.
struct MediaCompositionAudioRenderer::Source {
    QString path;
    int track = 0;
    std::unique_ptr<MediaAudioReader> reader;
    int readerChannels = 0;
    bool ended = false;
    qint64 start = 0;          // asset frame of samples[offset]
    std::vector<float> samples; // stereo
    size_t offset = 0;          // first kept sample

    Source(const QString& file, int position) : path(file), track(position) { open(); }

    qint64 end() const { return start + qint64((samples.size() - offset) / channels); }

    void open()
    {
        reader = std::make_unique<MediaAudioReader>(path);
        bool selected = reader->selectTrack(track, 0);
        // A track with more than two channels is opened again with stereo requested, while mono
        // stays mono and is doubled in append.
        if (selected && reader->channels() > channels) {
            reader = std::make_unique<MediaAudioReader>(path);
            selected = reader->selectTrack(track, channels);
        }
        if (!selected)
            throw MediaError(QStringLiteral("The audio of \u201c%1\u201d could not be decoded.")
                                 .arg(QFileInfo(path).fileName()));
        readerChannels = reader->channels();
        ended = false;
        samples.clear();
        offset = 0;
        // With nothing kept, a start far below real positions lets the next dropBefore move the
        // window to wherever fetch was asked to begin. Half the minimum leaves headroom for the
        // arithmetic on it.
        start = std::numeric_limits<qint64>::min() / 2;
    }

    void dropBefore(qint64 position)
    {
        if (position <= start)
            return;
        const qint64 drop = std::min(position, end()) - start;
        offset += size_t(drop) * channels;
        start += drop;
        // Nothing is left, so the window jumps to the asked position even when that lies beyond
        // what was decoded.
        if (offset == samples.size()) {
            samples.clear();
            offset = 0;
            start = position;
        } else if (offset > samples.size() / 2) {
            // Erasing only once more than half is stale keeps the cost of moving samples low over
            // many small fetches.
            samples.erase(samples.begin(), samples.begin() + qptrdiff(offset));
            offset = 0;
        }
    }

    void append(const MediaAudioBuffer& block)
    {
        // An empty window may move forward to the block but not back, so frames before the asked
        // position are skipped below.
        if (samples.size() == offset)
            start = std::max(start, block.start);
        // Taken before the gap is filled, as filling it moves end(). With end() at 1000, a block
        // of 512 frames starting at 900 skips 100 and brings end() to 1412.
        qint64 skip = std::max<qint64>(0, end() - block.start); // overlap with what is kept
        if (block.start > end())
            samples.resize(samples.size() + size_t(block.start - end()) * channels, 0.0f); // a gap
        const qint64 frames = block.frames();
        for (qint64 i = skip; i < frames; ++i) {
            const float* frame = block.samples.data() + i * block.channels;
            samples.push_back(frame[0]);
            samples.push_back(block.channels > 1 ? frame[1] : frame[0]);
        }
    }

    // Stereo frames of asset positions [from, from + count) into `out`; silence where the track
    // has none.
    void fetch(qint64 from, qint64 count, float* out)
    {
        // Frames before start are no longer held and the reader is only read forwards, so going
        // back needs a new one.
        if (from < start)
            open();
        dropBefore(from);
        MediaAudioBuffer block;
        while (!ended && end() < from + count) {
            if (!reader->read(block)) {
                ended = true;
                break;
            }
            // Blocks that end before the wanted range are decoded but not stored. Moving start to
            // the block's end lets the following block join on without an overlap.
            if (block.start + block.frames() <= from && samples.size() == offset) {
                start = block.start + block.frames();
                continue;
            }
            append(block);
        }
        for (qint64 i = 0; i < count; ++i) {
            const qint64 position = from + i;
            if (position >= start && position < end()) {
                const size_t at = offset + size_t(position - start) * channels;
                out[i * channels] = samples[at];
                out[i * channels + 1] = samples[at + 1];
            } else {
                out[i * channels] = 0;
                out[i * channels + 1] = 0;
            }
        }
    }
};

MediaCompositionAudioRenderer::MediaCompositionAudioRenderer(const MediaCompositionTrack& track,
                                                             std::optional<MediaAudioMixInputParameters> parameters)
    : m_track(track), m_parameters(std::move(parameters))
{
}

MediaCompositionAudioRenderer::~MediaCompositionAudioRenderer() = default;

qint64 MediaCompositionAudioRenderer::frameOf(MediaTime time)
{
    // 48,000 / 60,000 = 4 / 5.
    const qint64 scaled = time.value * 4 + 2;
    // Adding 2 before dividing by 5 rounds to the nearest frame: time 2 (1.6 frames) gives 10 / 5
    // = 2, and time 3 (2.4 frames) gives 14 / 5 = 2. Integer division truncates towards zero, so
    // the negative branch rounds down by hand: time -1 (-0.8 frames) gives -1.
    return scaled >= 0 ? scaled / 5 : -((-scaled + 4) / 5);
}

void MediaCompositionAudioRenderer::render(qint64 first, qint64 frames, float* out)
{
    std::fill(out, out + frames * channels, 0.0f);
    const qint64 last = first + frames;
    std::vector<float> scratch;
    for (const MediaCompositionSegment& segment : m_track.segments()) {
        const qint64 targetStart = frameOf(segment.target.start);
        const qint64 targetEnd = frameOf(segment.target.end());
        const qint64 from = std::max(first, targetStart);
        const qint64 to = std::min(last, targetEnd);
        if (segment.isEmpty() || from >= to)
            continue;
        if (!m_source || m_source->path != segment.path || m_source->track != segment.sourceTrack)
            m_source = std::make_unique<Source>(segment.path, segment.sourceTrack);
        const qint64 sourceStart = frameOf(segment.source.start);
        const qint64 sourceLength = frameOf(segment.source.end()) - sourceStart;
        // Lengths are differences of rounded ends, so a segment's frames add up exactly across
        // calls. It is at least 1 here, since from is below to.
        const qint64 targetLength = targetEnd - targetStart;
        float* target = out + (from - first) * channels;
        if (sourceLength == targetLength) {
            m_source->fetch(sourceStart + (from - targetStart), to - from, target);
            continue;
        }
        // Another speed: source position p(j) = start + (j - targetStart) × source / target length.
        const double ratio = double(sourceLength) / double(targetLength);
        const auto position = [&](qint64 j) { return double(sourceStart) + double(j - targetStart) * ratio; };
        const qint64 low = qint64(std::floor(position(from)));
        // One past the last frame needed: the floor of the last position and its right neighbour
        // are both read for interpolation.
        const qint64 high = qint64(std::floor(position(to - 1))) + 2;
        scratch.resize(size_t(high - low) * channels);
        m_source->fetch(low, high - low, scratch.data());
        for (qint64 j = from; j < to; ++j) {
            const double p = position(j);
            const qint64 index = std::min(qint64(std::floor(p)), high - 2) - low;
            // At half speed the ratio is 0.5, so the fourth output frame sits at source offset 1.5
            // and is the mean of source frames 1 and 2.
            const float fraction = float(p - std::floor(p));
            for (int c = 0; c < channels; ++c) {
                const float a = scratch[size_t(index) * channels + c];
                const float b = scratch[size_t(index + 1) * channels + c];
                target[(j - from) * channels + c] = a + (b - a) * fraction;
            }
        }
    }
    // Runs once over the whole window, after all segments are in place, because the ramps follow
    // composition time and not segments.
    if (m_parameters)
        m_parameters->applyVolume(first, out, frames, channels);
}
