#pragma once

#include "model/VideoDestination.h"
#include "model/VideoProfileSettings.h"

#include <QList>
#include <QString>

#include <optional>

// One preview pane of the viewer: the settings it shows and the destinations it stands for. A
// working value, never stored.
struct VideoPreviewGroup {
    VideoProfileSettings settings;
    QList<VideoDestination> destinations; // the first one leads
    std::optional<VideoDestination> paneDestination; // the one destination of a single workspace pane
    std::optional<QString> combinedKey; // raw values of a combined pane's destinations joined by "-"

    VideoPreviewGroup(VideoProfileSettings settings, QList<VideoDestination> destinations,
                      std::optional<VideoDestination> paneDestination, std::optional<QString> combinedKey);

    bool operator==(const VideoPreviewGroup&) const = default;

    // The settings key, then "-shared" for the shared vertical pane, "-pane-" and the pane
    // destination, and "-combined-" and the combined key, each when it applies.
    QString id() const;
};
