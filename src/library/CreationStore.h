#pragma once

#include "library/CreationExport.h"
#include "library/CreationProject.h"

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
    // The stored creation, when it holds an export equal to the given one.
    std::optional<CreationProject> owner(const CreationExport& exported, const QUuid& projectID) const;
    // Whether any creation of the library uses the file as source media.
    bool isSourceMedia(const QString& normalisedPath) const;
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
