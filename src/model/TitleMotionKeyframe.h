#pragma once

#include "base/StoredJson.h"

#include <QList>

#include <optional>

// One key of a title's or graphic's movement path.
struct TitleMotionKeyframe {
    double fraction = 0; // of the element's lifetime, 0 to 1
    double x = 0;        // frame widths
    double y = 0;        // frame heights, positive downwards
    double scale = 1;
    double rotation = 0; // degrees

    static constexpr qsizetype maximumKeys = 2000;

    bool operator==(const TitleMotionKeyframe&) const = default;

    // Within the limits of a movement pose.
    bool isValid() const;

    // The path interpolated linearly at fraction t (returned as asked, not clamped); nothing when the
    // path is absent, empty, longer than 2000 keys, holds a key out of range, or its fractions do not
    // strictly increase.
    static std::optional<TitleMotionKeyframe> sample(const std::optional<QList<TitleMotionKeyframe>>& keys, double t);
    // The same interpolation on a non-empty path that `sample` accepts, without checking it again.
    static TitleMotionKeyframe interpolated(const QList<TitleMotionKeyframe>& path, double t);

    static TitleMotionKeyframe fromJson(const JsonReader& reader);
    Json toJson() const;
};
