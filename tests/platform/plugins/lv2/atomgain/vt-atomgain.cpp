// The test gain with a required atom control input and a notify output. Each block it checks that
// the control input is a well-formed sequence and that the notify output offers the capacity the
// description asks for (else the block is silent, so a test hears it), then writes the block's peak
// as an event; every other block it leaves a malformed header behind, which the host must neither
// read nor keep.

#include "../StereoPlugin.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

enum Port : uint32_t { GainPort = 4, ControlPort = 5, NotifyPort = 6 };

struct AtomGain {
    StereoPorts audio;
    const float* gain = nullptr;
    const LV2_Atom_Sequence* control = nullptr;
    LV2_Atom_Sequence* notify = nullptr;
    LV2_URID sequence = 0;
    LV2_URID floatType = 0;
    unsigned blocks = 0;
};

// rsz:minimumSize of the notify port, less the atom header.
constexpr uint32_t notifyCapacity = 16384 - sizeof(LV2_Atom);

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const* features)
{
    const LV2_URID_Map* map = nullptr;
    for (int i = 0; features && features[i]; ++i) {
        if (std::strcmp(features[i]->URI, LV2_URID__map) == 0)
            map = static_cast<const LV2_URID_Map*>(features[i]->data);
    }
    if (!map)
        return nullptr;
    auto* self = new (std::nothrow) AtomGain;
    if (!self)
        return nullptr;
    self->sequence = map->map(map->handle, LV2_ATOM__Sequence);
    self->floatType = map->map(map->handle, LV2_ATOM__Float);
    return self;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    auto* self = static_cast<AtomGain*>(handle);
    if (self->audio.connect(port, data))
        return;
    switch (port) {
    case GainPort: self->gain = static_cast<const float*>(data); break;
    case ControlPort: self->control = static_cast<const LV2_Atom_Sequence*>(data); break;
    case NotifyPort: self->notify = static_cast<LV2_Atom_Sequence*>(data); break;
    default: break;
    }
}

void run(LV2_Handle handle, uint32_t frames)
{
    auto* self = static_cast<AtomGain*>(handle);
    // A missing or malformed control sequence leaves the output silent, so a test sees it.
    const bool wellFormed = self->control && self->notify && self->control->atom.type == self->sequence
                            && self->control->atom.size >= sizeof(LV2_Atom_Sequence_Body)
                            && self->notify->atom.size >= notifyCapacity && self->notify->atom.size < (1u << 20);
    const float decibels = self->gain ? *self->gain : 0.0f;
    const float factor = !wellFormed || decibels <= -60.0f ? 0.0f : std::pow(10.0f, decibels / 20.0f);
    float peak = 0.0f;
    for (uint32_t i = 0; i < frames; ++i) {
        const float l = self->audio.input[0][i] * factor;
        const float r = self->audio.input[1][i] * factor;
        self->audio.output[0][i] = l;
        self->audio.output[1][i] = r;
        peak = std::fmax(peak, std::fmax(std::fabs(l), std::fabs(r)));
    }
    if (!self->notify)
        return;
    const uint32_t capacity = self->notify->atom.size;
    if (++self->blocks % 2 == 0) {
        self->notify->atom.type = self->sequence;
        self->notify->atom.size = 0xFFFFFFF0u;
        return;
    }
    // One event: the block's peak as a float at frame 0.
    struct {
        LV2_Atom_Event event;
        float value;
    } message{};
    message.event.time.frames = 0;
    message.event.body.size = sizeof(float);
    message.event.body.type = self->floatType;
    message.value = peak;
    const uint32_t needed = sizeof(LV2_Atom_Sequence_Body) + lv2_atom_pad_size(sizeof(LV2_Atom_Event) + sizeof(float));
    if (capacity < needed) {
        self->notify->atom.size = sizeof(LV2_Atom_Sequence_Body);
        self->notify->atom.type = self->sequence;
        return;
    }
    self->notify->atom.type = self->sequence;
    self->notify->atom.size = sizeof(LV2_Atom_Sequence_Body);
    self->notify->body.unit = 0;
    self->notify->body.pad = 0;
    LV2_Atom_Event* written = lv2_atom_sequence_end(&self->notify->body, self->notify->atom.size);
    std::memcpy(written, &message, sizeof(LV2_Atom_Event) + sizeof(float));
    self->notify->atom.size += lv2_atom_pad_size(sizeof(LV2_Atom_Event) + sizeof(float));
}

void cleanup(LV2_Handle handle)
{
    delete static_cast<AtomGain*>(handle);
}

const LV2_Descriptor descriptor = {
    "urn:vellumtide:test:atomgain", instantiate, connectPort, nullptr, run, nullptr, cleanup, nullptr,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
