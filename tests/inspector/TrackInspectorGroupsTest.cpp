/*
 * Checks the functions behind the inspector for several selected tracks: sorting the selection
 * into audio and video groups, editing one value for a group, and copying effects across it. Track
 * keys select the tracks, a group is a list of track copies in project order, and edits go back
 * through a binding to the whole design. The binding counts its writes, since an edit of many
 * tracks must arrive as a single write. Tests find tracks by their index in the shared sample
 * design, so changing its order changes what they check.
 */
#include "inspector/TrackInspectorGroups.h"

#include "controller/VideoTimelineEditorQueries.h"

#include "timeline/TimelineTestProject.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using namespace TrackInspectorGroups;
using VideoTimelineEditorQueries::trackKey;

namespace {

// A project behind a binding that counts its writes.
struct Project {
    VideoDesign design;
    int writes = 0;

    EditorBinding<VideoDesign> binding()
    {
        // The getter returns a copy and the setter replaces the entire design, so an edit must
        // read the current design, change it and write it back once. Changing a copy alone has no
        // effect on the project.
        return {[this] { return design; },
                [this](const VideoDesign& next) {
                    design = next;
                    ++writes;
                }};
    }
};

// Brightness serves only as a marker here: different values show which track a set of effects was
// copied from.
VideoVisualEffects tinted(double brightness)
{
    VideoVisualEffects effects;
    effects.brightness = brightness;
    return effects;
}

// Video tracks 10, 11, audio tracks 20, 21, 22, an explicit title track "T" and one implicit lane.
VideoDesign groupsDesign()
{
    VideoDesign design;
    // Clearing first fixes the indexes whatever a new design starts with: 0 and 1 are video 10 and
    // 11, and 2, 3 and 4 are audio 20, 21 and 22.
    design.tracks.clear();
    for (int n : {10, 11})
        design.tracks.append(VideoTimelineTrack(uid(n), QStringLiteral("Video %1").arg(n), VideoTrackKind::video));
    for (int n : {20, 21, 22})
        design.tracks.append(VideoTimelineTrack(uid(n), QStringLiteral("Audio %1").arg(n), VideoTrackKind::audio));
    // Only some tracks get settings of their own, so a copy or a mixed group shows: video 10 is
    // tinted, and audio 20 is muted with a high-pass at 120.
    design.tracks[0].videoEffects = tinted(0.3);
    design.tracks[2].muted = true;
    design.tracks[2].audioEffects.highPassHz = 120;
    design.titleTracks << VideoTitleTrack(tinted(0.5), QStringLiteral("T"), QStringLiteral("Lower thirds"));
    // Title 5 is put on lane "T", while title 6 names no lane. Its lane is therefore worked out
    // from the titles and has no entry in titleTracks.
    design.titles = {onLane(title(5, 0, 2), QStringLiteral("T")), title(6, 0, 2)};
    return design;
}

// The lane's id is computed, so tests look it up instead of writing it down. The result is empty
// if "T" is the only lane.
QString implicitLane(const VideoDesign& design)
{
    for (const TitleTimelineLane& lane : design.compactTitleLanes(std::nullopt))
        if (lane.id != QStringLiteral("T"))
            return lane.id;
    return {};
}

} // namespace

TEST(TrackInspectorGroups, GroupsHoldSelectedTracksOfOneKindInProjectOrder)
{
    const VideoDesign design = groupsDesign();
    // Keys are read in either case; title lanes and graphics belong to neither group.
    const QSet<QString> selected{trackKey(uid(22)), trackKey(uid(20)).toLower(), trackKey(uid(11)),
                                 QStringLiteral("T"), graphicsKey};
    // The selection is a set without order, so the result follows the design: 20 comes before 22
    // although 22 is listed first above.
    const QList<VideoTimelineTrack> audio = bulkAudio(design, selected);
    ASSERT_EQ(audio.size(), 2);
    EXPECT_EQ(audio[0].id, uid(20));
    EXPECT_EQ(audio[1].id, uid(22));
    const QList<VideoTimelineTrack> video = bulkVideo(design, selected);
    ASSERT_EQ(video.size(), 1);
    EXPECT_EQ(video[0].id, uid(11));
    // The headline counts all five selected keys, including the lane and graphics, while the two
    // groups together hold only three tracks.
    EXPECT_EQ(selectionHeadline(selected.size()), QStringLiteral("5 tracks selected"));
    EXPECT_EQ(groupHeadline(VideoTrackKind::audio, 2), QStringLiteral("Audio · 2 tracks"));
    EXPECT_EQ(groupHeadline(VideoTrackKind::video, 1), QStringLiteral("Video · 1 tracks"));
}

