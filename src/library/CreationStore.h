#pragma once

#include "library/CreationExport.h"
#include "library/CreationProject.h"

#include "planner/ContentPost.h"

#include "base/Clock.h"
#include "base/FileTrash.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

class ContentStore;

// The creation library of one account, kept in the index file "projects-v1.json" of its root
// folder. The index is read once, when the store is made; every change writes a whole new index
// under an exclusive lock on "projects-v1.lock", after checking that nobody else changed the file
// since this store read or wrote it, keeping a backup of the previous index at most every 30 s.
// An index that cannot be read, or that a newer version wrote, makes the store read-only and is
// never overwritten; only recoverLibrary() makes it writable again.
//
// Refusals throw ContentError; failures of the file system and of decoding pass through.
class CreationStore : public QObject {
    Q_OBJECT

public:
    // An unsaved edit kept for one editor session.
    struct PendingEdit {
        QUuid session;
        CreationProject project;
    };

    static constexpr int backupIntervalSeconds = 30;

    // Loads the library at once; never fails. Without a root the library is
    // "com.vellumtide.manager.business/Creations" in the application data folder. The clock must
    // outlive the store.
    explicit CreationStore(const std::optional<QUrl>& root = std::nullopt, const Clock& clock = Clock::system(),
                           QObject* parent = nullptr);

    const QList<CreationProject>& projects() const { return m_projects; }
    const QList<CreationExport>& savedExports() const { return m_savedExports; }
    // Set when the index could not be loaded; cleared only by recoverLibrary().
    bool readOnly() const { return m_readOnly; }
    // The message of a failed load; cleared by every successful write.
    const std::optional<QString>& error() const { return m_error; }
    // Unsaved edits by editor session id; never written to disk.
    const QMap<QUuid, CreationProject>& pendingEdits() const { return m_pendingEdits; }
    // Every creation deleted from this library.
    const QSet<QUuid>& deletedProjectIDs() const { return m_deletedProjectIDs; }

    const QUrl& root() const { return m_root; }
    QUrl indexURL() const;
    QUrl backupURL() const;
    static QUrl defaultRoot();

    // ---- creations ----

    // Saves a new creation (appended) or a stored one (replaced in place) with its title trimmed,
    // a new revision and a new update time, and returns it as saved. A stored creation is saved
    // only from the revision stored; a new one must have none.
    CreationProject save(const CreationProject& project);
    // Saves a copy titled "… copy" and returns it.
    CreationProject duplicate(const QUuid& id);
    // Restores the library from the backup when the store is read-only; the unreadable index is
    // set aside first. Does nothing on a writable store.
    void recoverLibrary();
    // Saves a copy of the creation as the backup holds it, titled "… recovered", and returns it.
    CreationProject recoverCopy(const QUuid& id);

    // Whether a backup exists, asked of the disk each time.
    bool hasRecovery() const;
    // The first creation with the id, unless it was deleted.
    std::optional<CreationProject> project(const QUuid& id) const;
    bool wasDeleted(const QUuid& id) const;
    // The creation's own folder; nothing is created.
    QUrl directory(const QUuid& id) const;

    // ---- unsaved edits ----

    // Keeps the edit for the session, stamped now; an edit of a deleted creation is not kept and
    // drops the session's earlier one.
    void retainPending(const CreationProject& project, const QUuid& session);
    void clearPending(const QUuid& session);
    // The most recently kept edit of the creation.
    std::optional<PendingEdit> pendingEdit(const QUuid& projectID) const;

    // ---- exports ----
    // A file is "unavailable" when its reference does not resolve to a readable, non-empty file.

    // Records the written file as a new export of the stored creation and returns the creation as
    // saved. A file the creation already lists returns it unchanged.
    CreationProject addExport(const QUrl& url, const QUuid& projectID);
    // Files the creation's export into an existing unpublished post, replacing the post's media
    // when asked (a video always conflicts with media already there). Only the post is written.
    void attach(const CreationExport& exported, const QUuid& projectID, const QUuid& postID, ContentStore& content,
                bool replace);
    // Whether the export's file may go to the Trash: both stores writable, the export still the
    // creation's, its file available and used by no post (in memory or on disk), no export of
    // another creation and no creation's source media.
    bool canCleanUpExport(const CreationExport& exported, const QUuid& projectID, const ContentStore& content) const;
    // trashExport() after checking that the file is no longer used.
    void trashUnusedExport(const CreationExport& exported, const QUuid& projectID, ContentStore& content,
                           FileTrash& trash = FileTrash::system());
    // Removes every export and saved export of the file from the library, marks the posts that
    // use it as unavailable, then moves the file to the Trash. When either write fails, both
    // files are left as they were and nothing is trashed.
    void trashExport(const CreationExport& exported, const QUuid& projectID, ContentStore& content,
                     FileTrash& trash = FileTrash::system());

    // ---- saved media ----
    // Every file of the library once: the creations' exports, the saved exports, then the files of
    // the posts (listed with the distant past as their date, never trashable), newest first.

