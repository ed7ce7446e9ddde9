/*
 * Checks what a design derives from its destinations, overrides and timeline length, and how
 * deleting a media track edits it. Destinations are first grouped into outputs with ids; looking
 * up a destination, choosing which destinations an edit reaches and the delivery notes all build
 * on that grouping. The track tests work on a separate timeline of linked clips and sounds and
 * look at what survives on the other side of a cut link. Most expectations compare whole lists, so
 * order and repetition count as well as content.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;

// Reduces the outputs to their ids in list order, so that one comparison covers number, order and
// settings.
QStringList ids(const QList<VideoOutputProfile>& profiles)
{
    QStringList result;
    for (const VideoOutputProfile& profile : profiles)
        result.append(profile.id());
    return result;
}

// Leaves short edge and frame rate at their defaults, so the 1080 and 30 in the expected ids check
// those defaults too.
VideoDesign project(QList<D> destinations)
{
    VideoDesign design;
    design.destinations = std::move(destinations);
    return design;
}

// A project whose timeline lasts the given seconds.
VideoDesign lasting(double seconds, QList<D> destinations)
{
    // The graphic is the only item on the timeline, so its end sets the project's length.
    VideoDesign design = project(std::move(destinations));
    VideoGraphic graphic;
    graphic.start = 0;
    graphic.end = seconds;
    design.graphics = {graphic};
    return design;
}

// The note texts are compared word for word, so a change of wording has to be made here as well.
const QString shortsLength = QStringLiteral(
    "This video is longer than three minutes, so it does not fit YouTube Shorts. Shorten it for Shorts or use a regular "
    "YouTube upload.");
const QString shortsShape =
    QStringLiteral("YouTube Shorts needs a vertical or square video. This export includes a landscape Shorts version.");
const QString ultraHD = QStringLiteral(
    "You selected 4K for a social export. The default 1080p is usually a better balance of upload time and quality; "
    "platforms may resize or reject larger dimensions.");
const QString largeFile = QStringLiteral(
    "At least one export is estimated above 500 MB. Expect a longer upload; check the destination's current limit before "
    "posting. This is a size warning, not a platform rejection.");

} // namespace

TEST(VideoDesignProfiles, DestinationsWithEqualSettingsShareOneOutputInDestinationOrder)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    QList<VideoOutputProfile> profiles = design.profiles();
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles[0].id(), QStringLiteral("1080x1920-30-High-h264"));
    EXPECT_EQ(profiles[0].destinations, (QList<D>{D::tikTok, D::instagramReels, D::youtubeShorts}));
    EXPECT_FALSE(profiles[0].guidedCanvasPreview);

    // YouTube defaults to landscape, so its settings differ from the portrait three and it gets a
    // second output.
    design.destinations.append(D::youtube);
    EXPECT_EQ(ids(design.profiles()), (QStringList{"1080x1920-30-High-h264", "1920x1080-30-High-h264"}));

    // Enabling order does not matter, and a destination listed twice is one.
    EXPECT_EQ(ids(project({D::youtube, D::tikTok, D::youtube}).profiles()),
              (QStringList{"1080x1920-30-High-h264", "1920x1080-30-High-h264"}));
    EXPECT_TRUE(project({}).profiles().isEmpty());
}

TEST(VideoDesignProfiles, SharedVerticalAndSeparateDestinationsGetOutputsOfTheirOwn)
{
    // Both destinations have the same settings, yet the shared vertical one is not merged with
    // TikTok. It also comes first although it is listed second.
    VideoDesign shared = project({D::tikTok, D::sharedVertical});
    EXPECT_EQ(ids(shared.profiles()), (QStringList{"1080x1920-30-High-h264-shared", "1080x1920-30-High-h264"}));
    EXPECT_EQ(shared.profiles()[1].destinations, QList<D>{D::tikTok});

    VideoDesign separate = project({D::tikTok, D::instagramReels});
    // Separating TikTok adds the suffix to its own id only; Reels keeps the plain one.
    separate.separateDestinations = {D::tikTok};
    EXPECT_EQ(ids(separate.profiles()), (QStringList{"1080x1920-30-High-h264-0", "1080x1920-30-High-h264"}));

    // The number is the position in destination order without the shared vertical destination.
    const QList<D> all = allCases<D>();
    VideoDesign every = project(all);
    every.separateDestinations = QSet<D>(all.begin(), all.end());
    QStringList variants;
    // An output without a variant would show up as "none", which the expected list does not
    // contain.
    for (const VideoOutputProfile& profile : every.profiles())
        variants.append(profile.variant.value_or(QStringLiteral("none")));
    EXPECT_EQ(variants, (QStringList{"shared", "0", "1", "2", "3", "4", "5", "6", "7"}));
}

TEST(VideoDesignProfiles, OverridesAndTheTimelineFormatDecideTheSettings)
{
    VideoDesign design = project({D::tikTok, D::instagramReels});
    // Overrides are keyed by the destination's raw value. This one differs from the default in
    // quality alone, which is enough to split Reels from TikTok.
    design.overrides.insert(QStringLiteral("Instagram Reels"),
                            VideoProfileSettings{VideoAspect::portrait, 1080, 30, VideoQuality::standard});
    EXPECT_EQ(ids(design.profiles()), (QStringList{"1080x1920-30-High-h264", "1080x1920-30-Standard-h264"}));

    design.timelineShortEdge = 720;
    design.timelineFPS = 60;
    // A destination without an override follows the timeline's 720 and 60 and keeps its own
    // aspect, even when it is not enabled as here. Reels still answers from its override.
    EXPECT_EQ(design.settings(D::instagramFeed), (VideoProfileSettings{VideoAspect::feed, 720, 60, VideoQuality::high}));
    EXPECT_EQ(design.settings(D::instagramReels).quality, VideoQuality::standard);
}

TEST(VideoDesignProfiles, DestinationForAnOutputId)
{
    const VideoDesign design = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    // Three destinations share this output, and the first in destination order stands for it.
    EXPECT_EQ(design.destination(QStringLiteral("1080x1920-30-High-h264")), D::tikTok);
    EXPECT_EQ(design.destination(QStringLiteral("1920x1080-30-High-h264")), std::nullopt);
    EXPECT_EQ(design.destination(QStringLiteral("shared")), std::nullopt);
}

TEST(VideoDesignProfiles, EditingDestinationsFollowLinking)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube});
    // Snapchat is not enabled, so its presence in the unlinked set must not affect the results.
    design.unlinkedDestinations = {D::youtube, D::snapchat};
    const QSet<D> linked{D::tikTok, D::instagramReels};
    EXPECT_EQ(design.editingDestinations(std::nullopt), linked);
    EXPECT_EQ(design.editingDestinations(QStringLiteral("1920x1080-30-High-h264")), QSet<D>{D::youtube});
    EXPECT_EQ(design.editingDestinations(QStringLiteral("1080x1920-30-High-h264")), linked);
    // An id that matches no output falls back to the linked destinations, the same answer as for
    // no id.
    EXPECT_EQ(design.editingDestinations(QStringLiteral("no such output")), linked);

    // An unlinked first destination stands alone even when it shares its output with linked ones.
    design.unlinkedDestinations = {D::tikTok};
    EXPECT_EQ(design.editingDestinations(QStringLiteral("1080x1920-30-High-h264")), QSet<D>{D::tikTok});
    // The output's first destination, TikTok, is linked, so the answer is the whole linked set.
    // That leaves out Reels although it shares the output, and includes YouTube although it has
    // another one.
    design.unlinkedDestinations = {D::instagramReels};
    EXPECT_EQ(design.editingDestinations(QStringLiteral("1080x1920-30-High-h264")), (QSet<D>{D::tikTok, D::youtube}));
}

TEST(VideoDesignDelivery, ShortsNotes)
{
    // The limit is 180 seconds inclusive: 181 brings the note and 180 does not. The shared
    // vertical output is treated like Shorts, while TikTok alone is not.
    EXPECT_TRUE(lasting(181, {D::tikTok}).deliveryNotes().isEmpty());
    EXPECT_EQ(lasting(181, {D::sharedVertical}).deliveryNotes(), QList<QString>{shortsLength});
    EXPECT_EQ(lasting(181, {D::youtubeShorts}).deliveryNotes(), QList<QString>{shortsLength});
    EXPECT_TRUE(lasting(180, {D::youtubeShorts}).deliveryNotes().isEmpty());

    struct Case {
        VideoAspect aspect;
        bool noted;
    };
    for (const Case& c : {Case{VideoAspect::landscape, true}, Case{VideoAspect::classic, true},
                          Case{VideoAspect::portrait, false}, Case{VideoAspect::square, false}, Case{VideoAspect::feed, false}}) {
        // Ten seconds keeps the length and size notes out, so the shape note is the only one that
        // can appear.
        VideoDesign design = lasting(10, {D::youtubeShorts, D::tikTok});
        design.overrides.insert(QStringLiteral("YouTube Shorts"), VideoProfileSettings{c.aspect, 1080, 30, VideoQuality::high});
        EXPECT_EQ(design.deliveryNotes(), c.noted ? QList<QString>{shortsShape} : QList<QString>{}) << rawValue(c.aspect).toStdString();
    }

    // Both Shorts notes, in order, and each once.
    VideoDesign both = lasting(200, {D::youtubeShorts});
    // 200 seconds is over the Shorts limit but well under the length at which even a 1080p high
    // quality file would bring the size note.
    both.overrides.insert(QStringLiteral("YouTube Shorts"), VideoProfileSettings{VideoAspect::landscape, 720, 24, VideoQuality::standard});
    EXPECT_EQ(both.deliveryNotes(), (QList<QString>{shortsLength, shortsShape}));
}

TEST(VideoDesignDelivery, UltraHDNoteOnlyForSocialOutputs)
{
    VideoDesign youtubeOnly = lasting(10, {D::youtube});
    // A short edge of 2160 is accepted without a note as long as YouTube is the only destination.
    youtubeOnly.timelineShortEdge = 2160;
    EXPECT_TRUE(youtubeOnly.deliveryNotes().isEmpty());

    VideoDesign withTikTok = lasting(10, {D::youtube, D::tikTok});
    withTikTok.timelineShortEdge = 2160;
    EXPECT_EQ(withTikTok.deliveryNotes(), QList<QString>{ultraHD});

    // One output serving YouTube and another destination.
    VideoDesign sharedOutput = lasting(10, {D::youtube, D::tikTok});
    const VideoProfileSettings wide{VideoAspect::landscape, 2160, 30, VideoQuality::high};
    sharedOutput.overrides.insert(QStringLiteral("YouTube"), wide);
    sharedOutput.overrides.insert(QStringLiteral("TikTok"), wide);
    // Guards the setup: with two outputs this would only repeat the case above instead of testing
    // a mixed one.
    ASSERT_EQ(sharedOutput.profiles().size(), 1);
    EXPECT_EQ(sharedOutput.deliveryNotes(), QList<QString>{ultraHD});
}

TEST(VideoDesignDelivery, SizeNoteFromTheEstimatedFileSize)
{
    // 1080 x 1920 at 30 fps, high quality: 8,709,120 + 192,000 bit/s, above 500 MB from about 449.4 s.
    EXPECT_TRUE(lasting(449, {D::tikTok}).deliveryNotes().isEmpty());
    EXPECT_EQ(lasting(449.5, {D::tikTok}).deliveryNotes(), QList<QString>{largeFile});

    // 2160 x 3840: about 114.2 s; the 4K note comes first, the size note once for two large outputs.
    VideoDesign ultra = lasting(114, {D::tikTok});
    ultra.timelineShortEdge = 2160;
    EXPECT_EQ(ultra.deliveryNotes(), QList<QString>{ultraHD});
    ultra.graphics[0].end = 114.3;
    // YouTube adds a landscape output with the same number of pixels, so both files are over the
    // limit.
    ultra.destinations.append(D::youtube);
    EXPECT_EQ(ultra.deliveryNotes(), (QList<QString>{ultraHD, largeFile}));

    // An empty project without outputs has nothing to say.
    EXPECT_TRUE(project({}).deliveryNotes().isEmpty());
}

namespace {

// Timeline with two linked pairs, each crossing between an extra track and a primary one. Deleting
// any one of the four tracks therefore breaks exactly one pair and leaves the other as a control.
struct LinkedTimeline {
    VideoDesign design;
    QUuid videoTrack{11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QUuid audioTrack{12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    // Clip A on the extra video track linked to sound A on the primary audio track; clip B on the
    // primary video track linked to sound B on the extra audio track; clip C alone on the primary track.
    LinkedTimeline()
    {
        // These go behind the two primary tracks that a new design already holds, which makes four
        // in total with the primary ones at indexes 0 and 1.
        design.tracks.append(VideoTimelineTrack(videoTrack, QStringLiteral("Video 2"), VideoTrackKind::video));
        design.tracks.append(VideoTimelineTrack(audioTrack, QStringLiteral("Audio 2"), VideoTrackKind::audio));
        design.clips = {makeClip(1, videoTrack, 0), makeClip(2, VideoTimelineTrack::primaryVideoID, 5),
                        makeClip(3, VideoTimelineTrack::primaryVideoID, 9)};
        design.audio = {makeSound(1, VideoTimelineTrack::primaryAudioID), makeSound(2, audioTrack)};
        // Linking works on list indexes and copies ids, so both lists must be filled before this.
        link(0, 0);
        link(1, 1);
        VideoTitle title;
        design.titles = {title};
    }

    static VideoClip makeClip(int n, const QUuid& track, double position)
    {
        VideoClip clip;
        // The second field is 2 for clips and 3 for sounds, so clip 1 and sound 1 do not share an
        // id.
        clip.id = QUuid(quint32(n), 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        clip.outPoint = 4;
        clip.position = position;
        clip.trackID = track;
        return clip;
    }

    static VideoAudioClip makeSound(int n, const QUuid& track)
    {
        VideoAudioClip sound;
        sound.id = QUuid(quint32(n), 3, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        sound.outPoint = 4;
        sound.trackID = track;
        return sound;
    }

    // Writes the id and the flag on both sides, so that whichever half survives a deletion has
    // something to clear. The arguments are list indexes, not the numbers given to makeClip and
    // makeSound.
    void link(int clip, int sound)
    {
        design.clips[clip].companionAudioID = design.audio[sound].id;
        design.clips[clip].linkedAV = true;
        design.audio[sound].companionVideoID = design.clips[clip].id;
        design.audio[sound].linkedAV = true;
    }
};

} // namespace

TEST(VideoDesignTrackDeletion, RemovesTheTrackAndItsClipsAndCutsLinksIntoThem)
{
    LinkedTimeline timeline;
    VideoDesign& design = timeline.design;
    design.deleteMediaTrack(timeline.videoTrack);

    EXPECT_EQ(design.tracks.size(), 3);
    EXPECT_EQ(design.clips.size(), 2);
    // Clip A is gone, so index 0 is now clip B, still at its old position 5.
    EXPECT_EQ(design.clips[0].position, 5); // no ripple
    ASSERT_EQ(design.audio.size(), 2);
    // Sound A lies on another track and is kept, but both its companion id and its flag must be
    // cleared.
    EXPECT_EQ(design.audio[0].companionVideoID, std::nullopt);
    EXPECT_FALSE(design.audio[0].linkedAV);
    EXPECT_TRUE(design.audio[1].linkedAV); // a link that did not point into the track stays
    EXPECT_EQ(design.titles.size(), 1);

    // Deleting the same track again, or one that was never there, must leave the design equal to
    // this copy.
    const VideoDesign once = design;
    design.deleteMediaTrack(timeline.videoTrack);
    EXPECT_EQ(design, once);
    design.deleteMediaTrack(QUuid(77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(design, once);
}

TEST(VideoDesignTrackDeletion, DeletingAnAudioTrackCutsLinksFromVideoClips)
{
    LinkedTimeline timeline;
    VideoDesign& design = timeline.design;
    design.deleteMediaTrack(timeline.audioTrack);

    EXPECT_EQ(design.tracks.size(), 3);
    ASSERT_EQ(design.audio.size(), 1);
    ASSERT_EQ(design.clips.size(), 3);
    // No clip was removed, so index 1 is still clip B, whose sound went with the track.
    EXPECT_EQ(design.clips[1].companionAudioID, std::nullopt);
    EXPECT_FALSE(design.clips[1].linkedAV);
    EXPECT_EQ(design.clips[1].position, 5);
    EXPECT_TRUE(design.clips[0].linkedAV);
}

TEST(VideoDesignTrackDeletion, PrimaryTracksAreEmptiedButKept)
{
    LinkedTimeline timeline;
    VideoDesign& design = timeline.design;
    design.deleteMediaTrack(VideoTimelineTrack::primaryVideoID);
    EXPECT_EQ(design.tracks.size(), 4);
    EXPECT_EQ(design.tracks[0], VideoTimelineTrack::primaryVideo());
    // Clips B and C were on the primary track; clip A on the extra track is the one left.
    ASSERT_EQ(design.clips.size(), 1);
    EXPECT_EQ(design.clips[0].trackID, timeline.videoTrack);
    EXPECT_EQ(design.audio[1].companionVideoID, std::nullopt);
    EXPECT_FALSE(design.audio[1].linkedAV);

    // Continues from the design emptied above. Sound A goes now, which cuts the link of clip A,
    // the last clip.
    design.deleteMediaTrack(VideoTimelineTrack::primaryAudioID);
    EXPECT_EQ(design.tracks.size(), 4);
    EXPECT_EQ(design.tracks[1], VideoTimelineTrack::primaryAudio());
    ASSERT_EQ(design.audio.size(), 1);
    EXPECT_EQ(design.clips[0].companionAudioID, std::nullopt);

    // Once emptied, a second call changes nothing.
    const VideoDesign emptied = design;
    design.deleteMediaTrack(VideoTimelineTrack::primaryAudioID);
    EXPECT_EQ(design, emptied);
}
