#pragma once

#include <QString>

// The component codes of an LV2 plug-in: two 32-bit words of the SHA-256 of its URI, so they stay
// the same across runs and machines. Every effect has the type "aufx".
struct Lv2ComponentCodes {
    static constexpr quint32 effectType = 0x61756678; // "aufx"

    quint32 subType = 0;      // digest bytes 0 to 3, big-endian
    quint32 manufacturer = 0; // digest bytes 4 to 7, big-endian

    bool operator==(const Lv2ComponentCodes&) const = default;

    static Lv2ComponentCodes forUri(const QString& uri);
};
