/*
 * Checks how a design works out what one destination shows: the look of a title, the destinations
 * an overlay belongs to, and the output that stands for it. Helpers build small designs in memory
 * and the tests query them directly. Styling resolves the destination's variant first, then writes
 * either the title's own preset or the destination's project style over it. A scope is an optional
 * set, where absent means unrestricted and empty means nowhere. Many expected titles come from
 * restyled, so comparing whole titles also covers fields a style should leave alone.
 */
#include "model/DestinationScope.h"
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;
using Scope = std::optional<QSet<D>>;
using Selection = VideoTimelineSelection;

// Both ids fit the 1080 short edge and 30 frames per second that project sets. They also serve as
// layout keys. An id with other dimensions, such as 720x1280, names no output here.
const QString portraitID = QStringLiteral("1080x1920-30-High-h264");
const QString landscapeID = QStringLiteral("1920x1080-30-High-h264");

VideoDesign project(QList<D> destinations)
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    return design;
}

// Font, colour, treatment and animation differ from the values in plainTitle, so a field that was
// wrongly kept or wrongly copied shows up in a comparison.
VideoProjectStyle boldStyle()
{
    VideoProjectStyle style;
    style.name = QStringLiteral("Bold");
    style.font = QStringLiteral("Anton-Regular");
    style.color = QStringLiteral("FF0000");
    style.gradient = VideoTextGradient{QStringLiteral("000000"), QStringLiteral("FFFFFF"), 45};
    style.treatment = VideoTextTreatment::neon;
    style.animation = CaptionStyle::highlight;
    return style;
}

VideoTitle plainTitle()
{
    VideoTitle title;
    title.id = QUuid(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    title.text = QStringLiteral("Hello");
    title.font = QStringLiteral("Georgia");
    title.size = 50;
    title.color = QStringLiteral("00FF00");
    title.backdrop = true;
    title.treatment = VideoTextTreatment::outline;
    title.captionStyle = CaptionStyle::wordRise;
    title.layouts.insert(portraitID, VideoTextLayout{0.3, 0.7, 0.5, 10});
    return title;
}

// The title with only the fields a style writes replaced.
VideoTitle restyled(VideoTitle title, const VideoProjectStyle& style)
{
    // Caption style and backdrop are left out. Tests where styling changes them, for captions or
    // an own preset, adjust the expected title themselves.
    title.font = style.font;
    title.color = style.color;
    title.gradient = style.gradient;
    title.treatment = style.treatment;
    return title;
}

} // namespace

