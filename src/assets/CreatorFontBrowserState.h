#pragma once

#include "assets/CreatorFontCategory.h"
#include "assets/CreatorFontSource.h"
#include "base/EditorBinding.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

// What the font browser shows: the switched-on categories, the shown category's fonts and the
// search through them, and the rows of its list. Categories are read when the browser appears;
// imports while it is shown reload its list. Main thread only.
class CreatorFontBrowserState final : public QObject {
    Q_OBJECT
public:
    // The list shows at most this many matches.
    static constexpr int shownRows = 60;

    static inline const QString title = QStringLiteral("Choose font");
    static inline const QString settingsTitle = QStringLiteral("Settings…");
    static inline const QString textStylesTitle = QStringLiteral("Text styles · gradients, outline & glow");
    static inline const QString currentFontHeading = QStringLiteral("CURRENT FONT");
    static inline const QString noCategoriesText =
        QStringLiteral("Enable Starter, Artsy or another font category in Settings.");
    static inline const QString noImportedText =
        QStringLiteral("No imported fonts yet. Add fonts in Settings → Font library & imports.");
    static inline const QString noMatchesText = QStringLiteral("No matching fonts in this category.");

    // One row of the list, top to bottom.
    struct Entry {
        enum class Kind {
            heading, // "CURRENT FONT"
            font,    // `text` is the PostScript name
            divider, // below the current font
            message, // the empty state
            footer,  // more matches than rows
        };
        Kind kind;
        QString text;

        bool operator==(const Entry&) const = default;
    };

    explicit CreatorFontBrowserState(EditorBinding<QString> selection,
                                     CreatorFontSource source = CreatorFontSource::shared(), QObject* parent = nullptr);

    // An opening: registers the bundled fonts, reads the switched-on categories, starts on starter
    // (else the first switched-on category) with an empty search and follows imports until
    // disappear().
    void appear();
    void disappear();

    CreatorFontCategory category() const { return m_category; }
    // Another category clears the search and reloads the list.
    void setCategory(CreatorFontCategory category);
    const QList<CreatorFontCategory>& categories() const { return m_categories; }
    // The names of the shown category; empty while it is switched off.
    const QStringList& fonts() const { return m_fonts; }
    const QString& search() const { return m_search; }
    void setSearch(const QString& search);

    QString selection() const { return m_selection.value(); }
    // The fonts whose PostScript or display name holds the search, in order; all of them without one.
    const QStringList& matches() const { return m_matches; }
    // "Search artsy fonts".
    QString searchPlaceholder() const;
    // The font in use is shown above the list while it is not in it and nothing is searched.
    bool showsCurrentFont() const;
    // The empty state; empty while something matches.
    QString emptyText() const;
    // "Showing 60 of 61. Search to narrow the list." while matches are left out; else empty.
    QString footer() const;
    QList<Entry> entries() const;

    // Writes the name through the selection, then announces chosen().
    void choose(const QString& name);
    // The shown category's fonts from the service's lists; nothing while it is switched off.
    void reloadFonts();

signals:
    // The category, the categories, the fonts or the search changed.
    void changed();
    void chosen();

private:
    void match();

    EditorBinding<QString> m_selection;
    CreatorFontSource m_source;
    QMetaObject::Connection m_imports;
    CreatorFontCategory m_category = CreatorFontCategory::starter;
    QList<CreatorFontCategory> m_categories;
    QStringList m_fonts;
    QString m_search;
    QStringList m_matches;
};
