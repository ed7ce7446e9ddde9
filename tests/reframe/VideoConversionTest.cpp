/*
 * Checks how a source video, its duration, an aspect and a fill are turned into a VideoDesign.
 * Apart from the first test, which covers the fill labels, each test calls VideoConversion::design
 * and reads the project it returns. Crop and black give a single clip on the primary video track.
 * Blur and image put a backdrop on that track and move the main clip to a track of its own, so the
 * main clip comes last in the clip list, and tests that cover several fills find it that way.
 */
#include "reframe/VideoConversion.h"

#include "model/VideoEditorError.h"
#include "model/VideoEffectSlot.h"
#include "model/VideoProfileSettings.h"
#include "model/VideoTimelineTrack.h"

#include "support/FailureMessage.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <cmath>
#include <limits>

namespace {

VideoMediaReference reference(const QString& path)
{
    VideoMediaReference made;
    made.path = path;
    return made;
}

QList<ReframeKeyframe> twoKeys()
{
    ReframeKeyframe first;
    first.id = QUuid::createUuid();
    first.time = 0;
    first.x = 0.2;
    first.y = 0.5;
    // Copying the first key keeps y at 0.5 in both, so the keys differ only in id, time and x.
    ReframeKeyframe second = first;
    second.id = QUuid::createUuid();
    second.time = 0.125;
    second.x = 0.3;
    return {first, second};
}

// Keeps the order of project.tracks, so comparing the result with a list checks the order of the
// tracks as well as their names.
QStringList trackNames(const VideoDesign& project)
{
    QStringList names;
    for (const VideoTimelineTrack& track : project.tracks)
        names << track.name;
    return names;
}

} // namespace

// The raw values are also the texts the layout picker of the conversion sheet shows, so rewording
// a label changes what fromRaw accepts too.
TEST(VideoConversionTest, FillRawValuesAreTheirLabelsInPickerOrder)
{
    QStringList labels;
    for (VideoConversionFill fill : allCases<VideoConversionFill>())
        labels << rawValue(fill);
    EXPECT_EQ(labels, (QStringList{"Crop to fill", "Fit \u00B7 blurred video sides", "Fit \u00B7 black sides",
                                   "Fit \u00B7 background image"}));
    EXPECT_EQ(fromRaw<VideoConversionFill>("Fit \u00B7 black sides"), VideoConversionFill::black);
    // The lookup is exact: another case or a trailing space gives nullopt and not the nearest
    // fill.
    EXPECT_EQ(fromRaw<VideoConversionFill>("crop to fill"), std::nullopt);
    EXPECT_EQ(fromRaw<VideoConversionFill>("Crop to fill "), std::nullopt);
}

TEST(VideoConversionTest, RefusesAnUnplayableDurationBeforeAMissingBackground)
{
    const VideoMediaReference source = reference("/media/a.mov");
    // Each call here has two faults, a bad duration and an image fill without an image, so the
    // message shows which check comes first. NaN is in the list because every ordered comparison
    // with it is false, and a plain test for "zero or less" would let it through.
    for (double duration : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_EQ(failureMessage<VideoEditorError>([&] {
                      VideoConversion::design(source, duration, false, VideoAspect::portrait,
                                              VideoConversionFill::image, 0.5, 0.5, std::nullopt, std::nullopt);
                  }),
                  "Choose a playable video.")
            << duration;
    }
    // With a duration of 3 s the first check passes, and the same arguments now fail on the absent
    // background.
    EXPECT_EQ(failureMessage<VideoEditorError>([&] {
                  VideoConversion::design(source, 3, false, VideoAspect::portrait, VideoConversionFill::image, 0.5,
                                          0.5, std::nullopt, std::nullopt);
              }),
              "Choose a background image.");
}

