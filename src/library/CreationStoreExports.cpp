// The exports of a creation: recording, filing into posts, clean-up and removal to the Trash.

#include "CreationStore.h"

#include "library/CreationMediaCleanup.h"

#include "planner/ContentError.h"
#include "planner/ContentStore.h"

#include "base/PathText.h"

#include <algorithm>

using CreationMediaCleanup::normalisedPath;
using CreationMediaCleanup::postFiles;
using CreationMediaCleanup::resolvedPath;
using CreationMediaCleanup::standardizedPath;

namespace {

// Records exported files on their creations, files them into posts and takes them back out of the
// library and off the disk. Files are compared by resolved, normalised location, and the question
// whether one is still used is put to the stored creations, the unsaved edits, the posts in memory
// and the plan file on disk. Removal runs in a fixed order: the index is written, the posts are
// marked, and the file is moved last. The usage helpers here also serve creation deletion and
// saved media.
[[noreturn]] void refuse(const char* message)
{
    throw ContentError(QString::fromUtf8(message));
}

// An unavailable file has no resolved path, and an empty optional never equals a string, so such a
// file matches nothing.
bool resolvesTo(const ContentAttachment& file, const QString& path)
{
    return resolvedPath(file) == path;
}

bool anyPostUses(const QList<ContentPost>& posts, const QString& path)
{
    for (const ContentPost& post : posts) {
        for (const ContentAttachment& file : postFiles(post)) {
            if (resolvesTo(file, path))
                return true;
        }
    }
    return false;
}

} // namespace

// A creation with an unsaved edit appears here as stored and again as edited, so a source file
// that either version refers to counts as used.
QList<CreationProject> CreationStore::libraryCreations() const
{
    QList<CreationProject> creations = m_projects;
    for (const CreationProject& edit : m_pendingEdits)
        creations.append(edit);
    return creations;
}

std::optional<QList<ContentPost>> CreationStore::postsOnDisk(const ContentStore& content)
{
    // A second store on the same file loads it independently of the caller's store. Its read-only
    // state stands for a failed load; the empty result then means "unknown", not "no posts", and
    // the callers decline the clean-up on it.
    const ContentStore onDisk(content.fileURL());
    if (onDisk.readOnly())
        return std::nullopt;
    return onDisk.posts();
}

std::optional<CreationProject> CreationStore::owner(const CreationExport& exported, const QUuid& projectID) const
{
    const auto stored = project(projectID);
    // The export is compared by value, so a caller's copy that no longer equals the stored one is
    // not accepted.
    if (!stored || !stored->exports.contains(exported))
        return std::nullopt;
    return stored;
}

bool CreationStore::isSourceMedia(const QString& path) const
{
    // The creation that made an export is not left out here: if it uses its own export as footage,
    // the file counts as source media.
    for (const CreationProject& creation : libraryCreations()) {
        for (const QString& source : CreationMediaCleanup::sourcePaths(creation)) {
            if (normalisedPath(source) == path)
                return true;
        }
    }
    return false;
}

CreationProject CreationStore::addExport(const QUrl& url, const QUuid& projectID)
{
    auto creation = project(projectID);
    if (!creation)
        refuse("Creation not found. The exported file is still saved on this computer.");

    const QString written = standardizedPath(url);
    // Matching by location makes the call repeatable: a second call for the same file returns the
    // creation with its revision unchanged, while a new file goes through save() and gets a new
    // one.
    for (const CreationExport& existing : std::as_const(creation->exports)) {
        const auto location = existing.file.resolvedURL();
        if (location && standardizedPath(*location) == written)
            return *creation;
    }

    const ContentAttachment file = ContentAttachment::make(url, creation->title);
    // Lower-cased, so "clip.MP4" is looked up as "mp4". Every kind other than video is held to the
    // image extensions. A refusal leaves the file on disk, unrecorded.
    const QString extension = PathText::extension(url.toLocalFile()).toLower();
    const QSet<QString>& accepted = creation->kind == CreationKind::video ? ContentAttachment::videoExtensions()
                                                                          : ContentAttachment::imageExtensions();
    if (!accepted.contains(extension))
        refuse("The export does not match this creation’s format.");

    // The last field stays unset rather than false, which canTrashSavedMedia() accepts as an
    // export of this app. save() receives the revision just read from the store, as it requires
    // for a stored creation.
    creation->exports.append(CreationExport{QUuid::createUuid(), m_clock.now(), file, std::nullopt});
    return save(*creation);
}

void CreationStore::attach(const CreationExport& exported, const QUuid& projectID, const QUuid& postID,
                           ContentStore& content, bool replace)
{
    if (m_readOnly)
        refuse("The creation library needs recovery before attaching an export.");
    // Without a replacement nothing below writes the index, so the check is made here; otherwise
    // an export that another window has removed could be filed from an outdated list.
    ensureCurrentIndex();

    const auto creation = owner(exported, projectID);
    const auto location = exported.file.resolvedURL();
    if (!creation || !location)
        refuse("This export is unavailable. Export the creation again or relink the file in the post.");

    auto post = content.post(postID);
    if (!post)
        refuse("The post was removed. Choose another post; your creation is safe.");
    if (!post->posted.isEmpty())
        refuse("This post has publishing history. Duplicate it before attaching a new export.");

    const ContentKind kind = creation->kind == CreationKind::video ? ContentKind::video : ContentKind::images;
    // Only images join existing images. A post with two images accepts an image export as its
    // third, while a video export, or an image export for a post holding a video, needs replace.
    // An empty post never conflicts, whatever its kind.
    const bool conflict = !post->attachments.isEmpty() && (post->kind != kind || kind == ContentKind::video);
    if (conflict && !replace)
        refuse("This post already has media. Choose Replace existing media to use this export, or choose another post.");
    // The earlier files are collected before the fields are cleared and committed to the index
    // before the post is saved. If retainMedia() refuses, the stored post still has its media.
    if (replace) {
        // Media attached in place stay in saved media once the post lets go of them.
        if (const QList<ContentAttachment> previous = postFiles(*post); !previous.isEmpty())
            retainMedia(previous, content);
        post->attachments.clear();
        post->videoVariants.reset();
        post->platformVideoIDs.reset();
    }
    post->kind = kind;

    // The same file is never attached twice.
    const QString target = standardizedPath(*location);
    const bool present = std::any_of(post->attachments.cbegin(), post->attachments.cend(), [&](const auto& file) {
        const auto resolved = file.resolvedURL();
        return resolved && standardizedPath(*resolved) == target;
    });
    if (!present)
        post->attachments.append(ContentAttachment::make(*location, creation->title));
    content.savePost(*post);
}

