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
    std::optional<QString> linksGroupID; // preview group whose link checklist is open
    bool platformLinksVisible = false;   // the platform link panel is shown
    bool destinationsVisible = false;    // the destination sheet is shown
    // Platforms chosen in the link panel for new platform versions.
    QSet<VideoDestination> variationDestinations{VideoDestination::tikTok, VideoDestination::instagramReels,
                                                 VideoDestination::youtubeShorts, VideoDestination::facebookReels,
                                                 VideoDestination::snapchat};

    bool operator==(const ViewerState&) const = default;
};