TEST(VideoConversionTest, EachAspectEnablesItsDestinationsAt1080Thirty)
{
    // Landscape and classic both lead to YouTube, so the aspect in the profile is what tells their
    // projects apart.
    const struct {
        VideoAspect aspect;
        QList<VideoDestination> destinations;
    } rows[] = {
        {VideoAspect::portrait,
         {VideoDestination::tikTok, VideoDestination::instagramReels, VideoDestination::youtubeShorts,
          VideoDestination::facebookReels, VideoDestination::snapchat}},
        {VideoAspect::landscape, {VideoDestination::youtube}},
        {VideoAspect::square, {VideoDestination::facebookFeed}},
        {VideoAspect::feed, {VideoDestination::instagramFeed}},
        {VideoAspect::classic, {VideoDestination::youtube}},
    };
    for (const auto& row : rows) {
        const VideoDesign project = VideoConversion::design(reference("/media/a.mov"), 4, false, row.aspect,
                                                            VideoConversionFill::crop, 0.5, 0.5, std::nullopt,
                                                            std::nullopt);
        EXPECT_EQ(project.destinations, row.destinations) << rawValue(row.aspect).toStdString();
        // Equal sizes rule out settings for a destination that is not enabled. The loop then looks
        // up each destination by its raw value; an absent entry would come back as a default
        // profile and fail the comparison.
        EXPECT_EQ(project.overrides.size(), row.destinations.size()) << rawValue(row.aspect).toStdString();
        for (VideoDestination destination : row.destinations)
            EXPECT_EQ(project.overrides.value(rawValue(destination)),
                      (VideoProfileSettings{row.aspect, 1080, 30, VideoQuality::high}))
                << rawValue(destination).toStdString();
        ASSERT_EQ(project.clips.size(), 1);
        // The framing is stored under the raw value of the chosen aspect, such as 9:16 for
        // portrait, and no other aspect gets one.
        EXPECT_EQ(project.clips[0].frames.keys(), QStringList{rawValue(row.aspect)});
    }
}

// Following takes both the crop fill and at least one key. An absent list and an empty one are
// separate rows because the framing must hold exactly what was passed, though both leave following
// off.
TEST(VideoConversionTest, FramingFollowsKeysOnlyForCropWithKeys)
{
    const std::optional<QList<ReframeKeyframe>> none;
    const std::optional<QList<ReframeKeyframe>> empty = QList<ReframeKeyframe>{};
    const std::optional<QList<ReframeKeyframe>> keys = twoKeys();
    const VideoMediaReference background = reference("/media/still.png");
    const struct {
        VideoConversionFill fill;
        std::optional<QList<ReframeKeyframe>> keys;
        bool fills;
        bool follows;
    } rows[] = {
        {VideoConversionFill::crop, none, true, false},  {VideoConversionFill::crop, empty, true, false},
        {VideoConversionFill::crop, keys, true, true},   {VideoConversionFill::black, keys, false, false},
        {VideoConversionFill::blur, keys, false, false}, {VideoConversionFill::image, keys, false, false},
    };
    for (const auto& row : rows) {
        const VideoDesign project =
            VideoConversion::design(reference("/media/a.mov"), 4, false, VideoAspect::portrait, row.fill, 0.25, 0.75,
                                    background, row.keys);
        // For blur and image the backdrop is the first clip, so taking the last one finds the main
        // clip in all six rows.
        const VideoClip& main = project.clips.last();
        ASSERT_TRUE(main.frames.contains("9:16")) << rawValue(row.fill).toStdString();
        const VideoFraming framing = main.frames.value("9:16");
        // Different values for x and y let the comparison catch a swap of the two.
        VideoFraming expected(row.fills, 0.25, 0.75, 1, 0, 0, 0);
        // A fit keeps the keys and only switches them off: black with two keys expects both keys
        // in the framing and reframeEnabled false.
        expected.reframeKeys = row.keys;
        expected.reframeEnabled = row.follows;
        // In the failure text -1 means no list at all and 0 an empty list.
        EXPECT_EQ(framing, expected) << rawValue(row.fill).toStdString() << " keys " << (row.keys ? row.keys->size() : -1);
    }
}

TEST(VideoConversionTest, CropAndBlackKeepOneClipOnThePrimaryTrack)
{
    for (VideoConversionFill fill : {VideoConversionFill::crop, VideoConversionFill::black}) {
        const VideoMediaReference source = reference("/media/a.mov");
        const VideoDesign project = VideoConversion::design(source, 4, false, VideoAspect::portrait, fill, 0.5, 0.5,
                                                            std::nullopt, std::nullopt);
        EXPECT_EQ(trackNames(project), (QStringList{"Video 1", "Audio 1"}));
        ASSERT_EQ(project.clips.size(), 1);
        const VideoClip& main = project.clips[0];
        EXPECT_EQ(main.source, source);
        EXPECT_EQ(main.trackID, VideoTimelineTrack::primaryVideoID);
        EXPECT_EQ(main.inPoint, 0);
        EXPECT_EQ(main.outPoint, 4);
        EXPECT_EQ(main.hasSourceAudio, false);
        EXPECT_TRUE(project.audio.isEmpty());
    }
}

