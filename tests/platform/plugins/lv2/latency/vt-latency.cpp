// Delays stereo audio by half a second and reports that delay as its latency.

#include "../StereoPlugin.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr uint32_t LatencyPort = 4;

struct Latency {
    StereoPorts audio;
    float* latency = nullptr;
    std::vector<float> delay[2];
    size_t position = 0;
};

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const*)
{
    auto* self = new (std::nothrow) Latency;
    if (!self)
        return nullptr;
    // Half a second in whole frames: a rate of 48000 gives 24000.
    const auto frames = static_cast<size_t>(std::llround(rate * 0.5));
    // An exception must not cross the C interface. The host gets a null handle and nothing to
    // clean up, so the instance is deleted here.
    try {
        self->delay[0].assign(frames, 0.0f);
        self->delay[1].assign(frames, 0.0f);
    } catch (...) {
        delete self;
        return nullptr;
    }
    return self;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    auto* self = static_cast<Latency*>(handle);
    if (!self->audio.connect(port, data) && port == LatencyPort)
        self->latency = static_cast<float*>(data);
}

void activate(LV2_Handle handle)
{
    auto* self = static_cast<Latency*>(handle);
    // Clears the lines without resizing them, so the length from instantiate stays and no audio
    // from an earlier activation comes out.
    for (auto& line : self->delay)
        std::fill(line.begin(), line.end(), 0.0f);
    self->position = 0;
}

void run(LV2_Handle handle, uint32_t frames)
{
    auto* self = static_cast<Latency*>(handle);
    const size_t length = self->delay[0].size();
    if (self->latency)
        *self->latency = static_cast<float>(length);
    // With an empty line, the loop would index past its end and take a remainder by 0.
    if (length == 0) {
        self->audio.passThrough(frames);
        return;
    }
    for (uint32_t i = 0; i < frames; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            // The input is read before the output is written, which allows shared buffers. The
            // slot holds the sample from length frames ago and then takes the new one.
            const float sample = self->audio.input[channel][i];
            self->audio.output[channel][i] = self->delay[channel][self->position];
            self->delay[channel][self->position] = sample;
        }
        // Both channels share the position, so it moves once per frame, after both are done.
        self->position = (self->position + 1) % length;
    }
}

void cleanup(LV2_Handle handle)
{
    delete static_cast<Latency*>(handle);
}

const LV2_Descriptor descriptor = {
    "urn:vellumtide:test:latency", instantiate, connectPort, activate, run, nullptr, cleanup, nullptr,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
