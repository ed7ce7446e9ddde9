#pragma once

#include "assets/CreatorFontSource.h"
#include "base/EditorBinding.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the font library panel shows: the starter fonts, the imported fonts, the preview text and
// the result of the last import run. Clicking a card writes its font through the selection.
// Main thread only.
class CreatorFontLibraryState final : public QObject {
    Q_OBJECT
public:
    struct Card {
        QString name; // PostScript name
        QString label;
        QString detail;

        bool operator==(const Card&) const = default;
    };

    static inline const QString title = QStringLiteral("Font library");
    static inline const QString intro =
        QStringLiteral("A small starter pack, plus your own fonts. Fonts stay on this computer.");
    static inline const QString samplePlaceholder = QStringLiteral("Preview text");
    static inline const QString starterHeading = QStringLiteral("STARTER PACK");
    static inline const QString importedHeading = QStringLiteral("MY IMPORTED FONTS");
    static inline const QString noImportedText =
        QStringLiteral("Import .otf or .ttf files to use them across your projects.");
    static inline const QString hiddenText =
        QStringLiteral("Imported fonts are hidden. Enable Imported in Editor settings to browse them. Importing a "
                       "file does not turn the category on.");
    static inline const QString importTitle = QStringLiteral("Import fonts…");
    static inline const QString licensesTitle = QStringLiteral("Starter font licenses");
    static inline const QString permissionNote =
        QStringLiteral("Import fonts you have permission to use. They are copied into this app’s library, not "
                       "installed system-wide or uploaded.");
    static inline const QString panelTitle = QStringLiteral("Import personal fonts");
    static inline const QString importedDetail = QStringLiteral("Personal font · saved locally");
    static inline const QString emptySample = QStringLiteral("Make some noise");

    static const QList<Card>& starter();

    explicit CreatorFontLibraryState(EditorBinding<QString> selection,
                                     CreatorFontSource source = CreatorFontSource::shared(), QObject* parent = nullptr);

    // Registers the bundled fonts and reads the imported ones.
    void appear();

    // Whether imported fonts show: the imported category's switch, which the panel only reads.
    bool importedEnabled() const;

    const QStringList& imported() const { return m_imported; }
    // One card per imported font, named by itself.
    QList<Card> importedCards() const;

    const QString& sample() const { return m_sample; }
    void setSample(const QString& sample);
    // What the cards draw: the sample, or "Make some noise" while it is empty.
    QString preview() const;

    const std::optional<QString>& message() const { return m_message; }

    QString selection() const { return m_selection.value(); }
    void choose(const QString& name);

    // Imports the files in order; a failure becomes one line of the message and the run goes on.
    // An empty list (a cancelled panel) changes nothing.
    void importFiles(const QList<QUrl>& files);

    // The folder of the starter fonts and their licences inside the resources; none while it is missing.
    static std::optional<QUrl> licensesFolder(const QString& resources);

    // "Use Bold headlines, Anton-Regular".
    static QString accessibleName(const Card& card);

signals:
    // The fonts, the sample, the message, the selection or the imported category's switch changed.
    void changed();

private:
    EditorBinding<QString> m_selection;
    CreatorFontSource m_source;
    QStringList m_imported;
    QString m_sample = QStringLiteral("MAKE SOME NOISE");
    std::optional<QString> m_message;
};
