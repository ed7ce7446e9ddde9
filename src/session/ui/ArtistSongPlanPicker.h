/*
 * Declares a dialog that puts its decisions in an ArtistSongPlanState and keeps pointers to the
 * widgets it must update later. The widgets belong to their Qt parents, while the state belongs to
 * the dialog. Private methods carry state to the widgets, and two lists remember what is on
 * screen.
 */
#pragma once

#include "planner/ContentCampaign.h"
#include "session/ArtistSong.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class ArtistSession;
class ArtistSongPlanState;
class ArtistSongRowDelegate;
class ContentStore;
class FileDialogs;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QVBoxLayout;
class QWidget;

// The sheet that starts a content plan around a song, or links an existing plan to an uploaded
// song. Window-modal, 640 wide; closes itself after a save or "Open music upload".
class ArtistSongPlanPicker final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 640;

    // With an existing plan the state may enter link mode, which hides the setup and release
    // groups. The session and store are taken by reference and handed to the state.
    ArtistSongPlanPicker(ArtistSession& session, ContentStore& store, std::optional<ContentCampaign> existing,
                         std::function<void()> openUpload, std::function<void(const QUuid&)> openPlan,
                         std::shared_ptr<FileDialogs> dialogs, QWidget* window);
    ~ArtistSongPlanPicker() override;

    // The reference is good only while the dialog exists, and it allows changes even through a
    // const dialog.
    ArtistSongPlanState& state() const { return *m_state; }

    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void attach();
    void rebuildFiles();

    // Set in the constructor and not replaced, so it is used without null checks.
    std::unique_ptr<ArtistSongPlanState> m_state;
    std::shared_ptr<FileDialogs> m_dialogs;
    QRadioButton* m_fromLibrary = nullptr;
    QRadioButton* m_notUploaded = nullptr;
    QWidget* m_workingTitleBox = nullptr;
    QLineEdit* m_workingTitle = nullptr;
    QWidget* m_songBox = nullptr;
    QLineEdit* m_search = nullptr;
    QListView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    ArtistSongRowDelegate* m_rows = nullptr;
    QProgressBar* m_spinner = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_refresh = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_setup = nullptr;
    QRadioButton* m_existingContent = nullptr;
    QRadioButton* m_newContent = nullptr;
    QDateEdit* m_start = nullptr;
    QLabel* m_ideasNote = nullptr;
    QWidget* m_filesBox = nullptr;
    QLabel* m_attached = nullptr;
    QWidget* m_fileRows = nullptr;
    QVBoxLayout* m_fileRowsLayout = nullptr;
    QWidget* m_fileScroll = nullptr;
    QWidget* m_releaseBox = nullptr;
    QCheckBox* m_hasRelease = nullptr;
    QWidget* m_releaseRow = nullptr;
    QDateEdit* m_release = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_save = nullptr;
    // The songs now in m_model, after filtering; refresh compares against them.
    QList<ArtistSong> m_shownSongs;
    // Ids of the file rows in display order, written only by rebuildFiles.
    QList<QUuid> m_shownFiles;
    bool m_started = false;
};