TEST(DestinationScope, AbsentEqualsOnlyAbsentAndSetsCompareByMembers)
{
    const struct {
        Scope a;
        Scope b;
        bool equal;
    } cases[] = {
        {std::nullopt, std::nullopt, true},
        {std::nullopt, QSet<D>{}, false}, // an empty set is none, not every destination
        {QSet<D>{}, QSet<D>{}, true},
        {QSet<D>{D::tikTok, D::youtube}, QSet<D>{D::youtube, D::tikTok}, true},
        {QSet<D>{D::tikTok}, QSet<D>{D::tikTok, D::youtube}, false},
        {QSet<D>{D::tikTok}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Both argument orders are checked. A comparison that only asked whether a is contained in
        // b would accept {TikTok} against {TikTok, YouTube}, which must be unequal.
        EXPECT_EQ(DestinationScope::equal(c.a, c.b), c.equal);
        EXPECT_EQ(DestinationScope::equal(c.b, c.a), c.equal);
    }
}

TEST(StyledTitle, ProjectStyleReplacesFontColourGradientAndTreatmentOnly)
{
    VideoDesign design = project({D::tikTok, D::youtube});
    // Project styles are keyed by the destination's raw text, while bypassedProjectStyles holds
    // the enum value itself.
    design.projectStyles.insert(QStringLiteral("TikTok"), boldStyle());
    const VideoTitle title = plainTitle();

    const VideoTitle styled = design.styledTitle(title, D::tikTok);
    EXPECT_EQ(styled, restyled(title, boldStyle()));
    EXPECT_TRUE(styled.backdrop);                         // a project style keeps the backdrop
    EXPECT_EQ(styled.captionStyle, CaptionStyle::wordRise); // not a caption

    // A style without gradient or treatment clears the title's.
    VideoProjectStyle flat = boldStyle();
    flat.gradient.reset();
    flat.treatment.reset();
    design.projectStyles.insert(QStringLiteral("TikTok"), flat);
    VideoTitle gradientTitle = title;
    // plainTitle sets no gradient, so one is added here to give the style something to clear.
    gradientTitle.gradient = VideoTextGradient{};
    const VideoTitle cleared = design.styledTitle(gradientTitle, D::tikTok);
    EXPECT_EQ(cleared.gradient, std::nullopt);
    EXPECT_EQ(cleared.treatment, std::nullopt);

    // YouTube has no style of its own.
    EXPECT_EQ(design.styledTitle(title, D::youtube), title);
}

TEST(StyledTitle, CaptionsTakeTheStyleAnimation)
{
    VideoDesign design = project({D::tikTok});
    design.projectStyles.insert(QStringLiteral("TikTok"), boldStyle());
    VideoTitle caption = plainTitle();
    caption.isCaption = true;
    VideoTitle expected = restyled(caption, boldStyle());
    expected.captionStyle = CaptionStyle::highlight;
    EXPECT_EQ(design.styledTitle(caption, D::tikTok), expected);

    // An absent caption style is filled in too, so the animation does not depend on there being
    // one to replace.
    caption.captionStyle.reset();
    EXPECT_EQ(design.styledTitle(caption, D::tikTok).captionStyle, CaptionStyle::highlight);
}

TEST(StyledTitle, BypassedDestinationsAndOptedOutTitlesKeepTheirLook)
{
    VideoDesign design = project({D::tikTok});
    design.projectStyles.insert(QStringLiteral("TikTok"), boldStyle());
    const VideoTitle title = plainTitle();

    // Bypassing leaves the stored style in place. A copy is changed so that the later checks still
    // see the style in force.
    VideoDesign bypassed = design;
    bypassed.bypassedProjectStyles.insert(D::tikTok);
    EXPECT_EQ(bypassed.styledTitle(title, D::tikTok), title);

    VideoTitle optedOut = title;
    optedOut.followsProjectStyle = false;
    EXPECT_EQ(design.styledTitle(optedOut, D::tikTok), optedOut);

    optedOut.followsProjectStyle = true;
    EXPECT_EQ(design.styledTitle(optedOut, D::tikTok), restyled(optedOut, boldStyle()));

    // No destination: no project style, whatever is stored.
    EXPECT_EQ(design.styledTitle(title, std::nullopt), title);
}

TEST(StyledTitle, AnEnabledOwnPresetReplacesTheProjectStyleAndDropsTheBackdrop)
{
    VideoDesign design = project({D::tikTok});
    design.projectStyles.insert(QStringLiteral("TikTok"), boldStyle());
    VideoProjectStyle own;
    own.font = QStringLiteral("Bebas");
    own.color = QStringLiteral("123456");
    VideoTitle title = plainTitle();
    title.textPreset = own;

    // The preset wins over the project style. Building from the title keeps textPreset in the
    // expected result, so styling must not strip the preset after applying it.
    VideoTitle expected = restyled(title, own);
    expected.backdrop = false;
    EXPECT_EQ(design.styledTitle(title, D::tikTok), expected);
    // The preset belongs to the title, so it applies without a destination, unlike a project
    // style.
    EXPECT_EQ(design.styledTitle(title, std::nullopt), expected);

    VideoDesign bypassed = design;
    bypassed.bypassedProjectStyles.insert(D::tikTok);
    EXPECT_EQ(bypassed.styledTitle(title, D::tikTok), expected);

    // Opting out of the project style does not switch off the title's own style.
    title.followsProjectStyle = false;
    expected.followsProjectStyle = false;
    EXPECT_EQ(design.styledTitle(title, D::tikTok), expected);

    // A switched-off preset leaves the project style in force, backdrop included.
    VideoTitle switchedOff = plainTitle();
    switchedOff.textPreset = own;
    // Leaving this unset, as the title above does, counts as on. It takes an explicit false to
    // disable the preset.
    switchedOff.textPresetEnabled = false;
    EXPECT_EQ(design.styledTitle(switchedOff, D::tikTok), restyled(switchedOff, boldStyle()));
}

TEST(StyledTitle, StylesTheDestinationsVariantWithTheTitlesIdentity)
{
    VideoDesign design = project({D::tikTok, D::youtube});
    design.projectStyles.insert(QStringLiteral("YouTube"), boldStyle());
    VideoTitle title = plainTitle();
    VideoTitle variant = plainTitle();
    variant.id = QUuid(9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    variant.text = QStringLiteral("Wide");
    variant.start = 40;
    // The opt-out sits on the variant and not on the title. If styling read the title's flag,
    // YouTube would get boldStyle and the first check below would fail.
    variant.followsProjectStyle = false;
    title.variants = QMap<QString, VideoTitle>{{QStringLiteral("YouTube"), variant}};

    const VideoTitle styled = design.styledTitle(title, D::youtube);
    EXPECT_EQ(styled, title.resolved(D::youtube)); // the variant opts out
    EXPECT_EQ(styled.text, QStringLiteral("Wide"));
    // Identity and timing come from the title: the id stays 1 rather than the variant's 9, and the
    // variant's start of 40 is ignored.
    EXPECT_EQ(styled.id, title.id);
    EXPECT_EQ(styled.start, title.start);
    EXPECT_EQ(styled.variants, std::nullopt);
}

TEST(VideoDesignProjectStyle, IsTheStyleOfTheOutputsDestinationUnlessBypassed)
{
    VideoDesign design = project({D::sharedVertical, D::tikTok, D::youtube});
    design.projectStyles.insert(QStringLiteral("TikTok"), boldStyle());
    // An empty style still counts as stored, so the check on the shared output can tell it from no
    // style at all.
    design.projectStyles.insert(QStringLiteral("Shared vertical video"), VideoProjectStyle{});

    EXPECT_EQ(design.projectStyle(portraitID), boldStyle());
    // The shared video has an output of its own, named by the "-shared" suffix. The plain portrait
    // id therefore gives TikTok's style, although sharedVertical comes first in the list.
    EXPECT_EQ(design.projectStyle(portraitID + QStringLiteral("-shared")), VideoProjectStyle{});
    // These give no style for different reasons: YouTube has none stored, no id is given, and the
    // last two ids name no output of this design.
    EXPECT_EQ(design.projectStyle(landscapeID), std::nullopt);
    EXPECT_EQ(design.projectStyle(std::nullopt), std::nullopt);
    EXPECT_EQ(design.projectStyle(QStringLiteral("shared")), std::nullopt);
    EXPECT_EQ(design.projectStyle(QStringLiteral("720x1280-30-High-h264")), std::nullopt);

    design.bypassedProjectStyles.insert(D::tikTok);
    EXPECT_EQ(design.projectStyle(portraitID), std::nullopt);
}

TEST(VideoDesignTitleEffects, AreTheEffectsOfTheFirstTrackWithTheTitlesTrackID)
{
    VideoDesign design = project({D::tikTok});
    VideoVisualEffects blurred = VideoTimelineTrack::defaultVideoEffects();
    blurred.blur = 10;
    VideoVisualEffects sharp = VideoTimelineTrack::defaultVideoEffects();
    sharp.sharpness = 1;
    // Two tracks carry the id A on purpose. The first must win, giving the blur of 10 and not the
    // second track's sharpness. Track B exists but has no effects.
    design.titleTracks = {VideoTitleTrack(blurred, QStringLiteral("A")), VideoTitleTrack(sharp, QStringLiteral("A")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"))};

    const auto titleOn = [](int n, std::optional<QString> track) {
        VideoTitle title;
        title.id = QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        title.titleTrackID = std::move(track);
        return title;
    };
    // Title id 1 appears twice, on A and later on B. Its lookup must give A's blur, so the first
    // match wins for titles as well; the last would give nothing.
    design.titles = {titleOn(1, QStringLiteral("A")), titleOn(2, QStringLiteral("B")), titleOn(3, std::nullopt),
                     titleOn(4, QStringLiteral("missing")), titleOn(1, QStringLiteral("B"))};

    EXPECT_EQ(design.titleEffects(design.titles[0].id), blurred);
    EXPECT_EQ(design.titleEffects(design.titles[1].id), std::nullopt);
    EXPECT_EQ(design.titleEffects(design.titles[2].id), std::nullopt);
    EXPECT_EQ(design.titleEffects(design.titles[3].id), std::nullopt);
    EXPECT_EQ(design.titleEffects(QUuid(7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)), std::nullopt);
}

namespace {

// TikTok and Instagram Reels share the portrait output; YouTube has the landscape one.
VideoDesign scopedOverlays(const Scope& titleScope, const Scope& graphicScope)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube});
    VideoTitle title;
    title.id = QUuid(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    title.destinationScope = titleScope;
    VideoGraphic graphic;
    graphic.id = QUuid(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    graphic.destinationScope = graphicScope;
    design.titles = {title};
    design.graphics = {graphic};
    return design;
}

// These repeat the ids scopedOverlays assigns, so both places must change together or the lookups
// find nothing.
const Selection titleItem = Selection::title(QUuid(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
const Selection graphicItem = Selection::graphic(QUuid(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));

} // namespace

TEST(OverlayScope, OnlyTitlesAndGraphicsHaveOne)
{
    const VideoDesign design = scopedOverlays(QSet<D>{D::youtube}, QSet<D>{});
    EXPECT_EQ(design.overlayScope(titleItem), (QSet<D>{D::youtube}));
    // The empty set must come back as it is. Returning absent would turn nowhere into
    // unrestricted.
    EXPECT_EQ(design.overlayScope(graphicItem), QSet<D>{});
    EXPECT_EQ(design.overlayScope(Selection::video(titleItem.id)), std::nullopt);
    EXPECT_EQ(design.overlayScope(Selection::audio(titleItem.id)), std::nullopt);
    // Kind and id must both match, so the title's id under the graphic kind finds nothing.
    EXPECT_EQ(design.overlayScope(Selection::graphic(titleItem.id)), std::nullopt);
    EXPECT_EQ(design.overlayScope(Selection::title(graphicItem.id)), std::nullopt);
}

TEST(OverlayScopeLabel, NamesANarrowedScopeInDestinationOrder)
{
    // The label stays empty unless the scope leaves out an enabled destination. With TikTok, Reels
    // and Shorts enabled, a scope of those three, or of those plus YouTube, narrows nothing.
    // Destinations that are not enabled, such as Snapchat, are still named.
    const struct {
        Scope scope;
        QString label;
    } cases[] = {
        {std::nullopt, QString()},
        {QSet<D>{}, QString()},
        {QSet<D>{D::snapchat, D::tikTok}, QStringLiteral("TikTok, Snapchat Spotlight")},
        {QSet<D>{D::tikTok, D::instagramReels, D::youtubeShorts}, QString()},
        {QSet<D>{D::youtubeShorts, D::tikTok, D::instagramReels, D::youtube}, QString()},
        {QSet<D>{D::facebookFeed, D::sharedVertical},
         QStringLiteral("Social vertical \u00B7 one shared video, Facebook square crop (optional)")},
    };
    for (const auto& c : cases) {
        VideoDesign design = scopedOverlays(std::nullopt, c.scope);
        design.destinations = {D::tikTok, D::instagramReels, D::youtubeShorts};
        EXPECT_EQ(design.overlayScopeLabel(graphicItem), c.label);
    }
    EXPECT_EQ(project({D::tikTok}).overlayScopeLabel(titleItem), QString()); // no such title
}

TEST(OverlayProfileID, PrefersTheShownOutputWhenTheOverlayBelongsThere)
{
    const std::optional<QString> none;
    const QString unknown = QStringLiteral("720x1280-30-High-h264");
    // Without a scope the preferred id is returned unchecked, even an unknown one. With a scope,
    // it is kept only if one of its destinations is in the scope; otherwise an output of a scoped,
    // enabled destination is found. For {YouTube, Reels} and an unknown id that is the portrait
    // output, as Reels precedes YouTube in the project. Snapchat is not enabled, so it gives no
    // answer.
    const struct {
        Scope scope;
        std::optional<QString> preferred;
        std::optional<QString> answer;
    } cases[] = {
        {std::nullopt, portraitID, portraitID},
        {std::nullopt, none, none},
        {std::nullopt, unknown, unknown},
        {QSet<D>{D::youtube}, portraitID, landscapeID},
        {QSet<D>{D::youtube}, landscapeID, landscapeID},
        {QSet<D>{D::youtube}, none, landscapeID},
        {QSet<D>{D::youtube, D::instagramReels}, unknown, portraitID},
        // Instagram Reels is not the portrait output's first destination, but the walk finds it.
        {QSet<D>{D::instagramReels}, portraitID, portraitID},
        {QSet<D>{D::snapchat}, portraitID, none},
        {QSet<D>{}, portraitID, none},
    };
    for (const auto& c : cases) {
        const VideoDesign design = scopedOverlays(c.scope, std::nullopt);
        EXPECT_EQ(design.overlayProfileID(titleItem, c.preferred), c.answer);
    }
}

TEST(NewOverlayScope, IsAbsentWhenEditsReachEveryDestination)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    for (const std::optional<QString>& id : {std::optional<QString>(), std::optional(portraitID),
                                             std::optional(QStringLiteral("nowhere"))})
        EXPECT_EQ(design.newOverlayScope(id), std::nullopt);

    // An unlinked destination that is not enabled narrows nothing.
    design.unlinkedDestinations = {D::youtube};
    EXPECT_EQ(design.newOverlayScope(portraitID), std::nullopt);

    // Shorts has the same format as TikTok and Reels, so its separate output takes the portrait id
    // with "-2" added, and the plain id stands for the other two.
    design.separateDestinations = {D::youtubeShorts};
    // Unlinking splits the edits: one in the Shorts output reaches Shorts alone, one in the
    // portrait output reaches the linked pair. Naming no output also means the linked pair.
    design.unlinkedDestinations = {D::youtubeShorts};
    EXPECT_EQ(design.newOverlayScope(portraitID + QStringLiteral("-2")), (QSet<D>{D::youtubeShorts}));
    EXPECT_EQ(design.newOverlayScope(portraitID), (QSet<D>{D::tikTok, D::instagramReels}));
    EXPECT_EQ(design.newOverlayScope(std::nullopt), (QSet<D>{D::tikTok, D::instagramReels}));
}
