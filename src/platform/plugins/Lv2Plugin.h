#pragma once

#include "platform/plugins/Lv2ComponentCodes.h"
#include "platform/plugins/Lv2Port.h"

#include <QList>
#include <QString>

#include <optional>

// One installed LV2 plug-in, read from its description without loading its code.
struct Lv2Plugin {
    QString uri;
    QString name;
    QString manufacturer; // the maintainer's or author's name, empty when none is given
    int minorVersion = 0;
    int microVersion = 0;
    QString bundlePath;
    QString libraryPath;
    QList<Lv2Port> ports; // ordered by index
    Lv2ComponentCodes codes;

    bool operator==(const Lv2Plugin&) const = default;

    int count(Lv2Port::Kind kind, bool input) const;
    // Exactly two audio inputs and two audio outputs and no CV input (a CV input is an extra bus).
    bool isEffect() const;
    // "<minor>.<micro>"
    QString version() const;
    // The index of the output port that reports the latency in frames, if any.
    std::optional<quint32> latencyPort() const;
};
