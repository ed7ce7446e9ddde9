#pragma once

#include <QString>

// What the inspector column shows, in the order the selection is looked at.
enum class InspectorPageKind { tracks, overlayTrack, track, graphic, video, audio, title, prompt };

// The page and the element it is for: a page is made anew only when either changes.
struct InspectorPage {
    InspectorPageKind kind = InspectorPageKind::prompt;
    // The track keys of the bulk page joined by ",", the overlay track's key, or the element's id.
    QString key;

    bool operator==(const InspectorPage&) const = default;
};
