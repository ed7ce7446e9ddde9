/*
 * Builds a creation in memory and saves it as the last step, so an exception from the lookup or
 * the shaping leaves the creation store untouched.
 */
#include "CreationActions.h"

#include "library/CreationStore.h"
#include "planner/ContentStore.h"

CreationProject saveStartedCreation(CreationStore& creations, const ContentStore& content, CreationKind kind,
                                    const std::optional<QUuid>& postID, const QString& fallbackTitle,
                                    const std::function<void(CreationProject&)>& shape)
{
    std::optional<ContentPost> post;
    if (postID)
        post = content.post(*postID);
    CreationProject project(post ? post->title : fallbackTitle, kind);
    if (postID)
        project.linkedPostIDs = {*postID};
    // Runs after title and link are set, so it can override both.
    if (shape)
        shape(project);
    return creations.save(project);
}
