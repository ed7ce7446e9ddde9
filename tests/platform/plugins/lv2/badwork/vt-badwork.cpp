// Passes its input through and schedules one request in its first block, whose work goes wrong
// as the fault port says: 0 answers with more bytes than any host takes, 1 answers with no data
// behind a non-zero size, 2 reports that the work failed.

#include "../StereoPlugin.h"

#include <lv2/worker/worker.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

enum Port : uint32_t { FaultPort = 4 };

// The schedule belongs to the host and is only borrowed; the plug-in never frees it.
struct BadWork {
    StereoPorts audio;
    const float* fault = nullptr;
    const LV2_Worker_Schedule* schedule = nullptr;
    bool scheduled = false;
};

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const* features)
{
    const LV2_Worker_Schedule* schedule = nullptr;
    // The feature array ends with a null pointer, and the array itself may be null.
    for (int i = 0; features && features[i]; ++i) {
        if (std::strcmp(features[i]->URI, LV2_WORKER__schedule) == 0)
            schedule = static_cast<const LV2_Worker_Schedule*>(features[i]->data);
    }
    // Without a worker there is nothing to test, so a null handle tells the host that
    // instantiation failed.
    if (!schedule)
        return nullptr;
    auto* self = new (std::nothrow) BadWork;
    if (self)
        self->schedule = schedule;
    return self;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    auto* self = static_cast<BadWork*>(handle);
    if (!self->audio.connect(port, data) && port == FaultPort)
        self->fault = static_cast<const float*>(data);
}

void run(LV2_Handle handle, uint32_t frames)
{
    auto* self = static_cast<BadWork*>(handle);
    if (!self->scheduled) {
        const int32_t fault = self->fault ? int32_t(std::lround(*self->fault)) : 0;
        // Set only when the host accepts the request, so a refused one is tried again in the next
        // block. The number is a local variable, which works because the LV2 worker rules have the
        // host copy the data before returning.
        self->scheduled = self->schedule->schedule_work(self->schedule->handle, sizeof fault, &fault) == LV2_WORKER_SUCCESS;
    }
    self->audio.passThrough(frames);
}

LV2_Worker_Status work(LV2_Handle, LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle respondHandle,
                       uint32_t size, const void* data)
{
    if (size != sizeof(int32_t))
        return LV2_WORKER_ERR_UNKNOWN;
    int32_t fault = 0;
    // Copied bytewise, as the host's buffer need not be aligned for an int32_t.
    std::memcpy(&fault, data, sizeof fault);
    static const char answer[16] = {};
    switch (fault) {
    // Claims 2147483647 bytes with 16 behind them, so the host must refuse by size before it
    // reads.
    case 0: respond(respondHandle, 0x7fffffffu, answer); return LV2_WORKER_SUCCESS;
    case 1: respond(respondHandle, 4, nullptr); return LV2_WORKER_SUCCESS;
    default: return LV2_WORKER_ERR_UNKNOWN;
    }
}

// The worker interface requires this function, though an answer changes nothing here.
LV2_Worker_Status workResponse(LV2_Handle, uint32_t, const void*)
{
    return LV2_WORKER_SUCCESS;
}

const void* extensionData(const char* uri)
{
    // Static, because the host goes on using the table after this call returns.
    static const LV2_Worker_Interface worker = {work, workResponse, nullptr};
    return std::strcmp(uri, LV2_WORKER__interface) == 0 ? &worker : nullptr;
}

void cleanup(LV2_Handle handle)
{
    delete static_cast<BadWork*>(handle);
}

const LV2_Descriptor descriptor = {
    "urn:vellumtide:test:badwork", instantiate, connectPort, nullptr, run, nullptr, cleanup, extensionData,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
