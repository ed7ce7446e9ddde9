#pragma once

#include <QList>
#include <QString>

#include <optional>

// One step of an enumerated control port.
struct Lv2ScalePoint {
    QString label;
    float value = 0;

    bool operator==(const Lv2ScalePoint&) const = default;
};

// One port of an LV2 plug-in as its description declares it.
struct Lv2Port {
    enum class Kind { audio, control, cv, other };

    quint32 index = 0;
    QString symbol;
    QString name;
    Kind kind = Kind::other;
    bool input = false; // false: an output port
    std::optional<float> minimum;
    std::optional<float> maximum;
    std::optional<float> defaultValue;
    QString unit;                     // the unit's symbol ("dB"), empty when none is known
    QList<Lv2ScalePoint> scalePoints; // ordered by value
    bool toggled = false;
    bool integer = false;
    bool enumeration = false;
    bool reportsLatency = false; // an output control port carrying the latency in frames

    bool operator==(const Lv2Port&) const = default;
};
