/*
 * Alters a track's visual and audio effect chains through bindings, keeping no state of its own.
 * Nearly every change goes through one helper that copies the value out, alters the copy and sets
 * it back. Slots and plugins are addressed by id, not by index, so a caller may hold an id while
 * the order changes. Adding is the one change that can refuse, and it then writes nothing.
 */
#include "timeline/TimelineEffectChain.h"

#include <algorithm>

namespace TimelineEffectChain {

namespace {

// The set runs whatever the change did, so toggling an id that matches nothing still writes the
// unchanged value.
template <typename Value, typename Edit>
void edit(const TimelineBinding<Value>& binding, Edit change)
{
    Value value = binding.get();
    change(value);
    binding.set(value);
}

// Takes the list by non-const reference so that the caller can alter the slot it gets. The first
// match wins; without a match the result is end(), which must be tested before use.
template <typename Slots>
auto find(Slots& list, const QUuid& id)
{
    return std::find_if(list.begin(), list.end(), [&](const auto& slot) { return slot.id == id; });
}

} // namespace

QList<VideoEffectKind> allKinds()
{
    QList<VideoEffectKind> kinds;
    for (const auto& entry : EnumTable<VideoEffectKind>::entries)
        kinds.append(entry.value);
    return kinds;
}

QList<VideoEffectKind> addableKinds(const QList<VideoEffectKind>& offered)
{
    QList<VideoEffectKind> kinds = offered;
    kinds.removeAll(VideoEffectKind::lut);
    return kinds;
}

bool canAdd(const VideoVisualEffects& effects)
{
    return effects.effectSlots.size() < VideoVisualEffects::maximumSlots;
}

bool add(const VisualBinding& effects, VideoEffectKind kind)
{
    // Bypasses edit(), which would write even on refusal. The limit is tested on the same copy
    // that the slot is then appended to.
    VideoVisualEffects value = effects.get();
    if (!canAdd(value))
        return false;
    value.effectSlots.append(VideoEffectSlot(kind));
    effects.set(value);
    return true;
}

void toggle(const VisualBinding& effects, const QUuid& slotID)
{
    edit(effects, [&](VideoVisualEffects& value) {
        if (auto slot = find(value.effectSlots, slotID); slot != value.effectSlots.end())
            slot->enabled = !slot->enabled;
    });
}

void move(const VisualBinding& effects, const QUuid& slotID, int offset)
{
    edit(effects, [&](VideoVisualEffects& value) { value.moveSlot(slotID, offset); });
}

void removeFirst(const VisualBinding& effects, const QUuid& slotID)
{
    edit(effects, [&](VideoVisualEffects& value) { value.removeSlot(slotID); });
}

void removeAll(const VisualBinding& effects, const QUuid& slotID)
{
    edit(effects, [&](VideoVisualEffects& value) {
        value.effectSlots.removeIf([&](const VideoEffectSlot& slot) { return slot.id == slotID; });
    });
}

void toggleLegacy(const VisualBinding& effects)
{
    edit(effects, [](VideoVisualEffects& value) { value.legacyEnabled = !value.legacyEnabled; });
}

// Each edit reads the binding again, so a later write keeps the earlier ones only if the binding
// returns what was last set. The switch goes on last, when the values are already neutral.
void removeLegacy(const VisualBinding& effects)
{
    edit(effects, [](VideoVisualEffects& value) { value.brightness = 0; });
    edit(effects, [](VideoVisualEffects& value) { value.contrast = 1; });
    edit(effects, [](VideoVisualEffects& value) { value.saturation = 1; });
    edit(effects, [](VideoVisualEffects& value) { value.blur = 0; });
    edit(effects, [](VideoVisualEffects& value) { value.sharpness = 0; });
    edit(effects, [](VideoVisualEffects& value) { value.legacyEnabled = true; });
}

bool cleanupShown(const VideoAudioEffects& effects)
{
    // The comparisons are strict: a cut-off exactly on its open end does not count, and one moved
    // cut-off is enough.
    return effects.highPassHz > VideoAudioEffects::openHighPassHz || effects.lowPassHz < VideoAudioEffects::openLowPassHz;
}

void setFilters(const AudioBinding& effects, double highPassHz, double lowPassHz)
{
    edit(effects, [](VideoAudioEffects& value) { value.filtersEnabled = true; });
    edit(effects, [&](VideoAudioEffects& value) { value.highPassHz = highPassHz; });
    edit(effects, [&](VideoAudioEffects& value) { value.lowPassHz = lowPassHz; });
}

void toggleFilters(const AudioBinding& effects)
{
    edit(effects, [](VideoAudioEffects& value) { value.filtersEnabled = !value.filtersEnabled; });
}

void removeCleanup(const AudioBinding& effects)
{
    edit(effects, [](VideoAudioEffects& value) { value.highPassHz = VideoAudioEffects::openHighPassHz; });
    edit(effects, [](VideoAudioEffects& value) { value.lowPassHz = VideoAudioEffects::openLowPassHz; });
    edit(effects, [](VideoAudioEffects& value) { value.filtersEnabled = true; });
}

void togglePlugin(const AudioBinding& effects, const QUuid& pluginID)
{
    edit(effects, [&](VideoAudioEffects& value) {
        if (auto plugin = find(value.plugins, pluginID); plugin != value.plugins.end())
            plugin->enabled = !plugin->enabled;
    });
}

// Drops every plugin with the id, while togglePlugin flips only the first.
void removePlugin(const AudioBinding& effects, const QUuid& pluginID)
{
    edit(effects, [&](VideoAudioEffects& value) {
        value.plugins.removeIf([&](const AudioPluginSlot& plugin) { return plugin.id == pluginID; });
    });
}

} // namespace TimelineEffectChain
