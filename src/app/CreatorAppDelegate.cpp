/*
 * Answers a quit request by committing editor text, then asking only if the open store still has
 * unsaved edits.
 */
#include "CreatorAppDelegate.h"

#include "library/CreationStore.h"

#include "base/EditorTextBuffers.h"

CreatorAppDelegate::CreatorAppDelegate(std::shared_ptr<CreatorQuitAlert> alert)
    : m_alert(std::move(alert))
{
}

CreatorAppDelegate::TerminateReply CreatorAppDelegate::applicationShouldTerminate()
{
    // Must precede the check, which could otherwise miss text still held in editors.
    EditorTextBuffers::flushAll();
    const CreationStore* store = creationStore.data();
    if (!store || store->pendingEdits().isEmpty())
        return TerminateReply::terminateNow;
    return m_alert->run() == CreatorQuitAlert::Response::quitWithoutSaving ? TerminateReply::terminateNow
                                                                          : TerminateReply::terminateCancel;
}
