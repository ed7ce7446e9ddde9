/*
 * Checks how caption presets, project styles and text presets are written into a design and read
 * back for each destination. Each test builds its own design with project(), runs the edits on it
 * and reads the outcome through variant(), which resolves a title for one destination. The output
 * profile passed to an edit, the unlinked destinations and the scopes of title and track decide
 * where it lands. Preset and track edits must leave the shared title fields alone, which shared()
 * makes comparable by dropping the variants. Steps inside a test build on one another, so their
 * order matters; the tests themselves share no mutable state.
 */
#include "model/CaptionStyles.h"

#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;
using namespace CaptionStyles;

const QString portraitID = QStringLiteral("1080x1920-30-High-h264"); // TikTok and Reels
const QString landscapeID = QStringLiteral("1920x1080-30-High-h264"); // YouTube
const QString trackID = QStringLiteral("T1");
// The first field, 70, keeps this ID apart from the uid() numbers used below: 1 to 7, 98 and 99.
const QUuid sequenceID{70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The number goes into the first field and the rest stay zero, so equal numbers give equal IDs and
// different ones never collide. uid(0) would be the null UUID. An ID such as uid(99) serves as one
// that no title has.
QUuid uid(int n)
{
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The look is deliberately far from what the presets write (Georgia at 40 in green, with a
// backdrop, 3D and a text preset), so a field that was overwritten can be told from one left
// alone. Only ID, text and times depend on n; the look is the same for all titles, so a snapshot
// of one can stand for another. Title 2 runs from 2 to 3.
VideoTitle title(int n)
{
    VideoTitle title;
    title.id = uid(n);
    title.text = QStringLiteral("line %1").arg(n);
    title.start = n;
    title.end = n + 1;
    title.font = QStringLiteral("Georgia");
    title.size = 40;
    title.color = QStringLiteral("00FF00");
    title.backdrop = true;
    title.gradient = VideoTextGradient{QStringLiteral("111111"), QStringLiteral("222222"), 30};
    title.treatment = VideoTextTreatment::offset;
    title.threeD = Creator3DTextConfiguration{};
    title.followsProjectStyle = true;
    title.textPreset = VideoProjectStyle{};
    title.textPresetEnabled = true;
    title.titleTrackID = trackID;
    return title;
}

// TikTok and Reels share the portrait output, YouTube has the landscape one; titles 1 and 2 lie
// on track T1.
VideoDesign project(QSet<D> unlinked = {})
{
    VideoDesign design;
    // The short edge of 1080 and the rate of 30 agree with the numbers in portraitID and
    // landscapeID; change them together.
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {D::tikTok, D::instagramReels, D::youtube};
    design.unlinkedDestinations = std::move(unlinked);
    VideoTitleTrack track;
    track.id = trackID;
    design.titleTracks = {track};
    design.titles = {title(1), title(2)};
    return design;
}

// Absent variants and an empty map both give an empty list, so a test that must tell them apart
// has to compare the whole title or design.
QStringList variantKeys(const VideoTitle& title)
{
    return title.variants ? QStringList(title.variants->keys()) : QStringList{};
}

// The strings are sorted because they are compared as lists with variantKeys() and with the sorted
// result of reachedDestinations(); the order of the arguments doesn't matter.
QStringList raw(std::initializer_list<D> destinations)
{
    QStringList result;
    for (D destination : destinations)
        result.append(rawValue(destination));
    result.sort();
    return result;
}

// The index is a position in design.titles, not an ID: uid(1) sits at index 0.
VideoTitle variant(const VideoDesign& design, int index, D destination)
{
    return design.titles[index].resolved(destination);
}

// The loop copies each title before dropping its variants, so the design passed in keeps its own.
QList<VideoTitle> shared(const VideoDesign& design)
{
    QList<VideoTitle> result;
    for (VideoTitle title : design.titles) {
        title.variants.reset();
        result.append(title);
    }
    return result;
}

} // namespace

TEST(CaptionStyles, EachPresetGivesItsLookAndKeepsTheFirstBaseline)
{
    // Font and size don't identify a preset: the three word animations all use Anton at 88, and
    // Highlight shares its font with them and its size with Clean. The captionStyle checks below
    // tell them apart.
    const struct {
        CaptionStyle style;
        const char* font;
        double size;
    } table[] = {
        {CaptionStyle::clean, "DMSans-9ptRegular_Regular", 54}, {CaptionStyle::highlight, "Anton-Regular", 54},
        {CaptionStyle::wordPop, "Anton-Regular", 88},           {CaptionStyle::wordShake, "Anton-Regular", 88},
        {CaptionStyle::wordRise, "Anton-Regular", 88},
    };
    for (const auto& row : table) {
        VideoDesign design = project();
        const VideoTitleAppearance before = VideoTitleAppearance::snapshot(design.titles[0]);
        // uid(99) belongs to no title; it must be skipped without keeping the other two from being
        // styled.
        applyTitleStyle(design, row.style, {uid(1), uid(2), uid(99)}, portraitID);

        // The preset goes into the variants alone. With those dropped, the titles still equal the
        // ones of an untouched project().
        EXPECT_EQ(shared(design), shared(project())) << rawValue(row.style).toStdString();
        // YouTube gets a variant too although the edit names the portrait output, because no
        // destination is unlinked here.
        EXPECT_EQ(variantKeys(design.titles[0]), raw({D::tikTok, D::instagramReels, D::youtube}));
        for (D destination : {D::tikTok, D::instagramReels, D::youtube}) {
            const VideoTitle styled = variant(design, 0, destination);
            EXPECT_EQ(styled.font, QString::fromUtf8(row.font));
            EXPECT_EQ(styled.size, row.size);
            EXPECT_EQ(styled.color, QStringLiteral("FFFFFF"));
            EXPECT_FALSE(styled.backdrop);
            // 3D and the text preset become absent, while following the project style becomes an
            // explicit false. Gradient and treatment aren't part of a preset and come through with
            // the values from title().
            EXPECT_EQ(styled.threeD, std::nullopt);
            EXPECT_EQ(styled.followsProjectStyle, false);
            EXPECT_EQ(styled.textPreset, std::nullopt);
            EXPECT_EQ(styled.textPresetEnabled, std::nullopt);
            EXPECT_EQ(styled.gradient, design.titles[0].gradient);
            EXPECT_EQ(styled.treatment, VideoTextTreatment::offset);
            EXPECT_EQ(styled.isCaption, true);
            // These fields part ways on switching off: captionStyle returns to its earlier value
            // with the rest of the look, the applied style is cleared, and the remembered style
            // stays for the next switch-on.
            EXPECT_EQ(styled.captionStyle, row.style);
            EXPECT_EQ(styled.appliedCaptionStyle, row.style);
            EXPECT_EQ(styled.rememberedTrackCaptionStyle, row.style);
            EXPECT_EQ(styled.captionStyleBaseline, before);
            EXPECT_EQ(styled.text, design.titles[0].text);
        }
        EXPECT_EQ(appliedTrackCaptionStyle(design, {uid(1), uid(2)}, portraitID), row.style);
    }

    // Word Pop, then Word Rise, then Word Rise again: the look from before Word Pop comes back.
    VideoDesign design = project();
    const VideoTitle original = design.titles[0];
    applyTitleStyle(design, CaptionStyle::wordPop, {uid(1), uid(2)}, portraitID);
    // The second preset replaces the first but keeps the baseline taken before Word Pop. Were the
    // baseline taken again here, switching off would bring back Anton at 88 instead of Georgia at
    // 40.
    applyTitleStyle(design, CaptionStyle::wordRise, {uid(1), uid(2)}, portraitID);
    // Read before the next call, which replaces this look and has to store it as the remembered
    // one.
    const VideoTitle risen = variant(design, 0, D::tikTok);
    // Both titles already have Word Rise, so applying it once more switches it off.
    applyTitleStyle(design, CaptionStyle::wordRise, {uid(1), uid(2)}, portraitID);
    const VideoTitle off = variant(design, 0, D::tikTok);
    EXPECT_EQ(VideoTitleAppearance::snapshot(off), VideoTitleAppearance::snapshot(original));
    EXPECT_EQ(off.captionStyleBaseline, std::nullopt);
    EXPECT_EQ(off.appliedCaptionStyle, std::nullopt);
    // Baseline and applied style are gone, but the preset and its full look are still remembered,
    // so the style can be switched on again.
    EXPECT_EQ(off.rememberedTrackCaptionStyle, CaptionStyle::wordRise);
    EXPECT_EQ(off.rememberedTrackAppearance, VideoTitleAppearance::snapshot(risen));
    EXPECT_EQ(appliedTrackCaptionStyle(design, {uid(1), uid(2)}, portraitID), std::nullopt);
}

// Applying a preset switches it off only when every selected title already has it. If just one
// lacks it, the call styles the whole selection and keeps the baseline of titles styled before.
TEST(CaptionStyles, AMixedSelectionIsStyledAgain)
{
    VideoDesign design = project();
    const VideoTitleAppearance before = VideoTitleAppearance::snapshot(design.titles[0]);
    applyTitleStyle(design, CaptionStyle::wordPop, {uid(1)}, portraitID);
    EXPECT_EQ(appliedTrackCaptionStyle(design, {uid(1), uid(2)}, portraitID), std::nullopt);
    // A selection without a match, whether empty or holding only an unknown ID, has no style in
    // common.
    EXPECT_EQ(appliedTrackCaptionStyle(design, {}, portraitID), std::nullopt);
    EXPECT_EQ(appliedTrackCaptionStyle(design, {uid(99)}, portraitID), std::nullopt);

    applyTitleStyle(design, CaptionStyle::wordPop, {uid(1), uid(2)}, portraitID);
    for (int index : {0, 1}) {
        EXPECT_EQ(variant(design, index, D::tikTok).appliedCaptionStyle, CaptionStyle::wordPop);
        // Title 1 has now been styled twice and must still hold its look from before the first
        // call. The same snapshot fits title 2, because title() gives both the same look.
        EXPECT_EQ(variant(design, index, D::tikTok).captionStyleBaseline, before);
    }

    // Titles with different presets show none in common, and a preset applied to them styles all.
    applyTitleStyle(design, CaptionStyle::wordRise, {uid(2)}, portraitID);
    EXPECT_EQ(appliedTrackCaptionStyle(design, {uid(1), uid(2)}, portraitID), std::nullopt);
    // Title 2 already has Word Rise and title 1 still has Word Pop, so this must style both rather
    // than switch Word Rise off.
    applyTitleStyle(design, CaptionStyle::wordRise, {uid(1), uid(2)}, portraitID);
    EXPECT_EQ(appliedTrackCaptionStyle(design, {uid(1), uid(2)}, portraitID), CaptionStyle::wordRise);
}

TEST(CaptionStyles, TheEditReachesLinkedOrUnlinkedDestinationsWithinScopes)
{
    // Without scopes, an edit in a linked output reaches all linked destinations, and one in an
    // unlinked output reaches just that destination. No profile or an unknown one counts as
    // linked. Scopes narrow this further: Snapchat drops out because the design doesn't have it,
    // and scopes with nothing in common leave no destination. In the last row a title scoped to
    // YouTube is still reached there, although YouTube is unlinked and the profile is the portrait
    // one.
    const struct {
        const char* name;
        QSet<D> unlinked;
        std::optional<QString> profile;
        std::optional<QSet<D>> titleScope;
        std::optional<QSet<D>> trackScope;
        QStringList reached;
    } table[] = {
        {"linked, no profile", {}, std::nullopt, {}, {}, raw({D::tikTok, D::instagramReels, D::youtube})},
        {"linked output", {D::youtube}, portraitID, {}, {}, raw({D::tikTok, D::instagramReels})},
        {"unlinked output", {D::youtube}, landscapeID, {}, {}, raw({D::youtube})},
        {"unknown output", {D::youtube}, QStringLiteral("nope"), {}, {}, raw({D::tikTok, D::instagramReels})},
        {"scoped title", {}, portraitID, QSet<D>{D::youtube, D::snapchat}, {}, raw({D::youtube})},
        {"scoped track", {}, portraitID, {}, QSet<D>{D::instagramReels}, raw({D::instagramReels})},
        {"scopes that do not meet", {}, portraitID, QSet<D>{D::youtube}, QSet<D>{D::tikTok}, {}},
        {"scoped title edited in its unlinked output", {D::youtube}, portraitID, QSet<D>{D::youtube}, {}, raw({D::youtube})},
    };
    // Preset, text edit and toggle share one signature so that every row runs through all three.
    // Each must write to exactly the destinations that reachedDestinations() reports. They all
    // select title 1, which leaves title 2 as the control.
    const std::function<void(VideoDesign&, const std::optional<QString>&)> operations[] = {
        [](VideoDesign& d, const std::optional<QString>& p) { applyTitleStyle(d, CaptionStyle::wordPop, {uid(1)}, p); },
        [](VideoDesign& d, const std::optional<QString>& p) {
            editTrackText(d, {uid(1)}, p, [](VideoTitle& t) { t.size = 33; });
        },
        [](VideoDesign& d, const std::optional<QString>& p) { toggleTrackStyle(d, {uid(1)}, p); },
    };
    for (const auto& row : table) {
        VideoDesign design = project(row.unlinked);
        design.titles[0].destinationScope = row.titleScope;
        design.titleTracks[0].scope = row.trackScope;
        // Copied after the scopes are set, so the comparisons below see only what an operation
        // changed.
        const VideoDesign before = design;
        QStringList reached;
        for (D destination : reachedDestinations(design, design.titles[0], row.profile))
            reached.append(rawValue(destination));
        // Sorted to match the row's list, which raw() has sorted too.
        reached.sort();
        EXPECT_EQ(reached, row.reached) << row.name;

        for (const auto& operation : operations) {
            // Each operation starts from its own copy. On a shared one, the toggle would find the
            // style left by the preset and switch it off instead of on.
            VideoDesign edited = design;
            operation(edited, row.profile);
            EXPECT_EQ(variantKeys(edited.titles[0]), row.reached) << row.name;
            EXPECT_EQ(shared(edited), shared(before)) << row.name;
            EXPECT_EQ(edited.titles[1], before.titles[1]) << row.name;
            // With no destination reached, the whole design must be equal. The key check alone
            // would miss an empty variants map left behind.
            if (row.reached.isEmpty()) {
                EXPECT_EQ(edited, before) << row.name;
            }
        }
    }

    // An unlinked destination's own variant stays as it was when a linked output is edited.
    VideoDesign design = project({D::youtube});
    applyTitleStyle(design, CaptionStyle::clean, {uid(1)}, landscapeID);
    // The complete title is kept, so a changed baseline or remembered look would show as well as a
    // changed font.
    const VideoTitle youtube = variant(design, 0, D::youtube);
    applyTitleStyle(design, CaptionStyle::wordShake, {uid(1)}, portraitID);
    EXPECT_EQ(variant(design, 0, D::youtube), youtube);
    EXPECT_EQ(variant(design, 0, D::tikTok).appliedCaptionStyle, CaptionStyle::wordShake);
}

TEST(CaptionStyles, DragPayloads)
{
    EXPECT_EQ(dragPayload(CaptionStyle::highlight), QStringLiteral("vellumtide-caption-style:Word Highlight"));
    // Parsing is exact: prefix and style name are both case-sensitive, nothing is trimmed, and
    // neither the bare prefix nor the bare name is enough.
    const struct {
        const char* text;
        std::optional<CaptionStyle> style;
    } table[] = {
        {"vellumtide-caption-style:Word Shake", CaptionStyle::wordShake},
        {"vellumtide-caption-style:word shake", std::nullopt},
        {"Word Shake", std::nullopt},
        {"vellumtide-caption-style:", std::nullopt},
        {"vellumtide-caption-style: Word Shake", std::nullopt},
        {"VELLUMTIDE-CAPTION-STYLE:Word Shake", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(CaptionStyles::fromDrag(QString::fromUtf8(row.text)), row.style) << row.text;
    // The round trip covers the styles that the table leaves out.
    for (CaptionStyle style : allCases<CaptionStyle>())
        EXPECT_EQ(CaptionStyles::fromDrag(dragPayload(style)), style);
}

// A project style is stored under the raw value of its destination, and a separate set records
// where it is bypassed, so switching off loses no choice. YouTube is unlinked, which lets the
// portrait and the landscape output hold different styles. All steps work on the same design, each
// starting from the state the last one left.
TEST(CaptionStyles, ProjectStylesPerDestination)
{
    VideoDesign design = project({D::youtube});
    // The test needs two different styles from the starter list, which therefore must have at
    // least eight entries.
    const VideoProjectStyle neon = VideoProjectStyle::starters()[7];
    const VideoProjectStyle ice = VideoProjectStyle::starters()[5];
    const QString tikTok = rawValue(D::tikTok);
    const QString reels = rawValue(D::instagramReels);
    const QString youtube = rawValue(D::youtube);

    setProjectStyle(design, neon, portraitID);
    EXPECT_EQ(design.projectStyles, (QMap<QString, VideoProjectStyle>{{tikTok, neon}, {reels, neon}}));
    setProjectStyle(design, ice, landscapeID);
    EXPECT_EQ(design.projectStyles.value(youtube), ice);
    EXPECT_EQ(projectStyleChoice(design, portraitID), neon);
    // Neither call yields a choice, although TikTok, Reels and YouTube all have a style by now.
    // Reading differs here from editing a title, where an unknown profile stands for the linked
    // destinations.
    EXPECT_EQ(projectStyleChoice(design, std::nullopt), std::nullopt);
    EXPECT_EQ(projectStyleChoice(design, QStringLiteral("nope")), std::nullopt);

    // Switching off keeps the choice; the choice ignores the bypass, the style in force does not.
    setProjectStyleEnabled(design, false, portraitID);
    // One call bypasses both destinations of the portrait output; YouTube, being unlinked, stays
    // out of the set.
    EXPECT_EQ(design.bypassedProjectStyles, (QSet<D>{D::tikTok, D::instagramReels}));
    EXPECT_EQ(design.projectStyles.value(tikTok), neon);
    EXPECT_EQ(projectStyleChoice(design, portraitID), neon);
    EXPECT_EQ(design.projectStyle(portraitID), std::nullopt);
    setProjectStyleEnabled(design, true, portraitID);
    EXPECT_EQ(design.projectStyle(portraitID), neon);

    // Setting lifts the bypass; none clears the entries.
    setProjectStyleEnabled(design, false, landscapeID);
    setProjectStyle(design, ice, landscapeID);
    EXPECT_TRUE(design.bypassedProjectStyles.isEmpty());
    // Bypassed once more, so that clearing the style has both an entry and a bypass to remove.
    setProjectStyleEnabled(design, false, landscapeID);
    setProjectStyle(design, std::nullopt, landscapeID);
    EXPECT_FALSE(design.projectStyles.contains(youtube));
    EXPECT_TRUE(design.bypassedProjectStyles.isEmpty());

    // Toggling the style in force bypasses it; toggling again sets it; another style replaces it.
    toggleProjectStyle(design, neon, portraitID);
    EXPECT_EQ(design.bypassedProjectStyles, (QSet<D>{D::tikTok, D::instagramReels}));
    EXPECT_EQ(design.projectStyles.value(reels), neon);
    toggleProjectStyle(design, neon, portraitID);
    EXPECT_TRUE(design.bypassedProjectStyles.isEmpty());
    EXPECT_EQ(design.projectStyle(portraitID), neon);
    // Ice isn't the style in force, so the toggle sets it at once instead of bypassing Neon first.
    toggleProjectStyle(design, ice, portraitID);
    EXPECT_EQ(design.projectStyle(portraitID), ice);
    EXPECT_TRUE(design.bypassedProjectStyles.isEmpty());
}

TEST(CaptionStyles, TextPresetSwitchAndSequenceSpread)
{
    const VideoProjectStyle neon = VideoProjectStyle::starters()[7];
    VideoDesign design = project();
    // title() supplies a text preset that is switched on; both fields are cleared so that the
    // first call meets a title without one.
    design.titles[0].textPreset.reset();
    design.titles[0].textPresetEnabled.reset();

    // Another style switches on; the same style flips the switch: absent, false, true.
    applyTextPreset(design, neon, uid(1), portraitID, false);
    EXPECT_EQ(design.titles[0].resolved(D::tikTok).textPreset, neon);
    // The switch can come from the shared field or from a variant, so both are cleared to make it
    // absent.
    design.titles[0].textPresetEnabled.reset();
    design.titles[0].variants.reset();
    // An absent switch counts as on. The first repeat therefore gives false, the second true and
    // the third false again.
    for (bool expected : {false, true, false}) {
        applyTextPreset(design, neon, uid(1), portraitID, false);
        EXPECT_EQ(design.titles[0].resolved(D::tikTok).textPresetEnabled, expected);
    }
    // The loop leaves the switch off; choosing a different style must end with it on.
    applyTextPreset(design, VideoProjectStyle::starters()[0], uid(1), portraitID, false);
    EXPECT_EQ(design.titles[0].resolved(D::tikTok).textPresetEnabled, true);
    // Nothing is checked afterwards: the call only has to cope with an ID that no title has.
    applyTextPreset(design, neon, uid(99), portraitID, false);

    // Five captions of one sequence, one of another, and a free title holding the same sequence id.
    VideoDesign captions = project();
    captions.titles.clear();
    // Titles 1 to 5 are the captions of sequenceID, 6 is the free title with the same sequence ID,
    // and 7 is a caption of another sequence. All seven lie on track T1.
    for (int n = 1; n <= 7; ++n) {
        VideoTitle caption = title(n);
        caption.isCaption = n != 6;
        caption.captionSequenceID = n == 7 ? uid(98) : sequenceID;
        captions.titles.append(caption);
    }
    // Gives the one-based numbers of the titles that differ in any field, which match the uid()
    // numbers: a change at index 1 is reported as 2. It compares with captions by reference, so
    // the rows must edit a copy and leave that design alone.
    const auto changed = [&](const VideoDesign& edited) {
        QList<int> result;
        for (qsizetype i = 0; i < captions.titles.size(); ++i) {
            if (!(edited.titles[i] == captions.titles[i]))
                result.append(int(i) + 1);
        }
        return result;
    };
    // The last argument of both edits asks for the whole sequence. A text preset goes by the
    // sequence ID alone and so takes in free title 6, while the caption appearance also demands
    // the caption flag and leaves it out. Text belongs to one caption, so it changes only title 2
    // even when the whole sequence is asked for.
    const struct {
        const char* name;
        std::function<void(VideoDesign&)> edit;
        QList<int> changed;
    } table[] = {
        {"preset, whole sequence", [&](VideoDesign& d) { applyTextPreset(d, neon, uid(2), portraitID, true); },
         {1, 2, 3, 4, 5, 6}},
        {"preset, one", [&](VideoDesign& d) { applyTextPreset(d, neon, uid(2), portraitID, false); }, {2}},
        {"font, whole sequence",
         [](VideoDesign& d) { d.setCaptionAppearance(uid(2), &VideoTitle::font, QStringLiteral("Anton"), portraitID, true); },
         {1, 2, 3, 4, 5}},
        {"text, whole sequence",
         [](VideoDesign& d) { d.setCaptionAppearance(uid(2), &VideoTitle::text, QStringLiteral("new"), portraitID, true); },
         {2}},
        // Without a sequence id the caption appearance falls back to the title track, the preset does not.
        {"preset without a sequence",
         [&](VideoDesign& d) {
             for (VideoTitle& t : d.titles)
                 t.captionSequenceID.reset();
             applyTextPreset(d, neon, uid(2), portraitID, true);
             // The sequence IDs are put back before comparing. Otherwise every title would count
             // as changed and hide what the edit did.
             for (qsizetype i = 0; i < d.titles.size(); ++i)
                 d.titles[i].captionSequenceID = captions.titles[i].captionSequenceID;
         },
         {2}},
        {"font without a sequence",
         [&](VideoDesign& d) {
             for (VideoTitle& t : d.titles)
                 t.captionSequenceID.reset();
             // Going by the track brings in title 7, which lies on T1 like the rest. Title 6 stays
             // out because it isn't a caption.
             d.setCaptionAppearance(uid(2), &VideoTitle::font, QStringLiteral("Anton"), portraitID, true);
             for (qsizetype i = 0; i < d.titles.size(); ++i)
                 d.titles[i].captionSequenceID = captions.titles[i].captionSequenceID;
         },
         {1, 2, 3, 4, 5, 7}},
    };
    for (const auto& row : table) {
        VideoDesign edited = captions;
        row.edit(edited);
        EXPECT_EQ(changed(edited), row.changed) << row.name;
    }
}

TEST(CaptionStyles, TrackTextEditsRememberTheirLook)
{
    VideoDesign design = project();
    // A title without an animation of its own is marked Clean once its text is edited, as the
    // checks below expect.
    design.titles[0].captionStyle.reset();
    const VideoTitle original = design.titles[0];
    const QSet<QUuid> track{uid(1), uid(2)};

    // An empty selection must change nothing at all; comparing whole designs would also reveal
    // variants created for no reason.
    VideoDesign empty = design;
    editTrackText(empty, {}, portraitID, [](VideoTitle& t) { t.size = 10; });
    toggleTrackStyle(empty, {}, portraitID);
    EXPECT_EQ(empty, design);
    EXPECT_FALSE(hasTrackStyle(design, {}, portraitID));
    EXPECT_FALSE(hasTrackStyle(design, track, portraitID));
    EXPECT_EQ(rememberedTrackStyle(design, track, portraitID), std::nullopt);

    const VideoDesign start = design;
    editTrackText(design, track, portraitID, [](VideoTitle& t) { t.color = QStringLiteral("FF0000"); });
    // The second edit builds on the first: the red from that one has to survive, and the baseline
    // must still be the look from before both.
    editTrackText(design, track, portraitID, [](VideoTitle& t) { t.size = 64; });
    EXPECT_EQ(shared(design), shared(start));
    const VideoTitle edited = variant(design, 0, D::instagramReels);
    EXPECT_EQ(edited.color, QStringLiteral("FF0000"));
    EXPECT_EQ(edited.size, 64);
    EXPECT_EQ(edited.appliedCaptionStyle, CaptionStyle::clean);
    EXPECT_EQ(edited.followsProjectStyle, false);
    EXPECT_EQ(edited.textPreset, std::nullopt);
    EXPECT_EQ(edited.textPresetEnabled, std::nullopt);
    EXPECT_EQ(edited.captionStyleBaseline, VideoTitleAppearance::snapshot(original));
    // The remembered look follows every edit, so it now holds the red and the 64 while the
    // baseline stays at the original.
    EXPECT_EQ(edited.rememberedTrackAppearance, VideoTitleAppearance::snapshot(edited));
    EXPECT_EQ(edited.start, original.start);
    EXPECT_TRUE(hasTrackStyle(design, track, portraitID));
    EXPECT_EQ(rememberedTrackStyle(design, track, portraitID), CaptionStyle::clean);

    // An edit giving an animation marks that animation as the style in force.
    editTrackText(design, {uid(2)}, portraitID, [](VideoTitle& t) { t.captionStyle = CaptionStyle::wordShake; });
    EXPECT_EQ(variant(design, 1, D::tikTok).appliedCaptionStyle, CaptionStyle::wordShake);
    EXPECT_EQ(rememberedTrackStyle(design, {uid(2)}, portraitID), CaptionStyle::wordShake);

    // Off brings back the look from before the first edit, on the look after the last one.
    toggleTrackStyle(design, track, portraitID);
    const VideoTitle off = variant(design, 0, D::tikTok);
    EXPECT_EQ(VideoTitleAppearance::snapshot(off), VideoTitleAppearance::snapshot(original));
    // Each title keeps its own remembered style: Clean for title 1 and Word Shake for title 2,
    // although one call switched both off.
    EXPECT_EQ(off.rememberedTrackCaptionStyle, CaptionStyle::clean);
    EXPECT_FALSE(hasTrackStyle(design, track, portraitID));
    EXPECT_EQ(rememberedTrackStyle(design, {uid(2)}, portraitID), CaptionStyle::wordShake);

    // Both titles are off now, so the toggle brings back the look each remembered, not a preset's
    // standard look. The baseline is taken anew from the current look, which is the original one
    // again.
    toggleTrackStyle(design, track, portraitID);
    const VideoTitle on = variant(design, 0, D::tikTok);
    EXPECT_EQ(on.color, QStringLiteral("FF0000"));
    EXPECT_EQ(on.size, 64);
    EXPECT_EQ(on.appliedCaptionStyle, CaptionStyle::clean);
    EXPECT_EQ(on.captionStyleBaseline, VideoTitleAppearance::snapshot(original));
    EXPECT_EQ(variant(design, 1, D::tikTok).captionStyle, CaptionStyle::wordShake);
    EXPECT_EQ(variant(design, 1, D::tikTok).appliedCaptionStyle, CaptionStyle::wordShake);
}

TEST(CaptionStyles, SwitchingOnRestoresTheRememberedLookElseThePreset)
{
    // The values are positional and follow the order in which the fields are declared.
    VideoTitleAppearance remembered{QStringLiteral("Impact"), 99, QStringLiteral("123456"), true,
                                    VideoTextGradient{}, VideoTextTreatment::neon, Creator3DTextConfiguration{}, true,
                                    CaptionStyle::highlight, std::nullopt, std::nullopt, std::nullopt};
    // Differs from the default depth of 0.2, so a 3D setting rebuilt from defaults instead of
    // restored would fail the comparison.
    remembered.threeD->depth = 0.5;

    // Switching on tries the remembered look first, then the remembered preset, and falls back to
    // Word Pop. In the last row both are present: the look wins with Impact and Highlight, and the
    // remembered Clean is ignored.
    const struct {
        const char* name;
        std::optional<VideoTitleAppearance> appearance;
        std::optional<CaptionStyle> preset;
        CaptionStyle applied;
        QString font;
    } table[] = {
        {"never styled", std::nullopt, std::nullopt, CaptionStyle::wordPop, QStringLiteral("Anton-Regular")},
        {"remembered preset", std::nullopt, CaptionStyle::clean, CaptionStyle::clean,
         QStringLiteral("DMSans-9ptRegular_Regular")},
        {"remembered look", remembered, CaptionStyle::clean, CaptionStyle::highlight, QStringLiteral("Impact")},
    };
    for (const auto& row : table) {
        VideoDesign design = project();
        design.titles[0].rememberedTrackAppearance = row.appearance;
        design.titles[0].rememberedTrackCaptionStyle = row.preset;
        toggleTrackStyle(design, {uid(1)}, portraitID);
        const VideoTitle on = variant(design, 0, D::youtube);
        EXPECT_EQ(on.appliedCaptionStyle, row.applied) << row.name;
        EXPECT_EQ(on.font, row.font) << row.name;
        // The remembered look and preset aren't part of a snapshot, so rows that set them still
        // match an untouched project().
        EXPECT_EQ(on.captionStyleBaseline, VideoTitleAppearance::snapshot(project().titles[0])) << row.name;
        EXPECT_EQ(design.titles[1], project().titles[1]) << row.name;
    }

    // The remembered look: font, size, colour, backdrop, gradient, treatment, 3D, caption flag and animation.
    VideoDesign design = project();
    design.titles[0].rememberedTrackAppearance = remembered;
    toggleTrackStyle(design, {uid(1)}, portraitID);
    const VideoTitle on = variant(design, 0, D::tikTok);
    VideoTitleAppearance expected = remembered;
    // This is the one field not taken over from the remembered look: a styled title doesn't follow
    // the project style.
    expected.follows = false;
    EXPECT_EQ(VideoTitleAppearance::snapshot(on), expected);
    EXPECT_EQ(on.rememberedTrackAppearance, expected);
}

// The toggle decides once for the whole set: a single styled title makes it a switch-off for all,
// and only a set without any style is switched on.
TEST(CaptionStyles, SwitchingOffReachesEveryStyledTitleOfTheSet)
{
    VideoDesign design = project();
    design.titles.append(title(3));
    applyTitleStyle(design, CaptionStyle::wordRise, {uid(1)}, portraitID);
    applyTitleStyle(design, CaptionStyle::highlight, {uid(2)}, portraitID);
    const QSet<QUuid> all{uid(1), uid(2), uid(3)};
    EXPECT_TRUE(hasTrackStyle(design, all, portraitID));
    // In a set with different presets, the one reported is that of title 1, which comes first in
    // the design.
    EXPECT_EQ(rememberedTrackStyle(design, all, portraitID), CaptionStyle::wordRise);

    toggleTrackStyle(design, all, portraitID);
    EXPECT_FALSE(hasTrackStyle(design, all, portraitID));
    EXPECT_EQ(variant(design, 0, D::tikTok).rememberedTrackCaptionStyle, CaptionStyle::wordRise);
    EXPECT_EQ(variant(design, 1, D::tikTok).rememberedTrackCaptionStyle, CaptionStyle::highlight);
    EXPECT_EQ(VideoTitleAppearance::snapshot(variant(design, 1, D::youtube)),
              VideoTitleAppearance::snapshot(title(2)));
    // Title 3 never had a style, so switching off must leave it without variants or a remembered
    // look.
    EXPECT_EQ(design.titles[2], title(3));
    EXPECT_EQ(rememberedTrackStyle(design, all, portraitID), CaptionStyle::wordRise);

    // On again: each title returns to the look it had with its own preset.
    toggleTrackStyle(design, all, portraitID);
    EXPECT_EQ(variant(design, 0, D::tikTok).appliedCaptionStyle, CaptionStyle::wordRise);
    EXPECT_EQ(variant(design, 1, D::tikTok).appliedCaptionStyle, CaptionStyle::highlight);
    // 54 is the size Highlight gives; Word Rise, which title 1 uses, would give 88.
    EXPECT_EQ(variant(design, 1, D::tikTok).size, 54);
    // Title 3 has nothing to remember, so it gets the fallback, Word Pop.
    EXPECT_EQ(variant(design, 2, D::tikTok).appliedCaptionStyle, CaptionStyle::wordPop);
}
