#pragma once

#include "model/Creator3DTextConfiguration.h"

#include <QList>
#include <QString>

#include <optional>

// The orientation of a 3D title alone, in degrees.
struct Creator3DOrientation {
    enum class Preset { front = 0, left = 1, right = 2, above = 3 };

    struct Point3 {
        double x = 0;
        double y = 0;
        double z = 0;
        bool operator==(const Point3&) const = default;
    };

    double yaw = 0;
    double pitch = 0;
    double roll = 0;

    Creator3DOrientation() = default;
    Creator3DOrientation(double yaw, double pitch, double roll) : yaw(yaw), pitch(pitch), roll(roll) {}
    explicit Creator3DOrientation(const Creator3DTextConfiguration& configuration)
        : yaw(configuration.yaw), pitch(configuration.pitch), roll(configuration.roll)
    {
    }

    bool operator==(const Creator3DOrientation&) const = default;

    // A copy of `configuration` with yaw and pitch clamped to -85 ... 85 (0 when not finite) and
    // the roll wrapped into [-180, 180).
    Creator3DTextConfiguration applying(Creator3DTextConfiguration configuration) const;
    // Wraps degrees into [-180, 180); 0 for a non-finite angle.
    static double wrapped(double degrees);
    // Rotates a point of the title's space (x right, y up, z towards the viewer): pitch about X,
    // then yaw about Y, then roll about Z.
    Point3 projected(double x, double y, double z) const;

    static QList<Preset> presets();
    // The preset of an integer raw value 0 ... 3.
    static std::optional<Preset> preset(int rawValue);
    static QString title(Preset preset);
    static Creator3DOrientation orientation(Preset preset);
};
