/*
 * Holds the working draft of one creation and moves it between the editor, the store and the
 * store's pending edits. Setters change the draft and start a delay, after which persist() saves
 * it and adopts the saved result. A failed save parks the draft as pending, where a later host for
 * the same creation picks it up. Actions such as moveToWindow() flush the text buffers and save
 * first, and go back only when no error is left. leave() must run before destruction for a waiting
 * edit to be saved.
 */
#include "library/CreationEditorHost.h"

#include "library/CreationFailure.h"
#include "library/CreationStore.h"

#include "planner/ContentStore.h"

#include "base/DesktopServices.h"
#include "base/EditorTextBuffers.h"
#include "base/FileTrash.h"
#include "base/UserFacingError.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// An empty result means the operation succeeded; otherwise it holds the text to show.
template <typename Operation>
std::optional<QString> attempt(Operation&& operation)
{
    return CreationFailure::of(std::forward<Operation>(operation));
}

} // namespace

CreationEditorHost::CreationEditorHost(CreationStore& store, ContentStore& content, const CreationProject& project,
                                       bool detached, std::shared_ptr<DesktopServices> desktop, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_content(content)
    , m_detached(detached)
    , m_desktop(std::move(desktop))
    , m_draft(project)
{
    // A pending edit wins over the project passed in. Its session id is reused so that the next
    // successful save clears that same entry, and the message keeps the status at "Changes need
    // attention" until then.
    if (const auto kept = m_store.pendingEdit(project.id)) {
        m_draft = kept->project;
        m_recoverySession = kept->session;
        m_error = resumedMessage();
    } else {
        m_recoverySession = QUuid::createUuid();
    }
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMilliseconds);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] {
        if (m_saveScheduled)
            persist();
    });
    // The hook sits in a table outside this object, so it goes through a QPointer, which turns
    // null once the host is destroyed. It writes only when an edit is waiting.
    QPointer<CreationEditorHost> self(this);
    EditorTextBuffers::saves().insert(m_saveHook, [self] {
        if (self && self->m_saveScheduled)
            self->persist();
    });
    m_registered = true;

    const auto redraw = [this] { emit changed(); };
    connect(&m_store, &CreationStore::projectsChanged, this, redraw);
    connect(&m_store, &CreationStore::readOnlyChanged, this, redraw);
    connect(&m_content, &ContentStore::postsChanged, this, redraw);
}

CreationEditorHost::~CreationEditorHost()
{
    // Saves nothing; it only makes sure that the hook is gone.
    unregister();
}

QString CreationEditorHost::backLabel() const
{
    return m_detached ? QStringLiteral("Back to projects") : QStringLiteral("Projects");
}

QString CreationEditorHost::saveStatus() const
{
    // An error outranks a waiting save, so further typing after a failed save does not hide it.
    if (m_error)
        return QStringLiteral("Changes need attention");
    if (m_saveScheduled)
        return QStringLiteral("Saving…");
    return QStringLiteral("Saved on this computer");
}

QString CreationEditorHost::exportsLabel() const
{
    return QStringLiteral("Exports (%1)").arg(m_draft.exports.size());
}

std::optional<QUuid> CreationEditorHost::openablePost() const
{
    // Linked ids may name posts the store does not hold. With links A and B where A is gone, B is
    // returned.
    for (const QUuid& id : m_draft.linkedPostIDs)
        if (m_content.post(id))
            return id;
    return std::nullopt;
}

bool CreationEditorHost::canOpenPost() const
{
    return !m_content.readOnly();
}

std::optional<QString> CreationEditorHost::linkedPostTitle() const
{
    if (const auto post = openLinkedPostRecord())
        return post->title;
    return std::nullopt;
}

bool CreationEditorHost::editorEnabled() const
{
    return !m_store.readOnly();
}

bool CreationEditorHost::hasRecovery() const
{
    return m_store.hasRecovery();
}

bool CreationEditorHost::canDelete() const
{
    return !m_store.readOnly();
}

QString CreationEditorHost::archiveLabel() const
{
    return m_draft.archived ? QStringLiteral("Restore to library") : QStringLiteral("Archive creation");
}

