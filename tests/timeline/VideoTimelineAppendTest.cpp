/*
 * Pins down how clips are appended to the timeline and how a video clip's sound is split off into
 * an audio clip of its own. Each test builds a small VideoDesign, lets the Editing functions
 * change it in place and then checks the result, often by id. Separation works as a chain: the new
 * sound copies the clip's span, lands on an audio track named after the video track, switches off
 * the clip's own sound and takes over its captions. soundProject gives the video track an unusual
 * mix, so that a copied mix can be told from a neutral one.
 */
#include "TimelineEditChecks.h"
#include "TimelineTestProject.h"

#include "timeline/VideoTimelineAppend.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;
namespace Editing = VideoTimelineEditing;

namespace {

const QUuid primaryVideo = VideoTimelineTrack::primaryVideoID;
const QUuid primaryAudio = VideoTimelineTrack::primaryAudioID;
const QUuid secondVideo = uid(500);

// Ids from a counter far from the numbers the test projects use.
class TestUuids final : public UuidSource {
public:
    // The counter goes up before it is used, so a fresh source gives uid(9001) first. A test that
    // expects that exact id needs a source of its own.
    QUuid make() override { return uid(9000 + ++m_count); }

private:
    int m_count = 0;
};

// Returns a pointer into design.tracks, or null when no track has the id. The pointer holds only
// until that list changes, so read what you need before the next edit.
const VideoTimelineTrack* findTrack(const VideoDesign& design, const QUuid& id)
{
    for (const VideoTimelineTrack& track : design.tracks)
        if (track.id == id)
            return &track;
    return nullptr;
}

const VideoAudioClip* findAudio(const VideoDesign& design, const QUuid& id)
{
    for (const VideoAudioClip& sound : design.audio)
        if (sound.id == id)
            return &sound;
    return nullptr;
}

// A clip with sound at 3 s playing 1...6 s at double speed; the primary video track has a mix of
// its own and the project a source gain of 0.5.
VideoDesign soundProject()
{
    VideoDesign design;
    design.sourceGain = 0.5;
    VideoTimelineTrack& video = design.tracks[0];
    // These values differ from the neutral mix of gain 1, pan 0, not muted and not solo, so a
    // field that was not carried over shows up in the comparison.
    video.gain = 0.8;
    video.pan = -0.5;
    video.muted = true;
    video.solo = true;
    video.audioEffects.highPassHz = 120;
    VideoClip picture = clip(1, 3, 1, 6);
    picture.speed = 2;
    picture.hasSourceAudio = true;
    picture.audioEffects.lowPassHz = 9000;
    design.clips = {picture};
    return design;
}

} // namespace

// The new position is the latest end among the clips of the chosen track alone. On the primary
// track clip 2 ends at 8 + 4 = 12; the clip on the other track, the 30 s sound and the 40 s title
// do not count.
TEST(VideoTimelineAppend, PlacesTheClipAtTheEndOfItsVideoTrack)
{
    VideoDesign design;
    design.tracks.append(VideoTimelineTrack(secondVideo, QStringLiteral("Video 2"), VideoTrackKind::video));
    VideoClip later = clip(3, 10, 10);
    later.trackID = secondVideo;
    design.clips = {clip(1, 0, 5), clip(2, 8, 4), later};
    design.audio = {sound(4, 0, 0, 30)};
    design.titles = {title(5, 0, 40)};
    TestUuids uuids;

    // Position 99 and the clip's own track are both overwritten: with no track requested, the clip
    // goes to the primary video track.
    VideoClip added = clip(6, 99, 2);
    added.trackID = secondVideo;
    Editing::appendClip(added, std::nullopt, design, uuids);
    EXPECT_EQ(design.clips.last().position, 12);
    EXPECT_EQ(design.clips.last().trackID, primaryVideo);
    EXPECT_EQ(design.clips.last().id, uid(6));

    Editing::appendClip(clip(7, 0, 1), secondVideo, design, uuids);
    EXPECT_EQ(design.clips.last().position, 20);
    EXPECT_EQ(design.clips.last().trackID, secondVideo);

    // An audio track or an unknown track counts as none.
    for (const QUuid& track : {primaryAudio, uid(777)}) {
        Editing::appendClip(clip(8, 0, 1), track, design, uuids);
        EXPECT_EQ(design.clips.last().trackID, primaryVideo);
    }
    // Clip 6 ended at 14, the first pass of the loop put a 1 s clip there, and the second pass
    // follows at 15.
    EXPECT_EQ(design.clips.last().position, 15);
    EXPECT_EQ(design.tracks.size(), 3);
}

