// Ends its process with a segmentation fault on its first run call.

#include "../StereoPlugin.h"

#include <csignal>
#include <cstdlib>
#include <new>

namespace {

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*)
{
    return new (std::nothrow) StereoPorts;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    static_cast<StereoPorts*>(handle)->connect(port, data);
}

void run(LV2_Handle, uint32_t)
{
    // Restoring the default action first keeps a handler installed earlier in the process from
    // catching the raise. The abort is reached when raise returns, for example because the thread
    // blocks SIGSEGV, so run cannot go back to its caller either way.
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
    std::abort();
}

void cleanup(LV2_Handle handle)
{
    delete static_cast<StereoPorts*>(handle);
}

const LV2_Descriptor descriptor = {
    "urn:vellumtide:test:crash", instantiate, connectPort, nullptr, run, nullptr, cleanup, nullptr,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
