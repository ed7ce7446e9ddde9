#pragma once

#include "model/CreatorEditingWorkspace.h"
#include "model/VideoDestination.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

// The viewer's share of the editor screen's view state. Lasts as long as the editor screen; never stored.
struct ViewerState {
    bool singleViewer = false;   // one viewer forced on by the user
    bool expandedViewer = false; // the one viewer shown enlarged
    CreatorEditingWorkspace creativeWorkspace = CreatorEditingWorkspace::edit;
    std::optional<QString> profileID;       // output profile chosen for the viewer
    std::optional<QString> editingFormatID; // output profile whose footage framing is open
    QMap<QString, VideoDestination> previewDestinations; // chosen platform tab by preview group id
    QSet<QString> collapsedPanes;                        // ids of single-platform panes collapsed by the user

    bool operator==(const ViewerState&) const = default;
};
