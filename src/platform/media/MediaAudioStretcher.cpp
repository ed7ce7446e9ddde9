/*
 * Wraps a Rubber Band stretcher that keeps its state between calls, so consecutive blocks join
 * without a break. The constructor feeds the start padding and notes how many output frames to
 * discard. process then splits the input into planes, feeds it in bounded blocks and collects
 * whatever output is ready, which may be nothing.
 */
#include "MediaAudioStretcher.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>

using RubberBand::RubberBandStretcher;

namespace {

constexpr int channels = 2;
constexpr size_t maxBlock = 4096;

} // namespace

// The library takes output length over input length, so a rate of 2 becomes a ratio of 0.5. The
// rate must be above zero.
MediaAudioStretcher::MediaAudioStretcher(double rate)
    : m_stretcher(std::make_unique<RubberBandStretcher>(
          48000, channels, RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionThreadingNever,
          1.0 / rate))
{
    m_stretcher->setMaxProcessSize(maxBlock);
    // Padding first makes the output start at the input's start once the delay is trimmed.
    const size_t pad = m_stretcher->getPreferredStartPad();
    std::vector<float> silence(std::min(pad, maxBlock), 0.0f);
    const float* input[channels] = {silence.data(), silence.data()};
    // With no padding the buffer is empty and the loop body is skipped, so its step of zero does
    // no harm.
    for (size_t done = 0; done < pad; done += silence.size())
        m_stretcher->process(input, std::min(silence.size(), pad - done), false);
    m_toTrim = qint64(m_stretcher->getStartDelay());
}

MediaAudioStretcher::~MediaAudioStretcher() = default;

std::vector<float> MediaAudioStretcher::process(const std::vector<float>& interleaved)
{
    const size_t frames = interleaved.size() / channels;
    for (size_t first = 0; first < frames; first += maxBlock) {
        const size_t count = std::min(maxBlock, frames - first);
        for (int c = 0; c < channels; ++c) {
            m_planes[c].resize(count);
            for (size_t i = 0; i < count; ++i)
                m_planes[c][i] = interleaved[(first + i) * channels + size_t(c)];
        }
        const float* input[channels] = {m_planes[0].data(), m_planes[1].data()};
        m_stretcher->process(input, count, false);
    }
    std::vector<float> out;
    while (m_stretcher->available() > 0) {
        const size_t count = std::min(size_t(m_stretcher->available()), maxBlock);
        for (auto& plane : m_planes)
            plane.resize(count);
        float* output[channels] = {m_planes[0].data(), m_planes[1].data()};
        const size_t got = m_stretcher->retrieve(output, count);
        // The trim can span blocks and calls: with 1000 frames to trim and 600 retrieved, all 600
        // go and 400 remain for the next block.
        const size_t trim = std::min(size_t(m_toTrim), got);
        m_toTrim -= qint64(trim);
        for (size_t i = trim; i < got; ++i) {
            out.push_back(m_planes[0][i]);
            out.push_back(m_planes[1][i]);
        }
    }
    return out;
}
