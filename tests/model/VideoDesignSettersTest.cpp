/*
 * Checks how setTitle and setGraphic spread one edit, named by a member pointer and made in one
 * output, over the destinations. A general edit changes the element and first pins the
 * destinations it does not reach, by giving them variants that hold the old look. A layout move,
 * or an appearance edit where a style governs, leaves the element alone and writes variants for
 * the reached destinations. Timing goes straight into the element, and an edit that reaches no
 * destination does nothing. The tests apply an edit to a small project, then compare the element,
 * its variants and its scope.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using D = VideoDestination;
using Layouts = QMap<QString, VideoTextLayout>;

const QString portraitID = QStringLiteral("1080x1920-30-High-h264"); // TikTok, Reels, Shorts
const QString landscapeID = QStringLiteral("1920x1080-30-High-h264"); // YouTube
const QUuid titleID{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const QUuid graphicID{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The title's placement and the graphic's opacity of 0.5 are the old values that later checks look
// for in pinned variants or measure a move from. The default list has two outputs: three
// destinations share the portrait one and YouTube has the landscape one.
VideoDesign project(QList<D> destinations = {D::tikTok, D::instagramReels, D::youtubeShorts, D::youtube})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    VideoTitle title;
    title.id = titleID;
    title.font = QStringLiteral("Georgia");
    title.color = QStringLiteral("00FF00");
    title.layouts.insert(portraitID, VideoTextLayout{0.4, 0.3, 0.6, 0});
    design.titles = {title};
    VideoGraphic graphic;
    graphic.id = graphicID;
    graphic.opacity = 0.5;
    design.graphics = {graphic};
    return design;
}

VideoProjectStyle boldStyle()
{
    VideoProjectStyle style;
    style.font = QStringLiteral("Anton-Regular");
    style.color = QStringLiteral("FF0000");
    style.gradient = VideoTextGradient{QStringLiteral("000000"), QStringLiteral("FFFFFF"), 45};
    style.treatment = VideoTextTreatment::neon;
    style.animation = CaptionStyle::highlight;
    return style;
}

// Absent variants and an empty map both give an empty set, so a test that must tell them apart has
// to check has_value itself.
QSet<QString> keys(const std::optional<QMap<QString, VideoTitle>>& variants)
{
    if (!variants)
        return {};
    const QList<QString> list = variants->keys();
    return QSet<QString>(list.cbegin(), list.cend());
}

QSet<QString> rawValues(const QList<D>& destinations)
{
    QSet<QString> result;
    for (D destination : destinations)
        result.insert(rawValue(destination));
    return result;
}

void expectNear(const VideoTextLayout& actual, const VideoTextLayout& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.width, expected.width, 1e-12);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-12);
}

// The complement of TikTok, Reels and Shorts among the nine destinations. It fits only tests that
// enable exactly those three, and a new destination would have to be added here.
const QList<D> notEnabled{D::sharedVertical, D::youtube, D::facebookReels, D::instagramFeed, D::facebookFeed, D::snapchat};

} // namespace

TEST(VideoProjectStyle, AppearanceKeysAreTheFivePropertiesAStyleSets)
{
    EXPECT_TRUE(VideoProjectStyle::appearanceKey(&VideoTitle::font));
    EXPECT_TRUE(VideoProjectStyle::appearanceKey(&VideoTitle::color));
    EXPECT_TRUE(VideoProjectStyle::appearanceKey(&VideoTitle::gradient));
    EXPECT_TRUE(VideoProjectStyle::appearanceKey(&VideoTitle::treatment));
    // A style stores this property as its animation, which styling writes into a caption's
    // captionStyle.
    EXPECT_TRUE(VideoProjectStyle::appearanceKey(&VideoTitle::captionStyle));

    EXPECT_FALSE(VideoProjectStyle::appearanceKey(&VideoTitle::text)); // text, like font and colour
    EXPECT_FALSE(VideoProjectStyle::appearanceKey(&VideoTitle::size));
    EXPECT_FALSE(VideoProjectStyle::appearanceKey(&VideoTitle::backdrop));
    EXPECT_FALSE(VideoProjectStyle::appearanceKey(&VideoTitle::appliedCaptionStyle)); // a caption style, not the animation
    EXPECT_FALSE(VideoProjectStyle::appearanceKey(&VideoTitle::rememberedTrackCaptionStyle));
    // The switches and the preset choose a style but are not part of the look, so editing them
    // takes the general path even where a style governs.
    EXPECT_FALSE(VideoProjectStyle::appearanceKey(&VideoTitle::followsProjectStyle));
    EXPECT_FALSE(VideoProjectStyle::appearanceKey(&VideoTitle::textPreset));
    EXPECT_FALSE(VideoProjectStyle::appearanceKey(&VideoTitle::layouts));
}

TEST(KeyedSetters, TimingIsWrittenIntoTheElementAlone)
{
    VideoDesign design = project();
    // The setup would expose a timing edit handled like any other: with YouTube unlinked, an edit
    // in the landscape output would add YouTube to the scope and pin the other destinations. The
    // expected design has neither.
    design.unlinkedDestinations = {D::youtube};
    design.titles[0].destinationScope = QSet<D>{D::tikTok};
    design.setTitle(titleID, &VideoTitle::start, 1.5, landscapeID);
    design.setTitle(titleID, &VideoTitle::end, 7.0, landscapeID);
    design.setGraphic(graphicID, &VideoGraphic::start, 2.0, landscapeID);

    VideoDesign expected = project();
    expected.unlinkedDestinations = {D::youtube};
    expected.titles[0].destinationScope = QSet<D>{D::tikTok}; // no growth for timing
    expected.titles[0].start = 1.5;
    expected.titles[0].end = 7;
    expected.graphics[0].start = 2;
    EXPECT_EQ(design, expected);
}

TEST(KeyedSetters, AnEditInAnUnlinkedOutputPinsEveryOtherDestination)
{
    VideoDesign design = project();
    design.unlinkedDestinations = {D::youtube};
    VideoTitle own = design.titles[0];
    own.text = QStringLiteral("YouTube's own");
    design.titles[0].variants = QMap<QString, VideoTitle>{{rawValue(D::youtube), own}};

    // YouTube is unlinked, so this edit reaches it alone. The element takes the new font as well,
    // which is why every other destination needs a variant holding the old one.
    design.setTitle(titleID, &VideoTitle::font, QStringLiteral("Anton-Regular"), landscapeID);

    const VideoTitle& title = design.titles[0];
    EXPECT_EQ(title.font, QStringLiteral("Anton-Regular"));
    // Eight pinned destinations plus YouTube's own variant make nine. The count is asserted first
    // because value() returns a default title for a missing key, which would blur the checks in
    // the loop.
    ASSERT_EQ(keys(title.variants).size(), 9);
    for (D destination : allCases<D>()) {
        const VideoTitle variant = title.variants->value(rawValue(destination));
        if (destination == D::youtube) {
            EXPECT_EQ(variant.font, QStringLiteral("Anton-Regular"));
            // The edit changes one field of the existing variant and does not replace it with a
            // copy of the element.
            EXPECT_EQ(variant.text, QStringLiteral("YouTube's own"));
        } else {
            // Enabled or not, the others keep the look they had.
            EXPECT_EQ(variant.font, QStringLiteral("Georgia")) << rawValue(destination).toStdString();
            // A pinned copy must not carry the title's own variants, or they would nest.
            EXPECT_FALSE(variant.variants.has_value());
        }
    }
}

TEST(KeyedSetters, ALinkedEditPinsOnlyDestinationsOutsideTheLinkedSet)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    design.setTitle(titleID, &VideoTitle::font, QStringLiteral("Anton-Regular"), portraitID);

    const VideoTitle& title = design.titles[0];
    EXPECT_EQ(title.font, QStringLiteral("Anton-Regular"));
    // The three enabled destinations are reached and follow the element, so they need no variant.
    // The six others would change with it and are pinned.
    EXPECT_EQ(keys(title.variants), rawValues(notEnabled));
    for (D destination : {D::tikTok, D::instagramReels, D::youtubeShorts})
        EXPECT_EQ(title.resolved(destination).font, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(title.resolved(D::snapchat).font, QStringLiteral("Georgia"));

    // A second edit adds nothing: the setters never remove or multiply variants.
    const QSet<QString> before = keys(design.titles[0].variants);
    design.setTitle(titleID, &VideoTitle::text, QStringLiteral("Again"), portraitID);
    EXPECT_EQ(keys(design.titles[0].variants), before);
    // The pin dates from the first edit and still holds the text a new title starts with, so the
    // second edit does not leak into it.
    EXPECT_EQ(design.titles[0].variants->value(rawValue(D::snapchat)).text, QStringLiteral("Your story starts here"));
}

TEST(KeyedSetters, CaptionsNarrowTheTargetsWhileFreeTitlesGrowTheirScope)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    design.titles[0].isCaption = true;
    design.titles[0].destinationScope = QSet<D>{D::tikTok};
    // The linked set is TikTok, Reels and Shorts. A caption's scope cuts that down to TikTok,
    // while the free title below is reached in all three and has its scope widened to match.
    design.setTitle(titleID, &VideoTitle::size, 90.0, portraitID);
    EXPECT_EQ(design.titles[0].destinationScope, QSet<D>{D::tikTok});
    EXPECT_EQ(design.titles[0].size, 90);
    // Reels and Shorts were not reached, so they keep the old size in pinned variants.
    EXPECT_EQ(design.titles[0].variants->value(rawValue(D::instagramReels)).size, 72);
    // TikTok was reached, so it reads the new size from the element and needs no variant.
    EXPECT_FALSE(design.titles[0].variants->contains(rawValue(D::tikTok)));

    VideoDesign free = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    free.titles[0].destinationScope = QSet<D>{D::tikTok};
    free.setTitle(titleID, &VideoTitle::size, 90.0, portraitID);
    EXPECT_EQ(free.titles[0].destinationScope, (QSet<D>{D::tikTok, D::instagramReels, D::youtubeShorts}));
    EXPECT_EQ(free.titles[0].resolved(D::instagramReels).size, 90);
}

TEST(KeyedSetters, EditsThatReachNoDestinationChangeNothing)
{
    // In each row the targets come out empty. The linked set of TikTok, Reels and Shorts shares
    // nothing with a caption scope of YouTube, nor do the four linked destinations with a track
    // scope of Snapchat. In the last two rows there is no linked or no enabled destination to
    // begin with. The order matters, because the graphics loop below picks rows 2 and 3 by index.
    const struct {
        const char* name;
        std::function<void(VideoDesign&)> prepare;
        std::optional<QString> profileID;
    } cases[] = {
        {"caption scoped away from the linked set",
         [](VideoDesign& d) {
             d.titles[0].isCaption = true;
             d.titles[0].destinationScope = QSet<D>{D::youtube};
             d.unlinkedDestinations = {D::youtube};
         },
         portraitID},
        {"track scope leaves no target",
         [](VideoDesign& d) {
             d.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T1"), QStringLiteral("Titles"), QSet<D>{D::snapchat})};
             d.titles[0].titleTrackID = QStringLiteral("T1");
         },
         portraitID},
        {"every destination unlinked and no output named",
         [](VideoDesign& d) { d.unlinkedDestinations = {D::tikTok, D::instagramReels, D::youtubeShorts, D::youtube}; },
         std::nullopt},
        {"no destination enabled", [](VideoDesign& d) { d.destinations.clear(); }, portraitID},
    };
    for (const auto& c : cases) {
        VideoDesign design = project();
        c.prepare(design);
        const VideoDesign unchanged = design;
        design.setTitle(titleID, &VideoTitle::font, QStringLiteral("Anton-Regular"), c.profileID);
        // A layout edit takes a different path from a font edit, so it is tried as well. Its map
        // holds the portrait id, which makes it a move where that output is given.
        design.setTitle(titleID, &VideoTitle::layouts, Layouts{{portraitID, VideoTextLayout{}}}, c.profileID);
        EXPECT_EQ(design, unchanged) << c.name;
    }

    // Graphics are not narrowed by captions or tracks, but an edit that reaches no destination
    // does not pin every destination for a base change that no output shows.
    for (int i = 2; i < 4; ++i) {
        VideoDesign design = project();
        cases[i].prepare(design);
        // This scope would grow if the setter widened it before finding that the edit has no
        // target.
        design.graphics[0].destinationScope = QSet<D>{D::tikTok};
        const VideoDesign unchanged = design;
        design.setGraphic(graphicID, &VideoGraphic::opacity, 0.9, cases[i].profileID);
        EXPECT_EQ(design, unchanged) << cases[i].name;
    }

    VideoDesign design = project();
    const VideoDesign unchanged = design;
    // The ids are swapped on purpose: each setter looks in its own list, so an id of the other
    // kind matches nothing.
    design.setTitle(graphicID, &VideoTitle::font, QStringLiteral("Anton-Regular"), portraitID);
    design.setGraphic(titleID, &VideoGraphic::opacity, 0.1, portraitID);
    EXPECT_EQ(design, unchanged);
}

TEST(KeyedSetters, ALayoutEditMovesEveryTargetFromItsOwnPlacement)
{
    VideoDesign design = project();
    VideoTitle youtube = design.titles[0];
    youtube.layouts.insert(landscapeID, VideoTextLayout{0.7, 0.5, 0.4, 10});
    design.titles[0].variants = QMap<QString, VideoTitle>{{rawValue(D::youtube), youtube}};
    const Layouts ownLayouts = design.titles[0].layouts;

    Layouts edited = ownLayouts;
    edited.insert(portraitID, VideoTextLayout{0.5, 0.25, 0.7, 0});
    // The setter works out the change between the old and new portrait placement: x +0.1, y -0.05,
    // width +0.1 and no turn. Each target adds that to its own placement, so YouTube goes from
    // (0.7, 0.5, 0.4) to (0.8, 0.45, 0.5) and keeps its angle of 10.
    design.setTitle(titleID, &VideoTitle::layouts, edited, portraitID);

    const VideoTitle& title = design.titles[0];
    EXPECT_EQ(title.layouts, ownLayouts);
    // The element's layouts stay as they were, so nothing changes for destinations that are not
    // enabled and they get no pins.
    EXPECT_EQ(keys(title.variants), rawValues({D::tikTok, D::instagramReels, D::youtubeShorts, D::youtube}));
    for (D destination : {D::tikTok, D::instagramReels, D::youtubeShorts})
        expectNear(title.variants->value(rawValue(destination)).layouts.value(portraitID), VideoTextLayout{0.5, 0.25, 0.7, 0});
    expectNear(title.variants->value(rawValue(D::youtube)).layouts.value(landscapeID), VideoTextLayout{0.8, 0.45, 0.5, 10});
}

TEST(KeyedSetters, TurnsWrapIntoTheHalfOpenCircle)
{
    // Angles end up from -180 up to but not including 180. Going from 170 to -170 is a raw change
    // of -340, taken as the short turn of +20; 175 + 20 = 195 then wraps to -165. An infinite or
    // NaN angle counts as no turn, so the target stays at 30.
    const struct {
        double from, to, target, expected;
    } cases[] = {
        {170, -170, 175, -165}, // a turn of +20
        {170, -170, 160, -180}, // a sum of 180 wraps to -180
        {-170, 170, -175, 165}, // a turn of -20
        {0, std::numeric_limits<double>::infinity(), 30, 30},
        {0, std::numeric_limits<double>::quiet_NaN(), 30, 30},
        {0, 90, 200, -70}, // the target's own angle is wrapped too
    };
    for (const auto& c : cases) {
        VideoDesign design = project();
        design.titles[0].layouts.insert(portraitID, VideoTextLayout{0.5, 0.5, 0.5, c.from});
        // YouTube has no variant yet, so its new one starts from the element's landscape
        // placement, which holds the target angle.
        design.titles[0].layouts.insert(landscapeID, VideoTextLayout{0.5, 0.5, 0.5, c.target});
        design.setTitle(titleID, &VideoTitle::layouts, Layouts{{portraitID, VideoTextLayout{0.5, 0.5, 0.5, c.to}}}, portraitID);
        EXPECT_DOUBLE_EQ(design.titles[0].variants->value(rawValue(D::youtube)).layouts.value(landscapeID).rotation, c.expected)
            << c.from << " -> " << c.to << " at " << c.target;
    }
}

TEST(KeyedSetters, ALayoutMapWithoutTheOutputIsAGeneralEdit)
{
    VideoDesign design = project();
    VideoTitle youtube = design.titles[0];
    youtube.layouts.insert(landscapeID, VideoTextLayout{0.7, 0.5, 0.4, 10});
    design.titles[0].variants = QMap<QString, VideoTitle>{{rawValue(D::youtube), youtube}};
    const Layouts wholesale{{QStringLiteral("shared"), VideoTextLayout{0.1, 0.1, 0.3, 0}}};

    // The map has no entry for the portrait output, and the second pass names no output at all.
    // Either way there is no old and new placement to compare, so the map replaces the element's
    // layouts whole.
    for (const std::optional<QString>& profileID : {std::optional<QString>(portraitID), std::optional<QString>()}) {
        VideoDesign edited = design;
        edited.setTitle(titleID, &VideoTitle::layouts, wholesale, profileID);
        const VideoTitle& title = edited.titles[0];
        EXPECT_EQ(title.layouts, wholesale);
        // YouTube is reached, yet its variant keeps its own placements. A font edit behaves
        // differently and is written into the variant of a reached destination.
        EXPECT_EQ(title.variants->value(rawValue(D::youtube)).layouts, youtube.layouts); // keeps its own
        EXPECT_EQ(title.variants->value(rawValue(D::snapchat)).layouts, design.titles[0].layouts); // pinned
        EXPECT_FALSE(title.variants->contains(rawValue(D::tikTok)));
    }
}

TEST(KeyedSetters, AnOutputIdNamingNoOutputMovesFromTheSharedPlacement)
{
    VideoDesign design = project();
    design.titles[0].layouts = {{QStringLiteral("shared"), VideoTextLayout{0.4, 0.2, 0.8, 0}}};
    // The map does hold an entry under the given id, so this is a move even though "shared" names
    // no output. The change is x +0.1 from the shared 0.4, and each destination stores its result
    // of 0.5 under its own output's id.
    design.setTitle(titleID, &VideoTitle::layouts, Layouts{{QStringLiteral("shared"), VideoTextLayout{0.5, 0.2, 0.8, 0}}},
                    QStringLiteral("shared"));

    const VideoTitle& title = design.titles[0];
    EXPECT_EQ(title.layouts.size(), 1);
    EXPECT_EQ(keys(title.variants), rawValues({D::tikTok, D::instagramReels, D::youtubeShorts, D::youtube}));
    const VideoTextLayout portrait = title.variants->value(rawValue(D::tikTok)).layouts.value(portraitID);
    const VideoTextLayout landscape = title.variants->value(rawValue(D::youtube)).layouts.value(landscapeID);
    EXPECT_NEAR(portrait.x, 0.5, 1e-12);
    EXPECT_NEAR(landscape.x, 0.5, 1e-12);
    EXPECT_FALSE(title.variants->value(rawValue(D::youtube)).layouts.contains(portraitID));
}

TEST(KeyedSetters, AnAppearanceEditDetachesStyledDestinations)
{
    VideoDesign design = project({D::tikTok, D::instagramReels});
    design.projectStyles.insert(rawValue(D::tikTok), boldStyle());
    design.titles[0].backdrop = true;
    // TikTok's project style would hide a colour written into the element. One governed target is
    // enough to send the whole edit down the detaching path, so Reels gets a variant too, although
    // it has no style.
    design.setTitle(titleID, &VideoTitle::color, QStringLiteral("0000FF"), portraitID);

    const VideoTitle& title = design.titles[0];
    EXPECT_EQ(title.color, QStringLiteral("00FF00")); // the title itself is unchanged
    EXPECT_EQ(keys(title.variants), rawValues({D::tikTok, D::instagramReels})); // nothing pinned
    const VideoTitle tikTok = title.variants->value(rawValue(D::tikTok));
    EXPECT_EQ(tikTok.font, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(tikTok.gradient, boldStyle().gradient);
    EXPECT_EQ(tikTok.treatment, VideoTextTreatment::neon);
    EXPECT_EQ(tikTok.color, QStringLiteral("0000FF"));
    // The style's look is copied into the variant, then the edit goes on top. Without the opt-out
    // the project style would be applied again and turn the new colour back to FF0000.
    EXPECT_EQ(tikTok.followsProjectStyle, false);
    EXPECT_EQ(tikTok.textPreset, std::nullopt);
    const VideoTitle reels = title.variants->value(rawValue(D::instagramReels));
    EXPECT_EQ(reels.font, QStringLiteral("Georgia"));
    EXPECT_EQ(reels.color, QStringLiteral("0000FF"));
    EXPECT_EQ(reels.followsProjectStyle, false);
    // The detached look is what the destination now shows.
    EXPECT_EQ(design.styledTitle(title, D::tikTok).font, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(design.styledTitle(title, D::tikTok).color, QStringLiteral("0000FF"));

    // A bypassed style governs nothing: a general edit.
    VideoDesign bypassed = project({D::tikTok, D::instagramReels});
    bypassed.projectStyles.insert(rawValue(D::tikTok), boldStyle());
    bypassed.bypassedProjectStyles = {D::tikTok};
    bypassed.setTitle(titleID, &VideoTitle::color, QStringLiteral("0000FF"), portraitID);
    EXPECT_EQ(bypassed.titles[0].color, QStringLiteral("0000FF"));
    EXPECT_TRUE(bypassed.titles[0].variants->contains(rawValue(D::snapchat)));

    // A style governs whatever the title's own followsProjectStyle says.
    VideoDesign optedOut = project({D::tikTok, D::instagramReels});
    optedOut.projectStyles.insert(rawValue(D::tikTok), boldStyle());
    optedOut.titles[0].followsProjectStyle = false;
    // The opted-out title is not styled at present, but the edit still detaches: the element keeps
    // its colour and the two enabled destinations get variants.
    optedOut.setTitle(titleID, &VideoTitle::color, QStringLiteral("0000FF"), portraitID);
    EXPECT_EQ(optedOut.titles[0].color, QStringLiteral("00FF00"));
    EXPECT_EQ(keys(optedOut.titles[0].variants).size(), 2);
}

TEST(KeyedSetters, AnOwnPresetGovernsUnlessSwitchedOff)
{
    for (const std::optional<bool>& enabled : {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)}) {
        VideoDesign design = project({D::tikTok, D::instagramReels});
        design.titles[0].isCaption = true;
        design.titles[0].textPreset = boldStyle();
        design.titles[0].textPresetEnabled = enabled;
        design.setTitle(titleID, &VideoTitle::captionStyle, std::optional(CaptionStyle::wordShake), portraitID);

        const VideoTitle& title = design.titles[0];
        // An unset optional does not equal false, so only the switched-off case enters this
        // branch. Testing !enabled would wrongly include the unset case, where the preset still
        // governs.
        if (enabled == false) {
            EXPECT_EQ(title.captionStyle, CaptionStyle::wordShake);
            // The general edit pins the nine destinations less the two enabled ones.
            EXPECT_EQ(keys(title.variants).size(), 7);
            continue;
        }
        EXPECT_EQ(title.captionStyle, std::nullopt);
        EXPECT_EQ(keys(title.variants), rawValues({D::tikTok, D::instagramReels}));
        for (const VideoTitle& variant : *title.variants) {
            // The edit goes on after the preset's look is copied, so wordShake wins over the
            // preset's highlight. The preset itself is cleared, or it would put highlight back on
            // the next styling.
            EXPECT_EQ(variant.captionStyle, CaptionStyle::wordShake);
            EXPECT_EQ(variant.font, QStringLiteral("Anton-Regular"));
            EXPECT_EQ(variant.textPreset, std::nullopt);
            EXPECT_EQ(variant.textPresetEnabled, std::nullopt);
            EXPECT_EQ(variant.followsProjectStyle, false);
        }
    }
}

TEST(KeyedSetters, StyleSwitchesAreGeneralEdits)
{
    VideoDesign design = project({D::tikTok, D::instagramReels});
    design.projectStyles.insert(rawValue(D::tikTok), boldStyle());
    // TikTok has a project style in force, yet these three edits reach the element because none of
    // them is an appearance key. The later ones add no variants to the seven pinned by the first.
    design.setTitle(titleID, &VideoTitle::followsProjectStyle, false, portraitID);
    design.setTitle(titleID, &VideoTitle::textPreset, boldStyle(), portraitID);
    design.setTitle(titleID, &VideoTitle::textPresetEnabled, false, portraitID);
    const VideoTitle& title = design.titles[0];
    EXPECT_EQ(title.followsProjectStyle, false);
    EXPECT_EQ(title.textPreset, boldStyle());
    EXPECT_EQ(title.textPresetEnabled, false);
    EXPECT_EQ(keys(title.variants).size(), 7);
    EXPECT_FALSE(title.variants->contains(rawValue(D::tikTok)));
}

TEST(KeyedSetters, GraphicsTakeTheGeneralEditAndTheLayoutMove)
{
    VideoDesign design = project();
    design.unlinkedDestinations = {D::youtube};
    design.graphics[0].destinationScope = QSet<D>{D::snapchat};
    design.setGraphic(graphicID, &VideoGraphic::opacity, 0.8, portraitID);
    const VideoGraphic& graphic = design.graphics[0];
    EXPECT_EQ(graphic.opacity, 0.8);
    // The scope gains the three reached destinations and keeps Snapchat, though the edit did not
    // reach it.
    EXPECT_EQ(graphic.destinationScope, (QSet<D>{D::snapchat, D::tikTok, D::instagramReels, D::youtubeShorts}));
    ASSERT_TRUE(graphic.variants.has_value());
    // Nine destinations less the three reached. Snapchat is among the pinned ones, as being in the
    // scope does not make it a target.
    EXPECT_EQ(graphic.variants->size(), 6);
    EXPECT_EQ(graphic.variants->value(rawValue(D::youtube)).opacity, 0.5);

    VideoDesign moved = project();
    moved.graphics[0].layouts.insert(QStringLiteral("shared"), VideoGraphicLayout{0.5, 0.5, 0.5, 0.5, 170});
    // The graphic stores no portrait placement, so the change is measured from the shared one: x
    // +0.1, y -0.1, width +0.2, height -0.2 and a turn of +20. YouTube starts from the same shared
    // placement, and its angle of 170 + 20 = 190 wraps to -170.
    moved.setGraphic(graphicID, &VideoGraphic::layouts,
                     QMap<QString, VideoGraphicLayout>{{portraitID, VideoGraphicLayout{0.6, 0.4, 0.7, 0.3, -170}}},
                     portraitID);
    EXPECT_EQ(moved.graphics[0].layouts.size(), 1);
    const VideoGraphicLayout landscape = moved.graphics[0].variants->value(rawValue(D::youtube)).layouts.value(landscapeID);
    EXPECT_NEAR(landscape.x, 0.6, 1e-12);
    EXPECT_NEAR(landscape.y, 0.4, 1e-12);
    EXPECT_NEAR(landscape.width, 0.7, 1e-12);
    EXPECT_NEAR(landscape.height, 0.3, 1e-12);
    EXPECT_DOUBLE_EQ(landscape.rotation, -170);
    // One variant for each enabled destination, and no pins, as the element itself did not change.
    EXPECT_EQ(moved.graphics[0].variants->size(), 4);
}
