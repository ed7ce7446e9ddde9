#pragma once

#include "base/EnumRaw.h"
#include "base/UserDefaults.h"

#include <QString>

// The groups of typefaces the font browser offers, each switched on or off by a user default.
// Header only: the settings window reads it without linking the font service.
enum class CreatorFontCategory { starter, artsy, standard, symbols, imported };

template <>
struct EnumTable<CreatorFontCategory> {
    static constexpr std::array<EnumEntry<CreatorFontCategory>, 5> entries{{
        {CreatorFontCategory::starter, "starter"},
        {CreatorFontCategory::artsy, "artsy"},
        {CreatorFontCategory::standard, "standard"},
        {CreatorFontCategory::symbols, "symbols"},
        {CreatorFontCategory::imported, "imported"},
    }};
};

namespace CreatorFontCategories {

// The raw value with a capital first letter.
inline QString title(CreatorFontCategory category)
{
    QString text = rawValue(category);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The user default that switches the category: "creator.fonts." and the raw value.
inline QString key(CreatorFontCategory category)
{
    return QStringLiteral("creator.fonts.") + rawValue(category);
}

inline bool enabledByDefault(CreatorFontCategory category)
{
    return category == CreatorFontCategory::starter || category == CreatorFontCategory::artsy;
}

inline QString detail(CreatorFontCategory category)
{
    switch (category) {
    case CreatorFontCategory::starter:
        return QStringLiteral("Anton, Bebas Neue and DM Sans · included with the app");
    case CreatorFontCategory::artsy:
        return QStringLiteral("Space Grotesk, Syne, Fraunces and Bungee · plus expressive fonts on this computer");
    case CreatorFontCategory::standard:
        return QStringLiteral("Other installed typefaces, including language-specific fonts");
    case CreatorFontCategory::symbols:
        return QStringLiteral("Symbols and pictograms · these fonts may not spell words");
    case CreatorFontCategory::imported:
        return QStringLiteral("Your personal .otf and .ttf font library");
    }
    return {};
}

// The Boolean stored under the category's key, else its default.
inline bool isEnabled(CreatorFontCategory category, const UserDefaults& defaults = UserDefaults::standard())
{
    return defaults.boolValue(key(category), enabledByDefault(category));
}

} // namespace CreatorFontCategories
