// The exports and linked posts of the open creation, filing an export into an existing post and
// moving exports and copied media to the Trash.

#include "library/CreationEditorHost.h"

#include "library/CreationFailure.h"
#include "library/CreationMediaCleanup.h"
#include "library/CreationStore.h"

#include "import/MediaImportStorage.h"

#include "planner/ContentStore.h"

#include "base/DesktopServices.h"
#include "base/EditorTextBuffers.h"
#include "base/FileTrash.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

QList<CreationExport> CreationEditorHost::exportsNewestFirst() const
{
    // Reversing a copy leaves the draft's own list alone; the result is newest first only while
    // that list runs oldest first.
    QList<CreationExport> exports = m_draft.exports;
    std::reverse(exports.begin(), exports.end());
    return exports;
}

bool CreationEditorHost::isAvailable(const CreationExport& exported)
{
    // Availability is worked out afresh on each call from whether the file reference resolves to a
    // URL.
    return exported.file.resolvedURL().has_value();
}

bool CreationEditorHost::canAttachExports() const
{
    return !m_content.readOnly();
}

bool CreationEditorHost::canCleanCopiedMedia() const
{
    return !m_store.copiedMediaForCleanup(m_draft, m_content).isEmpty();
}

std::optional<QUuid> CreationEditorHost::preferredAttachPost() const
{
    // QList::first() needs a non-empty list, so a creation without linked posts is answered here.
    if (m_draft.linkedPostIDs.isEmpty())
        return std::nullopt;
    return m_draft.linkedPostIDs.first();
}

QList<std::pair<QUuid, std::optional<ContentPost>>> CreationEditorHost::linkedPostRows() const
{
    QList<std::pair<QUuid, std::optional<ContentPost>>> rows;
    // A post that is gone keeps its row with an empty second value, so the rows match
    // linkedPostIDs one to one and in the same order.
    for (const QUuid& id : m_draft.linkedPostIDs)
        rows.append({id, m_content.post(id)});
    return rows;
}

QString CreationEditorHost::trashExportDetail(const QString& fileName, const QStringList& postTitles)
{
    // For "a.mp4" and the titles Launch and Teaser this gives "a.mp4 will be removed from Exports.
    // Used by: Launch, Teaser." followed by what happens to those drafts.
    QString detail = fileName + QStringLiteral(" will be removed from Exports. ");
    if (postTitles.isEmpty())
        return detail + QStringLiteral("No saved posts use this video.");
    return detail + QStringLiteral("Used by: ") + postTitles.join(QStringLiteral(", "))
        + QStringLiteral(". Those post drafts and posting records will stay, but this video will be marked removed "
                         "and cannot be posted until replaced.");
}

void CreationEditorHost::playExport(const CreationExport& exported)
{
    // Nothing happens when the file no longer resolves or the host was made without a desktop.
    if (const auto location = exported.file.resolvedURL(); location && m_desktop)
        m_desktop->openUrl(*location);
}

void CreationEditorHost::revealExportFile(const CreationExport& exported)
{
    if (const auto location = exported.file.resolvedURL(); location && m_desktop)
        m_desktop->revealFiles({*location});
}

void CreationEditorHost::chooseExistingPost(const CreationExport& exported)
{
    if (!canAttachExports())
        return;
    setShowExports(false);
    // The QPointer turns null if the host is destroyed during the delay, and m_left covers a host
    // that still exists after leave(). The export is captured by value because the caller's
    // reference may be gone by then.
    QTimer::singleShot(attachSheetDelayMilliseconds, [self = QPointer<CreationEditorHost>(this), exported] {
        if (!self || self->m_left)
            return;
        self->m_attachExport = exported;
        emit self->changed();
    });
}

void CreationEditorHost::closeAttachSheet()
{
    if (!m_attachExport)
        return;
    m_attachExport.reset();
    emit changed();
}

void CreationEditorHost::didAttach(const QUuid& postID)
{
    // The check keeps each post id in the list once. Attaching to a post that is already linked
    // saves nothing but still opens it.
    if (!m_draft.linkedPostIDs.contains(postID)) {
        m_draft.linkedPostIDs.append(postID);
        persist();
    }
    QTimer::singleShot(openAttachedPostDelayMilliseconds, [self = QPointer<CreationEditorHost>(this), postID] {
        if (self && self->openPost)
            self->openPost(postID);
    });
}

void CreationEditorHost::openLinked(const QUuid& postID)
{
    setShowLinks(false);
    if (openPost)
        openPost(postID);
}