QUrl CreationEditorHost::outputDirectory() const
{
    return m_store.directory(m_draft.id);
}

bool CreationEditorHost::offersTrashingCopies() const
{
    return m_deletionTarget && !m_store.copiedMediaForCleanup(*m_deletionTarget, m_content).isEmpty();
}

QString CreationEditorHost::deletionMessage(const QString& title)
{
    return QStringLiteral("“") + title
        + QStringLiteral("” and its unsaved edits will be removed from Create. The editable project cannot be restored. "
                         "Choose whether to keep files or move verified imported copies to Trash. Originals left in "
                         "place, recordings, exports, and copies used by other creations or posts are kept.");
}

void CreationEditorHost::setTitle(const QString& title)
{
    // A widget that writes back an unchanged value causes neither a save nor a redraw.
    if (m_draft.title == title)
        return;
    m_draft.title = title;
    scheduleSave();
}

void CreationEditorHost::setNotes(const QString& notes)
{
    if (m_draft.notes == notes)
        return;
    m_draft.notes = notes;
    scheduleSave();
}

void CreationEditorHost::setGraphic(const GraphicDesign& graphic)
{
    if (m_draft.graphic == graphic)
        return;
    m_draft.graphic = graphic;
    scheduleSave();
}

void CreationEditorHost::setVideo(const VideoDesign& video)
{
    // There is no comparison here, so each call counts as an edit and restarts the delay.
    m_draft.video = video;
    scheduleSave();
}

void CreationEditorHost::scheduleSave()
{
    // After leave() the save hook is gone, so a late edit must not start the timer again.
    if (m_left)
        return;
    m_saveScheduled = true;
    // Starting a running timer restarts its interval, so a burst of edits leads to one save after
    // the last of them.
    m_saveTimer.start();
    emit changed();
}

void CreationEditorHost::persist()
{
    // Both are reset before the save, so a hook or slot that runs during it sees no waiting edit
    // and does not save again.
    m_saveTimer.stop();
    m_saveScheduled = false;
    std::optional<CreationProject> saved;
    const auto failure = attempt([&] { saved = m_store.save(m_draft); });
    if (failure) {
        // The draft itself stays unchanged, so editing can go on and the next save tries again.
        m_store.retainPending(m_draft, m_recoverySession);
        setError(failure);
        return;
    }
    // The saved project replaces the draft so that the next save starts from what is now stored.
    // The pending copy is dropped only after the save has succeeded.
    m_draft = *saved;
    m_store.clearPending(m_recoverySession);
    setError(std::nullopt);
}

void CreationEditorHost::saveAsNewCreation()
{
    CreationProject copy = m_draft;
    // A new id without a revision makes this a separate creation; links and exports stay with the
    // one it was copied from.
    copy.id = QUuid::createUuid();
    copy.revision.reset();
    copy.created = QDateTime::currentDateTimeUtc();
    copy.linkedPostIDs.clear();
    copy.exports.clear();
    if (copy.title.trimmed().isEmpty())
        copy.title = QStringLiteral("Recovered ") + label(copy.kind).toLower();
    if (const auto failure = attempt([&] { m_store.save(copy); })) {
        setError(failure);
        return;
    }
    // Reached only once the copy is stored; clearing earlier could lose the edits if the save
    // failed.
    m_store.clearPending(m_recoverySession);
    goBack();
}

void CreationEditorHost::openLinkedPost()
{
    const auto id = openablePost();
    if (!id || !canOpenPost())
        return;
    // Flushing first brings text still held in the editors into the draft. persist() runs even
    // with no save waiting, so success also clears an older error and lets the post open.
    EditorTextBuffers::flushAll();
    persist();
    if (!m_error && openPost)
        openPost(*id);
}

void CreationEditorHost::moveToWindow()
{
    if (m_detached)
        return;
    EditorTextBuffers::flushAll();
    persist();
    if (m_error)
        return;
    // Taken after persist(), so the new window starts from the project as saved.
    const CreationProject project = m_draft;
    if (openWindow)
        openWindow(project);
    goBack();
}

void CreationEditorHost::recoverCopy()
{
    EditorTextBuffers::flushAll();
    if (const auto failure = attempt([&] { m_store.recoverCopy(m_draft.id); }))
        setError(failure);
    else
        goBack();
}

