#pragma once

#include "library/CreationConfirmation.h"
#include "library/CreationExport.h"
#include "library/CreationProject.h"

#include "planner/ContentPost.h"

#include "graphics/GraphicDesign.h"
#include "model/VideoDesign.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Clock;
struct ContentCampaign;
class ContentStore;
class CreationStore;
class DesktopServices;
class FileTrash;

// The editing state of one creation: a draft saved by itself 0.45 s after the last change, failed
// saves kept in the store as unsaved edits of this editor session, and the creation-level actions.
// Made when the editor comes on screen (its save hook is registered then); whoever removes it
// calls leave() first. Used on the GUI thread.
class CreationEditorHost final : public QObject {
    Q_OBJECT
public:
    // The project media folder of a creation (upper-case id, name); nothing when it has none.
    using ProjectFolder = std::function<std::optional<QUrl>(const QString& id, const QString& name)>;

    static constexpr int saveDelayMilliseconds = 450;
    static QString resumedMessage() { return QStringLiteral("These edits were not saved. Retry saving or save a new copy."); }

    // Starts from the store's most recent kept edit of the creation when there is one, else from
    // `project`. Both stores and the desktop must outlive the host.
    CreationEditorHost(CreationStore& store, ContentStore& content, const CreationProject& project, bool detached,
                       std::shared_ptr<DesktopServices> desktop, QObject* parent = nullptr);
    ~CreationEditorHost() override;

    CreationStore& store() const { return m_store; }
    ContentStore& content() const { return m_content; }
    bool detached() const { return m_detached; }

    // Leaves the editor: back to the library, or closes the window.
    std::function<void()> back;
    std::function<void(const QUuid&)> openPost;
    // Opens the creation in a separate editor window.
    std::function<void(const CreationProject&)> openWindow;
    ProjectFolder projectFolder;
    // The trash used when deleting with copied media; the system's when unset.
    FileTrash* trash = nullptr;

    const CreationProject& draft() const { return m_draft; }
    const std::optional<QString>& error() const { return m_error; }
    bool saveScheduled() const { return m_saveScheduled; }
    const QUuid& recoverySession() const { return m_recoverySession; }
    // This host's own key in EditorTextBuffers::saves(); two hosts that resume one kept edit share
    // its session but never their hooks.
    const QUuid& saveHook() const { return m_saveHook; }
    const std::optional<CreationProject>& deletionTarget() const { return m_deletionTarget; }
    // A note of a deletion that kept some copied media; shown before leaving.
    const std::optional<QString>& deletionNote() const { return m_deletionNote; }
    const std::optional<QUrl>& lastUnregisteredExport() const { return m_lastUnregisteredExport; }
    bool showExports() const { return m_showExports; }
    bool showLinks() const { return m_showLinks; }
    const QTimer& saveTimer() const { return m_saveTimer; }

    // ---- what the header shows ----
    QString backLabel() const;
    QString saveStatus() const;
    QString exportsLabel() const;
    // The first linked post that still exists.
    std::optional<QUuid> openablePost() const;
    bool canOpenPost() const;
    // The first linked post that exists and was never posted anywhere.
    std::optional<QString> linkedPostTitle() const;
    bool editorEnabled() const;
    bool hasRecovery() const;
    bool canDelete() const;
    QString archiveLabel() const;
    QUrl outputDirectory() const;
    bool offersTrashingCopies() const;
    static QString deletionMessage(const QString& title);

    // ---- edits ----
    // A changed title, notes or graphic schedules a save; a video write always does.
    void setTitle(const QString& title);
    void setNotes(const QString& notes);
    void setGraphic(const GraphicDesign& graphic);
    void setVideo(const VideoDesign& video);

    // Saves 0.45 s after the last call.
    void scheduleSave();
    // Saves now; a refusal keeps the draft as this session's unsaved edit and sets error.
    void persist();
    void saveAsNewCreation();

    // ---- actions ----
    void openLinkedPost();
    void moveToWindow();
    void recoverCopy();
    void duplicate();
    void toggleArchived();
    void revealProjectFolder();
    void revealExport();
    void setShowExports(bool shown);
    void setShowLinks(bool shown);
    void requestDelete();
    void cancelDelete();
    void deleteKeepingFiles();
    void deleteTrashingCopies();
    void dismissDeletionNote();

    // ---- exports, linked posts and clean-up ----
    static constexpr int attachSheetDelayMilliseconds = 250;
    static constexpr int openAttachedPostDelayMilliseconds = 300;

    // Asks before trashing files; nothing is confirmed while unset.
    CreationConfirm confirm;

    // The export whose attach sheet is shown.
    const std::optional<CreationExport>& attachExport() const { return m_attachExport; }
    // The draft's exports, newest first.
    QList<CreationExport> exportsNewestFirst() const;
    static bool isAvailable(const CreationExport& exported);
    bool canAttachExports() const;
    // Whether the draft has copied media folders to offer for clean-up; reads the folders.
    bool canCleanCopiedMedia() const;
    // The post the attach sheet preselects when it may: the first linked one.
    std::optional<QUuid> preferredAttachPost() const;
    // Each linked post id with the post, when it still exists.
    QList<std::pair<QUuid, std::optional<ContentPost>>> linkedPostRows() const;
    static QString trashExportDetail(const QString& fileName, const QStringList& postTitles);

