#pragma once

#include "timeline/ClipAttribute.h"

#include "model/VideoAudioClip.h"
#include "model/VideoClip.h"
#include "model/VideoTimelineSelection.h"

#include <QSet>

#include <optional>

struct VideoDesign;

// The settings of one copied clip: a video clip with its companion audio clip, or an audio clip.
// Later edits of the project do not change it.
struct ClipAttributeSnapshot {
    std::optional<VideoClip> video;
    std::optional<VideoAudioClip> audio;

    ClipAttributeSnapshot() = default;
    // A video clip brings the audio clip its companionAudioID names; titles, graphics and ids
    // that name nothing give an empty snapshot.
    ClipAttributeSnapshot(const VideoTimelineSelection& item, const VideoDesign& design);

    bool operator==(const ClipAttributeSnapshot&) const = default;

    // The groups this snapshot can paste; RED RAW only from a clip on a RED file.
    QSet<ClipAttribute> available() const;

    // Applies the chosen groups to the targets' clips: video groups to video clips (RED RAW only
    // onto clips on a RED file), audio groups to selected audio clips and to the companions of
    // selected video clips (source channels only between clips of one media path). Timing, sources,
    // ids and links are never touched. The number of groups applied, one per group and clip.
    int paste(const QSet<ClipAttribute>& attributes, const QSet<VideoTimelineSelection>& targets,
              VideoDesign& design) const;
};
