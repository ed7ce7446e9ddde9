// Deleting creations and posts, and finding the copied media a deleted creation leaves behind.

#include "CreationStore.h"

#include "library/CreationMediaCleanup.h"

#include "planner/ContentError.h"
#include "planner/ContentStore.h"

#include "base/PathText.h"

#include <QStringList>

#include <algorithm>

namespace {

// Removes creations and posts while keeping the files they refer to in the library, then, when
// asked, trashes what nothing uses any more. Both deletions first commit the affected files to the
// saved exports and touch the Trash last, so a refused index write leaves the files where they
// are. Each folder or file is tested for use again just before its move, against the library and
// posts as they then stand.
[[noreturn]] void refuse(const char* message)
{
    throw ContentError(QString::fromUtf8(message));
}

} // namespace

void CreationStore::deleteProject(const CreationProject& project)
{
    if (m_readOnly)
        refuse("The creation library needs recovery before deleting.");
    const auto stored = this->project(project.id);
    if (!stored)
        refuse("This creation is no longer in the library.");
    // An editor that opened revision A cannot delete work that was saved since as revision B.
    if (stored->revision != project.revision)
        refuse("This creation changed in another window. Reopen it before deleting.");

    // The deletion record, the shorter list and the kept exports are prepared in copies and handed
    // to one commit(), so if it throws, this method has changed none of them itself.
    QSet<QUuid> deleted = m_deletedProjectIDs;
    deleted.insert(project.id);
    QList<CreationProject> projects = m_projects;
    projects.removeIf([&](const CreationProject& candidate) { return candidate.id == project.id; });
    // The exports outlive the creation as saved media.
    QList<CreationExport> saved = m_savedExports;
    for (const CreationExport& made : stored->exports) {
        // Compared by record id: with e1 already saved and exports e1 and e2, only e2 is appended.
        const bool present = std::any_of(saved.cbegin(), saved.cend(),
                                         [&](const CreationExport& existing) { return existing.id == made.id; });
        if (!present)
            saved.append(made);
    }
    commit(projects, deleted, saved);

    // Several sessions may hold edits of one creation, so entries are matched by the creation's
    // id, not by the session key. This follows the commit, so a refused deletion keeps the unsaved
    // edits.
    QMap<QUuid, CreationProject> edits = m_pendingEdits;
    edits.removeIf([&](const auto& entry) { return entry.value().id == project.id; });
    setPendingEdits(edits);
}

std::optional<QString> CreationStore::deleteProject(const CreationProject& project, bool trashCopies,
                                                    const ContentStore& content, FileTrash& trash)
{
    const QList<QUrl> candidates = trashCopies ? copiedMediaForCleanup(project, content) : QList<QUrl>();
    deleteProject(project);

    QStringList kept;
    for (const QUrl& folder : candidates) {
        // The library as it is now decides again, folder by folder.
        if (!copiedMediaForCleanup(project, content).contains(folder))
            continue;
        // The creation is already deleted, so a failed move is noted by folder name instead of
        // thrown, and the remaining folders still get their turn.
        try {
            trash.moveToTrash(folder);
        } catch (const std::exception&) {
            kept.append(PathText::lastComponent(folder.toLocalFile()));
        }
    }
    if (kept.isEmpty())
        return std::nullopt;
    return QStringLiteral("Creation deleted. Some copied media could not be moved to Trash and was kept: ")
           + kept.join(QStringLiteral(", "));
}

void CreationStore::deletePostKeepingMedia(const ContentPost& post, ContentStore& content, bool trashUnused,
                                           FileTrash& trash)
{
    // The whole post is compared, not just its id, so an outdated copy is refused before anything
    // is written.
    const auto stored = content.post(post.id);
    if (!stored || *stored != post)
        refuse("This post changed. Reopen it before deleting.");

    const QList<ContentAttachment> files = CreationMediaCleanup::postFiles(post);
    // The index is written before the plan file, so the files are never without a home.
    retainMedia(files, content);
    content.deletePost(post.id);
    if (!trashUnused)
        return;

    // savedMedia() returns a list of its own, so trashing an entry does not disturb the loop. The
    // post has left the store by now and no longer counts as a user of its files.
    for (const CreationExport& entry : savedMedia(content)) {
        const bool ofThePost = std::any_of(files.cbegin(), files.cend(),
                                           [&](const ContentAttachment& file) { return matchesEntry(file, entry); });
        if (ofThePost && canTrashSavedMedia(entry, content))
            trashSavedMedia(entry, content, trash);
    }
}

QList<QUrl> CreationStore::copiedMediaForCleanup(const CreationProject& project, const ContentStore& content) const
{
    if (m_readOnly || content.readOnly())
        return {};
    // Posts that another window wrote to the plan file count too; unread, nothing is offered.
    const auto onDisk = postsOnDisk(content);
    if (!onDisk)
        return {};

    // Unsaved edits are in this list too, so an edit of another creation protects its folders.
    // Edits of this creation share its id and drop out with it.
    QList<CreationProject> others = libraryCreations();
    others.removeIf([&](const CreationProject& other) { return other.id == project.id; });
    return CreationMediaCleanup::folders(project, others, content.posts() + *onDisk, m_savedExports);
}
