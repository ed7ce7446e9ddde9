#pragma once

#include "assets/CreatorAssetLibraryPanelState.h"

#include <QSize>
#include <QWidget>

#include <memory>

class CreatorAssetCardDelegate;
class CreatorAssetGridModel;
class CreatorAssetLibraryStore;
class DesktopServices;
class FileDialogs;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The overlay library panel ("My overlays"): search, the asset type picker, the grid of asset
// cards, the message row of the shared store and the actions that add files and folders, remove a
// reference and hand an asset to the edit. Files and folders dropped on the grid are imported.
// Destroying the panel cancels a running library import.
class CreatorAssetLibrary final : public QWidget {
    Q_OBJECT
public:
    using OnAdd = CreatorAssetLibraryPanelState::OnAdd;

    static constexpr QSize minimumPanelSize{460, 360};
    static constexpr int margin = 14;
    static constexpr int spacing = 10;
    static constexpr int gridInset = 3;

    struct Services {
        // Default: the process-wide store.
        CreatorAssetLibraryStore* store = nullptr;
        std::shared_ptr<DesktopServices> desktop;
        std::shared_ptr<FileDialogs> dialogs;
    };

    // Over the shared store and the desktop's file manager and file dialogs.
    explicit CreatorAssetLibrary(OnAdd onAdd, QWidget* parent = nullptr);
    CreatorAssetLibrary(OnAdd onAdd, Services services, QWidget* parent = nullptr);
    ~CreatorAssetLibrary() override;

    CreatorAssetLibraryPanelState& state() { return *m_state; }
    CreatorAssetGridModel& model() const { return *m_model; }

    QLineEdit* searchField() const { return m_search; }
    QToolButton* helpButton() const { return m_helpButton; }
    QAbstractButton* filterSegment(const QString& filter) const;
    QLabel* countLabel() const { return m_count; }
    QLabel* helpLabel() const { return m_help; }
    QListView* grid() const { return m_grid; }
    CreatorAssetCardDelegate* cardDelegate() const { return m_delegate; }
    QWidget* emptyState() const { return m_empty; }
    QLabel* emptyHeadline() const { return m_emptyHeadline; }
    QLabel* emptyDetail() const { return m_emptyDetail; }
    QWidget* messageRow() const { return m_messageRow; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* addFilesButton() const { return m_addFiles; }
    QPushButton* addFolderButton() const { return m_addFolder; }
    QToolButton* removeButton() const { return m_remove; }
    QPushButton* addToEditButton() const { return m_addToEdit; }
    QLabel* footer() const { return m_footer; }

    // The card's context menu: "Add to edit", "Show in file manager", "Remove from library". Its
    // actions run once the menu has closed.
    QMenu* contextMenu(const CreatorLibraryAsset& asset, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refresh();
    void updateGrid();
    void cancelHiddenThumbnails();
    bool handleDrag(QEvent* event);

    std::unique_ptr<CreatorAssetLibraryPanelState> m_state;
    Services m_services;
    CreatorAssetGridModel* m_model = nullptr;
    CreatorAssetCardDelegate* m_delegate = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_helpButton = nullptr;
    QButtonGroup* m_segments = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_help = nullptr;
    QWidget* m_area = nullptr;
    QStackedWidget* m_pages = nullptr;
    QListView* m_grid = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyHeadline = nullptr;
    QLabel* m_emptyDetail = nullptr;
    QWidget* m_messageRow = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_addFiles = nullptr;
    QPushButton* m_addFolder = nullptr;
    QToolButton* m_remove = nullptr;
    QPushButton* m_addToEdit = nullptr;
    QLabel* m_footer = nullptr;
};
