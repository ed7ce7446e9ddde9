/*
 * Looks a name up in the font registry, then among family names, then among family and style
 * pairs, and returns the first match, so a registry face wins over a family of the same name.
 */
#include "FontResolver.h"

#include "platform/text/FontRegistry.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

namespace FontResolver {

std::optional<QFont> resolve(const QString& name)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    if (std::optional<QFont> face = FontRegistry::shared().font(name))
        return face;

    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return QFont(family);

    const auto squeezed = [](QString text) { return text.remove(QLatin1Char(' ')).toLower(); };
    const QString wanted = squeezed(name);
    // For family "My Sans" and style "Bold", both "My Sans Bold" and "mysans-bold" match.
    for (const QString& family : families)
        for (const QString& style : QFontDatabase::styles(family))
            if (wanted == squeezed(family + style) || wanted == squeezed(family + QLatin1Char('-') + style))
                return QFontDatabase::font(family, style, 12);
    return std::nullopt;
}

} // namespace FontResolver