TEST(VideoTimelineAppend, MakesAVideoTrackWhenThereIsNone)
{
    VideoDesign design;
    design.tracks = {VideoTimelineTrack::primaryAudio()};
    TestUuids uuids;
    // An audio track cannot take the clip, so a video track is made with the first id of the
    // source and added after the audio track. That track is empty, which puts the clip at 0
    // instead of its own 7.
    Editing::appendClip(clip(1, 7, 2), primaryAudio, design, uuids);
    ASSERT_EQ(design.tracks.size(), 2);
    EXPECT_EQ(design.tracks[1], VideoTimelineTrack(uid(9001), QStringLiteral("Video 1"), VideoTrackKind::video));
    EXPECT_EQ(design.clips[0].trackID, uid(9001));
    EXPECT_EQ(design.clips[0].position, 0);
}

TEST(VideoTimelineSeparateAudio, TheSoundCoversTheClipsSpanOnATrackNamedAfterItsTrack)
{
    // The two modes differ only in the mix they expect. Keeping it turns the project's source gain
    // into the sound's gain of 0.5 and copies the video track's gain, pan, mute, solo and effects
    // to the new audio track.
    for (bool preserve : {false, true}) {
        SCOPED_TRACE(preserve ? "keeping the legacy mix" : "neutral mix");
        VideoDesign design = soundProject();
        design.titles = {TimelineEditChecks::caption(uid(30), uid(1), 3.5, 4)};
        TestUuids uuids;
        const std::optional<QUuid> made = Editing::separateAudio(uid(1), true, preserve, design, uuids);
        ASSERT_TRUE(made.has_value());

        const VideoAudioClip* sound = findAudio(design, *made);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->position, 3);
        // In point, out point and speed are copied unchanged, so picture and sound both last (6 -
        // 1) / 2 = 2.5 s and cover 3 to 5.5 s.
        EXPECT_EQ(sound->inPoint, 1);
        EXPECT_EQ(sound->outPoint, 6);
        EXPECT_EQ(sound->sourceDuration, 60);
        EXPECT_EQ(sound->speed, 2);
        EXPECT_EQ(sound->fadeIn, 0);
        EXPECT_EQ(sound->fadeOut, 0);
        EXPECT_EQ(sound->role, VideoAudioRole::source);
        EXPECT_EQ(sound->source, design.clips[0].source);
        // The clip's own effects move to the sound in both modes, unlike the effects of the track.
        EXPECT_EQ(sound->audioEffects.lowPassHz, 9000);
        EXPECT_EQ(sound->raw, std::nullopt);
        EXPECT_EQ(sound->sourceChannels, std::nullopt);
        EXPECT_EQ(sound->gain, preserve ? 0.5 : 1);

        const VideoTimelineTrack* track = findTrack(design, sound->trackID);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->name, QStringLiteral("Video 1 audio"));
        EXPECT_EQ(track->kind, VideoTrackKind::audio);
        EXPECT_EQ(design.tracks.last().id, track->id);
        EXPECT_EQ(track->gain, preserve ? 0.8 : 1);
        EXPECT_EQ(track->pan, preserve ? -0.5 : 0);
        EXPECT_EQ(track->muted, preserve);
        EXPECT_EQ(track->solo, preserve);
        EXPECT_EQ(track->audioEffects, preserve ? design.tracks[0].audioEffects : VideoAudioEffects());

        const VideoClip& picture = design.clips[0];
        // The clip's own sound has to go off, or it would be heard together with the separated
        // copy.
        EXPECT_FALSE(picture.sourceAudioEnabled);
        EXPECT_EQ(Editing::companion(Selection::video(uid(1)), design), Selection::audio(*made));
        EXPECT_TRUE(Editing::isLinked(Selection::video(uid(1)), design));
        // The caption named the clip before; it now names the sound, and its time stays the same.
        EXPECT_EQ(design.titles[0].captionSourceID, *made);
        EXPECT_EQ(design.titles[0].start, 3.5);
    }

    // Unlinked when asked.
    VideoDesign design = soundProject();
    const std::optional<QUuid> made = Editing::separateAudio(uid(1), false, false, design);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(Editing::companion(Selection::video(uid(1)), design), Selection::audio(*made));
    EXPECT_FALSE(Editing::isLinked(Selection::video(uid(1)), design));
}

