/*
 * Holds what the Create area shows and turns each user action into a store operation followed by
 * signals. Setters store a value and signal only when it differs; actions that can fail go through
 * attempt(), which turns an exception into the alert text. New videos and deletions take two
 * steps: the subject first waits in an optional member, and a second call empties that member
 * before the store is touched. The open creation is kept as an id by the owner and looked up in
 * the store on demand, so store changes also count as selection changes.
 */
#include "library/CreationWorkspaceState.h"

#include "library/CreationStore.h"

#include "planner/ContentStore.h"
#include "planner/IcuText.h"

#include "base/FileTrash.h"
#include "base/LocaleSearch.h"
#include "base/UserFacingError.h"



#include <algorithm>
#include <exception>
#include <memory>

QString CreationWorkspaceState::pendingEditsNotice()
{
    return QStringLiteral(
        "Some edits need saving. Reopen their creation to retry; they are retained while this app is open.");
}

QString CreationWorkspaceState::deletionMessage(const QString& title)
{
    return QStringLiteral("“") + title
        + QStringLiteral("” will be removed from Create. Its editable project cannot be restored. Choose whether to "
                         "keep files or move verified imported copies to Trash. Originals left in place, recordings, "
                         "exports, and copies used by other creations or posts are kept.");
}

CreationWorkspaceState::CreationWorkspaceState(CreationStore& store, ContentStore& content, CreationSelection selection,
                                               std::function<void(const QUuid&)> openPost, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_content(content)
    , m_selection(std::move(selection))
    , m_openPost(std::move(openPost))
{
    // selectionChanged goes out too because openedCreation() reads the project from the store: an
    // edit or removal of the open creation changes its result while the selected id stays the
    // same.
    connect(&m_store, &CreationStore::projectsChanged, this, [this] {
        emit creationsChanged();
        emit selectionChanged();
    });
    for (const auto signal : {&CreationStore::readOnlyChanged, &CreationStore::errorChanged,
                              &CreationStore::pendingEditsChanged})
        connect(&m_store, signal, this, &CreationWorkspaceState::libraryStateChanged);
    // The three selection callbacks are optional. Without observe, selectionChanged still comes
    // from select() and from store changes.
    if (m_selection.observe)
        m_selection.observe(this, [this] { emit selectionChanged(); });
}

template <typename Operation>
bool CreationWorkspaceState::attempt(Operation&& operation)
{
    // Success emits nothing and leaves an earlier error standing, so callers signal their own
    // changes. UserFacingError is caught first so that its own message is used and not what().
    // Anything thrown that matches neither handler leaves through the caller.
    try {
        operation();
        return true;
    } catch (const UserFacingError& failure) {
        m_error = failure.message();
    } catch (const std::exception& failure) {
        m_error = QString::fromUtf8(failure.what());
    }
    emit changed();
    return false;
}

// ---- selection ----

std::optional<QUuid> CreationWorkspaceState::selectedID() const
{
    return m_selection.get ? m_selection.get() : std::nullopt;
}

void CreationWorkspaceState::select(const std::optional<QUuid>& id)
{
    if (m_selection.set)
        m_selection.set(id);
    // An owner that does not report its own change still gets the editor it asked for.
    emit selectionChanged();
}

std::optional<CreationProject> CreationWorkspaceState::openedCreation() const
{
    const std::optional<QUuid> id = selectedID();
    if (!id)
        return std::nullopt;
    // An id the store does not hold gives no project, although selectedID() still returns that id.
    return m_store.project(*id);
}

// ---- tabs and the library section ----

void CreationWorkspaceState::setTab(const QString& tab)
{
    if (m_tab == tab)
        return;
    // The tab plays no part in shownCreations(), so creationsChanged is left out here; the search
    // and the archive filter do, and their setters emit both signals.
    m_tab = tab;
    emit changed();
}

CreationWorkspaceState::Page CreationWorkspaceState::page() const
{
    if (m_tab == projectsTab())
        return Page::projects;
    if (m_tab == savedMediaTab())
        return Page::savedMedia;
    return Page::templates;
}

void CreationWorkspaceState::setSearch(const QString& search)
{
    if (m_search == search)
        return;
    m_search = search;
    emit changed();
    emit creationsChanged();
}

void CreationWorkspaceState::setShowArchived(bool archived)
{
    if (m_showArchived == archived)
        return;
    m_showArchived = archived;
    emit changed();
    emit creationsChanged();
}

QList<CreationProject> CreationWorkspaceState::shownCreations() const
{
    QList<CreationProject> shown;
    for (const CreationProject& project : m_store.projects()) {
        if (project.archived == m_showArchived && LocaleSearch::contains(project.title, m_search))
            shown.append(project);
    }
    // The comparison has to stay a strict ">", since ">=" would call equal times ordered both
    // ways, which the sort does not allow. Times 3, 5, 5 come out as the first 5, the second 5,
    // then 3.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const CreationProject& a, const CreationProject& b) { return a.updated > b.updated; });
    return shown;
}

QString CreationWorkspaceState::emptyTitle() const
{
    return m_showArchived ? QStringLiteral("No archived creations") : QStringLiteral("Your next idea starts here");
}

// ---- notices and header ----

std::optional<QString> CreationWorkspaceState::libraryError() const
{
    return m_store.error();
}

bool CreationWorkspaceState::offersLibraryRecovery() const
{
    // Being read-only is not enough: the offer also needs something to recover from.
    return m_store.readOnly() && m_store.hasRecovery();
}

bool CreationWorkspaceState::showsPendingEdits() const
{
    return !m_store.pendingEdits().isEmpty();
}

bool CreationWorkspaceState::writable() const
{
    return !m_store.readOnly();
}

// ---- new creations ----

void CreationWorkspaceState::create(CreationKind kind)
{
    const QString title = QStringLiteral("Untitled ") + label(kind).toLower();
    if (kind == CreationKind::video) {
        // Nothing is stored for a video yet; it reaches the store only through
        // choosePresentation(), so cancelling leaves no trace in the library.
        startVideo(CreationProject(title, kind));
        return;
    }
    std::optional<CreationProject> saved;
    // The id to open is taken from the project that save() returns. attempt() gives true only
    // after that assignment, so saved holds a value here.
    if (attempt([&] { saved = m_store.save(CreationProject(title, kind)); }))
        select(saved->id);
}

void CreationWorkspaceState::startVideo(const CreationProject& project)
{
    // A video already waiting is replaced without being saved.
    m_pendingVideo = project;
    emit changed();
}

void CreationWorkspaceState::choosePresentation(CreatorPreviewPresentation presentation)
{
    if (!m_pendingVideo)
        return;
    // The pending video is taken out before saving, so a failed save cannot leave it waiting, and
    // a repeated call during the save stops at the check above.
    CreationProject project = *std::exchange(m_pendingVideo, std::nullopt);
    project.video.previewPresentation = presentation;
    // The canvas flag follows from the choice and overwrites what the project or template carried:
    // guided gives true, every other presentation false.
    project.video.guidedCanvas = presentation == CreatorPreviewPresentation::guided;
    std::optional<CreationProject> saved;
    if (attempt([&] { saved = m_store.save(project); }))
        select(saved->id);
    // attempt() signals only failures, so this is what tells views after a successful save that no
    // video is waiting.
    emit changed();
}

void CreationWorkspaceState::cancelPresentation()
{
    if (!m_pendingVideo)
        return;
    m_pendingVideo.reset();
    emit changed();
}

void CreationWorkspaceState::setImportSettingsVisible(bool visible)
{
    if (m_importSettingsVisible == visible)
        return;
    m_importSettingsVisible = visible;
    emit changed();
}

void CreationWorkspaceState::setConversionVisible(bool visible)
{
    if (m_conversionVisible == visible)
        return;
    m_conversionVisible = visible;
    emit changed();
}

void CreationWorkspaceState::conversionOpened(const QUuid& id)
{
    select(id);
}

void CreationWorkspaceState::recoverLibrary()
{
    attempt([&] { m_store.recoverLibrary(); });
    // Emitted whether or not recovery worked, so the notices and the header are read again from
    // the store in both cases.
    emit libraryStateChanged();
}

// ---- deletion ----

void CreationWorkspaceState::requestDeletion(const CreationProject& project)
{
    if (!canDelete())
        return;
    m_deletionTarget = project;
    emit changed();
}

bool CreationWorkspaceState::offersTrashingCopies() const
{
    // Computed from the store on each call and not cached, so the answer can differ between two
    // calls for the same target.
    return m_deletionTarget && !m_store.copiedMediaForCleanup(*m_deletionTarget, m_content).isEmpty();
}

void CreationWorkspaceState::cancelDeletion()
{
    if (!m_deletionTarget)
        return;
    m_deletionTarget.reset();
    emit changed();
}

void CreationWorkspaceState::deleteKeepingFiles()
{
    if (!m_deletionTarget)
        return;
    // The local copy keeps the project available for afterDeletion() once the member is empty.
    // Emptying it first also ends the confirmation when the store refuses; a retry has to begin
    // with requestDeletion().
    const CreationProject target = *std::exchange(m_deletionTarget, std::nullopt);
    if (attempt([&] { m_store.deleteProject(target); }))
        afterDeletion(target);
    emit changed();
}

void CreationWorkspaceState::deleteTrashingCopies()
{
    if (!m_deletionTarget)
        return;
    const CreationProject target = *std::exchange(m_deletionTarget, std::nullopt);
    std::optional<QString> note;
    if (attempt([&] { note = m_store.deleteProject(target, true, m_content, trash ? *trash : FileTrash::system()); })) {
        afterDeletion(target);
        // A note can accompany a deletion that succeeded. It shares the alert with real failures,
        // so a set error does not prove that the creation is still there. It is stored after
        // afterDeletion() and published by the changed() below.
        if (note)
            m_error = note;
    }
    emit changed();
}

void CreationWorkspaceState::afterDeletion(const CreationProject& deleted)
{
    // Deleting a creation that is not open leaves the selection alone. With nothing selected the
    // empty optional never equals an id, so no signal is sent.
    if (selectedID() == deleted.id)
        select(std::nullopt);
}

void CreationWorkspaceState::clearError()
{
    if (!m_error)
        return;
    m_error.reset();
    emit changed();
}

// ---- cards ----

QString CreationWorkspaceState::summary(const CreationProject& project)
{
    return label(project.kind) + QStringLiteral(" · ") + QString::number(project.exports.size())
        + QStringLiteral(" exports");
}

QString CreationWorkspaceState::edited(const QDateTime& updated, const QString& locale,
                                       const std::optional<QTimeZone>& zone)
{
    return QStringLiteral("Edited ") + IcuText::localeDate(updated, locale, zone, true);
}

std::optional<QString> CreationWorkspaceState::graphicCoverFile(const CreationProject& project)
{
    if (project.kind != CreationKind::graphic || project.exports.isEmpty())
        return std::nullopt;
    // Only the last export is tried: if it does not resolve, there is no cover, even when an
    // earlier export would.
    const std::optional<QUrl> file = project.exports.last().file.resolvedURL();
    if (!file)
        return std::nullopt;
    return file->toLocalFile();
}
