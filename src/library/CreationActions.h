#pragma once

#include "library/CreationKind.h"
#include "library/CreationProject.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class ContentStore;
class CreationStore;

// What the planner and the post detail may ask of the workspace that hosts them: start a new
// creation (of a kind, for a post or none) or open a stored one. Both do nothing by default.
struct CreationActions {
    std::function<void(CreationKind, const std::optional<QUuid>&)> startCreation;
    std::function<void(const QUuid&)> openCreation;

    void start(CreationKind kind, const std::optional<QUuid>& postID) const
    {
        if (startCreation)
            startCreation(kind, postID);
    }
    void open(const QUuid& creationID) const
    {
        if (openCreation)
            openCreation(creationID);
    }
};

// Makes and saves a new creation of the kind, titled after the post when the content store holds
// it, else the fallback title, and linked to the post id whenever one is given (found or not).
// `shape` adjusts the creation before the save. Returns the creation as saved; the store's
// refusal (ContentError) passes through and nothing is saved.
CreationProject saveStartedCreation(CreationStore& creations, const ContentStore& content, CreationKind kind,
                                    const std::optional<QUuid>& postID, const QString& fallbackTitle,
                                    const std::function<void(CreationProject&)>& shape = {});
