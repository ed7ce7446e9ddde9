/*
 * Keeps a filtered list of saved media in step with two stores, along with the pending attach and
 * removal choices of the tab. Store signals and search edits take the same path: rebuild the
 * entries, then emit entriesChanged, then changed. Attach and removal requests just set or clear
 * an optional and emit changed; the list follows when a store reports a change.
 */
#include "library/SavedMediaLibraryState.h"

#include "library/CreationFailure.h"
#include "library/CreationStore.h"

#include "planner/ContentStore.h"

#include "base/FileTrash.h"
#include "base/LocaleSearch.h"

SavedMediaLibraryState::SavedMediaLibraryState(CreationStore& store, ContentStore& content,
                                               std::function<void(const QUuid&)> openPost, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_content(content)
    , m_openPost(std::move(openPost))
{
    // The rebuild comes before both signals so that a listener reading entries() sees the new
    // list.
    const auto update = [this] {
        recompute();
        emit entriesChanged();
        emit changed();
    };
    connect(&m_store, &CreationStore::projectsChanged, this, update);
    connect(&m_store, &CreationStore::savedExportsChanged, this, update);
    connect(&m_store, &CreationStore::readOnlyChanged, this, update);
    connect(&m_store, &CreationStore::pendingEditsChanged, this, update);
    connect(&m_content, &ContentStore::postsChanged, this, update);
    // The first list is built without signals, as nothing can be connected to this object yet.
    recompute();
}

QString SavedMediaLibraryState::removalMessage(const QString& title)
{
    return title + QStringLiteral(" will be removed from Saved media and project export lists. Original footage is kept.");
}

QString SavedMediaLibraryState::postLabel(const ContentPost& post)
{
    QString label = post.title + QStringLiteral(" · ") + post.plannedDay;
    if (post.isFullyPosted())
        label += QStringLiteral(" · Posted");
    return label;
}

QString SavedMediaLibraryState::displayTitle(const CreationExport& entry)
{
    return entry.file.displayTitle(std::nullopt, std::nullopt);
}

bool SavedMediaLibraryState::canAttach(const Entry& entry) const
{
    // Availability dates from the last rebuild, while both read-only states are asked for at the
    // time of the call.
    return entry.available && !m_store.readOnly() && !m_content.readOnly();
}

void SavedMediaLibraryState::setSearch(const QString& search)
{
    // Unchanged text returns early, which avoids a rebuild and its disk reads.
    if (m_search == search)
        return;
    m_search = search;
    recompute();
    emit entriesChanged();
    emit changed();
}

void SavedMediaLibraryState::openPost(const QUuid& postID) const
{
    if (m_openPost)
        m_openPost(postID);
}

void SavedMediaLibraryState::requestAttach(const CreationExport& entry)
{
    m_attachment = entry;
    emit changed();
}

void SavedMediaLibraryState::closeAttach()
{
    if (!m_attachment)
        return;
    m_attachment.reset();
    emit changed();
}

void SavedMediaLibraryState::requestTrash(const CreationExport& entry)
{
    m_trashTarget = entry;
    emit changed();
}

void SavedMediaLibraryState::confirmTrash()
{
    if (!m_trashTarget)
        return;
    // The target is taken out before the store is called, so a listener that runs during the call
    // already sees no pending removal. The local copy also keeps the entry usable when the list is
    // rebuilt meanwhile.
    const CreationExport target = *std::exchange(m_trashTarget, std::nullopt);
    if (const auto failure = CreationFailure::of(
            [&] { m_store.trashSavedMedia(target, m_content, trash ? *trash : FileTrash::system()); }))
        m_error = failure;
    emit changed();
}

void SavedMediaLibraryState::keepFile()
{
    if (!m_trashTarget)
        return;
    m_trashTarget.reset();
    emit changed();
}

void SavedMediaLibraryState::recompute()
{
    m_entries.clear();
    for (const CreationExport& file : m_store.savedMedia(m_content)) {
        const QString title = displayTitle(file);
        // An entry stays if either its title or its file name matches; an empty search keeps
        // everything.
        if (!m_search.isEmpty() && !LocaleSearch::contains(title, m_search)
            && !LocaleSearch::contains(file.file.name, m_search))
            continue;
        // An export without a managed flag counts as managed, so the store decides whether it can
        // be trashed; an explicit false rules that out without asking.
        m_entries.append(Entry{
            .file = file,
            .title = title,
            .posts = m_store.postsUsing(file.file, m_content),
            .available = file.file.resolvedURL().has_value(),
            .canTrash = file.isManagedExport.value_or(true) && m_store.canTrashSavedMedia(file, m_content),
        });
    }
}
