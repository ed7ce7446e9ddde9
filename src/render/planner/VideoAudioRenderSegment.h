#pragma once

#include <QList>
#include <QUrl>

#include <utility>

// One pre-rendered audio span of the export mixdown: a stretch of a cached audio file placed on the
// timeline with its level, linear fades and the voice-over spans that duck it.
struct VideoAudioRenderSegment {
    QUrl url;
    double sourceStart = 0; // seconds into the file
    double duration = 0;    // seconds
    double position = 0;    // timeline seconds
    double gain = 1;        // linear
    double fadeIn = 0;      // seconds; 0 means none
    double fadeOut = 0;     // seconds; 0 means none
    QList<std::pair<double, double>> voices; // (start, end) timeline seconds; empty when never ducked

    bool operator==(const VideoAudioRenderSegment&) const = default;
};
