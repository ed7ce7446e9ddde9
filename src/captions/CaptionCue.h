#pragma once

#include <QString>

// One timed piece of caption text: a SubRip cue, a transcribed word or a caption phrase.
struct CaptionCue {
    double start = 0; // seconds
    double end = 0;   // seconds
    QString text;

    bool operator==(const CaptionCue&) const = default;
};