void CreationEditorHost::offerOldExportCleanup(const QList<CreationExport>& candidates)
{
    QList<CreationExport> unused;
    // The store decides per candidate whether anything still needs it. Three candidates of which
    // it refuses one give a question about 2 files, and if it refuses all three no question
    // appears.
    for (const CreationExport& candidate : candidates)
        if (m_store.canCleanUpExport(candidate, m_draft.id, m_content))
            unused.append(candidate);
    if (unused.isEmpty())
        return;
    const CreationConfirmation question{
        QStringLiteral("Clean up replaced videos?"),
        QStringLiteral("Your post now uses the updated videos. Move %1 unused older export(s) to Trash? Files used by "
                       "other posts or projects are kept.")
            .arg(unused.size()),
        QStringLiteral("Keep older files"),
        QStringLiteral("Move unused files to Trash"),
    };
    if (!confirmedAndSaved(question))
        return;
    std::optional<QString> failure;
    // The first failure ends the loop. If the second of three files fails, the first is already in
    // the Trash and the third is not tried.
    for (const CreationExport& exported : std::as_const(unused)) {
        failure = CreationFailure::of(
            [&] { m_store.trashUnusedExport(exported, m_draft.id, m_content, fileTrash()); });
        if (failure)
            break;
    }
    // This runs after a failure too: some exports may have been trashed before the loop stopped,
    // and the draft has to match what the store now holds.
    reloadDraft();
    if (failure)
        setError(failure);
    else
        emit changed();
}

void CreationEditorHost::trashExport(const CreationExport& exported)
{
    // Without a resolved path there is nothing to move or to compare with the posts, so the method
    // ends before asking.
    const auto target = CreationMediaCleanup::resolvedPath(exported.file);
    if (!target)
        return;
    QStringList users;
    for (const ContentPost& post : m_content.posts()) {
        const QList<ContentAttachment> files = CreationMediaCleanup::postFiles(post);
        // Files are matched by resolved path, not by attachment id. A file that does not resolve
        // gives an empty value, which cannot equal the target, and any_of lists a post once
        // however many of its files match.
        if (std::any_of(files.cbegin(), files.cend(),
                        [&](const ContentAttachment& file) { return CreationMediaCleanup::resolvedPath(file) == target; }))
            users.append(post.title);
    }
    const CreationConfirmation question{
        QStringLiteral("Move this export to Trash?"),
        trashExportDetail(exported.file.name, users),
        QStringLiteral("Keep video"),
        QStringLiteral("Move to Trash"),
    };
    if (!confirmedAndSaved(question))
        return;
    const auto failure =
        CreationFailure::of([&] { m_store.trashExport(exported, m_draft.id, m_content, fileTrash()); });
    reloadDraft();
    if (failure) {
        m_showExports = false;
        setError(failure);
        return;
    }
    emit changed();
}

void CreationEditorHost::cleanCopiedMedia()
{
    // This list fixes both the number shown in the question and the most that can be moved.
    const QList<QUrl> offered = m_store.copiedMediaForCleanup(m_draft, m_content);
    if (offered.isEmpty())
        return;
    const CreationConfirmation question{
        QStringLiteral("Move copied project media to Trash?"),
        QStringLiteral("This removes %1 app-managed import folder(s). To edit this project again, restore them from "
                       "Trash or relink the originals. Original files, exports and copies shared with other projects "
                       "are kept.")
            .arg(offered.size()),
        QStringLiteral("Keep media"),
        QStringLiteral("Move copies to Trash"),
    };
    // Unlike the two export actions, this one does not save or reload the draft; it only needs the
    // answer. An unset confirm counts as a refusal.
    if (!confirm || !confirm(question))
        return;

    // What was offered before the alert goes only while the library still offers it.
    const QList<QUrl> current = m_store.copiedMediaForCleanup(m_draft, m_content);
    // Looping over the offered folders, not the current ones, leaves out any folder that became
    // eligible while the question was open, since the confirmed number did not include it. A
    // folder must also pass isManagedCopy() to be moved.
    for (const QUrl& folder : offered) {
        if (!current.contains(folder) || !MediaImportStorage::isManagedCopy(folder))
            continue;
        // Folders moved before a failure stay in the Trash, and the remaining ones are not tried.
        if (const auto failure = CreationFailure::of([&] { fileTrash().moveToTrash(folder); })) {
            setError(failure);
            return;
        }
    }
    emit changed();
}

bool CreationEditorHost::confirmedAndSaved(const CreationConfirmation& question)
{
    if (!confirm || !confirm(question))
        return false;
    // The alert ran the event loop, so the draft may have been saved meanwhile; text typed before
    // it is saved now, so that taking the library's copy afterwards loses nothing.
    EditorTextBuffers::flushAll();
    persist();
    // persist() returns nothing and reports a refusal through m_error, so false here stops the
    // callers before they trash a file.
    return !m_error;
}

FileTrash& CreationEditorHost::fileTrash() const
{
    return trash ? *trash : FileTrash::system();
}

void CreationEditorHost::reloadDraft()
{
    // The whole draft is replaced, including fields not yet saved, which is why callers go through
    // confirmedAndSaved() first. If the store no longer has the creation, the draft stays as it
    // is.
    if (const auto stored = m_store.project(m_draft.id))
        m_draft = *stored;
}
