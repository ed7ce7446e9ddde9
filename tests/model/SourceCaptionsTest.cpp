/*
 * Checks how captions are found, counted and hidden for a selected clip or sound. captionSourceID
 * gives the id that captions are tied to, sourceCaptionIDs collects the captions of the selection,
 * sourceCaptionsVisible tells whether one of them is shown, and toggleSourceCaptions hides or
 * shows them to match. An output id narrows the last three to one output. Most tests start from a
 * clip and sound that mirror each other and then change the link, the captions or their scopes.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;
using Selection = VideoTimelineSelection;

const QUuid videoID{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const QUuid audioID{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// With default settings TikTok and Instagram Reels share the vertical output, and YouTube takes
// the wide one.
const QString verticalOutput = QStringLiteral("1080x1920-30-High-h264");
const QString wideOutput = QStringLiteral("1920x1080-30-High-h264");

// The 9 in the second field keeps caption ids apart from videoID and audioID, which have 0 there;
// otherwise caption 1 would have the same id as the clip.
VideoTitle caption(int n, const QUuid& source)
{
    VideoTitle title;
    title.id = QUuid(quint32(n), 9, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    title.text = QStringLiteral("caption %1").arg(n);
    title.isCaption = true;
    title.captionSourceID = source;
    return title;
}

// A video clip and its detached sound, linked and mirroring each other.
VideoDesign linkedPair()
{
    // The halves name each other's id, both have the linked flag, and source, in point, out point
    // and position agree. Changing one of these, as the tests do with the in point, the position
    // and the flag, makes the pair fall apart.
    VideoDesign design;
    design.destinations = {D::tikTok, D::instagramReels, D::youtube};
    VideoClip clip;
    clip.id = videoID;
    clip.source.path = QStringLiteral("/media/take.mov");
    clip.inPoint = 2;
    clip.outPoint = 8;
    clip.position = 1;
    clip.companionAudioID = audioID;
    clip.linkedAV = true;
    VideoAudioClip sound;
    sound.id = audioID;
    sound.source = clip.source;
    sound.inPoint = 2;
    sound.outPoint = 8;
    sound.position = 1;
    sound.companionVideoID = videoID;
    sound.linkedAV = true;
    design.clips = {clip};
    design.audio = {sound};
    return design;
}

} // namespace

TEST(SourceCaptions, LinkedClipsTieCaptionsToTheirMirroringSound)
{
    VideoDesign design = linkedPair();
    EXPECT_EQ(design.captionSourceID(Selection::video(videoID)), audioID);
    EXPECT_EQ(design.captionSourceID(Selection::audio(audioID)), audioID);

    // A shift of 0.001 already ends the mirroring, and the clip then stands for itself.
    design.audio[0].inPoint = 2.001;
    EXPECT_EQ(design.captionSourceID(Selection::video(videoID)), videoID);
    design.audio[0].inPoint = 2 + 1e-7; // within the tolerance
    EXPECT_EQ(design.captionSourceID(Selection::video(videoID)), audioID);

    // One half without the flag is enough to end the link.
    VideoDesign unlinked = linkedPair();
    unlinked.audio[0].linkedAV = false;
    EXPECT_EQ(unlinked.captionSourceID(Selection::video(videoID)), videoID);

    EXPECT_EQ(design.captionSourceID(Selection::video(QUuid(7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0))), std::nullopt);
    // The kind of selection counts: this id exists, but as a clip and not as a sound.
    EXPECT_EQ(design.captionSourceID(Selection::audio(videoID)), std::nullopt);
}

TEST(SourceCaptions, TitlesAndGraphicsHaveNoCaptions)
{
    VideoDesign design = linkedPair();
    design.titles = {caption(1, audioID)};
    const VideoDesign unchanged = design;
    // The graphic selection carries the sound's id and still finds nothing, because the kind
    // decides before the id. Toggling must then leave the project as it was.
    for (const Selection& selection : {Selection::title(design.titles[0].id), Selection::graphic(audioID)}) {
        EXPECT_EQ(design.captionSourceID(selection), std::nullopt);
        EXPECT_TRUE(design.sourceCaptionIDs(selection).isEmpty());
        EXPECT_FALSE(design.sourceCaptionsVisible(selection, std::nullopt));
        design.toggleSourceCaptions(selection, std::nullopt);
        EXPECT_EQ(design, unchanged);
    }
}

TEST(SourceCaptions, AMirroredPairFindsCaptionsTiedToEitherHalf)
{
    VideoDesign design = linkedPair();
    VideoTitle plain = caption(3, audioID);
    plain.isCaption.reset(); // the caption flag is not consulted
    design.titles = {caption(1, audioID), caption(2, videoID), plain, caption(4, QUuid(8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0))};
    // Caption 4 is tied to an unrelated source and stays out of the set.
    const QSet<QUuid> all{design.titles[0].id, design.titles[1].id, design.titles[2].id};
    EXPECT_EQ(design.sourceCaptionIDs(Selection::video(videoID)), all);
    EXPECT_EQ(design.sourceCaptionIDs(Selection::audio(audioID)), all);

    // No longer mirrored: each half stands for itself.
    design.audio[0].position = 3;
    EXPECT_EQ(design.sourceCaptionIDs(Selection::video(videoID)), QSet<QUuid>{design.titles[1].id});
    EXPECT_EQ(design.sourceCaptionIDs(Selection::audio(audioID)), (QSet<QUuid>{design.titles[0].id, design.titles[2].id}));
}

TEST(SourceCaptions, ToggleHidesAllWhenOneIsShownThenShowsAll)
{
    VideoDesign design = linkedPair();
    design.titles = {caption(1, audioID), caption(2, audioID)};
    // One hidden and one shown caption count as visible, so the first toggle hides both. With both
    // hidden, the second toggle shows both.
    design.titles[0].captionHidden = true;
    const Selection selection = Selection::video(videoID);
    EXPECT_TRUE(design.sourceCaptionsVisible(selection, verticalOutput));

    design.toggleSourceCaptions(selection, verticalOutput);
    EXPECT_FALSE(design.sourceCaptionsVisible(selection, verticalOutput));
    EXPECT_FALSE(design.sourceCaptionsVisible(selection, std::nullopt));
    EXPECT_EQ(design.titles[0].captionHidden, true);
    EXPECT_EQ(design.titles[1].captionHidden, true);
    // Destinations outside the edit keep their look in variants of their own, text and timing included.
    ASSERT_TRUE(design.titles[1].variants.has_value());
    // Nine destinations less the three that linkedPair enables leave six variants. The unset flag
    // in them means the caption is still shown there, as it was before the edit.
    EXPECT_EQ(design.titles[1].variants->keys().size(), 6);
    EXPECT_FALSE(design.titles[1].variants->contains(QStringLiteral("TikTok")));
    EXPECT_EQ(design.titles[1].variants->value(QStringLiteral("Snapchat Spotlight")).captionHidden, std::nullopt);
    EXPECT_EQ(design.titles[1].variants->value(QStringLiteral("Snapchat Spotlight")).text, QStringLiteral("caption 2"));

    design.toggleSourceCaptions(selection, verticalOutput);
    EXPECT_TRUE(design.sourceCaptionsVisible(selection, verticalOutput));
    EXPECT_EQ(design.titles[0].captionHidden, false);
    EXPECT_EQ(design.titles[1].captionHidden, false);
}

TEST(SourceCaptions, CaptionsScopedAwayFromTheOutputAreNeitherCountedNorChanged)
{
    VideoDesign design = linkedPair();
    design.titles = {caption(1, audioID), caption(2, audioID)};
    design.titles[0].destinationScope = QSet<D>{D::youtube};
    design.titles[1].destinationScope = QSet<D>{D::tikTok};
    design.titles[1].captionHidden = true;
    // Unlinking YouTube keeps edits in the vertical output and in the wide output apart.
    design.unlinkedDestinations = {D::youtube};
    const Selection selection = Selection::audio(audioID);

    // In the vertical output only the TikTok caption counts, and it is hidden.
    EXPECT_EQ(design.sourceCaptionIDs(selection, verticalOutput), QSet<QUuid>{design.titles[1].id});
    EXPECT_FALSE(design.sourceCaptionsVisible(selection, verticalOutput));
    // The one caption in scope is hidden, so this toggle shows it; the YouTube caption gets
    // neither a flag nor variants.
    design.toggleSourceCaptions(selection, verticalOutput);
    EXPECT_EQ(design.titles[1].captionHidden, false);
    EXPECT_EQ(design.titles[0].captionHidden, std::nullopt);
    EXPECT_FALSE(design.titles[0].variants.has_value());
    EXPECT_EQ(design.titles[1].destinationScope, QSet<D>{D::tikTok}); // a caption's scope never grows

    // In YouTube's unlinked output only the YouTube caption counts.
    EXPECT_EQ(design.sourceCaptionIDs(selection, wideOutput), QSet<QUuid>{design.titles[0].id});
}

TEST(SourceCaptions, HidingInOneDestinationsVariantLeavesOtherOutputsShown)
{
    VideoDesign design = linkedPair();
    VideoTitle title = caption(1, audioID);
    VideoTitle youtubeLook = title;
    youtubeLook.captionHidden = true;
    title.variants = QMap<QString, VideoTitle>{{QStringLiteral("YouTube"), youtubeLook}};
    design.titles = {title};
    const Selection selection = Selection::video(videoID);
    // The variant decides for YouTube's output. The vertical output and the check without an
    // output go by the title itself, whose flag is unset and so counts as shown.
    EXPECT_FALSE(design.sourceCaptionsVisible(selection, wideOutput));
    EXPECT_TRUE(design.sourceCaptionsVisible(selection, verticalOutput));
    EXPECT_TRUE(design.sourceCaptionsVisible(selection, std::nullopt));

    // Toggling in the unlinked YouTube output reaches YouTube alone.
    design.unlinkedDestinations = {D::youtube};
    design.toggleSourceCaptions(selection, wideOutput);
    EXPECT_EQ(design.titles[0].variants->value(QStringLiteral("YouTube")).captionHidden, false);
    // value() returns a default title for a platform without a variant, so this holds whether or
    // not TikTok got one; what matters is that no flag was set for it.
    EXPECT_EQ(design.titles[0].variants->value(QStringLiteral("TikTok")).captionHidden, std::nullopt);
    EXPECT_TRUE(design.sourceCaptionsVisible(selection, wideOutput));
}
