#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

namespace RubberBand {
class RubberBandStretcher;
}

// Real-time speed change of 48 kHz stereo float with the pitch kept (Rubber Band's real-time
// mode), for playback faster or slower than 1×. Its start delay is trimmed, so output frame j
// belongs to input frame j × rate. One thread at a time.
class MediaAudioStretcher {
public:
    explicit MediaAudioStretcher(double rate);
    ~MediaAudioStretcher();
    MediaAudioStretcher(const MediaAudioStretcher&) = delete;
    MediaAudioStretcher& operator=(const MediaAudioStretcher&) = delete;

    // Feeds interleaved frames and answers the interleaved frames ready so far.
    std::vector<float> process(const std::vector<float>& interleaved);

private:
    std::unique_ptr<RubberBand::RubberBandStretcher> m_stretcher;
    qint64 m_toTrim = 0;
    std::vector<float> m_planes[2];
};
