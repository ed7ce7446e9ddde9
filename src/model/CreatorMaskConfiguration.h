#pragma once

#include "model/CreatorMaskPoint.h"

#include "base/EnumRaw.h"
#include "base/StoredJson.h"

#include <QHashFunctions>
#include <QList>

// The mask of a clip in one output: the people in the frame, or the inside of a drawn outline.
struct CreatorMaskConfiguration {
    enum class Mode { person, polygon };

    static constexpr int maximumPoints = 64;
    static constexpr double defaultFeather = 0.005;
    // The default outline.
    static QList<CreatorMaskPoint> rectangle();

    Mode mode = Mode::polygon;
    bool enabled = true;
    bool inverted = false;
    double feather = defaultFeather; // fraction of the source's shorter side, 0 ... 0.08
    QList<CreatorMaskPoint> points = rectangle(); // drawing order, implicitly closed

    CreatorMaskConfiguration() = default;
    explicit CreatorMaskConfiguration(Mode mode) : mode(mode) {}

    bool operator==(const CreatorMaskConfiguration&) const = default;

    // Throws VideoEffectError unless the feather is within 0 ... 0.08, there are at most 64 points,
    // every point is valid and a polygon has at least 3 points. `enabled` plays no part.
    void validated() const;

    // Missing keys take the defaults; the result is validated.
    static CreatorMaskConfiguration fromJson(const JsonReader& reader);
    Json toJson() const;
};

template <>
struct EnumTable<CreatorMaskConfiguration::Mode> {
    static constexpr std::array<EnumEntry<CreatorMaskConfiguration::Mode>, 2> entries{{
        {CreatorMaskConfiguration::Mode::person, "person"},
        {CreatorMaskConfiguration::Mode::polygon, "polygon"},
    }};
};

inline size_t qHash(const CreatorMaskConfiguration& mask, size_t seed = 0) noexcept
{
    return qHashMulti(seed, mask.mode, mask.enabled, mask.inverted, mask.feather, mask.points);
}
