// Writes NaN to both outputs, whatever the input.

#include "../StereoPlugin.h"

#include <limits>
#include <new>

namespace {

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*)
{
    // A failed allocation returns null, which tells the host that there is no instance.
    return new (std::nothrow) StereoPorts;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    static_cast<StereoPorts*>(handle)->connect(port, data);
}

void run(LV2_Handle handle, uint32_t frames)
{
    auto* self = static_cast<StereoPorts*>(handle);
    // The inputs are never read, so no sample value can change the result. The host must have
    // connected both outputs before a block with frames; a block of 0 frames writes nothing.
    for (float* output : self->output) {
        for (uint32_t i = 0; i < frames; ++i)
            output[i] = std::numeric_limits<float>::quiet_NaN();
    }
}

void cleanup(LV2_Handle handle)
{
    delete static_cast<StereoPorts*>(handle);
}

const LV2_Descriptor descriptor = {
    "urn:vellumtide:test:nan", instantiate, connectPort, nullptr, run, nullptr, cleanup, nullptr,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
