#pragma once

#include "library/ui/SavedMediaLibrary.h"

#include "library/CreationWorkspaceState.h"

#include "viewer/ui/CreatorPreviewChoice.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CreationEditor;
class CreationEditorSurfaces;
class CreationLibrarySection;
class CreationTemplatesSection;

class DesktopServices;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

// The sheets the Create area's header opens, made by whoever provides them; a sheet without a
// maker leaves its button doing nothing. The dialogs are returned unopened.
struct CreationWorkspaceSheets {
    // The import settings; `onDone` closes them.
    std::function<QDialog*(QWidget* parent, std::function<void()> onDone)> importSettings;
    // The conversion of a video into a new creation; `opened` receives the saved creation's id.
    std::function<QDialog*(QWidget* parent, CreationStore& store, std::function<void(const QUuid&)> opened)>
        conversion;
};

// The Create area: the library error and unsaved-edits notices above either the editor of the
// opened creation (one editor per creation id; the previous one leaves before it goes) or the
// header, the tabs Projects, Saved media and Templates and their content. Owns the presentation
// choice of a new video, the deletion confirmation and the "Could not finish" alert. Destroying it
// makes its editor leave.
class CreationWorkspace final : public QWidget {
    Q_OBJECT
public:
    static constexpr int pickerWidth = 440;
    static constexpr int pickerMinimumWidth = 300;

    // The stores, desktop and surfaces must outlive the view.
    CreationWorkspace(CreationStore& store, ContentStore& content, CreationSelection selection,
                      std::function<void(const QUuid&)> openPost, std::shared_ptr<DesktopServices> desktop,
                      CreationEditorSurfaces& surfaces, CreationWorkspaceSheets sheets = {}, QWidget* parent = nullptr);
    ~CreationWorkspace() override;

    CreationWorkspaceState& state() const { return *m_state; }

    QWidget* libraryNotice() const { return m_libraryNotice; }
    QLabel* libraryErrorLabel() const { return m_libraryError; }
    QPushButton* recoverButton() const { return m_recover; }
    QLabel* pendingEditsNotice() const { return m_pendingNotice; }
    QWidget* tabsPage() const { return m_tabsPage; }
    QAbstractButton* tabButton(const QString& tab) const;
    QPushButton* importSettingsButton() const { return m_importSettings; }
    QPushButton* newGraphicButton() const { return m_newGraphic; }
    QPushButton* convertButton() const { return m_convert; }
    QPushButton* newVideoButton() const { return m_newVideo; }
    CreationLibrarySection* librarySection() const { return m_library; }
    QScrollArea* projectsPage() const { return m_projectsPage; }
    QWidget* savedMediaPage() const { return m_savedMediaPage; }
    // The saved media list, made anew each time its tab is shown.
    SavedMediaLibrary* savedMedia() const { return m_savedMedia; }
    QScrollArea* templatesPage() const { return m_templatesPage; }
    CreationTemplatesSection* templatesSection() const { return m_templates; }
    QWidget* currentPage() const;
    // The editor of the opened creation; none while the tabs show.
    CreationEditor* editor() const { return m_editor; }
    CreatorPreviewChoice* presentationSheet() const { return m_presentationSheet; }
    QMessageBox* errorAlert() const { return m_errorAlert; }
    QMessageBox* deletionDialog() const { return m_deletionDialog; }
    QDialog* importSettingsSheet() const { return m_importSheet; }
    QDialog* conversionSheet() const { return m_conversionSheet; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fits the header into the width: the picker narrows down to its least width, then the buttons
    // show only their symbols.
    void fitHeader();
    QWidget* makeNotices();
    QWidget* makeTabsPage();
    void refresh();
    void refreshNotices();
    void showOpenedCreation();
    void presentSheets();
    void openImportSettings();
    void openConversion();
    // Opens a sheet the maker returned, window-modal; `closed` runs when it closes, or at once
    // when there is none.
    QDialog* presentSheet(QDialog* sheet, const std::function<void()>& closed);
    void showSavedMedia();

    std::unique_ptr<CreationWorkspaceState> m_state;
    std::shared_ptr<DesktopServices> m_desktop;
    CreationEditorSurfaces& m_surfaces;
    CreationWorkspaceSheets m_sheets;

    QWidget* m_libraryNotice = nullptr;
    QLabel* m_libraryError = nullptr;
    QPushButton* m_recover = nullptr;
    QLabel* m_pendingNotice = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_tabsPage = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_picker = nullptr;
    QButtonGroup* m_tabs = nullptr;
    QPushButton* m_importSettings = nullptr;
    QPushButton* m_newGraphic = nullptr;
    QPushButton* m_convert = nullptr;
    QPushButton* m_newVideo = nullptr;
    QStackedWidget* m_pages = nullptr;
    CreationLibrarySection* m_library = nullptr;
    QScrollArea* m_projectsPage = nullptr;
    QWidget* m_savedMediaPage = nullptr;
    QPointer<SavedMediaLibrary> m_savedMedia;
    QScrollArea* m_templatesPage = nullptr;
    CreationTemplatesSection* m_templates = nullptr;
    QPointer<CreationEditor> m_editor;
    QPointer<CreatorPreviewChoice> m_presentationSheet;
    QPointer<QMessageBox> m_errorAlert;
    QPointer<QMessageBox> m_deletionDialog;
    QPointer<QDialog> m_importSheet;
    QPointer<QDialog> m_conversionSheet;
};