void CreationEditorHost::duplicate()
{
    EditorTextBuffers::flushAll();
    if (const auto failure = attempt([&] { m_store.duplicate(m_draft.id); }))
        setError(failure);
    else
        goBack();
}

void CreationEditorHost::toggleArchived()
{
    // The flag is saved together with any other waiting edits. If that fails, the flipped value
    // stays in the draft and is parked with them.
    m_draft.archived = !m_draft.archived;
    persist();
    if (!m_error)
        goBack();
}

void CreationEditorHost::revealProjectFolder()
{
    std::optional<QUrl> folder;
    if (projectFolder)
        folder = projectFolder(m_draft.id.toString(QUuid::WithoutBraces).toUpper(), m_draft.title);
    // The store's own directory serves when the callback is unset or gives no folder.
    if (!folder)
        folder = m_store.directory(m_draft.id);
    // Creates missing parent folders too and accepts an existing folder, so there is something to
    // open even before the first file is written.
    QDir().mkpath(folder->toLocalFile());
    if (m_desktop)
        m_desktop->openUrl(*folder);
}

void CreationEditorHost::revealExport()
{
    if (m_lastUnregisteredExport && m_desktop)
        m_desktop->revealFiles({*m_lastUnregisteredExport});
}

void CreationEditorHost::setShowExports(bool shown)
{
    if (m_showExports == shown)
        return;
    m_showExports = shown;
    emit changed();
}

void CreationEditorHost::setShowLinks(bool shown)
{
    if (m_showLinks == shown)
        return;
    m_showLinks = shown;
    emit changed();
}

void CreationEditorHost::requestDelete()
{
    if (!canDelete())
        return;
    EditorTextBuffers::flushAll();
    // A snapshot taken after the flush; the deletion uses it even if the draft changes while the
    // question is open.
    m_deletionTarget = m_draft;
    emit changed();
}

void CreationEditorHost::cancelDelete()
{
    m_deletionTarget.reset();
    emit changed();
}

void CreationEditorHost::deleteKeepingFiles()
{
    if (!m_deletionTarget)
        return;
    // Emptying the target before the deletion ends the question whatever the outcome, and a second
    // call returns at the check above.
    const CreationProject target = *std::exchange(m_deletionTarget, std::nullopt);
    if (const auto failure = attempt([&] { m_store.deleteProject(target); }))
        setError(failure);
    else
        goBack();
}

void CreationEditorHost::deleteTrashingCopies()
{
    if (!m_deletionTarget)
        return;
    const CreationProject target = *std::exchange(m_deletionTarget, std::nullopt);
    std::optional<QString> note;
    const auto failure = attempt([&] {
        note = m_store.deleteProject(target, true, m_content, fileTrash());
    });
    if (failure) {
        setError(failure);
        return;
    }
    // The deletion went through but has something to report, so going back waits for
    // dismissDeletionNote().
    if (note) {
        m_deletionNote = note;
        emit changed();
        return;
    }
    goBack();
}

void CreationEditorHost::dismissDeletionNote()
{
    if (!m_deletionNote)
        return;
    m_deletionNote.reset();
    goBack();
}

void CreationEditorHost::leave()
{
    if (m_left)
        return;
    // The order matters: flushing can still schedule a save, which is written next, and only then
    // are the hook removed and later edits shut out.
    EditorTextBuffers::flushAll();
    if (m_saveScheduled)
        persist();
    unregister();
    m_left = true;
}

void CreationEditorHost::setError(const std::optional<QString>& error)
{
    // Also called with an empty value to clear the error, so each persist() ends in a changed()
    // signal.
    m_error = error;
    emit changed();
}

void CreationEditorHost::goBack()
{
    emit changed();
    // Comes last because the callback may end this host; no member is touched after it.
    if (back)
        back();
}

void CreationEditorHost::unregister()
{
    // Both leave() and the destructor come through here; the flag makes the second call do
    // nothing.
    if (!m_registered)
        return;
    m_registered = false;
    m_saveTimer.stop();
    EditorTextBuffers::saves().remove(m_saveHook);
}
