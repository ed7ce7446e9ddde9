#pragma once

#include "base/EnumRaw.h"
#include "base/UserDefaults.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The groups of typefaces the font browser offers, each switched on or off by a user default.
// The settings window reads it without linking the font service: only fonts() is compiled into
// vt_assets.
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

// The Boolean stored under the category's key, else its default. Only a stored Boolean counts: the
// INI store gives back the texts "true" and "false" that it wrote for one; any other text or a
// number reads as absent.
inline bool isEnabled(CreatorFontCategory category, const UserDefaults& defaults = UserDefaults::standard())
{
    const QVariant stored = defaults.value(key(category));
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    if (stored.typeId() == QMetaType::QString && dynamic_cast<const SettingsUserDefaults*>(&defaults)) {
        const QString text = stored.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return enabledByDefault(category);
}

// The switched-on categories, in case order.
inline QList<CreatorFontCategory> enabled(const UserDefaults& defaults = UserDefaults::standard())
{
    QList<CreatorFontCategory> on;
    for (const CreatorFontCategory category : allCases<CreatorFontCategory>()) {
        if (isEnabled(category, defaults))
            on.append(category);
    }
    return on;
}

// The application's three starter faces, in order.
inline const QStringList& starterNames()
{
    static const QStringList names{QStringLiteral("Anton-Regular"), QStringLiteral("BebasNeue-Regular"),
                                   QStringLiteral("DMSans-9ptRegular_Regular")};
    return names;
}

// The bundled display faces, then expressive faces a system may have, in order.
inline const QStringList& artsyNames()
{
    static const QStringList names{
        QStringLiteral("SpaceGrotesk-Light_Medium"), QStringLiteral("Syne-ExtraBold"),
        QStringLiteral("Fraunces-Bold"),             QStringLiteral("Bungee-Regular"),
        QStringLiteral("AmericanTypewriter"),        QStringLiteral("Baskerville-Bold"),
        QStringLiteral("BodoniSvtyTwoITCTT-Bold"),   QStringLiteral("BradleyHandITCTT-Bold"),
        QStringLiteral("Chalkduster"),               QStringLiteral("Copperplate-Bold"),
        QStringLiteral("Didot-Bold"),                QStringLiteral("Futura-CondensedExtraBold"),
        QStringLiteral("Herculanum"),                QStringLiteral("MarkerFelt-Wide"),
        QStringLiteral("Noteworthy-Bold"),           QStringLiteral("Papyrus"),
        QStringLiteral("Phosphate-Inline"),          QStringLiteral("SignPainter-HouseScript"),
    };
    return names;
}

// A name holding one of these words, in any case, is a symbol face.
inline const QStringList& symbolWords()
{
    static const QStringList words{QStringLiteral("symbol"), QStringLiteral("dingbat"), QStringLiteral("wingding"),
                                   QStringLiteral("webding"), QStringLiteral("emoji"),  QStringLiteral("ornament")};
    return words;
}

// The PostScript names of the category: `available` is every name of the process, `imported` the
// names of the imported files. An imported face shows under imported (and starter when it is a
// starter face), never under artsy, standard or symbols.
QStringList fonts(CreatorFontCategory category, const QStringList& available, const QStringList& imported);

} // namespace CreatorFontCategories
