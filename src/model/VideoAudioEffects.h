#pragma once

#include "pluginrecords/AudioPluginSlot.h"

#include "base/StoredJson.h"

#include <QList>

// One audio effect stage: cut-off filters and an ordered rack of audio plug-in slots. Held by clips,
// audio clips, tracks and the master. Any value can be held; validated() is the gate before use.
struct VideoAudioEffects {
    static constexpr double openHighPassHz = 0;
    static constexpr double openLowPassHz = 20000;
    static constexpr int maximumPlugins = 16;

    bool enabled = true;
    bool filtersEnabled = true;
    double highPassHz = openHighPassHz;
    double lowPassHz = openLowPassHz;
    QList<AudioPluginSlot> plugins;

    bool operator==(const VideoAudioEffects&) const = default;

    // The stage changes the sound: enabled, and a filter away from its open end or an enabled slot.
    bool isActive() const;
    // Enabled, with at least one enabled slot.
    bool hasActivePlugins() const;
    // Throws VideoPanError for the cut-offs, then for more than 16 slots, then passes on the first
    // slot's AudioPluginError. The switches play no part.
    void validated() const;

    static VideoAudioEffects fromJson(const JsonReader& reader);
    Json toJson() const;
};
