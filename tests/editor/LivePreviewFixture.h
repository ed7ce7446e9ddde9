/*
 * Gives controller tests previews with inspectable contents. The constructor swaps the fake
 * planner's plan function for one that builds frame instructions, an audio composition and a mix
 * from the design. A test builds a design with the base fixture, changes it through the controller
 * and then reads the result back from the players' current items. The snapshots of compositions
 * and seek counts are meant to be taken before and after a change and compared.
 */
#pragma once

#include "EditorControllerFixture.h"

#include "render/compositor/VideoFrameInstruction.h"

#include "model/VideoAudioClip.h"

#include <QMap>

#include <memory>

// The controller on plans shaped like the planner's: one frame instruction per clip over its span,
// its layer carrying the clip's look in that output (clips scoped away from an output have none),
// titles drawn on a small canvas, and one composition audio track per project audio track with
// its lane in the preview mix.
class LivePreviewFixture : public EditorControllerFixture {
public:
    static constexpr Geometry::Size canvas{108, 192};
    // Video layers number their tracks from 1 by clip position, so starting audio at 100 keeps the
    // two ranges apart for up to 99 clips.
    static constexpr qint32 firstAudioTrackID = 100;

protected:
    LivePreviewFixture()
    {
        // The base constructor has already handed this planner to the controller. Both hold the
        // same object, so the new function serves every later plan.
        planner->plan = [](const VideoDesign& design, const VideoOutputProfile& profile) {
            return livePlan(design, profile);
        };
    }

    // `sourceSize`: of every clip's upright frames, as the planner finds it (none unless given).
    static VideoRenderPlan livePlan(const VideoDesign& design, const VideoOutputProfile& profile,
                                    Geometry::Size sourceSize = {})
    {
        VideoRenderPlan plan = FakePreviewPlanner::defaultPlan(design, profile);
        const QString id = profile.id();
        auto video = std::make_shared<MediaVideoComposition>(*plan.videoComposition);
        const QList<VideoRenderedTitle> titles = VideoFrameInstruction::renderTitles(design, canvas, id);
        const std::optional<VideoDestination> destination = design.destination(id);
        for (qsizetype i = 0; i < design.clips.size(); ++i) {
            const VideoClip& clip = design.clips[i];
            QList<VideoFrameLayer> layers;
            // A clip without a scope shows everywhere. One scoped to TikTok alone gets a layer in
            // the TikTok output and none in the Reels output; an output without a destination
            // shows unscoped clips only.
            if (!clip.destinationScope || (destination && clip.destinationScope->contains(*destination))) {
                VideoFrameLayer layer;
                layer.trackID = qint32(i + 1);
                layer.timelineTrackID = clip.trackID;
                layer.framing = clip.framing(profile);
                layer.opacity = clip.opacity;
                layer.scale = clip.scale;
                layer.offsetX = clip.offsetX;
                layer.offsetY = clip.offsetY;
                layer.rotation = clip.rotation;
                layer.videoEffects = clip.videoEffects;
                layer.clipID = clip.id;
                layer.sourceSize = sourceSize;
                layers.append(layer);
            }
            const MediaTimeRange span = MediaTimeRange::fromStartEnd(
                MediaTime::fromSeconds(clip.position), MediaTime::fromSeconds(clip.position + clip.duration()));
            // A clip hidden in this output still gets its instruction, with no layers, so the
            // instructions stay in step with the clips.
            video->instructions.append(std::make_shared<VideoFrameInstruction>(span, layers, design, canvas, id, true,
                                                                               titles));
        }
        plan.videoComposition = video;

        auto composition = MediaComposition::create();
        VideoPreviewMix mix;
        qint32 trackID = firstAudioTrackID;
        for (const VideoTimelineTrack& track : design.tracks) {
            // Tracks of other kinds are passed over without using up an ID: the first audio track
            // gets 100 and the next 101, even with a video track between them.
            if (track.kind != VideoTrackKind::audio)
                continue;
            // The empty range gives the track the design's full length without needing any media
            // file.
            composition->addTrack(MediaTrackKind::audio, trackID)
                ->insertEmptyTimeRange({MediaTime{}, MediaTime::fromSeconds(design.duration())});
            mix.parameters.append(MediaAudioMixInputParameters(trackID));
            mix.lanes.insert(trackID, {track.id, VideoTrackKind::audio});
            ++trackID;
        }
        plan.composition = composition->copy();
        plan.audioMix = mix.mix(design);
        plan.previewMix = mix;
        // The meter reads the composition and mix just stored in the plan, so it has to be made
        // after them.
        plan.meterSource.emplace(plan.composition, plan.audioMix, nullptr, mix.parameters, mix.lanes, plan.duration);
        return plan;
    }

    // A project of `seconds` with a second video clip and a music clip on a second audio track.
    static VideoDesign twoClips(double seconds = 10)
    {
        VideoDesign design = project(seconds);
        VideoMediaReference other;
        other.path = QStringLiteral("/media/other.mov");
        VideoClip second(other, seconds);
        design.clips.append(second);
        design.tracks.append(VideoTimelineTrack(QUuid::createUuid(), QStringLiteral("Audio 2"), VideoTrackKind::audio));
        VideoMediaReference song;
        song.path = QStringLiteral("/media/song.wav");
        VideoAudioClip music(song, seconds, VideoAudioRole::music, 0);
        // The ID is read after the new track was appended, which makes last() the second audio
        // track.
        music.trackID = design.tracks.last().id;
        design.audio = {music};
        return design;
    }

    std::shared_ptr<const MediaVideoComposition> compositionOf(const QString& profileID) const
    {
        return player(profileID).currentItem()->videoComposition();
    }
    // The cast is unchecked and relies on livePlan adding nothing but VideoFrameInstruction. The
    // reference stays valid only while something, usually the player's item, still holds the
    // composition; a test that replaces the composition must fetch it again.
    const VideoFrameInstruction& instruction(const QString& profileID, qsizetype index = 0) const
    {
        return static_cast<const VideoFrameInstruction&>(*compositionOf(profileID)->instructions.at(index));
    }
    // The map shares ownership of the compositions, so an old one stays alive and a new one cannot
    // reuse its address. Comparing pointers from two snapshots therefore shows which outputs were
    // given a new composition.
    QMap<QString, std::shared_ptr<const MediaVideoComposition>> compositions() const
    {
        QMap<QString, std::shared_ptr<const MediaVideoComposition>> result;
        for (auto it = controller->players().cbegin(); it != controller->players().cend(); ++it)
            result.insert(it.key(), it.value()->currentItem()->videoComposition());
        return result;
    }
    QMap<QString, qsizetype> seekCounts() const
    {
        QMap<QString, qsizetype> result;
        for (auto it = controller->players().cbegin(); it != controller->players().cend(); ++it)
            result.insert(it.key(), seeksOf(it.key()).size());
        return result;
    }
};
