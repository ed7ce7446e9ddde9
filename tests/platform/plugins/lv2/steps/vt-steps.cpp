// Passes stereo audio through unchanged; its control ports only carry value names.

#include "../StereoPlugin.h"

#include <new>

namespace {

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*)
{
    return new (std::nothrow) StereoPorts;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    // The result of connect is ignored: a port that StereoPorts does not take is dropped here, and
    // its data pointer is not kept.
    static_cast<StereoPorts*>(handle)->connect(port, data);
}

void run(LV2_Handle handle, uint32_t frames)
{
    // No control value is read on this path, so moving a control cannot change the audio.
    static_cast<StereoPorts*>(handle)->passThrough(frames);
}

void cleanup(LV2_Handle handle)
{
    delete static_cast<StereoPorts*>(handle);
}

const LV2_Descriptor descriptor = {
    "urn:vellumtide:test:steps", instantiate, connectPort, nullptr, run, nullptr, cleanup, nullptr,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
