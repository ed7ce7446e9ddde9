#pragma once

#include "render/planner/VideoAudioRenderSegment.h"
#include "platform/media/MediaAudioReader.h"

#include <QList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AudioFileReader;

// Sums the pre-rendered audio segments of a timeline into one 48 kHz stereo float stream, handed
// out in blocks of at most 4,096 frames stamped in 1/48,000 s from timeline time 0. Each segment's
// file span is placed at its position with its level envelope (VideoRenderer::audioLevel); the sum
// is scaled by the master gain and, when asked, limited to -1 … 1. Every segment file must already
// be 48 kHz stereo and hold its span. Used by one thread at a time.
class VideoPCMBlockMixer {
public:
    static constexpr qint64 blockFrames = 4096;
    static constexpr int channels = 2;

    // Opens every segment file. Throws VideoEditorError for a master gain outside 0 … 1, an invalid
    // duration, an invalid segment or a file that is not a final-quality render of its span, and
    // the media layer's error for a file that cannot be opened.
    VideoPCMBlockMixer(const QList<VideoAudioRenderSegment>& segments, double duration, bool clampOutput,
                       double masterGain);
    ~VideoPCMBlockMixer();
    VideoPCMBlockMixer(const VideoPCMBlockMixer&) = delete;
    VideoPCMBlockMixer& operator=(const VideoPCMBlockMixer&) = delete;

    // The timeline length in frames.
    qint64 frameCount() const { return m_frameCount; }
    // The first frame of the next block.
    qint64 position() const { return m_position; }
    void setPosition(qint64 position) { m_position = position; }

    // The next block, or none once the position has reached frameCount. `cancelled` is asked at
    // the start and before every source; true throws CancellationError. Throws VideoEditorError
    // or the media layer's read error; a block that throws leaves the position as it was.
    std::optional<MediaAudioBuffer> nextSample(const std::function<bool()>& cancelled = {});

private:
    struct Source {
        VideoAudioRenderSegment segment;
        std::unique_ptr<AudioFileReader> file;
        qint64 first = 0;       // timeline frame of the segment's start
        qint64 length = 0;      // frames it plays
        qint64 sourceFirst = 0; // file frame where its audio starts
    };

    static Source open(const VideoAudioRenderSegment& segment);

    std::vector<Source> m_sources;
    std::vector<float> m_input; // one read of blockFrames interleaved frames
    bool m_clampOutput = false;
    double m_masterGain = 1;
    qint64 m_frameCount = 0;
    qint64 m_position = 0;
};