TEST(VideoConversionTest, BlurPutsTheBlurredSourceSilentOnTheBackgroundTrack)
{
    const VideoMediaReference source = reference("/media/a.mov");
    const VideoMediaReference other = reference("/media/other.mov");
    // The blurred picture is the source itself unless a background is given, which then takes its
    // place; value_or below mirrors that choice.
    for (const std::optional<VideoMediaReference>& background : {std::optional<VideoMediaReference>(), std::optional(other)}) {
        const VideoDesign project = VideoConversion::design(source, 4, false, VideoAspect::square,
                                                            VideoConversionFill::blur, 0.5, 0.5, background, std::nullopt);
        EXPECT_EQ(trackNames(project), (QStringList{"Background", "Audio 1", "Video"}));
        ASSERT_EQ(project.clips.size(), 2);
        const VideoClip& backdrop = project.clips[0];
        const VideoClip& main = project.clips[1];
        EXPECT_EQ(backdrop.source, background.value_or(source));
        EXPECT_EQ(backdrop.trackID, VideoTimelineTrack::primaryVideoID);
        EXPECT_FALSE(backdrop.sourceAudioEnabled);
        EXPECT_EQ(backdrop.hasSourceAudio, false);
        EXPECT_TRUE(backdrop.frames.isEmpty());
        EXPECT_EQ(backdrop.outPoint, 4);
        // A moving backdrop simply runs for the same 4 s as the main clip. Only a still needs a
        // freeze to last that long.
        EXPECT_FALSE(backdrop.freezeDuration.has_value());
        ASSERT_EQ(backdrop.videoEffects.effectSlots.size(), 1);
        EXPECT_EQ(backdrop.videoEffects.effectSlots[0].kind, VideoEffectKind::blur);
        EXPECT_TRUE(backdrop.videoEffects.effectSlots[0].enabled);
        EXPECT_EQ(backdrop.videoEffects.effectSlots[0].amount, 20);
        EXPECT_EQ(main.source, source);
        // The tracks are Background, Audio 1 and Video in that order, so index 2 is the main
        // clip's track. The backdrop has taken the primary track.
        EXPECT_EQ(main.trackID, project.tracks[2].id);
        EXPECT_NE(main.trackID, VideoTimelineTrack::primaryVideoID);
        EXPECT_FALSE(main.frames.value("1:1").fill);
    }
}

TEST(VideoConversionTest, ImageHoldsOneFrameOfTheStillForTheWholeVideo)
{
    const VideoMediaReference still = reference("/media/still.png");
    const VideoDesign project = VideoConversion::design(reference("/media/a.mov"), 7.5, false, VideoAspect::feed,
                                                        VideoConversionFill::image, 0.5, 0.5, still, std::nullopt);
    EXPECT_EQ(trackNames(project), (QStringList{"Background", "Audio 1", "Video"}));
    ASSERT_EQ(project.clips.size(), 2);
    const VideoClip& backdrop = project.clips[0];
    EXPECT_EQ(backdrop.source, still);
    EXPECT_EQ(backdrop.inPoint, 0);
    // The still is cut to one frame at 30 frames per second, about 0.033 s, and freezeDuration
    // holds that frame for the 7.5 s of the video.
    EXPECT_EQ(backdrop.outPoint, 1.0 / 30);
    EXPECT_EQ(backdrop.freezeDuration, 7.5);
    EXPECT_FALSE(backdrop.sourceAudioEnabled);
    EXPECT_EQ(backdrop.hasSourceAudio, false);
    EXPECT_TRUE(backdrop.videoEffects.effectSlots.isEmpty());
    EXPECT_EQ(project.clips[1].trackID, project.tracks[2].id);
}

TEST(VideoConversionTest, SoundBecomesALinkedAudioClip)
{
    for (VideoConversionFill fill : {VideoConversionFill::crop, VideoConversionFill::blur}) {
        const VideoDesign project = VideoConversion::design(reference("/media/a.mov"), 4, true,
                                                            VideoAspect::portrait, fill, 0.5, 0.5, std::nullopt,
                                                            std::nullopt);
        const VideoClip& main = project.clips.last();
        EXPECT_EQ(main.hasSourceAudio, true);
        // Blur shows the same source twice, but the backdrop is silent and must not bring a second
        // audio clip.
        ASSERT_EQ(project.audio.size(), 1) << rawValue(fill).toStdString();
        // The link has to hold from both sides: each clip names the other's id and both are marked
        // as linked.
        EXPECT_EQ(main.companionAudioID, project.audio[0].id);
        EXPECT_EQ(project.audio[0].companionVideoID, main.id);
        EXPECT_TRUE(main.linkedAV);
        EXPECT_TRUE(project.audio[0].linkedAV);
        // The linked clip carries the sound now, so the video clip's own audio is off; with both
        // on, it would play twice.
        EXPECT_FALSE(main.sourceAudioEnabled);
    }
}
