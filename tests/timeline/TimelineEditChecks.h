#pragma once

#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelinePrimaryLane.h"

#include "model/CaptionSourceTiming.h"
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

#include <QUuid>

// Checks the timeline engine tests run after each edit.
namespace TimelineEditChecks {

inline std::string text(const QUuid& id)
{
    return id.toString().toStdString();
}

// The clips of the primary lane lie end to end from 0 in their primary order.
inline void expectPacked(const VideoDesign& design)
{
    double cursor = 0;
    for (const QUuid& id : VideoTimelineEditing::primaryOrder(design)) {
        const std::optional<VideoTimelineRange> range =
            VideoTimelineEditing::range(VideoTimelineSelection::video(id), design);
        ASSERT_TRUE(range.has_value());
        EXPECT_NEAR(range->position, cursor, 1e-9) << text(id);
        cursor = range->end();
    }
}

// No clip or audio clip names a companion that is gone.
inline void expectNoDanglingCompanions(const VideoDesign& design)
{
    for (const VideoClip& clip : design.clips) {
        if (clip.companionAudioID) {
            const bool found = std::any_of(design.audio.cbegin(), design.audio.cend(),
                                           [&](const VideoAudioClip& sound) { return sound.id == *clip.companionAudioID; });
            EXPECT_TRUE(found) << "clip " << text(clip.id);
        }
    }
    for (const VideoAudioClip& sound : design.audio) {
        if (sound.companionVideoID) {
            const bool found = std::any_of(design.clips.cbegin(), design.clips.cend(),
                                           [&](const VideoClip& clip) { return clip.id == *sound.companionVideoID; });
            EXPECT_TRUE(found) << "audio clip " << text(sound.id);
        }
    }
}

// Every caption tied to a clip that exists before and after shows the same source moment of it.
inline void expectCaptionsFollow(const VideoDesign& before, const VideoDesign& after)
{
    for (const VideoTitle& caption : after.titles) {
        if (caption.isCaption != true || !caption.captionSourceID)
            continue;
        const auto earlier = std::find_if(before.titles.cbegin(), before.titles.cend(),
                                          [&](const VideoTitle& title) { return title.id == caption.id; });
        const std::optional<CaptionSourceTiming::Clock> was = CaptionSourceTiming::clock(*caption.captionSourceID, before);
        const std::optional<CaptionSourceTiming::Clock> is = CaptionSourceTiming::clock(*caption.captionSourceID, after);
        if (earlier == before.titles.cend() || !was || !is)
            continue;
        EXPECT_NEAR(was->sourceTime(earlier->start), is->sourceTime(caption.start), 1e-9) << text(caption.id);
        EXPECT_NEAR(was->sourceTime(earlier->end), is->sourceTime(caption.end), 1e-9) << text(caption.id);
    }
}

// A caption tied to the clip or audio clip with the source id, shown over the timeline span.
inline VideoTitle caption(const QUuid& id, const QUuid& sourceID, double start, double end)
{
    VideoTitle title;
    title.id = id;
    title.start = start;
    title.end = end;
    title.isCaption = true;
    title.captionSourceID = sourceID;
    return title;
}

} // namespace TimelineEditChecks
