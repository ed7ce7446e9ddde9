// Saved media: every file of the library once, moving saved files into and out of posts, and
// removing unused ones to the Trash.

#include "CreationStore.h"

#include "library/CreationMediaCleanup.h"

#include "planner/ContentError.h"
#include "planner/ContentStore.h"

#include "base/PathText.h"
#include "base/StoredJson.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>

using CreationMediaCleanup::postFiles;
using CreationMediaCleanup::resolvedPath;
using CreationMediaCleanup::standardizedPath;

namespace {

// Builds one list of files from creations, saved exports and posts, and uses it to move files
// between posts and the library or to the Trash. Identity is the record id or the resolved
// location, so a file whose location is lost can still be recognised by its record. Attaching and
// detaching both pass through retainMedia() before the post is saved, so a file leaving a post
// already has a library entry. Trashing goes the other way: the entry is removed first and the
// file moved afterwards.
[[noreturn]] void refuse(const char* message)
{
    throw ContentError(QString::fromUtf8(message));
}

// One key per file: its normalised path, or for an unavailable file its record id.
QString entryKey(const CreationExport& entry)
{
    if (const auto path = resolvedPath(entry.file))
        return *path;
    // The record id keeps unavailable files apart, where a shared empty key would merge them into
    // one entry. The prefix sets these keys off from the paths returned above.
    return QStringLiteral("record:") + StoredJson::uuidText(entry.file.id);
}

bool postUses(const ContentPost& post, const ContentAttachment& file, const std::optional<QString>& path)
{
    const QList<ContentAttachment> files = postFiles(post);
    return std::any_of(files.cbegin(), files.cend(), [&](const ContentAttachment& candidate) {
        // The test of path is needed because two empty optionals compare equal: without it, an
        // unavailable file would seem to be used by every post that holds some other unavailable
        // file.
        return candidate.id == file.id || (path && resolvedPath(candidate) == path);
    });
}

bool anyPostUses(const QList<ContentPost>& posts, const ContentAttachment& file, const std::optional<QString>& path)
{
    return std::any_of(posts.cbegin(), posts.cend(),
                       [&](const ContentPost& post) { return postUses(post, file, path); });
}

} // namespace

bool CreationStore::matchesEntry(const ContentAttachment& file, const CreationExport& entry)
{
    if (file.id == entry.file.id)
        return true;
    // With different record ids only the location can prove a match, so two unavailable files with
    // different ids never match.
    const auto held = entry.file.resolvedURL();
    if (!held)
        return false;
    const auto given = file.resolvedURL();
    return given && standardizedPath(*given) == standardizedPath(*held);
}

QDateTime CreationStore::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QList<CreationExport> CreationStore::savedMedia(const ContentStore& content) const
{
    QList<CreationExport> candidates;
    for (const CreationProject& creation : m_projects)
        candidates += creation.exports;
    candidates += m_savedExports;
    for (const ContentPost& post : content.posts()) {
        for (const ContentAttachment& file : postFiles(post))
            candidates.append(CreationExport{file.id, distantPast(), file, false});
    }

    QList<CreationExport> entries;
    QSet<QString> seen;
    for (const CreationExport& candidate : std::as_const(candidates)) {
        const QString key = entryKey(candidate);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        entries.append(candidate);
    }
    // Entries made for post files carry the distant past and so sink to the end; being stable, the
    // sort leaves equal dates in the order they were collected.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CreationExport& a, const CreationExport& b) { return a.created > b.created; });
    return entries;
}

QList<ContentPost> CreationStore::postsUsing(const ContentAttachment& file, const ContentStore& content) const
{
    const std::optional<QString> path = resolvedPath(file);
    QList<ContentPost> users;
    for (const ContentPost& post : content.posts()) {
        if (postUses(post, file, path))
            users.append(post);
    }
    return users;
}

void CreationStore::retainMedia(const QList<ContentAttachment>& files, const ContentStore& content)
{
    if (m_readOnly)
        refuse("The media library is read-only.");
    // The list is taken once, before anything is added. A file that a creation exported is found
    // here and saved under that export's own id and date.
    const QList<CreationExport> media = savedMedia(content);
    QList<CreationExport> saved = m_savedExports;
    for (const ContentAttachment& file : files) {
        const auto match = std::find_if(media.cbegin(), media.cend(),
                                        [&](const CreationExport& entry) { return matchesEntry(file, entry); });
        // An unmatched file is recorded as not managed, so canTrashSavedMedia() will not offer it
        // for the Trash. Its entry takes the file's id, so a repeat in the list is caught by the
        // id check below.
        const CreationExport entry = match != media.cend() ? *match : CreationExport{file.id, m_clock.now(), file, false};
        const bool kept = std::any_of(saved.cbegin(), saved.cend(),
                                      [&](const CreationExport& existing) { return existing.id == entry.id; });
        if (!kept)
            saved.append(entry);
    }
    // commit() is reached even when nothing was added, for example for a post without files, so
    // attaching to an empty post also depends on a writable index.
    commit(m_projects, std::nullopt, saved);
}

