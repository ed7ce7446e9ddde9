#pragma once

#include "captions/CaptionCue.h"

#include "model/EmbeddedAudioChannel.h"
#include "model/VideoMediaReference.h"
#include "model/VideoTimelineSelection.h"

#include <QList>

#include <optional>

struct VideoDesign;

// The video or audio clip that automatic captions are made from: its timeline item, media, the
// source span it plays, where it begins on the timeline, its speed and its enabled source channels.
struct ClipCaptionSource {
    VideoTimelineSelection item; // always a video or audio clip
    VideoMediaReference media;
    double start = 0;    // in point, source seconds
    double end = 0;      // out point, source seconds
    double position = 0; // timeline seconds at which the clip begins
    double speed = 1;
    std::optional<QList<EmbeddedAudioChannel>> channels; // absent: every audio channel of the media

    // Field by field; a change tells that the clip was moved, trimmed, retimed, relinked or given
    // other channels.
    bool operator==(const ClipCaptionSource&) const = default;

    // The source for a selected timeline item. Throws VideoEditorError when the item is no longer
    // there, is a freeze frame, or is a title or graphic.
    static ClipCaptionSource selected(const VideoTimelineSelection& item, const VideoDesign& design);

    // Caption phrases in timeline seconds from words timed in source seconds counted from the in
    // point: short gaps closed, a phrase ending after wordsPerCaption words, a long pause or a
    // sentence mark, and held within the clip's span.
    QList<CaptionCue> timelineCues(const QList<CaptionCue>& words, int wordsPerCaption) const;
};
