#pragma once

#include "model/VideoChromaKeyColor.h"
#include "model/VideoColorWheels.h"
#include "model/VideoCubeLUT.h"
#include "model/VideoEffectKind.h"
#include "model/VideoEffectParameter.h"

#include "base/StoredJson.h"
#include "base/UuidSource.h"

#include <QUuid>

#include <optional>

// One effect of a chain. Every slot carries all fields; only those of its kind take effect.
struct VideoEffectSlot {
    QUuid id;
    VideoEffectKind kind = VideoEffectKind::colorControls;
    bool enabled = true; // false keeps the slot but bypasses it
    double amount = 0;
    double secondary = 0;
    double tertiary = 0;
    std::optional<VideoCubeLUT> lut;
    VideoChromaKeyColor keyColor = VideoChromaKeyColor::green;
    VideoColorWheels wheels;

    // A new slot of the kind: a new id, enabled, the kind's default numbers (0 where unused),
    // no LUT, a green key and neutral wheels.
    explicit VideoEffectSlot(VideoEffectKind kind, UuidSource& uuids = UuidSource::system());
    // A new LUT slot holding the table.
    explicit VideoEffectSlot(const VideoCubeLUT& lut, UuidSource& uuids = UuidSource::system());

    bool operator==(const VideoEffectSlot&) const = default;

    double& operator[](VideoEffectParameter parameter);
    double operator[](VideoEffectParameter parameter) const;

    // Whether the slot would change an image.
    bool isActive() const;
    // Throws the first broken rule as VideoEffectError. With requireLUT, an enabled LUT slot
    // must hold a table.
    void validated(bool requireLUT) const;

    // Reads "kind" (required) and whatever else is present, then validates without requiring a LUT.
    // A slot stored without "id" gets a new id.
    static VideoEffectSlot fromJson(const JsonReader& reader);
    Json toJson() const;
};