TEST(TrackInspectorGroups, GroupValueReadsTheFirstTrackAndWritesTheGroupOnce)
{
    Project project{groupsDesign()};
    const QSet<QString> selected{trackKey(uid(20)), trackKey(uid(21)), trackKey(uid(10))};
    const QList<VideoTimelineTrack> audio = bulkAudio(project.design, selected);

    // A mixed mute shows the first track's; switching sets the whole group.
    EditorBinding<bool> muted = bulkValue(project.binding(), audio, &VideoTimelineTrack::muted, false);
    EXPECT_TRUE(muted.value());
    muted.setValue(false);
    EXPECT_EQ(project.writes, 1);
    for (const VideoTimelineTrack& track : project.design.tracks)
        EXPECT_FALSE(track.muted) << track.name.toStdString();

    // Level reaches the audio tracks only, never the selected video track or unselected tracks.
    bulkValue(project.binding(), audio, &VideoTimelineTrack::gain, 1.0).setValue(0.5);
    EXPECT_EQ(project.writes, 2);
    // By index: the two video tracks stay at 1, audio 20 and 21 become 0.5, and audio 22 stays at
    // 1 because it is not selected.
    const QList<double> gains{1, 1, 0.5, 0.5, 1};
    for (qsizetype i = 0; i < gains.size(); ++i)
        EXPECT_EQ(project.design.tracks[i].gain, gains[i]) << i;

    // Opacity on the video group leaves every audio track alone.
    const QList<VideoTimelineTrack> video = bulkVideo(project.design, selected);
    bulkValue(project.binding(), video, &VideoTimelineTrack::opacity, 1.0).setValue(0.25);
    EXPECT_EQ(project.design.tracks[0].opacity, 0.25);
    EXPECT_EQ(project.design.tracks[1].opacity, 1);
    EXPECT_EQ(project.writes, 3);
}

TEST(TrackInspectorGroups, GroupValueFallsBackAndWritesEvenWhenNoTrackIsLeft)
{
    Project project{groupsDesign()};
    // An empty group has no first track to read, so the fallback passed as the last argument is
    // returned.
    EXPECT_EQ(bulkValue(project.binding(), {}, &VideoTimelineTrack::pan, -0.5).value(), -0.5);
    // Track 99 is in the group but not in the design, as when a track is deleted while its group
    // is still on show. The value then comes from the group's own copy, 2, not from the fallback
    // of 1.
    QList<VideoTimelineTrack> gone{VideoTimelineTrack(uid(99), QStringLiteral("Gone"), VideoTrackKind::audio)};
    gone[0].gain = 2;
    EditorBinding<double> gain = bulkValue(project.binding(), gone, &VideoTimelineTrack::gain, 1.0);
    EXPECT_EQ(gain.value(), 2); // the group as it stood
    const VideoDesign before = project.design;
    gain.setValue(0.1);
    // The write still happens, but with no matching track the design it carries is equal to the
    // old one.
    EXPECT_EQ(project.writes, 1);
    EXPECT_EQ(project.design, before);
}

TEST(TrackInspectorGroups, FirstVisualKeySkipsUnselectedAndAudioKeys)
{
    const VideoDesign design = groupsDesign();
    const QString lane = implicitLane(design);
    // Display order: lanes, graphics, video tracks from the last, audio tracks.
    const QStringList order{QStringLiteral("T"),  lane,           graphicsKey,    trackKey(uid(11)),
                            trackKey(uid(10)), trackKey(uid(20)), trackKey(uid(21)), trackKey(uid(22))};
    // The answer is the first selected key in display order that is not in the audio group. With
    // video 10 and 11 selected the result is 11, since the order lists it first.
    const struct {
        const char* what;
        QSet<QString> selected;
        std::optional<QString> key;
    } cases[] = {
        {"two audio tracks and a lane", {trackKey(uid(20)), trackKey(uid(21)), lane}, lane},
        {"audio only", {trackKey(uid(20)), trackKey(uid(21))}, std::nullopt},
        {"video tracks in display order", {trackKey(uid(10)), trackKey(uid(11))}, trackKey(uid(11))},
        {"lanes come first", {trackKey(uid(10)), QStringLiteral("T")}, QStringLiteral("T")},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& entry : cases) {
        // The audio group is passed in because a key alone does not tell an audio track from a
        // lane or a video track.
        const QList<VideoTimelineTrack> audio = bulkAudio(design, entry.selected);
        EXPECT_EQ(firstVisualTrackKey(order, entry.selected, audio), entry.key) << entry.what;
    }
}

