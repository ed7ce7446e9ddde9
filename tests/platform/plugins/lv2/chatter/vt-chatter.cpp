// Passes stereo audio through and reports every call on standard error.

#include "../StereoPlugin.h"

#include <cstdio>
#include <new>

namespace {

// The handle is the StereoPorts object itself, as there is no other state to keep. A failed
// allocation returns null, not an exception through the C interface.
LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const*)
{
    std::fprintf(stderr, "vt-chatter: instantiated at %.0f Hz\n", rate);
    return new (std::nothrow) StereoPorts;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    // The result can be dropped: an index above 3 is simply ignored.
    static_cast<StereoPorts*>(handle)->connect(port, data);
}

void activate(LV2_Handle)
{
    std::fprintf(stderr, "vt-chatter: activated\n");
}

void run(LV2_Handle handle, uint32_t frames)
{
    std::fprintf(stderr, "vt-chatter: running %u frames\n", static_cast<unsigned>(frames));
    static_cast<StereoPorts*>(handle)->passThrough(frames);
}

void deactivate(LV2_Handle)
{
    std::fprintf(stderr, "vt-chatter: deactivated\n");
}

void cleanup(LV2_Handle handle)
{
    std::fprintf(stderr, "vt-chatter: cleaned up\n");
    delete static_cast<StereoPorts*>(handle);
}

// Both activate and deactivate are filled in so their calls show up in the output; only the
// extension entry is null.
const LV2_Descriptor descriptor = {
    "urn:vellumtide:test:chatter", instantiate, connectPort, activate, run, deactivate, cleanup, nullptr,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
