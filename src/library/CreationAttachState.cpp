/*
 * Keeps the selection for attaching a finished file and passes it to the creation store. The
 * choices, the media notice and the permission are worked out from the stores on each call;
 * signals from the stores are forwarded as changed() so that a view reads them again. attach()
 * uses the current selection and turns a failure into error text.
 */
#include "library/CreationAttachState.h"

#include "library/CreationFailure.h"
#include "library/CreationStore.h"

#include "planner/ContentStore.h"

#include <algorithm>

CreationAttachState::CreationAttachState(CreationStore& store, ContentStore& content, std::optional<QUuid> projectID,
                                         CreationExport exported, std::optional<QUuid> preferredPostID,
                                         std::function<void(const QUuid&)> didAttach, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_content(content)
    , m_projectID(std::move(projectID))
    , m_export(std::move(exported))
    , m_didAttach(std::move(didAttach))
{
    if (preferredPostID) {
        // Applies the same filter as choices(): a preferred post that is gone or already has a
        // posting record is dropped, and the selection starts empty.
        if (const auto post = m_content.post(*preferredPostID); post && post->posted.isEmpty())
            m_postID = preferredPostID;
    }
    const auto redraw = [this] { emit changed(); };
    connect(&m_content, &ContentStore::postsChanged, this, redraw);
    connect(&m_store, &CreationStore::readOnlyChanged, this, redraw);
}

QList<CreationAttachState::Choice> CreationAttachState::choices() const
{
    QList<ContentPost> drafts;
    for (const ContentPost& post : m_content.posts())
        if (post.posted.isEmpty())
            drafts.append(post);
    // The stable sort keeps posts planned for the same day in the order the store lists them.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const ContentPost& a, const ContentPost& b) { return a.plannedDay < b.plannedDay; });
    QList<Choice> choices;
    for (const ContentPost& post : std::as_const(drafts))
        choices.append({post.id, post.plannedDay + QStringLiteral(" · ") + post.title});
    return choices;
}

std::optional<QString> CreationAttachState::mediaNotice() const
{
    if (!m_postID)
        return std::nullopt;
    const auto post = m_content.post(*m_postID);
    if (!post || post->attachments.isEmpty())
        return std::nullopt;
    return QStringLiteral("This post already has %1 media file(s).").arg(post->attachments.size());
}

bool CreationAttachState::canAttach() const
{
    return m_postID && !m_content.readOnly() && !m_store.readOnly();
}

void CreationAttachState::setPostID(const std::optional<QUuid>& postID)
{
    if (m_postID == postID)
        return;
    m_postID = postID;
    // Consent to replace was given for the previous post's media and must not carry over to
    // another's.
    m_replace = false;
    emit changed();
}

void CreationAttachState::setReplace(bool replace)
{
    if (m_replace == replace)
        return;
    m_replace = replace;
    emit changed();
}

bool CreationAttachState::attach()
{
    if (!m_postID)
        return false;
    // A copy, so the callback gets the id that was attached even if a slot run during the store
    // call changes the selection.
    const QUuid postID = *m_postID;
    const auto failure = CreationFailure::of([&] {
        if (m_projectID)
            m_store.attach(m_export, *m_projectID, postID, m_content, m_replace);
        else
            m_store.attachSavedMedia(m_export, postID, m_content, m_replace);
    });
    if (failure) {
        // The selection and the replace choice stay as they are, so the same attempt can be
        // repeated.
        m_error = failure;
        emit changed();
        return false;
    }
    if (m_didAttach)
        m_didAttach(postID);
    return true;
}