TEST(VideoTimelineSeparateAudio, ClipsOfOneTrackGatherTheirSoundOnOneTrack)
{
    for (bool preserve : {false, true}) {
        SCOPED_TRACE(preserve ? "keeping the legacy mix" : "neutral mix");
        VideoDesign design = soundProject();
        VideoClip second = clip(2, 10, 2);
        second.hasSourceAudio = true;
        design.clips.append(second);
        // hasSourceAudio is left unset on clip 3. That does not stop separateAudio, whereas an
        // explicit false does.
        design.clips.append(clip(3, 20, 2));
        TestUuids uuids;

        const QUuid firstSound = *Editing::separateAudio(uid(1), true, preserve, design, uuids);
        const qsizetype tracks = design.tracks.size();
        const QUuid shared = findAudio(design, firstSound)->trackID;
        const QUuid secondSound = *Editing::separateAudio(uid(2), true, preserve, design, uuids);
        EXPECT_EQ(findAudio(design, secondSound)->trackID, shared);
        EXPECT_EQ(design.tracks.size(), tracks);
        EXPECT_EQ(findAudio(design, secondSound)->gain, preserve ? 0.5 : 1);

        // Once that track's mix differs from the video track's, keeping the legacy mix needs a new track.
        for (VideoTimelineTrack& track : design.tracks)
            if (track.id == shared)
                track.gain = 0.3;
        // When the mix is kept, a track is shared only if its mix matches: 0.3 against the video
        // track's 0.8 forces one more track. In neutral mode the sound joins the shared track
        // despite its changed gain.
        const QUuid thirdSound = *Editing::separateAudio(uid(3), true, preserve, design, uuids);
        EXPECT_EQ(findAudio(design, thirdSound)->trackID == shared, !preserve);
        EXPECT_EQ(design.tracks.size(), preserve ? tracks + 1 : tracks);
    }
}

TEST(VideoTimelineSeparateAudio, AnExistingCompanionIsReused)
{
    VideoDesign design = soundProject();
    VideoAudioClip existing = sound(2, 3, 1, 6);
    pair(design.clips[0], existing, false);
    design.audio = {existing};
    design.titles = {TimelineEditChecks::caption(uid(30), uid(1), 3.5, 4)};
    const qsizetype tracks = design.tracks.size();

    // An existing companion is returned by its id instead of a new sound being made. The clip's
    // own sound still goes off and the pair becomes linked, but the caption keeps naming the clip.
    EXPECT_EQ(Editing::separateAudio(uid(1), true, false, design), uid(2));
    EXPECT_EQ(design.audio.size(), 1);
    EXPECT_EQ(design.tracks.size(), tracks);
    EXPECT_FALSE(design.clips[0].sourceAudioEnabled);
    EXPECT_TRUE(Editing::isLinked(Selection::video(uid(1)), design));
    EXPECT_EQ(design.titles[0].captionSourceID, uid(1));
    EXPECT_EQ(design.audio[0].gain, 1);
}

TEST(VideoTimelineSeparateAudio, RefusalsLeaveTheProjectAlone)
{
    VideoDesign base = soundProject();
    // Clips 2 to 4 each fail one condition: no source sound, source sound switched off, and an in
    // point equal to the out point. Id 42 names no clip.
    VideoClip silent = clip(2, 0, 2);
    silent.hasSourceAudio = false;
    VideoClip muted = clip(3, 0, 2);
    muted.sourceAudioEnabled = false;
    VideoClip empty = clip(4, 0, 5, 5);
    VideoClip oneSided = clip(5, 0, 2);
    oneSided.companionAudioID = uid(6);
    VideoAudioClip elsewhere = sound(6, 0, 0, 2);
    elsewhere.companionVideoID = uid(99);
    base.clips.append({silent, muted, empty, oneSided});
    base.audio = {elsewhere};

    for (int n : {2, 3, 4, 42}) {
        VideoDesign design = base;
        EXPECT_EQ(Editing::separateAudio(uid(n), true, true, design), std::nullopt) << n;
        // Comparing the whole design shows that a refusal leaves no half-made track or changed
        // flag behind.
        EXPECT_EQ(design, base) << n;
        EXPECT_EQ(Editing::detachAudio(uid(n), design), std::nullopt) << n;
        EXPECT_EQ(design, base) << n;
    }
    // A one-sided reference is no companion: the clip gets a sound of its own.
    VideoDesign design = base;
    const std::optional<QUuid> made = Editing::separateAudio(uid(5), true, true, design);
    ASSERT_TRUE(made.has_value());
    EXPECT_NE(*made, uid(6));
    // Index 4 is clip 5, because soundProject already put clip 1 in the list. Its old reference to
    // sound 6 is replaced by the new id.
    EXPECT_EQ(design.clips[4].companionAudioID, *made);
}

