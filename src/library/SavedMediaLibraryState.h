#pragma once

#include "library/CreationExport.h"

#include "planner/ContentPost.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class ContentStore;
class CreationStore;
class FileTrash;

// The "Saved media" tab: every file of the account once, filtered by the search text, with the
// posts using it, the attach sheet's file and the removal being confirmed. The entries read
// marker and plan files from disk, so they are worked out again only when the search or either
// store changes, never when drawn. Used on the GUI thread; both stores must outlive it.
class SavedMediaLibraryState final : public QObject {
    Q_OBJECT
public:
    struct Entry {
        CreationExport file;
        QString title;
        QList<ContentPost> posts;
        bool available = false;
        bool canTrash = false;
    };

    static QString removalHelp() { return QStringLiteral("Detach from posts first. Files used as project footage are protected."); }
    static QString removalTitle() { return QStringLiteral("Move this saved file to Trash?"); }
    static QString removalMessage(const QString& title);
    // The post's title, " · ", its planned day, and " · Posted" once posted everywhere.
    static QString postLabel(const ContentPost& post);
    // The title of the saved file, without project or post.
    static QString displayTitle(const CreationExport& entry);

    SavedMediaLibraryState(CreationStore& store, ContentStore& content, std::function<void(const QUuid&)> openPost,
                           QObject* parent = nullptr);

    // The trash used for removals; the system's when unset.
    FileTrash* trash = nullptr;

    CreationStore& store() const { return m_store; }
    ContentStore& content() const { return m_content; }
    const QString& search() const { return m_search; }
    const QList<Entry>& entries() const { return m_entries; }
    bool canAttach(const Entry& entry) const;
    const std::optional<CreationExport>& attachment() const { return m_attachment; }
    const std::optional<CreationExport>& trashTarget() const { return m_trashTarget; }
    const std::optional<QString>& error() const { return m_error; }

    void setSearch(const QString& search);
    void openPost(const QUuid& postID) const;
    void requestAttach(const CreationExport& entry);
    void closeAttach();
    void requestTrash(const CreationExport& entry);
    // Moves the target's file to the Trash; a refusal or failure becomes the error.
    void confirmTrash();
    void keepFile();

signals:
    // Any change; entriesChanged comes first when the entries were worked out again.
    void changed();
    void entriesChanged();

private:
    void recompute();

    CreationStore& m_store;
    ContentStore& m_content;
    const std::function<void(const QUuid&)> m_openPost;
    QString m_search;
    QList<Entry> m_entries;
    std::optional<CreationExport> m_attachment;
    std::optional<CreationExport> m_trashTarget;
    std::optional<QString> m_error;
};