void CreationStore::attachSavedMedia(const CreationExport& entry, const QUuid& postID, ContentStore& content,
                                     bool replace)
{
    auto post = content.post(postID);
    if (!entry.file.resolvedURL() || !post || !post->posted.isEmpty())
        refuse("Choose an available file and an unpublished draft.");

    const QString extension = PathText::extension(entry.file.name).toLower();
    // The kind comes from the recorded name, not from the location; any extension outside the
    // video list counts as images.
    const ContentKind kind =
        ContentAttachment::videoExtensions().contains(extension) ? ContentKind::video : ContentKind::images;
    // A PNG joins a post of images without asking, an MP4 enters only an empty post, and any other
    // mix needs replace.
    const bool allowed = post->attachments.isEmpty() || (post->kind == kind && kind == ContentKind::images) || replace;
    if (!allowed)
        refuse("Choose Replace existing media to use this file.");

    // The index is written before the plan file: what the post held now stays in the library.
    retainMedia(postFiles(*post), content);
    // A video reaches this point without replace only when the post has no attachments. Images are
    // appended unless an equal attachment is already there.
    if (replace || kind == ContentKind::video)
        post->replacePostMedia({entry.file});
    else if (!post->attachments.contains(entry.file))
        post->attachments.append(entry.file);
    post->kind = kind;
    content.savePost(*post);
}

void CreationStore::detachSavedMedia(const ContentAttachment& file, const QUuid& postID, ContentStore& content)
{
    auto post = content.post(postID);
    if (!post || !post->posted.isEmpty())
        refuse("Duplicate a published post before changing its media.");
    // Committed before the post loses the file; if this throws, the stored post still holds it.
    retainMedia({file}, content);
    post->detachMedia(file);
    content.savePost(*post);
}

bool CreationStore::canTrashSavedMedia(const CreationExport& entry, const ContentStore& content) const
{
    // The flag has three states: only an explicit false rules the file out, while an unset one
    // counts as an export of this app.
    if (m_readOnly || content.readOnly() || entry.isManagedExport == false)
        return false;
    const std::optional<QString> path = resolvedPath(entry.file);
    if (!path)
        return false;

    // The caller's entry is not enough by itself: the library must still hold a record with its id
    // that is not marked false, either as a saved export or on a stored creation.
    const auto heldAsExport = [&](const CreationExport& item) {
        return item.id == entry.id && item.isManagedExport != false;
    };
    bool held = std::any_of(m_savedExports.cbegin(), m_savedExports.cend(), heldAsExport);
    for (const CreationProject& creation : m_projects)
        held = held || std::any_of(creation.exports.cbegin(), creation.exports.cend(), heldAsExport);
    if (!held)
        return false;

    // Posts that another window wrote to the plan file count too.
    const auto onDisk = postsOnDisk(content);
    // When the plan file cannot be read, its posts are unknown and the answer is no.
    if (!onDisk || !postsUsing(entry.file, content).isEmpty() || anyPostUses(*onDisk, entry.file, path))
        return false;
    return !isSourceMedia(*path);
}

void CreationStore::trashSavedMedia(const CreationExport& entry, const ContentStore& content, FileTrash& trash)
{
    // This comes before the usage test, which relies on the lists in memory being current.
    ensureCurrentIndex();
    const auto location = entry.file.resolvedURL();
    if (!location || !canTrashSavedMedia(entry, content))
        refuse("Detach this file from all posts first. Imported originals and files used as project footage are kept.");
    const QString path = CreationMediaCleanup::normalisedPath(*location);

    // Removal goes by location, not by id, so every creation and saved export that resolves to the
    // file loses its record. No post needs marking, since canTrashSavedMedia() found none using
    // it.
    const auto [projects, saved] = withoutExportsOf(path);
    commit(projects, std::nullopt, saved);

    try {
        // The index is already written, so a failed move leaves the file on disk without an entry,
        // and the message says where it is.
        trash.moveToTrash(*location);
    } catch (const std::exception&) {
        throw ContentError(QStringLiteral("The library reference was removed, but the file could not be trashed. It "
                                          "is still at ")
                           + location->toLocalFile() + QLatin1Char('.'));
    }
}