    void playExport(const CreationExport& exported);
    void revealExportFile(const CreationExport& exported);
    // Closes the exports panel; the attach sheet opens for the export 0.25 s later.
    void chooseExistingPost(const CreationExport& exported);
    void closeAttachSheet();
    // Links the post once and saves, then opens it 0.3 s later.
    void didAttach(const QUuid& postID);
    // Closes the linked-posts panel and opens the post.
    void openLinked(const QUuid& postID);
    // Offers to move the replaced exports that nothing uses any more to the Trash.
    void offerOldExportCleanup(const QList<CreationExport>& candidates);
    // Moves one export to the Trash after confirmation, marking the posts that use it.
    void trashExport(const CreationExport& exported);
    // Moves the draft's unused copied media folders to the Trash after confirmation.
    void cleanCopiedMedia();

    // ---- filing exports into posts ----
    static constexpr int postStepDelayMilliseconds = 300;
    static QString exportingStatus()
    {
        return QStringLiteral("Exporting this creation. Set your date, platforms and captions while it finishes.");
    }
    static QString filesKeptMessage()
    {
        return QStringLiteral(
            "Your completed files are kept. Resolve the export or project-save error before creating the post.");
    }

    // Today's date for new posts; the system clock when unset.
    const Clock* clock = nullptr;

    // The post shown in the post draft editor; the editor is shown while it is set.
    const std::optional<ContentPost>& exportPostDraft() const { return m_exportPostDraft; }
    const std::optional<ContentPost>& preparedPostMedia() const { return m_preparedPostMedia; }
    const std::optional<QString>& postExportStatus() const { return m_postExportStatus; }
    bool preparingExportPost() const { return m_preparingExportPost; }
    bool choosingExportPost() const { return m_choosingExportPost; }
    const std::optional<QUuid>& exportPostTarget() const { return m_exportPostTarget; }
    const QList<CreationExport>& replacedExportCandidates() const { return m_replacedExportCandidates; }
    bool hasSelectedPostExport() const { return static_cast<bool>(m_beginSelectedPostExport); }
    // The first linked post that exists and was never posted anywhere.
    std::optional<ContentPost> openLinkedPostRecord() const;

    // Records one finished file on the creation; a graphic goes into the open linked post.
    void exported(const QUrl& url);
    // A posting export starts: picks the receiving post and opens the post draft editor.
    void preparePostDuringExport(bool createsNewPost, bool replacing);
    // The posting export completed with these files, in output order.
    void createPostFromExports(const QList<QUrl>& urls);
    void postExportFailed(const QString& message);
    // Shows the planned-post calendar; `begin` starts the export once a post is chosen.
    void choosePlannedPost(std::function<void()> begin);
    // The calendar's actions.
    void choose(const ContentPost& post);
    void onCancel();
    // The post draft editor saved `post`.
    void savedExportPost(const ContentPost& post);
    void closeExportPostEditor();

    // Flushes pending editor text, saves if a save is pending and unregisters the save hook. The
    // host does nothing after it.
    void leave();
    bool hasLeft() const { return m_left; }

signals:
    void changed();

private:
    void setError(const std::optional<QString>& error);
    void goBack();
    void unregister();
    FileTrash& fileTrash() const;
    // Asks; once confirmed, flushes pending text and saves the draft. False when declined or
    // when the save failed.
    bool confirmedAndSaved(const CreationConfirmation& question);
    // Takes the library's stored copy of the creation, when it still has it.
    void reloadDraft();
    // The first plan titled exactly "General", saved first when there is none; throws when that fails.
    ContentCampaign generalPlan();
    ContentPost newVideoPost(const QUuid& campaignID) const;

    CreationStore& m_store;
    ContentStore& m_content;
    const bool m_detached;
    std::shared_ptr<DesktopServices> m_desktop;
    CreationProject m_draft;
    std::optional<QString> m_error;
    bool m_saveScheduled = false;
    QUuid m_recoverySession;
    const QUuid m_saveHook = QUuid::createUuid();
    std::optional<CreationProject> m_deletionTarget;
    std::optional<QString> m_deletionNote;
    std::optional<QUrl> m_lastUnregisteredExport;
    bool m_showExports = false;
    bool m_showLinks = false;
    std::optional<CreationExport> m_attachExport;
    std::optional<ContentPost> m_exportPostDraft;
    std::optional<ContentPost> m_preparedPostMedia;
    std::optional<QString> m_postExportStatus;
    bool m_preparingExportPost = false;
    bool m_choosingExportPost = false;
    std::optional<QUuid> m_exportPostTarget;
    QList<CreationExport> m_replacedExportCandidates;
    std::function<void()> m_beginSelectedPostExport;
    QTimer m_saveTimer;
    bool m_registered = false;
    bool m_left = false;
};
