// A stereo gain in decibels whose factor is worked out by the host's worker: a block that sees a
// new gain schedules it, the work answers with the factor and the answer sets it. Until the first
// answer the output is silent. It checks the worker's order as it goes: no call may overlap
// another, every block must have been ended (end_run) before the next one starts, and answers
// come only through work_response. A broken rule turns the output into NaN for good.

#include "../StereoPlugin.h"

#include <lv2/worker/worker.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

enum Port : uint32_t { GainPort = 4 };

struct WorkGain {
    StereoPorts audio;
    const float* gain = nullptr;
    const LV2_Worker_Schedule* schedule = nullptr;
    float factor = 0.0f;
    float requested = std::numeric_limits<float>::quiet_NaN();
    bool ended = true;
    bool broken = false;
    std::atomic<int> busy{0};
};

// Marks a call into the plug-in; overlapping calls break the plug-in.
struct Call {
    WorkGain* self;
    explicit Call(WorkGain* plugin) : self(plugin)
    {
        if (self->busy.fetch_add(1) != 0)
            self->broken = true;
    }
    ~Call() { self->busy.fetch_sub(1); }
};

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const* features)
{
    const LV2_Worker_Schedule* schedule = nullptr;
    for (int i = 0; features && features[i]; ++i) {
        if (std::strcmp(features[i]->URI, LV2_WORKER__schedule) == 0)
            schedule = static_cast<const LV2_Worker_Schedule*>(features[i]->data);
    }
    if (!schedule)
        return nullptr;
    auto* self = new (std::nothrow) WorkGain;
    if (self)
        self->schedule = schedule;
    return self;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    auto* self = static_cast<WorkGain*>(handle);
    const Call call(self);
    if (!self->audio.connect(port, data) && port == GainPort)
        self->gain = static_cast<const float*>(data);
}

void run(LV2_Handle handle, uint32_t frames)
{
    auto* self = static_cast<WorkGain*>(handle);
    const Call call(self);
    if (!self->ended)
        self->broken = true;
    self->ended = false;
    const float decibels = self->gain ? *self->gain : 0.0f;
    if (decibels != self->requested
        && self->schedule->schedule_work(self->schedule->handle, sizeof decibels, &decibels) == LV2_WORKER_SUCCESS)
        self->requested = decibels;
    const float factor = self->broken ? std::numeric_limits<float>::quiet_NaN() : self->factor;
    for (uint32_t i = 0; i < frames; ++i) {
        self->audio.output[0][i] = self->audio.input[0][i] * factor;
        self->audio.output[1][i] = self->audio.input[1][i] * factor;
    }
}

LV2_Worker_Status work(LV2_Handle handle, LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle respondHandle,
                       uint32_t size, const void* data)
{
    auto* self = static_cast<WorkGain*>(handle);
    const Call call(self);
    if (size != sizeof(float))
        return LV2_WORKER_ERR_UNKNOWN;
    float decibels = 0;
    std::memcpy(&decibels, data, sizeof decibels);
    const float factor = decibels <= -60.0f ? 0.0f : std::pow(10.0f, decibels / 20.0f);
    return respond(respondHandle, sizeof factor, &factor);
}

LV2_Worker_Status workResponse(LV2_Handle handle, uint32_t size, const void* data)
{
    auto* self = static_cast<WorkGain*>(handle);
    const Call call(self);
    if (size != sizeof(float) || self->ended)
        self->broken = true;
    else
        std::memcpy(&self->factor, data, sizeof self->factor);
    return LV2_WORKER_SUCCESS;
}

LV2_Worker_Status endRun(LV2_Handle handle)
{
    auto* self = static_cast<WorkGain*>(handle);
    const Call call(self);
    self->ended = true;
    return LV2_WORKER_SUCCESS;
}

const void* extensionData(const char* uri)
{
    static const LV2_Worker_Interface worker = {work, workResponse, endRun};
    return std::strcmp(uri, LV2_WORKER__interface) == 0 ? &worker : nullptr;
}

void cleanup(LV2_Handle handle)
{
    delete static_cast<WorkGain*>(handle);
}

const LV2_Descriptor descriptor = {
    "urn:vellumtide:test:workgain", instantiate, connectPort, nullptr, run, nullptr, cleanup, extensionData,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
