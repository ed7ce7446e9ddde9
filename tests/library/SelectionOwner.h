#pragma once

#include "library/CreationWorkspaceState.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

// The owner of the Create area's selection, as the shell is: every write is reported to the
// observers.
struct SelectionOwner {
    std::optional<QUuid> id;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> observers;
    int writes = 0;

    // A change made by the owner itself (another area opening a creation).
    void set(const std::optional<QUuid>& value)
    {
        id = value;
        for (const auto& [receiver, changed] : observers) {
            if (receiver)
                changed();
        }
    }

    CreationSelection selection()
    {
        return {
            .get = [this] { return id; },
            .set =
                [this](const std::optional<QUuid>& value) {
                    ++writes;
                    set(value);
                },
            .observe = [this](QObject* receiver, std::function<void()> changed) {
                observers.append({receiver, std::move(changed)});
            },
        };
    }
};