    // The date of the entries listed for post files: 1 January of the year 1, UTC.
    static QDateTime distantPast();
    QList<CreationExport> savedMedia(const ContentStore& content) const;
    // The posts, in store order, with a file of the same record id or resolving to the same file.
    QList<ContentPost> postsUsing(const ContentAttachment& file, const ContentStore& content) const;
    // Keeps the files as saved exports (each once), typically before a post loses them.
    void retainMedia(const QList<ContentAttachment>& files, const ContentStore& content);
    // Puts a saved file into an unpublished post, keeping the post's earlier media in the library.
    void attachSavedMedia(const CreationExport& entry, const QUuid& postID, ContentStore& content, bool replace);
    // Takes a file out of an unpublished post, keeping it in the library.
    void detachSavedMedia(const ContentAttachment& file, const QUuid& postID, ContentStore& content);
    // Whether the entry's file may go to the Trash: both stores writable, a file this app exported
    // that the library still holds, used by no post (in memory or on disk) and no creation's
    // source media.
    bool canTrashSavedMedia(const CreationExport& entry, const ContentStore& content) const;
    // Removes every record of the file from the library, then moves the file to the Trash.
    void trashSavedMedia(const CreationExport& entry, const ContentStore& content,
                         FileTrash& trash = FileTrash::system());

    // ---- deleting ----

    // Deletes the stored creation of the caller's revision for good; its exports become saved
    // exports and its unsaved edits are dropped. Its folder and media stay on disk.
    void deleteProject(const CreationProject& project);
    // Deletes the creation and, when asked, moves its copied media folders that nothing else uses
    // to the Trash. Returns a warning naming the folders that could not be trashed.
    std::optional<QString> deleteProject(const CreationProject& project, bool trashCopies, const ContentStore& content,
                                         FileTrash& trash = FileTrash::system());
    // Deletes the post as the caller holds it, keeping its files in the library; when asked, then
    // trashes those of its files that are exports nothing uses any more.
    void deletePostKeepingMedia(const ContentPost& post, ContentStore& content, bool trashUnused,
                                FileTrash& trash = FileTrash::system());
    // The managed copy folders of the creation that no other creation, post (in memory or on
    // disk), saved export or own export uses; empty while either store is read-only.
    QList<QUrl> copiedMediaForCleanup(const CreationProject& project, const ContentStore& content) const;

    // ---- the write path ----

    // Validates and writes the complete new library. No deletion record keeps the stored one; no
    // saved media keeps the published list. Refused while read-only.
    void commit(const QList<CreationProject>& projects, const std::optional<QSet<QUuid>>& deletedIDs = std::nullopt,
                const std::optional<QList<CreationExport>>& savedExports = std::nullopt);
    // Refuses unless the index file is still the one this store last read or wrote. A changed file
    // that holds deletions made elsewhere hands them over to this store first.
    void ensureCurrentIndex();
    // Throws ContentError when the list breaks an invariant of the index.
    static void validate(const QList<CreationProject>& projects, const QSet<QUuid>& deletedIDs);

signals:
    void projectsChanged();
    void savedExportsChanged();
    void readOnlyChanged();
    void errorChanged();
    void pendingEditsChanged();

private:
    void load();
    // The stored creations, then the unsaved edits.
    QList<CreationProject> libraryCreations() const;
    // The posts of the plan file as another window may have written them, read afresh; nothing
    // when the file cannot be read.
    static std::optional<QList<ContentPost>> postsOnDisk(const ContentStore& content);
    // Whether the file is the saved-media entry's: the same record id, or both available at the
    // same standard location.
    static bool matchesEntry(const ContentAttachment& file, const CreationExport& entry);
    // The stored creation, when it holds an export equal to the given one.
    std::optional<CreationProject> owner(const CreationExport& exported, const QUuid& projectID) const;
    // Whether any creation of the library uses the file as source media.
    bool isSourceMedia(const QString& normalisedPath) const;
    // The creations and saved exports with every export of the file removed; creations that lose
    // one get a new revision.
    std::pair<QList<CreationProject>, QList<CreationExport>> withoutExportsOf(const QString& normalisedPath) const;
    void write(const QList<CreationProject>& projects, const std::optional<QSet<QUuid>>& deletedIDs,
               const std::optional<QList<CreationExport>>& savedExports);
    void writeBackupIfDue();
    CreationProject copyOf(const CreationProject& source, const QString& suffix) const;
    QString filePath(const QString& name) const;

    void setProjects(const QList<CreationProject>& projects);
    void setSavedExports(const QList<CreationExport>& savedExports);
    void setReadOnly(bool readOnly);
    void setError(const std::optional<QString>& message);
    void setPendingEdits(const QMap<QUuid, CreationProject>& edits);

    QList<CreationProject> m_projects;
    QList<CreationExport> m_savedExports;
    bool m_readOnly = false;
    std::optional<QString> m_error;
    QMap<QUuid, CreationProject> m_pendingEdits;

    const QUrl m_root;
    const Clock& m_clock;
    // The exact bytes of the index last read or written; nothing when no index existed at load.
    std::optional<QByteArray> m_savedData;
    QSet<QUuid> m_deletedProjectIDs;
    // When the backup was last written; nothing stands for the distant past.
    std::optional<QDateTime> m_lastBackup;
};
