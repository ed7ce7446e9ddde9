/*
 * Converts the development settings of a RED clip to and from JSON, checks their ranges and turns
 * two of the numeric codes into labels. Reading stores whatever numbers the JSON holds, so a
 * change to the ranges belongs in validate(), not in fromJson(). Both directions use the same key
 * names, and a key renamed on one side alone would make written settings unreadable.
 */
#include "REDRawSettings.h"

#include "model/REDMediaError.h"

#include <QStringList>

#include <cmath>

void REDRawSettings::validate() const
{
    // Both ends of each range are accepted, so an iso of 100 or 2000 passes while 99 or 2001
    // throws. A NaN or infinite tint or exposure throws as well.
    const bool valid = iso >= 100 && iso <= 2000 && kelvin >= 1700 && kelvin <= 50000 && std::isfinite(tint)
        && std::abs(tint) <= 100 && std::isfinite(exposure) && std::abs(exposure) <= 8 && toneMap >= 0 && toneMap <= 3
        && rollOff >= 0 && rollOff <= 4;
    if (!valid)
        throw REDMediaError(QStringLiteral("The RED RAW settings are outside the installed decoder\u2019s supported ranges."));
}

QString REDRawSettings::toneMapLabel(int code)
{
    static const QStringList labels = {QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High"),
                                       QStringLiteral("None")};
    // value() gives an empty string for an index outside the list, negative ones included, where
    // operator[] would read out of bounds.
    return labels.value(code);
}

QString REDRawSettings::rollOffLabel(int code)
{
    static const QStringList labels = {QStringLiteral("None"), QStringLiteral("Hard"), QStringLiteral("Medium"),
                                       QStringLiteral("Soft"), QStringLiteral("Very soft")};
    return labels.value(code);
}

REDRawSettings REDRawSettings::fromJson(const JsonReader& reader)
{
    REDRawSettings settings;
    settings.useCameraWhiteBalance = reader.read<bool>("useCameraWhiteBalance");
    settings.iso = reader.read<int>("iso");
    settings.kelvin = reader.read<int>("kelvin");
    settings.tint = reader.read<double>("tint");
    settings.exposure = reader.read<double>("exposure");
    settings.output = reader.read<REDOutputSpace>("output");
    settings.toneMap = reader.read<int>("toneMap");
    settings.rollOff = reader.read<int>("rollOff");
    return settings;
}

Json REDRawSettings::toJson() const
{
    JsonWriter writer;
    writer.put("useCameraWhiteBalance", useCameraWhiteBalance)
        .put("iso", iso)
        .put("kelvin", kelvin)
        .put("tint", tint)
        .put("exposure", exposure)
        .put("output", output)
        .put("toneMap", toneMap)
        .put("rollOff", rollOff);
    return writer.take();
}
