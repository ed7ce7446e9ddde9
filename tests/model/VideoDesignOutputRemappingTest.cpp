/*
 * Checks that placements stored under output ids survive a change of output settings. An id spells
 * out size, frame rate and quality, so new settings mean new ids with nothing stored under them
 * until the old values are copied. setTimelineSettings changes the settings and copies in one
 * call, while remapOutputLayouts runs on an already edited design and takes the state before the
 * edit as its argument. The remapping tests therefore keep an earlier copy, edit the overrides on
 * a second one and remap last.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;

const QString high1080 = QStringLiteral("1080x1920-30-High-h264");
const QString standard1080 = QStringLiteral("1080x1920-30-Standard-h264");
const QString high720 = QStringLiteral("720x1280-30-High-h264");

// Pins 1080 and 30 so that the three default destinations share the output high1080.
VideoDesign project(QList<D> destinations = {D::tikTok, D::instagramReels, D::youtubeShorts})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    return design;
}

VideoFraming framing(double x)
{
    VideoFraming made;
    made.x = x;
    return made;
}

VideoTextLayout placed(double x)
{
    return VideoTextLayout{x, 0.2, 0.86, 0};
}

// Quality is the one setting that varies, so choosing it moves a destination between high1080 and
// standard1080.
VideoProfileSettings portrait(VideoQuality quality)
{
    return {VideoAspect::portrait, 1080, 30, quality};
}

// A project with one title placed at each given output id.
VideoDesign withPlacements(VideoDesign design, const QMap<QString, double>& xs)
{
    VideoTitle title;
    for (auto it = xs.cbegin(); it != xs.cend(); ++it)
        title.layouts.insert(it.key(), placed(it.value()));
    design.titles = {title};
    return design;
}

} // namespace

TEST(TimelineSettings, ANewResolutionCopiesEveryPlacementToTheNewIdsAtEveryLevel)
{
    VideoDesign design = project();
    VideoClip clip;
    clip.frames = {{high1080, framing(0.3)}};
    design.clips = {clip};
    // The title is nested three levels deep with 0.3, 0.2 and 0.1 from the outside in, so a value
    // copied from the wrong level shows up.
    VideoTitle inner;
    inner.layouts = {{high1080, placed(0.1)}};
    VideoTitle variant;
    variant.layouts = {{high1080, placed(0.2)}, {QStringLiteral("shared"), placed(0.9)}};
    variant.variants = QMap<QString, VideoTitle>{{QStringLiteral("TikTok"), inner}};
    VideoTitle title;
    title.layouts = {{high1080, placed(0.3)}};
    title.variants = QMap<QString, VideoTitle>{{QStringLiteral("TikTok"), variant}};
    design.titles = {title};
    VideoGraphic graphic;
    graphic.layouts = {{high1080, VideoGraphicLayout{0.4, 0.5, 0.5, 0.5, 0}}};
    design.graphics = {graphic};
    // "gone" matches no output of the project, so there is no destination to carry it over to a
    // new id.
    design.hiddenPreviewProfiles = {high1080, QStringLiteral("gone")};

    design.setTimelineSettings(720, 30);
    EXPECT_EQ(design.timelineShortEdge, 720);
    EXPECT_EQ(design.timelineFPS, 30);
    for (D destination : {D::tikTok, D::instagramReels, D::youtubeShorts})
        EXPECT_EQ(design.overrides.value(rawValue(destination)), (VideoProfileSettings{VideoAspect::portrait, 720, 30, VideoQuality::high}));
    // The old entry stays beside the new one: placements are copied, not moved.
    EXPECT_EQ(design.clips[0].frames, (QMap<QString, VideoFraming>{{high1080, framing(0.3)}, {high720, framing(0.3)}}));
    EXPECT_EQ(design.titles[0].layouts, (QMap<QString, VideoTextLayout>{{high1080, placed(0.3)}, {high720, placed(0.3)}}));
    const VideoTitle& v = design.titles[0].variants->value(QStringLiteral("TikTok"));
    EXPECT_EQ(v.layouts.value(high720), placed(0.2));
    EXPECT_EQ(v.layouts.value(QStringLiteral("shared")), placed(0.9));
    EXPECT_EQ(v.variants->value(QStringLiteral("TikTok")).layouts.value(high720), placed(0.1));
    EXPECT_EQ(design.graphics[0].layouts.value(high720), (VideoGraphicLayout{0.4, 0.5, 0.5, 0.5, 0}));
    // Copying must not create a variants map where there was none.
    EXPECT_FALSE(design.graphics[0].variants);
    EXPECT_EQ(design.hiddenPreviewProfiles, QSet<QString>{high720});
}

TEST(TimelineSettings, UnsupportedValuesChangeNothingAndCurrentValuesOnlyAddOverrides)
{
    const VideoDesign before = withPlacements(project(), {{high1080, 0.3}});
    // 1440 is paired with an accepted rate and 25 with an accepted size, so each of these pairs
    // fails on one value alone. Comparing the whole design also catches a change applied halfway.
    for (const auto& [shortEdge, fps] : {std::pair{1440, 30}, std::pair{1080, 25}, std::pair{0, 0}}) {
        VideoDesign design = before;
        design.setTimelineSettings(shortEdge, fps);
        EXPECT_EQ(design, before) << shortEdge << " " << fps;
    }

    VideoDesign design = before;
    design.overrides.insert(rawValue(D::youtube), VideoProfileSettings{VideoAspect::landscape, 720, 24, VideoQuality::standard});
    design.setTimelineSettings(1080, 30);
    // Three enabled destinations plus the YouTube entry inserted above.
    EXPECT_EQ(design.overrides.size(), 4);
    EXPECT_EQ(design.overrides.value(rawValue(D::tikTok)), portrait(VideoQuality::high));
    EXPECT_EQ(design.overrides.value(rawValue(D::youtube)).shortEdge, 720); // not enabled: left alone
    // Taking over the overrides makes the comparison cover everything else in the design.
    VideoDesign expected = before;
    expected.overrides = design.overrides;
    EXPECT_EQ(design, expected);
}

TEST(OutputRemapping, MergedOutputsTakeTheFirstDestinationsDataAndSplitOnesShareIt)
{
    // YouTube Shorts switched from standard to high joins TikTok's output.
    VideoDesign earlier = withPlacements(project(), {{high1080, 0.3}, {standard1080, 0.7}});
    earlier.overrides.insert(rawValue(D::youtubeShorts), portrait(VideoQuality::standard));
    // TikTok comes first and was on high1080, so 0.3 stays there. The 0.7 that Shorts used remains
    // under standard1080 and does not replace it.
    VideoDesign merged = earlier;
    merged.overrides.insert(rawValue(D::youtubeShorts), portrait(VideoQuality::high));
    merged.remapOutputLayouts(earlier);
    EXPECT_EQ(merged.titles[0].layouts, earlier.titles[0].layouts);

    // Instagram Reels given settings of its own: both outputs take the old shared one's value.
    VideoDesign shared = withPlacements(project(), {{high1080, 0.3}});
    VideoDesign split = shared;
    split.overrides.insert(rawValue(D::instagramReels), portrait(VideoQuality::standard));
    split.remapOutputLayouts(shared);
    EXPECT_EQ(split.titles[0].layouts.value(standard1080), placed(0.3));
    EXPECT_EQ(split.titles[0].layouts.value(high1080), placed(0.3));
}

TEST(OutputRemapping, FallsBackToTheSettingsKeyOfTheFirstServingOutputOnly)
{
    // TikTok is separate, so its old id carries the "-0" suffix.
    VideoDesign earlier = withPlacements(project({D::tikTok}), {{high1080, 0.4}});
    // Nothing is stored under the suffixed id, so the lookup goes on to the plain settings key
    // high1080, finds 0.4 and writes it under standard1080.
    earlier.separateDestinations = {D::tikTok};
    VideoDesign design = earlier;
    design.separateDestinations.clear();
    design.overrides.insert(rawValue(D::tikTok), portrait(VideoQuality::standard));
    design.remapOutputLayouts(earlier);
    EXPECT_EQ(design.titles[0].layouts.value(standard1080), placed(0.4));

    // The key "other" is neither the old id nor its settings key, so no entry is made up for the
    // new id.
    VideoDesign nothing = withPlacements(project({D::tikTok}), {{QStringLiteral("other"), 0.4}});
    VideoDesign after = nothing;
    after.overrides.insert(rawValue(D::tikTok), portrait(VideoQuality::standard));
    after.remapOutputLayouts(nothing);
    EXPECT_EQ(after.titles[0].layouts, nothing.titles[0].layouts);
}

TEST(OutputRemapping, NeverReadsItsOwnWrites)
{
    // TikTok and Reels swap qualities, so each new id is the other's old id.
    VideoDesign earlier = withPlacements(project({D::tikTok, D::instagramReels}), {{high1080, 0.3}, {standard1080, 0.7}});
    earlier.overrides.insert(rawValue(D::instagramReels), portrait(VideoQuality::standard));
    // Copying in place would write TikTok's 0.3 to standard1080 and then hand that same 0.3 to
    // Reels. Reading the earlier values gives 0.3 under standard1080 and 0.7 under high1080.
    VideoDesign design = earlier;
    design.overrides.insert(rawValue(D::tikTok), portrait(VideoQuality::standard));
    design.overrides.insert(rawValue(D::instagramReels), portrait(VideoQuality::high));
    design.remapOutputLayouts(earlier);
    EXPECT_EQ(design.titles[0].layouts.value(standard1080), placed(0.3));
    EXPECT_EQ(design.titles[0].layouts.value(high1080), placed(0.7));
}

TEST(OutputRemapping, HiddenPreviewsFollowTheirDestinations)
{
    VideoDesign earlier = project();
    earlier.overrides.insert(rawValue(D::youtubeShorts), portrait(VideoQuality::standard));
    earlier.hiddenPreviewProfiles = {standard1080, QStringLiteral("stale")};
    VideoDesign design = earlier;
    // Without its override Shorts falls back to the timeline's 1080 and 30 at high quality and
    // joins high1080. One hidden destination is enough to hide the merged output, and "stale" is
    // dropped.
    design.overrides.remove(rawValue(D::youtubeShorts));
    design.remapOutputLayouts(earlier);
    // The one output now serves Shorts too, so it is hidden.
    EXPECT_EQ(design.hiddenPreviewProfiles, QSet<QString>{high1080});

    VideoDesign none = project();
    none.hiddenPreviewProfiles.clear();
    VideoDesign after = none;
    after.setTimelineSettings(720, 60);
    EXPECT_TRUE(after.hiddenPreviewProfiles.isEmpty());
}
