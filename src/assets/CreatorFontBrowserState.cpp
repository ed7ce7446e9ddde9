/*
 * Holds the font browser's state as a chain in which each step feeds the next: the category picks
 * m_fonts, the search narrows them to m_matches, and entries() builds the rows from both. A change
 * of category or an import reruns the chain through reloadFonts(); a new search reruns only
 * match(). changed() is emitted after the lists are up to date, so a listener can read them at
 * once.
 */
#include "assets/CreatorFontBrowserState.h"

#include "assets/GraphicFontNotifier.h"
#include "assets/GraphicFonts.h"
#include "base/LocaleSearch.h"

CreatorFontBrowserState::CreatorFontBrowserState(EditorBinding<QString> selection, CreatorFontSource source,
                                                 QObject* parent)
    : QObject(parent), m_selection(std::move(selection)), m_source(std::move(source))
{
}

void CreatorFontBrowserState::appear()
{
    if (m_source.registerBundled)
        m_source.registerBundled();
    m_categories = CreatorFontCategories::enabled();
    m_category = CreatorFontCategory::starter;
    // With every category off the starter value stays, and reloadFonts() then clears the list
    // because m_categories doesn't hold it.
    if (!m_categories.contains(m_category) && !m_categories.isEmpty())
        m_category = m_categories.first();
    m_search.clear();
    // The guard keeps a second appear() without disappear() from connecting twice, which would
    // reload the list twice per import.
    if (!m_imports && m_source.notifier)
        m_imports = connect(m_source.notifier, &GraphicFontNotifier::imported, this, &CreatorFontBrowserState::reloadFonts);
    reloadFonts();
}

void CreatorFontBrowserState::disappear()
{
    disconnect(m_imports);
    m_imports = {};
}

void CreatorFontBrowserState::setCategory(CreatorFontCategory category)
{
    // Choosing the shown category again keeps the search text.
    if (category == m_category)
        return;
    m_category = category;
    m_search.clear();
    reloadFonts();
}

void CreatorFontBrowserState::setSearch(const QString& search)
{
    if (search == m_search)
        return;
    m_search = search;
    match();
    emit changed();
}

QString CreatorFontBrowserState::searchPlaceholder() const
{
    return QStringLiteral("Search ") + CreatorFontCategories::title(m_category).toLower() + QStringLiteral(" fonts");
}

bool CreatorFontBrowserState::showsCurrentFont() const
{
    // Tests m_fonts rather than m_matches: with Anton-Regular selected, the artsy list shows it on
    // top until a search is typed.
    return m_search.isEmpty() && !m_fonts.contains(selection());
}

QString CreatorFontBrowserState::emptyText() const
{
    if (m_categories.isEmpty())
        return noCategoriesText;
    if (!m_matches.isEmpty())
        return {};
    // The import hint needs an empty search; a search without hits under imported gets the general
    // text.
    if (m_category == CreatorFontCategory::imported && m_search.isEmpty())
        return noImportedText;
    return noMatchesText;
}

QString CreatorFontBrowserState::footer() const
{
    if (m_matches.size() <= shownRows)
        return {};
    return QStringLiteral("Showing %1 of %2. Search to narrow the list.").arg(shownRows).arg(m_matches.size());
}

QList<CreatorFontBrowserState::Entry> CreatorFontBrowserState::entries() const
{
    using Kind = Entry::Kind;
    QList<Entry> rows;
    if (showsCurrentFont())
        rows << Entry{Kind::heading, currentFontHeading} << Entry{Kind::font, selection()} << Entry{Kind::divider, {}};
    if (const QString empty = emptyText(); !empty.isEmpty())
        rows << Entry{Kind::message, empty};
    // first() must not be asked for more than the list holds, hence the minimum: 61 matches give
    // 60 rows and a footer, 60 give no footer.
    for (const QString& name : m_matches.first(std::min<qsizetype>(m_matches.size(), shownRows)))
        rows << Entry{Kind::font, name};
    if (const QString more = footer(); !more.isEmpty())
        rows << Entry{Kind::footer, more};
    return rows;
}

void CreatorFontBrowserState::choose(const QString& name)
{
    // Written before the signal, so a listener to chosen() finds the new font in place.
    m_selection.setValue(name);
    emit chosen();
}

void CreatorFontBrowserState::reloadFonts()
{
    if (m_categories.contains(m_category))
        m_fonts = CreatorFontCategories::fonts(m_category, m_source.names(), m_source.importedNames());
    else
        m_fonts.clear();
    match();
    emit changed();
}

void CreatorFontBrowserState::match()
{
    if (m_search.isEmpty()) {
        m_matches = m_fonts;
        return;
    }
    m_matches.clear();
    for (const QString& name : std::as_const(m_fonts)) {
        if (LocaleSearch::contains(name, m_search) || LocaleSearch::contains(GraphicFonts::displayName(name), m_search))
            m_matches.append(name);
    }
}