bool CreationStore::canCleanUpExport(const CreationExport& exported, const QUuid& projectID,
                                     const ContentStore& content) const
{
    // An entry for the file among the saved exports does not count against it, because
    // trashExport() removes those entries as well.
    if (m_readOnly || content.readOnly() || !owner(exported, projectID))
        return false;
    const auto path = resolvedPath(exported.file);
    if (!path)
        return false;

    // Posts that another window wrote to the plan file count too.
    const auto onDisk = postsOnDisk(content);
    if (!onDisk || anyPostUses(content.posts(), *path) || anyPostUses(*onDisk, *path))
        return false;

    // The creation's own listings, stored or in an unsaved edit, are skipped by id, since the
    // export under test is one of them.
    for (const CreationProject& creation : libraryCreations()) {
        if (creation.id == projectID)
            continue;
        for (const CreationExport& other : creation.exports) {
            if (resolvesTo(other.file, *path))
                return false;
        }
    }
    return !isSourceMedia(*path);
}

void CreationStore::trashUnusedExport(const CreationExport& exported, const QUuid& projectID, ContentStore& content,
                                      FileTrash& trash)
{
    // The usage test reads the lists in memory, so an outdated library must be refused before it
    // runs.
    ensureCurrentIndex();
    if (!canCleanUpExport(exported, projectID, content))
        refuse("This older video is still used, or the project changed. It was kept.");
    trashExport(exported, projectID, content, trash);
}

void CreationStore::trashExport(const CreationExport& exported, const QUuid& projectID, ContentStore& content,
                                FileTrash& trash)
{
    // Posts using the file do not stop this method, they are marked instead; callers that want
    // them to count go through trashUnusedExport(). Only a source-media reference blocks the
    // removal.
    const auto location = exported.file.resolvedURL();
    if (m_readOnly || content.readOnly() || !owner(exported, projectID) || !location)
        refuse("This export is unavailable. Reopen the creation before removing it.");
    ensureCurrentIndex();

    const QString path = normalisedPath(*location);
    if (isSourceMedia(path))
        refuse("This export is used as source media by a creation. Remove that source reference before trashing the file.");

    // Every creation and saved export that refers to the file lets go of it; unavailable ones stay.
    const QList<CreationProject> previousProjects = m_projects;
    // commit() replaces both lists, so the rollback below needs these copies, which still have the
    // revisions and update times from before the removal.
    const QList<CreationExport> previousSaved = m_savedExports;
    const auto [projects, saved] = withoutExportsOf(path);

    // The index is written before the posts are marked: marked post media never resolves again, so
    // the marks must not stand while the library still lists the export. When marking fails the
    // index is put back as it was.
    commit(projects, std::nullopt, saved);
    try {
        content.markExportRemoved(*location);
    } catch (...) {
        try {
            commit(previousProjects, std::nullopt, previousSaved);
        } catch (const std::exception&) {
            // The export stays out of the library, but its file and every post reference to it
            // still work; the plan store's failure is the one to report.
        }
        // The inner handler has finished by now, so this rethrows the failure of
        // markExportRemoved(), not that of the rollback.
        throw;
    }

    // Neither store is rolled back when the move fails: the file merely stays on disk without a
    // library entry, and the message gives its path so the user can find it.
    try {
        trash.moveToTrash(*location);
    } catch (const std::exception& error) {
        // User-facing errors carry their own text; for others what() is read in the local 8-bit
        // encoding.
        const auto* userFacing = dynamic_cast<const UserFacingError*>(&error);
        const QString description = userFacing ? userFacing->message() : QString::fromLocal8Bit(error.what());
        throw ContentError(QStringLiteral("Export removed from the app, but the file could not be moved to Trash. It "
                                          "remains at ")
                           + location->toLocalFile() + QStringLiteral(". ") + description);
    }
}

std::pair<QList<CreationProject>, QList<CreationExport>> CreationStore::withoutExportsOf(const QString& path) const
{
    QList<CreationProject> projects = m_projects;
    for (CreationProject& creation : projects) {
        // Only creations that lose an export get a new revision. An editor still holding the old
        // one is then refused by save() and cannot bring the removed export back.
        const qsizetype removed =
            creation.exports.removeIf([&](const CreationExport& item) { return resolvesTo(item.file, path); });
        if (removed > 0) {
            creation.revision = QUuid::createUuid();
            creation.updated = m_clock.now();
        }
    }
    // Both results are changed copies; nothing takes effect until the caller commits them.
    QList<CreationExport> saved = m_savedExports;
    saved.removeIf([&](const CreationExport& item) { return resolvesTo(item.file, path); });
    return {projects, saved};
}
