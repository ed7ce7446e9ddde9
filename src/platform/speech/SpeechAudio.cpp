/*
 * Decodes the first audio track of a media file piece by piece and resamples it to 16-bit mono at
 * sampleRate, collecting everything in memory. A file without a usable track gives an empty
 * result, while resampler failures throw.
 */
#include "platform/speech/SpeechAudio.h"

#include "base/Cancellation.h"
#include "platform/media/MediaAudioReader.h"
#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <memory>

namespace {

constexpr int sourceRate = 48000;

// swr_free wants the address of the pointer and clears it; here that is only the local copy.
struct ResamplerFree {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

[[noreturn]] void unreadable(const QString& path)
{
    throw MediaError(QStringLiteral("The audio of \u201c%1\u201d could not be read for transcription.").arg(path));
}

} // namespace

std::vector<std::int16_t> SpeechAudio::read(const QString& path, std::stop_token stop)
{
    MediaAudioReader reader(path);
    if (reader.audioTrackCount() < 1 || !reader.selectTrack(0, 1))
        return {};

    SwrContext* raw = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (swr_alloc_set_opts2(&raw, &mono, AV_SAMPLE_FMT_S16, sampleRate, &mono, AV_SAMPLE_FMT_FLT, sourceRate, 0,
                            nullptr)
        < 0)
        unreadable(path);
    const std::unique_ptr<SwrContext, ResamplerFree> resampler(raw);
    if (swr_init(resampler.get()) < 0)
        unreadable(path);

    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> converted;
    // A null input drains what the resampler still holds.
    const auto convert = [&](const float* input, int frames) {
        // An upper bound, so only the frames actually produced are appended below.
        const int capacity = swr_get_out_samples(resampler.get(), frames) + 16;
        converted.resize(std::size_t(capacity));
        auto* output = reinterpret_cast<uint8_t*>(converted.data());
        const auto* in = reinterpret_cast<const uint8_t*>(input);
        const int produced = swr_convert(resampler.get(), &output, capacity, input ? &in : nullptr, frames);
        if (produced < 0)
            unreadable(path);
        samples.insert(samples.end(), converted.begin(), converted.begin() + produced);
    };

    MediaAudioBuffer buffer;
    while (reader.read(buffer)) {
        // Checked once per buffer, so a stop request takes effect between buffers.
        Cancellation::check(stop);
        convert(buffer.samples.data(), int(buffer.frames()));
    }
    // Must follow the last read, or the delayed tail of the audio would be lost.
    convert(nullptr, 0);
    return samples;
}
