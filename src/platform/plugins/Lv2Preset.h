#pragma once

#include <QString>

// One preset of an LV2 plug-in. A plug-in's presets are numbered from 0 in the order of their URIs.
struct Lv2Preset {
    int number = 0;
    QString uri;
    QString label;

    bool operator==(const Lv2Preset&) const = default;
};
