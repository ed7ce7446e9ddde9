/*
 * Picks the fonts of one category by walking one list and testing each name against sets of the
 * others. The walked list decides the order: the curated lists for starter and artsy, the
 * available names for standard and symbols, the imported names for imported.
 */
#include "assets/CreatorFontCategory.h"

#include "base/LocaleSearch.h"

#include <QSet>

#include <algorithm>

namespace CreatorFontCategories {

namespace {

bool hasSymbolWord(const QString& name)
{
    // Looks for the word anywhere in the name, so a name such as NotoColorEmoji counts through
    // "emoji".
    const QStringList& words = symbolWords();
    return std::any_of(words.begin(), words.end(), [&name](const QString& word) { return LocaleSearch::contains(name, word); });
}

} // namespace

QStringList fonts(CreatorFontCategory category, const QStringList& available, const QStringList& imported)
{
    const QSet<QString> availableSet(available.begin(), available.end());
    const QSet<QString> importedSet(imported.begin(), imported.end());
    QStringList result;
    switch (category) {
    case CreatorFontCategory::starter:
        for (const QString& name : starterNames()) {
            if (availableSet.contains(name))
                result.append(name);
        }
        break;
    case CreatorFontCategory::artsy:
        for (const QString& name : artsyNames()) {
            if (availableSet.contains(name) && !importedSet.contains(name))
                result.append(name);
        }
        break;
    case CreatorFontCategory::standard: {
        // Each begin and end pair is valid because the functions return references to one static
        // list.
        const QSet<QString> curated = QSet<QString>(starterNames().begin(), starterNames().end())
                                      | QSet<QString>(artsyNames().begin(), artsyNames().end());
        for (const QString& name : available) {
            // The DMSans- prefix also drops faces outside the starter list: an available
            // DMSans-Bold that isn't imported appears in no category.
            if (curated.contains(name) || importedSet.contains(name) || hasSymbolWord(name)
                || name.startsWith(QLatin1String("DMSans-")) || name.startsWith(QLatin1Char('.')))
                continue;
            result.append(name);
        }
        break;
    }
    case CreatorFontCategory::symbols:
        for (const QString& name : available) {
            if (!importedSet.contains(name) && hasSymbolWord(name))
                result.append(name);
        }
        break;
    case CreatorFontCategory::imported:
        // An imported name that the process doesn't have available is left out.
        for (const QString& name : imported) {
            if (availableSet.contains(name))
                result.append(name);
        }
        break;
    }
    return result;
}

} // namespace CreatorFontCategories
