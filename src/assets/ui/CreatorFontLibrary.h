#pragma once

#include "assets/CreatorFontLibraryState.h"
#include "settings/ui/CreatorSettingsSheets.h"

#include <QDialog>
#include <QList>

#include <memory>

class DesktopServices;
class QAbstractButton;
class FileDialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class CreatorFontCard;

// The font library panel of the editor settings: the starter fonts and the imported ones as cards
// drawn with a sample text, the import of .otf and .ttf files, and the folder of the starter fonts'
// licences. A click on a card writes its font through the selection; "Done" closes the panel.
class CreatorFontLibrary final : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{570, 640};

    struct Services {
        std::shared_ptr<DesktopServices> desktop;
        std::shared_ptr<FileDialogs> dialogs;
        CreatorFontSource fonts = CreatorFontSource::shared();
        // The application's resources, holding "CreatorFonts".
        QString resources;
    };

    CreatorFontLibrary(EditorBinding<QString> selection, Services services, QWidget* parent = nullptr);

    // The settings window's factory: panels over the given desktop and file dialogs.
    static CreatorSettingsSheets::FontLibraryFactory factory(std::shared_ptr<DesktopServices> desktop,
                                                             std::shared_ptr<FileDialogs> dialogs);

    CreatorFontLibraryState& state() { return m_state; }

    QPushButton* doneButton() const { return m_done; }
    QLineEdit* sampleField() const { return m_sample; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* licensesButton() const { return m_licenses; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* importedNote() const { return m_importedNote; }
    // The starter cards, then the imported ones.
    QList<QAbstractButton*> cards() const;

    // The import run: the open panel, then each chosen file through the font service.
    void importFonts();
    void openLicenses();

private:
    void refresh();
    CreatorFontCard* addCard(QVBoxLayout* column, const CreatorFontLibraryState::Card& card);

    CreatorFontLibraryState m_state;
    Services m_services;
    QPushButton* m_done = nullptr;
    QLineEdit* m_sample = nullptr;
    QVBoxLayout* m_importedColumn = nullptr;
    QLabel* m_importedNote = nullptr;
    QList<CreatorFontCard*> m_starterCards;
    QList<CreatorFontCard*> m_importedCards;
    QStringList m_importedShown;
    QLabel* m_message = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_licenses = nullptr;
};