TEST(VideoTimelineSeparateAudio, DetachCarriesTheLegacyMixAndRedSettings)
{
    VideoDesign design = soundProject();
    design.clips[0].source.path = QStringLiteral("/media/A001.R3D");
    design.clips[0].raw.iso = 1600;
    VideoClip stray = clip(2, 0, 2);
    stray.trackID = uid(404); // names no track
    design.clips.append(stray);
    TestUuids uuids;

    // Detaching keeps the mix without being asked and leaves the two clips as companions that are
    // not linked.
    const QUuid red = *Editing::detachAudio(uid(1), design, uuids);
    const VideoAudioClip* redSound = findAudio(design, red);
    EXPECT_EQ(redSound->raw, design.clips[0].raw);
    EXPECT_EQ(redSound->gain, 0.5);
    EXPECT_EQ(redSound->companionVideoID, uid(1));
    EXPECT_FALSE(redSound->linkedAV);
    EXPECT_FALSE(design.clips[0].linkedAV);
    EXPECT_EQ(design.clips[0].companionAudioID, red);
    EXPECT_EQ(findTrack(design, redSound->trackID)->gain, 0.8);

    const QUuid strayed = *Editing::detachAudio(uid(2), design, uuids);
    const VideoTimelineTrack* track = findTrack(design, findAudio(design, strayed)->trackID);
    // With no video track to take a name or mix from, the name has no number and the mix is that
    // of a newly built track.
    VideoTimelineTrack expected(track->id, QStringLiteral("Video audio"), VideoTrackKind::audio);
    EXPECT_EQ(*track, expected);
}

TEST(VideoTimelineSeparateKnownAudio, HandlesClipsWhoseSoundIsKnown)
{
    VideoDesign design = soundProject();
    design.clips[0].hasSourceAudio.reset();
    design.clips.append(clip(2, 10, 2));
    const VideoDesign unknown = design;
    // An unset hasSourceAudio is passed over here, although separateAudio itself would accept it.
    EXPECT_EQ(Editing::separateKnownAudio(design), 0);
    EXPECT_EQ(design, unknown);

    design.clips[0].hasSourceAudio = true;
    design.clips[1].hasSourceAudio = true;
    VideoClip linkedAlready = clip(3, 20, 2);
    linkedAlready.hasSourceAudio = true;
    VideoAudioClip companion = sound(4, 20, 0, 2);
    pair(linkedAlready, companion, false);
    VideoClip quiet = clip(5, 30, 2);
    quiet.hasSourceAudio = false;
    design.clips.append({linkedAlready, quiet});
    design.audio = {companion};

    // The result counts clips handled, not sounds made: clips 1 and 2 get new sounds, while clip 3
    // reuses sound 4. That one was in the list first, so the new sounds are at index 1 and 2.
    EXPECT_EQ(Editing::separateKnownAudio(design), 3);
    for (int i : {0, 1, 2}) {
        EXPECT_FALSE(design.clips[i].sourceAudioEnabled) << i;
        EXPECT_TRUE(Editing::isLinked(Selection::video(design.clips[i].id), design)) << i;
    }
    EXPECT_TRUE(design.clips[3].sourceAudioEnabled);
    EXPECT_EQ(design.audio.size(), 3);
    // Clips 1 and 2 share one new track with the video track's mix.
    EXPECT_EQ(design.audio[1].trackID, design.audio[2].trackID);
    EXPECT_EQ(findTrack(design, design.audio[1].trackID)->gain, 0.8);
    // A second run finds nothing to do, because the handled clips now have their own sound
    // switched off.
    EXPECT_EQ(Editing::separateKnownAudio(design), 0);
}
