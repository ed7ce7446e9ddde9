#pragma once

#include "model/VideoEffectSlot.h"

#include "base/StoredJson.h"

#include <QList>
#include <QUuid>

// One effect chain of a clip, track, title track, the graphics track or the master output:
// five older colour fields with their own switch, then up to 16 slots applied in order.
struct VideoVisualEffects {
    static constexpr int maximumSlots = 16;

    bool enabled = true;       // the whole chain
    bool legacyEnabled = true; // the five colour fields below
    double brightness = 0;     // -1 to 1
    double contrast = 1;       // 0 to 3
    double saturation = 1;     // 0 to 3
    double blur = 0;           // 0 to 100
    double sharpness = 0;      // 0 to 2
    // Stored under "slots"; Qt reserves that word as a macro.
    QList<VideoEffectSlot> effectSlots;

    VideoVisualEffects() = default;
    // legacyEnabled is always true.
    VideoVisualEffects(bool enabled, double brightness, double contrast, double saturation, double blur,
                       double sharpness, QList<VideoEffectSlot> effectSlots = {});

    bool operator==(const VideoVisualEffects&) const = default;

    // Any of the five colour fields differs from its neutral value (switches not considered).
    bool hasLegacyAdjustments() const;
    // Whether applying the chain would change an image.
    bool isActive() const;
    bool requiresCompositedPreview() const;

    // Throws the first broken rule as VideoEffectError; slots need a LUT only when requireLUT is
    // true and the chain is enabled.
    void validated(bool requireLUT) const;

    // Removes the first slot with the id; false when there is none.
    bool removeSlot(const QUuid& id);
    // Swaps the slot with its neighbour above (-1) or below (+1); false when that cannot be done.
    bool moveSlot(const QUuid& id, int offset);

    // Reads every key with its default, then validates without requiring a LUT.
    static VideoVisualEffects fromJson(const JsonReader& reader);
    Json toJson() const;
};
