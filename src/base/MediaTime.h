#pragma once

#include <QtGlobal>

#include <compare>

// A media time counted in 1/60000 s.
struct MediaTime {
    static constexpr qint64 timescale = 60000;

    qint64 value = 0;

    auto operator<=>(const MediaTime&) const = default;

    // Rounds half away from zero to the nearest tick; a non-finite time gives 0.
    static MediaTime fromSeconds(double seconds);
    double seconds() const { return double(value) / double(timescale); }

    MediaTime operator+(MediaTime other) const { return {value + other.value}; }
    MediaTime operator-(MediaTime other) const { return {value - other.value}; }
};
