/*
 * Decides whether an audio effect stage has anything to do, checks its settings and moves it to
 * and from JSON. Reading fills missing keys with the open, enabled defaults and calls no check on
 * the stage, so one with odd cut-offs can be loaded and is refused only when validated() is
 * called.
 */
#include "VideoAudioEffects.h"

#include "model/VideoPanError.h"

#include <algorithm>
#include <cmath>

namespace {

bool hasEnabledSlot(const QList<AudioPluginSlot>& rack)
{
    return std::any_of(rack.cbegin(), rack.cend(), [](const AudioPluginSlot& slot) { return slot.enabled; });
}

bool within(double value, double low, double high)
{
    // Both ends are allowed, so the open cut-offs of 0 and 20,000 Hz pass; NaN and infinity fail.
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

bool VideoAudioEffects::isActive() const
{
    if (!enabled)
        return false;
    // A cut-off counts only once it leaves its open end: 0 Hz with 20,000 Hz is no filtering, 80
    // Hz high-pass is. filtersEnabled gates the cut-offs alone, so an enabled plug-in slot still
    // makes the stage active.
    const bool filtering = filtersEnabled && (highPassHz > openHighPassHz || lowPassHz < openLowPassHz);
    return filtering || hasEnabledSlot(plugins);
}

bool VideoAudioEffects::hasActivePlugins() const
{
    return enabled && hasEnabledSlot(plugins);
}

void VideoAudioEffects::validated() const
{
    if (!within(highPassHz, 0, 20000) || !within(lowPassHz, 20, 20000))
        throw VideoPanError(QStringLiteral(
            "Audio filter cutoffs must be finite: high-pass 0\u201320,000 Hz and low-pass 20\u201320,000 Hz."));
    if (plugins.size() > maximumPlugins)
        throw VideoPanError(QStringLiteral("Use at most 16 audio plug-in slots in one rack."));
    for (const AudioPluginSlot& slot : plugins)
        slot.validated();
}

VideoAudioEffects VideoAudioEffects::fromJson(const JsonReader& reader)
{
    VideoAudioEffects effects;
    effects.enabled = reader.read<bool>("enabled", true);
    effects.filtersEnabled = reader.read<bool>("filtersEnabled", true);
    effects.highPassHz = reader.read<double>("highPassHz", openHighPassHz);
    effects.lowPassHz = reader.read<double>("lowPassHz", openLowPassHz);
    effects.plugins = reader.read<QList<AudioPluginSlot>>("plugins", {});
    return effects;
}

Json VideoAudioEffects::toJson() const
{
    JsonWriter writer;
    writer.put("enabled", enabled)
        .put("filtersEnabled", filtersEnabled)
        .put("highPassHz", highPassHz)
        .put("lowPassHz", lowPassHz)
        .put("plugins", plugins);
    return writer.take();
}
