/*
 * Holds the id and design binding of one editor at a time; attaching, or a refresh or detach under
 * the held id, raises a revision number sent to listeners.
 */
#include "settings/CreatorTimelineSettingsContext.h"

CreatorTimelineSettingsContext& CreatorTimelineSettingsContext::shared()
{
    static CreatorTimelineSettingsContext context;
    return context;
}

void CreatorTimelineSettingsContext::attach(const QUuid& owner, EditorBinding<VideoDesign> project)
{
    m_owner = owner;
    m_project = std::move(project);
    raise();
}

void CreatorTimelineSettingsContext::refresh(const QUuid& owner)
{
    if (m_owner == owner)
        raise();
}

void CreatorTimelineSettingsContext::detach(const QUuid& owner)
{
    // A late detach from an editor already replaced must not clear its successor's binding.
    if (m_owner != owner)
        return;
    m_owner.reset();
    m_project = {};
    raise();
}

void CreatorTimelineSettingsContext::raise()
{
    ++m_revision;
    emit revisionChanged(m_revision);
}
