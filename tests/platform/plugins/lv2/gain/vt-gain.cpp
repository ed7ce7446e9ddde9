// Stereo gain in decibels with a channel mode and a peak meter.

#include "../StereoPlugin.h"

#include <cmath>
#include <new>
#include <utility>

namespace {

enum Port : uint32_t { GainPort = 4, ModePort = 5, PeakPort = 6 };

struct Gain {
    StereoPorts audio;
    const float* gain = nullptr;
    const float* mode = nullptr;
    float* peak = nullptr;
};

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*)
{
    return new (std::nothrow) Gain;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    auto* self = static_cast<Gain*>(handle);
    // A true result means StereoPorts took the port, so the switch sees the remaining ones.
    if (self->audio.connect(port, data))
        return;
    switch (port) {
    case GainPort: self->gain = static_cast<const float*>(data); break;
    case ModePort: self->mode = static_cast<const float*>(data); break;
    case PeakPort: self->peak = static_cast<float*>(data); break;
    default: break;
    }
}

void run(LV2_Handle handle, uint32_t frames)
{
    auto* self = static_cast<Gain*>(handle);
    const float decibels = self->gain ? *self->gain : 0.0f;
    // At -60 dB and below the factor is exactly 0 instead of 0.001 or less, so the low end is full
    // silence. Above it, -20 dB gives 0.1 and 0 dB gives 1.
    const float factor = decibels <= -60.0f ? 0.0f : std::pow(10.0f, decibels / 20.0f);
    // The control arrives as a float and is rounded, so 0.6 counts as 1. Mode 1 swaps the
    // channels, 2 mutes both, and other values keep them as they are.
    const int mode = self->mode ? static_cast<int>(std::lround(*self->mode)) : 0;
    const float* left = self->audio.input[0];
    const float* right = self->audio.input[1];
    if (mode == 1)
        std::swap(left, right);
    float peak = 0.0f;
    for (uint32_t i = 0; i < frames; ++i) {
        // Both inputs are read before either output is written, so swapping still works when the
        // host uses the same buffers for input and output.
        const float l = mode == 2 ? 0.0f : left[i] * factor;
        const float r = mode == 2 ? 0.0f : right[i] * factor;
        self->audio.output[0][i] = l;
        self->audio.output[1][i] = r;
        peak = std::fmax(peak, std::fmax(std::fabs(l), std::fabs(r)));
    }
    // The peak is measured after gain and mode and covers this block alone; a block of 0 frames
    // reports 0.
    if (self->peak)
        *self->peak = peak;
}

void cleanup(LV2_Handle handle)
{
    delete static_cast<Gain*>(handle);
}

const LV2_Descriptor descriptor = {
    "urn:vellumtide:test:gain", instantiate, connectPort, nullptr, run, nullptr, cleanup, nullptr,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
