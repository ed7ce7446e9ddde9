#pragma once

#include "model/VideoDestination.h"
#include "model/VideoProfileSettings.h"

#include <QList>
#include <QString>

#include <optional>

// One rendered output serving one or more destinations. A working value, never stored.
struct VideoOutputProfile {
    VideoProfileSettings settings;
    QList<VideoDestination> destinations; // fixed destination order; the first stands for the output
    std::optional<QString> variant;        // "shared", a separate destination's number, or none
    bool guidedCanvasPreview = false;

    VideoOutputProfile() = default;
    VideoOutputProfile(VideoProfileSettings settings, QList<VideoDestination> destinations,
                       std::optional<QString> variant, bool guidedCanvasPreview)
        : settings(settings), destinations(std::move(destinations)), variant(std::move(variant)),
          guidedCanvasPreview(guidedCanvasPreview)
    {
    }

    bool operator==(const VideoOutputProfile&) const = default;

    // The settings key, then "-" and the variant when one is set.
    QString id() const;
    // "TikTok, Instagram Reels"
    QString destinationNames() const;
    // "9:16 · TikTok, Instagram Reels"
    QString label() const;
};