TEST(TrackInspectorGroups, AudioCopyWritesTheFirstChainOnTheGroupInOneWrite)
{
    Project project{groupsDesign()};
    const QSet<QString> selected{trackKey(uid(20)), trackKey(uid(22)), trackKey(uid(10))};
    const QList<VideoTimelineTrack> audio = bulkAudio(project.design, selected);
    EXPECT_EQ(audioCopyTitle(audio.first().name), QStringLiteral("Use Audio 20's effects on selected audio tracks"));
    // Audio 20 comes first in the group, so its 120 high-pass goes to 22. Audio 21 is not selected
    // and keeps the open value, and the selected video track keeps its tint.
    copyAudioEffects(project.binding(), audio);
    EXPECT_EQ(project.writes, 1);
    EXPECT_EQ(project.design.tracks[4].audioEffects.highPassHz, 120);
    EXPECT_EQ(project.design.tracks[3].audioEffects.highPassHz, VideoAudioEffects::openHighPassHz);
    EXPECT_EQ(project.design.tracks[0].videoEffects, tinted(0.3));

    // One track: written, nothing changes.
    const VideoDesign before = project.design;
    copyAudioEffects(project.binding(), bulkAudio(project.design, {trackKey(uid(20))}));
    EXPECT_EQ(project.writes, 2);
    EXPECT_EQ(project.design, before);
}

TEST(TrackInspectorGroups, VisualCopyFromALaneSetsVideoTitleAndGraphicsInOneWrite)
{
    Project project{groupsDesign()};
    const QString lane = implicitLane(project.design);
    const QSet<QString> selected{QStringLiteral("T"), lane, trackKey(uid(11)), trackKey(uid(20)), graphicsKey};
    // Supplies the effects of lane "T". The setter fails the test, because finding the source of a
    // copy must only read.
    const EditorBinding<VideoVisualEffects> overlay{[&project] { return *project.design.titleTracks[0].effects; },
                                                    [](const VideoVisualEffects&) { FAIL(); }};
    const VideoVisualEffects source = visualSource(project.design, QStringLiteral("T"), overlay);
    EXPECT_EQ(source, tinted(0.5));
    const VideoAudioEffects audioBefore = project.design.tracks[3].audioEffects;
    copyVisualEffects(project.binding(), selected, source);
    EXPECT_EQ(project.writes, 1);
    const VideoDesign& design = project.design;
    EXPECT_EQ(design.tracks[1].videoEffects, source);
    EXPECT_EQ(design.tracks[0].videoEffects, tinted(0.3)); // not selected
    EXPECT_EQ(design.tracks[3].audioEffects, audioBefore);
    EXPECT_EQ(design.graphicsTrackEffects, source);
    // Effects are stored on title tracks, so the implicit lane needs an entry of its own to hold
    // them. The list grows from one to two.
    ASSERT_EQ(design.titleTracks.size(), 2); // the implicit lane became a track with its id
    for (const VideoTitleTrack& track : design.titleTracks)
        EXPECT_EQ(track.effects, source) << track.id.toStdString();
    // Accepts either position, since the place of the new entry in the list is not part of what is
    // checked.
    EXPECT_TRUE(design.titleTracks[0].id == lane || design.titleTracks[1].id == lane);
}

TEST(TrackInspectorGroups, VisualSourceOfAMediaTrackAndOverlayHeadings)
{
    const VideoDesign design = groupsDesign();
    // This binding brings no effects of its own, so the 0.3 below can only come from video track
    // 10. A key that matches nothing gives default effects.
    const EditorBinding<VideoVisualEffects> none{};
    EXPECT_EQ(visualSource(design, trackKey(uid(10)), none), tinted(0.3));
    EXPECT_EQ(visualSource(design, QStringLiteral("missing"), none), VideoVisualEffects{});
    EXPECT_EQ(overlayHeading(design, graphicsKey), QStringLiteral("Graphics"));
    EXPECT_EQ(overlayHeading(design, QStringLiteral("T")), design.titleTracks[0].label());
    // An explicit lane is headed by its own label, while an implicit one has no title track to
    // take a name from and gets the general heading.
    EXPECT_EQ(overlayHeading(design, implicitLane(design)), QStringLiteral("Titles"));
}
