#pragma once

#include "model/VideoTimelineSelection.h"

#include <QString>
#include <QUuid>

#include <optional>

// The editor screen's state that a framing gesture reads and writes besides the viewer's own.
struct FramingEditorState {
    std::optional<VideoTimelineSelection> selection;
    QString inspectorPage;
    std::optional<QUuid> selectedTrackID;
    bool previewManipulating = false; // a framing gesture runs

    // The selected video clip's id, none when the selection is something else.
    std::optional<QUuid> selectedVideo() const
    {
        if (selection && selection->kind == VideoTimelineSelection::Kind::video)
            return selection->id;
        return std::nullopt;
    }

    bool operator==(const FramingEditorState&) const = default;
};
