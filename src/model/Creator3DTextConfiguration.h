#pragma once

#include "base/EnumRaw.h"
#include "base/StoredJson.h"

#include <QHashFunctions>
#include <QString>

// The extruded 3D look of a title. Lengths are fractions of the font size, angles degrees.
struct Creator3DTextConfiguration {
    enum class Material { matte, satin, metal };

    double depth = 0.2;    // 0 ... 0.8
    double bevel = 0.012;  // 0 ... 0.08
    double yaw = -18;      // -85 ... 85
    double pitch = 8;      // -85 ... 85
    double roll = 0;       // -180 ... 180
    QString frontColor = QStringLiteral("F4EEE2"); // RRGGBB without "#"
    QString sideColor = QStringLiteral("6C7FA9");
    Material material = Material::satin;
    double lightAzimuth = -35;     // -180 ... 180
    double lightElevation = 40;    // -80 ... 80
    double lightIntensity = 1.0;   // 0 ... 3
    double ambientIntensity = 0.45; // 0 ... 2

    bool operator==(const Creator3DTextConfiguration&) const = default;

    // Throws Creator3DTextError unless every number is finite and inside its range and both
    // colours are exactly six hexadecimal digits.
    void validated() const;

    // "Matte", "Satin", "Metal".
    static QString title(Material material);
    // Exactly six characters 0-9, A-F or a-f.
    static bool isHexColor(const QString& text);

    // Every key optional with its default; the result is validated.
    static Creator3DTextConfiguration fromJson(const JsonReader& reader);
    Json toJson() const;
};

template <>
struct EnumTable<Creator3DTextConfiguration::Material> {
    static constexpr std::array<EnumEntry<Creator3DTextConfiguration::Material>, 3> entries{{
        {Creator3DTextConfiguration::Material::matte, "matte"},
        {Creator3DTextConfiguration::Material::satin, "satin"},
        {Creator3DTextConfiguration::Material::metal, "metal"},
    }};
};

inline size_t qHash(const Creator3DTextConfiguration& c, size_t seed = 0) noexcept
{
    return qHashMulti(seed, c.depth, c.bevel, c.yaw, c.pitch, c.roll, c.frontColor, c.sideColor, rawValue(c.material),
                      c.lightAzimuth, c.lightElevation, c.lightIntensity, c.ambientIntensity);
}
