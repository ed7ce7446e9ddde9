/*
 * Checks which titles and graphics a video project shows in a given output, how captions follow
 * their source clips, and what remains after an overlay is deleted in one output. Small builders
 * make projects with predictable IDs and times, and each test asks for visible items by profile
 * ID, which either leads to a destination or to none. One test replays the whole title pipeline
 * step by step with public functions and compares the results on random projects. The last tests
 * edit a project between calls and query from several threads, so that an answer belonging to
 * another state or project would show up.
 */
#include "model/CaptionHighlightContext.h"
#include "model/CaptionSourceTiming.h"
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using D = VideoDestination;
using Scope = std::optional<QSet<D>>;
using Selection = VideoTimelineSelection;

// With linked formats these IDs stand for the TikTok and the YouTube output of project(). An
// unlinked destination gets an ID with a numeric suffix instead.
const QString portraitID = QStringLiteral("1080x1920-30-High-h264");
const QString landscapeID = QStringLiteral("1920x1080-30-High-h264");

// The short edge and frame rate have to agree with the 1080 and 30 in the two profile IDs above,
// or those IDs would name no output of this project.
VideoDesign project(QList<D> destinations = {D::tikTok, D::youtube})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    return design;
}

// Fixed IDs let a test state the expected order as plain numbers.
QUuid idNumber(quint32 n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Every title runs from 0 to 2 s unless a test changes it, so two unscoped titles overlap and take
// two lanes, shared-0 and shared-1. No scope means shown everywhere, while an empty set means
// shown nowhere.
VideoTitle title(quint32 n, Scope scope = std::nullopt, std::optional<QString> track = std::nullopt)
{
    VideoTitle made;
    made.id = idNumber(n);
    made.text = QStringLiteral("title %1").arg(n);
    made.start = 0;
    made.end = 2;
    made.font = QStringLiteral("Georgia");
    made.destinationScope = std::move(scope);
    made.titleTrackID = std::move(track);
    return made;
}

// The variant starts as a full copy of the base, so change only needs to touch the fields that
// differ. The copy is taken before the insertion, so a variant never contains itself.
VideoTitle withVariant(VideoTitle base, D destination, const std::function<void(VideoTitle&)>& change)
{
    VideoTitle variant = base;
    change(variant);
    if (!base.variants)
        base.variants.emplace();
    base.variants->insert(rawValue(destination), variant);
    return base;
}

QList<QUuid> ids(const QList<VideoTitle>& titles)
{
    QList<QUuid> result;
    for (const VideoTitle& each : titles)
        result.append(each.id);
    return result;
}

// The highlight animation matters as much as the colours: it is what later turns single caption
// words into a phrase.
VideoProjectStyle neonStyle()
{
    VideoProjectStyle style;
    style.font = QStringLiteral("Anton-Regular");
    style.color = QStringLiteral("00FFFF");
    style.treatment = VideoTextTreatment::neon;
    style.animation = CaptionStyle::highlight;
    return style;
}

// The second field of the ID is 1, so clip 1 and title 1 have different IDs. A clip covers the
// timeline from position to position + outPoint - inPoint; clip(1, 1, 0, 6) covers 1 to 7 s.
VideoClip clip(quint32 n, double position, double inPoint, double outPoint, Scope scope = std::nullopt)
{
    VideoClip made;
    made.id = QUuid(n, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    made.source.path = QStringLiteral("/media/take.mov");
    made.position = position;
    made.inPoint = inPoint;
    made.outPoint = outPoint;
    made.destinationScope = std::move(scope);
    return made;
}

// start and end are timeline times, not offsets into the source: moving the clip cuts the caption
// and does not shift it.
VideoTitle caption(quint32 n, const QUuid& source, double start, double end, const QString& text)
{
    VideoTitle made = title(n);
    made.isCaption = true;
    made.captionSourceID = source;
    made.start = start;
    made.end = end;
    made.text = text;
    return made;
}

} // namespace

TEST(VisibleTitles, AnOutputWithoutDestinationShowsOnlyUnscopedTitlesPlain)
{
    // Four cases in one list: a title with a TikTok variant, one with its own text preset, one
    // scoped to TikTok and one scoped to nothing. Only the first two can appear where no
    // destination is known.
    VideoDesign design = project();
    design.projectStyles.insert(QStringLiteral("TikTok"), neonStyle());
    const VideoTitle varied = withVariant(title(1), D::tikTok, [](VideoTitle& t) { t.text = QStringLiteral("tiktok"); });
    VideoTitle ownStyle = title(2);
    ownStyle.textPreset = neonStyle();
    ownStyle.backdrop = true;
    design.titles = {varied, ownStyle, title(3, QSet<D>{D::tikTok}), title(4, QSet<D>{})};

    const QList<VideoTitle> shown = design.visibleTitles(QStringLiteral("shared"));
    ASSERT_EQ(ids(shown), (QList<QUuid>{idNumber(1), idNumber(2)}));
    EXPECT_EQ(shown[0], varied.resolved(std::nullopt)); // no variant, no project style
    EXPECT_EQ(shown[1].font, QStringLiteral("Anton-Regular"));
    // The title asked for a backdrop itself, so this shows that applying a preset also overwrites
    // settings that neonStyle() leaves at their default.
    EXPECT_FALSE(shown[1].backdrop);

    const QList<VideoTitle> inTikTok = design.visibleTitles(portraitID);
    ASSERT_EQ(ids(inTikTok), (QList<QUuid>{idNumber(1), idNumber(2), idNumber(3)}));
    // The text comes from the variant and the font from the project style, so both are applied to
    // the same title.
    EXPECT_EQ(inTikTok[0].text, QStringLiteral("tiktok"));
    EXPECT_EQ(inTikTok[0].font, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(inTikTok[0].color, QStringLiteral("00FFFF"));
}

TEST(VisibleTitles, ScopesAndCaptionHiddenDecidePerOutput)
{
    VideoDesign design = project();
    const VideoTitle hiddenOnYouTube = withVariant(title(1), D::youtube, [](VideoTitle& t) { t.captionHidden = true; });
    // Hidden in the base and shown again by the TikTok variant. The flag must therefore be read
    // after resolving the variant, not on the stored title.
    VideoTitle shownOnTikTokOnly = title(2);
    shownOnTikTokOnly.captionHidden = true;
    shownOnTikTokOnly = withVariant(shownOnTikTokOnly, D::tikTok, [](VideoTitle& t) { t.captionHidden = false; });
    design.titles = {hiddenOnYouTube, shownOnTikTokOnly, title(3, QSet<D>{D::tikTok}), title(4, QSet<D>{}),
                     title(5, QSet<D>{D::youtube, D::snapchat})};

    EXPECT_EQ(ids(design.visibleTitles(portraitID)), (QList<QUuid>{idNumber(1), idNumber(2), idNumber(3)}));
    EXPECT_EQ(ids(design.visibleTitles(landscapeID)), (QList<QUuid>{idNumber(5)}));
    // An ID that matches no output falls back to base values: title 1 is visible there, title 2 is
    // hidden by its base flag, and the other three have scopes.
    EXPECT_EQ(ids(design.visibleTitles(QStringLiteral("nothing"))), (QList<QUuid>{idNumber(1)}));
}

TEST(VisibleTitles, HiddenLanesHideTheirTitlesInEveryOutputAndGraphicsHideAsOneTrack)
{
    VideoDesign design = project();
    // Title 2 starts at 1 s while title 1 runs until 2 s, so it is pushed to shared-1. Title 3 is
    // scoped to TikTok and gets the lane TikTok-0.
    VideoTitle overlapping = title(2);
    overlapping.start = 1;
    design.titles = {title(1), overlapping, title(3, QSet<D>{D::tikTok})};
    design.graphics = {VideoGraphic()};
    design.hiddenOverlayTracks = {QStringLiteral("shared-1")};
    EXPECT_EQ(ids(design.visibleTitles(portraitID)), (QList<QUuid>{idNumber(1), idNumber(3)}));
    EXPECT_EQ(ids(design.visibleTitles(landscapeID)), (QList<QUuid>{idNumber(1)}));
    // Hiding a title lane leaves the graphics alone; they have a track ID of their own.
    EXPECT_EQ(design.visibleGraphics(portraitID).size(), 1);

    design.hiddenOverlayTracks = {QStringLiteral("TikTok-0"), QStringLiteral("graphics")};
    EXPECT_EQ(ids(design.visibleTitles(portraitID)), (QList<QUuid>{idNumber(1), idNumber(2)}));
    EXPECT_TRUE(design.visibleGraphics(portraitID).isEmpty());
    EXPECT_TRUE(design.visibleGraphics(landscapeID).isEmpty());
}

TEST(VisibleTitles, ExplicitTracksDrawInLaneOrderOtherwiseProjectOrder)
{
    VideoDesign design = project();
    design.titles = {title(1, QSet<D>{D::tikTok}), title(2), title(3)};
    // Without tracks the lanes would put the shared titles first; the list order stands.
    EXPECT_EQ(ids(design.visibleTitles(portraitID)), (QList<QUuid>{idNumber(1), idNumber(2), idNumber(3)}));

    // Once the project has explicit tracks, lane order replaces list order. Title 2 names no
    // track, so it falls to shared-0 and is drawn after both tracks although it is second in the
    // list.
    design.titleTracks = {VideoTitleTrack(std::nullopt, "A"), VideoTitleTrack(std::nullopt, "B")};
    design.titles = {title(1, std::nullopt, "B"), title(2), title(3, std::nullopt, "A"), title(4, std::nullopt, "B"),
                     title(5, std::nullopt, "A")};
    // Lanes: A (3, 5 overlapping → A and A-layer-1), B, B-layer-1, shared-0.
    EXPECT_EQ(ids(design.visibleTitles(portraitID)),
              (QList<QUuid>{idNumber(3), idNumber(5), idNumber(1), idNumber(4), idNumber(2)}));
}

TEST(VisibleTitles, CaptionsAreStyledThenCutToTheirClipThenPhrased)
{
    VideoDesign design = project();
    design.projectStyles.insert(QStringLiteral("TikTok"), neonStyle()); // its animation is Word Highlight
    design.clips = {clip(1, 1, 0, 6), clip(2, 0, 0, 10, QSet<D>{D::youtube})};
    const QUuid sequence = QUuid(9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0);

    VideoTitle cut = caption(1, design.clips[0].id, 0, 2, QStringLiteral("early words"));
    // Word times are fractions of the caption's length. The caption lasts 2 s, so "words" begins
    // at 0.5 * 2 = 1 s, just where the clip starts, and "early" ends there.
    cut.captionWords = QList<CaptionWord>{{"early", 0, 0.5}, {"words", 0.5, 1}};
    // The clip ends at 7 s, so a caption from 7.5 to 9 s has nothing left to show and is dropped.
    VideoTitle outside = caption(2, design.clips[0].id, 7.5, 9, QStringLiteral("late"));
    // This caption has no scope itself; it is limited to YouTube through the scope of its clip.
    VideoTitle wideOnly = caption(3, design.clips[1].id, 0, 1, QStringLiteral("wide"));
    QList<VideoTitle> words;
    // The three words follow each other without a gap, at 3 to 3.5, 3.5 to 4 and 4 to 4.5 s, and
    // share one sequence ID.
    for (quint32 i = 0; i < 3; ++i) {
        VideoTitle word = caption(10 + i, design.clips[0].id, 3 + i * 0.5, 3.5 + i * 0.5, QStringList{"one", "two", "three"}[int(i)]);
        word.captionSequenceID = sequence;
        words.append(word);
    }
    design.titles = {cut, outside, wideOnly, words[0], words[1], words[2]};

    const QList<VideoTitle> shown = design.visibleTitles(portraitID);
    ASSERT_EQ(ids(shown), (QList<QUuid>{idNumber(1), idNumber(10), idNumber(11), idNumber(12)}));
    // The clip starts at 1 s: only the second word of the first caption shows.
    EXPECT_EQ(shown[0].start, 1);
    EXPECT_EQ(shown[0].text, QStringLiteral("words"));
    EXPECT_EQ(shown[0].font, QStringLiteral("Anton-Regular"));
    // Styling gave the words the highlight animation, so they form one phrase.
    EXPECT_EQ(shown[1].highlightContext, (QList<QString>{"one", "two", "three"}));
    EXPECT_EQ(shown[2].highlightContextIndex, 1);

    const QList<VideoTitle> wide = design.visibleTitles(landscapeID);
    EXPECT_EQ(ids(wide), (QList<QUuid>{idNumber(1), idNumber(3), idNumber(10), idNumber(11), idNumber(12)}));
    // Index 2 is the caption "one". The project style is stored for TikTok only, so here it has no
    // highlight animation and gets no phrase.
    EXPECT_FALSE(wide[2].highlightContext); // no style: plain captions
}

namespace {

// The steps of visibleTitles written out with the public pieces, to hold the fast path against.
QList<VideoTitle> literalVisibleTitles(const VideoDesign& design, const QString& profileID)
{
    // Empty for IDs that lead to no destination; the steps below then use base values and drop
    // every scoped title.
    const std::optional<D> shown = design.destination(profileID);
    const QList<TitleTimelineLane> lanes = design.titleTimelineLanes(profileID);
    // Hiding works by ID, so if several titles carry the same ID, one of them in a hidden lane
    // hides them all.
    QSet<QUuid> hidden;
    for (const TitleTimelineLane& lane : lanes) {
        if (design.hiddenOverlayTracks.contains(lane.id)) {
            for (const VideoTitle& each : lane.titles)
                hidden.insert(each.id);
        }
    }
    QList<VideoTitle> kept;
    for (const VideoTitle& each : design.titles) {
        if (hidden.contains(each.id))
            continue;
        // An empty scope set contains no destination, so such a title is dropped for every output.
        if (each.destinationScope && (!shown || !each.destinationScope->contains(*shown)))
            continue;
        // The flag is optional, and comparing with true makes an unset flag count as shown.
        if (each.resolved(shown).captionHidden == true)
            continue;
        kept.append(each);
    }
    // Without explicit tracks the list order must stay untouched, so the sort is skipped and not
    // run with equal keys.
    if (!design.titleTracks.isEmpty()) {
        const auto laneOf = [&](const QUuid& id) {
            for (qsizetype i = 0; i < lanes.size(); ++i) {
                if (std::any_of(lanes[i].titles.cbegin(), lanes[i].titles.cend(), [&](const VideoTitle& t) { return t.id == id; }))
                    return i;
            }
            // An ID found in no lane sorts together with the first lane.
            return qsizetype(0);
        };
        // The sort has to be stable: titles in the same lane, and duplicates of one ID, keep their
        // project order.
        std::stable_sort(kept.begin(), kept.end(), [&](const VideoTitle& a, const VideoTitle& b) { return laneOf(a.id) < laneOf(b.id); });
    }
    QList<VideoTitle> result;
    for (const VideoTitle& each : std::as_const(kept)) {
        // Styling comes first because it may set the animation that the phrase step looks for. The
        // unstyled title was only used to decide visibility above.
        if (std::optional<VideoTitle> visible = CaptionSourceTiming::visible(design.styledTitle(each, shown), design, profileID))
            result.append(*visible);
    }
    // Phrases are formed last and over the whole list, since a word's context consists of its
    // neighbours that are still visible after cutting.
    return CaptionHighlightContext::applying(result);
}

} // namespace

TEST(VisibleTitles, EveryStepMatchesTheLiteralPipelineOnRandomProjects)
{
    // The fixed seed repeats the same projects on each run, so the run number in the failure
    // message is enough to find a case again.
    QRandomGenerator random(99);
    // No scope is listed twice so that it is picked in two of five draws, which keeps enough
    // titles in the shared lanes.
    const QList<Scope> scopes{std::nullopt, std::nullopt, QSet<D>{D::tikTok}, QSet<D>{D::youtube, D::instagramReels}, QSet<D>{}};
    // Some of these lanes do not exist in a given run, for example A in runs without tracks, so
    // hiding an absent lane is covered too.
    const QList<QString> laneIDs{"shared-0", "shared-1", "TikTok-0", "A", "A-layer-1", "graphics"};
    for (int run = 0; run < 40; ++run) {
        VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube});
        // Runs 1, 5, 9 and so on are odd, so the unlinked format is combined with explicit tracks.
        if (run % 4 == 1)
            design.setFormatLinked(false, D::instagramReels);
        if (run % 2)
            design.titleTracks = {VideoTitleTrack(std::nullopt, "A"), VideoTitleTrack(std::nullopt, "B", "Titles", QSet<D>{D::tikTok})};
        design.projectStyles.insert(QStringLiteral("YouTube"), neonStyle());
        design.clips = {clip(1, 0, 0, 8), clip(2, 4, 2, 6, QSet<D>{D::youtube}), clip(3, 2, 0, 4)};
        design.clips[2].freezeDuration = 1;
        VideoAudioClip sound;
        sound.id = design.clips[0].id; // an audio clip with the id wins over the video clip
        sound.position = 3;
        sound.inPoint = 0;
        sound.outPoint = 20;
        design.audio = {sound};
        for (int i = 0; i < 4; ++i) {
            if (random.bounded(2))
                design.hiddenOverlayTracks.insert(laneIDs[random.bounded(laneIDs.size())]);
        }
        // The count goes from 0 to 59, which includes a project without titles.
        const int count = int(random.bounded(60));
        for (int i = 0; i < count; ++i) {
            const double start = random.bounded(20) / 2.0;
            // IDs are drawn from 1 to count + 3 with repetition, so duplicates are common. Both
            // sides must treat them alike in hiding and sorting.
            VideoTitle made = title(quint32(1 + random.bounded(count + 3)), scopes[random.bounded(scopes.size())]);
            made.start = start;
            made.end = start + 0.5 + random.bounded(6) / 2.0;
            made.text = random.bounded(2) ? QStringLiteral("word") : QStringLiteral("two words");
            // This also happens in runs where titleTracks is empty, which gives titles whose track
            // ID names no existing track.
            if (random.bounded(3) == 0)
                made.titleTrackID = random.bounded(2) ? QStringLiteral("A") : QStringLiteral("B");
            if (random.bounded(3) == 0) {
                made.isCaption = true;
                made.captionSourceID = design.clips[random.bounded(3)].id;
                made.captionStyle = CaptionStyle::highlight;
                made.captionWords = QList<CaptionWord>{{made.text, 0, 1}};
            }
            if (random.bounded(3) == 0) {
                made = withVariant(made, random.bounded(2) ? D::youtube : D::instagramReels, [&](VideoTitle& t) {
                    t.captionHidden = random.bounded(2) == 0;
                    t.color = QStringLiteral("123456");
                });
            }
            design.titles.append(made);
        }
        // Two IDs without a destination are tested besides every real output of the project.
        QStringList outputs{QStringLiteral("shared"), QStringLiteral("unknown")};
        for (const VideoOutputProfile& output : design.profiles())
            outputs.append(output.id());
        for (const QString& output : std::as_const(outputs))
            ASSERT_EQ(design.visibleTitles(output), literalVisibleTitles(design, output)) << "run " << run << " " << output.toStdString();
    }
}

TEST(CaptionClocks, OnePassGivesWhatEachLookupGives)
{
    VideoDesign design = project();
    design.clips = {clip(1, 0, 0, 5), clip(2, 1, 1, 4, QSet<D>{D::tikTok}), clip(3, 0, 0, 1), clip(3, 9, 0, 1)};
    // The other clip with this ID has no freeze, so the empty clock expected below can only come
    // from the first one.
    design.clips[2].freezeDuration = 2; // the first clip with the id decides
    VideoAudioClip sound;
    sound.id = design.clips[1].id;
    sound.position = 7;
    design.audio = {sound, VideoAudioClip()};
    const QHash<QUuid, std::optional<CaptionSourceTiming::Clock>> clocks = CaptionSourceTiming::clocks(design);
    QSet<QUuid> known;
    for (const VideoClip& each : design.clips)
        known.insert(each.id);
    for (const VideoAudioClip& each : design.audio)
        known.insert(each.id);
    // The duplicated clip ID counts once in the set. The size check is needed because value()
    // returns an empty clock for a missing key too, which the comparison below could not tell from
    // a stored empty one.
    EXPECT_EQ(clocks.size(), known.size());
    for (const QUuid& id : known)
        EXPECT_EQ(clocks.value(id), CaptionSourceTiming::clock(id, design));
    // The clip with this ID sits at 1 and the audio clip at 7, so the audio clip decides.
    EXPECT_EQ(clocks.value(design.clips[1].id)->position, 7);
    EXPECT_FALSE(clocks.value(design.clips[2].id));
}

TEST(VisibleGraphics, ScopeIsReadOnTheStoredGraphicAndVariantsResolve)
{
    VideoDesign design = project();
    VideoGraphic everywhere;
    // Copied from the stored graphic so that the variant keeps its ID, which the last checks rely
    // on.
    VideoGraphic red = everywhere;
    red.color = QStringLiteral("FF0000");
    red.destinationScope = QSet<D>{}; // a variant's scope is never read
    everywhere.variants = QMap<QString, VideoGraphic>{{QStringLiteral("YouTube"), red}};
    VideoGraphic tikTokOnly;
    tikTokOnly.destinationScope = QSet<D>{D::tikTok};
    VideoGraphic nowhere;
    nowhere.destinationScope = QSet<D>{};
    design.graphics = {tikTokOnly, everywhere, nowhere};

    // Graphics come in list order.
    EXPECT_EQ(design.visibleGraphics(portraitID), (QList<VideoGraphic>{tikTokOnly.resolved(D::tikTok), everywhere.resolved(D::tikTok)}));
    const QList<VideoGraphic> wide = design.visibleGraphics(landscapeID);
    ASSERT_EQ(wide.size(), 1);
    EXPECT_EQ(wide[0].color, QStringLiteral("FF0000"));
    EXPECT_EQ(wide[0].id, everywhere.id);
    EXPECT_EQ(design.visibleGraphics(QStringLiteral("shared")), QList<VideoGraphic>{everywhere.resolved(std::nullopt)});
}

TEST(OverlayDeletion, DeletingInAnOutputNarrowsTheEnabledDestinations)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    design.setFormatLinked(false, D::tikTok);
    design.titles = {title(1)};
    const QString tikTokOutput = QStringLiteral("1080x1920-30-High-h264-0");
    // The steps below mean nothing unless this ID leads to TikTok alone, so the test stops here
    // otherwise.
    ASSERT_EQ(design.destination(tikTokOutput), D::tikTok);

    EXPECT_TRUE(design.deleteTimelineOverlay(Selection::title(idNumber(1)), tikTokOutput));
    ASSERT_EQ(design.titles.size(), 1);
    EXPECT_EQ(design.titles[0].destinationScope, (QSet<D>{D::instagramReels, D::youtubeShorts}));
    // The title went onto an explicit track before it was narrowed.
    EXPECT_EQ(design.titles[0].titleTrackID, QStringLiteral("compact-"));

    // The linked output stands for the two destinations left in the scope. Removing both would
    // leave an empty scope, so the title itself is deleted.
    EXPECT_TRUE(design.deleteTimelineOverlay(Selection::title(idNumber(1)), portraitID));
    EXPECT_TRUE(design.titles.isEmpty());
}

TEST(OverlayDeletion, AnAbsentScopeMeansAllNineFromOneDestinationButTheEnabledOnesFromAnOutput)
{
    const Selection item = Selection::title(idNumber(1));
    VideoDesign design = project({D::tikTok, D::youtube});
    design.titles = {title(1)};
    // Each case works on its own copy, so all of them start from the same unscoped title.
    VideoDesign fromDestination = design;
    EXPECT_TRUE(fromDestination.deleteOverlay(item, std::optional(D::youtube)));
    ASSERT_EQ(fromDestination.titles.size(), 1);
    QSet<D> others;
    for (D each : allCases<D>())
        others.insert(each);
    others.remove(D::youtube);
    EXPECT_EQ(fromDestination.titles[0].destinationScope, others);

    // Edits in a linked output reach every linked destination: the title goes.
    VideoDesign linked = design;
    EXPECT_TRUE(linked.deleteOverlay(item, std::optional(landscapeID)));
    EXPECT_TRUE(linked.titles.isEmpty());
    VideoDesign fromOutput = design;
    fromOutput.setFormatLinked(false, D::youtube);
    EXPECT_TRUE(fromOutput.deleteOverlay(item, std::optional(QStringLiteral("1920x1080-30-High-h264-3"))));
    ASSERT_EQ(fromOutput.titles.size(), 1);
    // With YouTube unlinked only TikTok remains. Starting from all nine destinations would have
    // left eight here.
    EXPECT_EQ(fromOutput.titles[0].destinationScope, (QSet<D>{D::tikTok}));

    // Without a destination, and when the last destination goes, the title is removed.
    VideoDesign entirely = design;
    // The typed empty optional is needed to choose the destination overload; a bare nullopt would
    // fit the profile ID overload as well.
    EXPECT_TRUE(entirely.deleteOverlay(item, std::optional<D>()));
    EXPECT_TRUE(entirely.titles.isEmpty());
    VideoDesign lastOne = design;
    lastOne.titles[0].destinationScope = QSet<D>{D::tikTok};
    EXPECT_TRUE(lastOne.deleteOverlay(item, std::optional(D::tikTok)));
    EXPECT_TRUE(lastOne.titles.isEmpty());
}

TEST(OverlayDeletion, GraphicsClipsAndUnknownIDs)
{
    VideoDesign design = project();
    VideoGraphic graphic;
    design.graphics = {graphic};
    design.titles = {title(1)};

    // Only the overlay tracks change when nothing is found.
    VideoDesign missing = design;
    EXPECT_FALSE(missing.deleteOverlay(Selection::title(idNumber(7)), std::optional<D>()));
    // A title with this ID exists, but the selection asks for a video clip, so the kind must match
    // as well as the ID.
    EXPECT_FALSE(missing.deleteOverlay(Selection::video(idNumber(1)), std::optional(portraitID)));
    EXPECT_FALSE(missing.deleteTimelineOverlay(Selection::audio(idNumber(1)), portraitID));
    VideoDesign retained = design;
    retained.retainOverlayTracks();
    EXPECT_EQ(missing, retained);

    // The graphics track keeps its effects when its last graphic goes.
    EXPECT_TRUE(design.deleteTimelineOverlay(Selection::graphic(graphic.id), std::nullopt));
    EXPECT_TRUE(design.graphics.isEmpty());
    EXPECT_EQ(design.graphicsTrackEffects, VideoTimelineTrack::defaultVideoEffects());
}

TEST(OverlayDeletion, AnOverlayShownInNoEnabledDestinationIsRemovedEntirely)
{
    VideoDesign design = project();
    // Only TikTok and YouTube are enabled. Title 1 is shown in neither, while title 2 is shown in
    // TikTok and also scoped to Snapchat, which is not enabled.
    design.titles = {title(1, QSet<D>{D::snapchat, D::facebookFeed}), title(2, QSet<D>{D::tikTok, D::snapchat})};
    EXPECT_TRUE(design.deleteTimelineOverlay(Selection::title(idNumber(1)), portraitID));
    ASSERT_EQ(ids(design.titles), QList<QUuid>{idNumber(2)});
    // Shown in TikTok: edited in the TikTok output, where it is removed; Snapchat is kept.
    EXPECT_TRUE(design.deleteTimelineOverlay(Selection::title(idNumber(2)), landscapeID));
    EXPECT_EQ(design.titles[0].destinationScope, QSet<D>{D::snapchat});
}

TEST(VisibleTitles, RecentAnswersNeverOutliveAnEdit)
{
    VideoDesign design = project();
    design.clips = {clip(1, 0, 0, 10)};
    VideoTitle tied = caption(1, design.clips[0].id, 0, 4, QStringLiteral("tied"));
    design.titles = {tied, title(2)};
    // This first call gives the project an answer that the edits below must make outdated.
    ASSERT_EQ(design.visibleTitles(portraitID).size(), 2);

    // Each edit goes to a list the remembered copy shares, and to a field another step reads.
    design.titles[1].text = QStringLiteral("changed");
    EXPECT_EQ(design.visibleTitles(portraitID)[1].text, QStringLiteral("changed"));
    design.projectStyles.insert(QStringLiteral("TikTok"), neonStyle());
    EXPECT_EQ(design.visibleTitles(portraitID)[1].color, QStringLiteral("00FFFF"));
    // The new style belongs to TikTok, so the YouTube output keeps the default colour.
    EXPECT_EQ(design.visibleTitles(landscapeID)[1].color, QStringLiteral("FFFFFF"));
    design.clips[0].position = 2;
    // The caption runs from 0 to 4 s and the clip now starts at 2 s, so its visible part starts at
    // 2 s.
    EXPECT_EQ(design.visibleTitles(portraitID)[0].start, 2);
    // The plain title overlaps the caption and therefore sits in shared-1; hiding that lane leaves
    // only the caption.
    design.hiddenOverlayTracks.insert(QStringLiteral("shared-1"));
    ASSERT_EQ(ids(design.visibleTitles(portraitID)), QList<QUuid>{idNumber(1)});
    EXPECT_EQ(design.visibleTitles(portraitID)[0].color, QStringLiteral("00FFFF"));
    // Without TikTok the id names no output: no destination, so no project style.
    design.destinations = {D::youtube};
    ASSERT_EQ(ids(design.visibleTitles(portraitID)), QList<QUuid>{idNumber(1)});
    EXPECT_EQ(design.visibleTitles(portraitID)[0].color, QStringLiteral("FFFFFF"));

    // An equal project made apart from this one gets the same answer.
    const VideoDesign reread = StoredJson::decode<VideoDesign>(StoredJson::encode(design));
    EXPECT_EQ(reread.visibleTitles(landscapeID), design.visibleTitles(landscapeID));
}

TEST(VisibleTitles, ThreadsAskingForTheirOwnProjectsGetTheirOwnAnswers)
{
    constexpr int threadCount = 8;
    std::vector<VideoDesign> designs;
    for (int i = 0; i < threadCount; ++i) {
        VideoDesign design = project();
        VideoTitle own = title(1);
        own.text = QStringLiteral("thread %1").arg(i);
        // Title IDs are the same in all projects, so only the text and this scope tell them apart.
        // Odd threads show title 2 in TikTok, even ones in YouTube.
        design.titles = {own, title(2, QSet<D>{i % 2 ? D::tikTok : D::youtube})};
        designs.push_back(design);
    }
    // Threads only count mismatches; the single expectation runs on the main thread after they
    // have finished.
    std::atomic<int> wrong{0};
    {
        // The inner block makes the jthread destructors join before the counter is read and before
        // designs goes away.
        std::vector<std::jthread> threads;
        for (int i = 0; i < threadCount; ++i) {
            // The index is captured by value because the loop changes it while threads are
            // running; everything else is shared by reference.
            threads.emplace_back([&, i] {
                for (int round = 0; round < 300; ++round) {
                    const VideoDesign copy = designs[size_t(i)];
                    const QString output = round % 2 ? portraitID : landscapeID;
                    const QList<VideoTitle> shown = copy.visibleTitles(output);
                    // Thread 3 expects two titles in the portrait output and one in landscape;
                    // thread 2 expects the reverse.
                    const qsizetype expected = (i % 2 == 1) == (output == portraitID) ? 2 : 1;
                    // The size is compared first. The expected count is at least 1, so the first
                    // title exists when its text is read.
                    if (shown.size() != expected || shown[0].text != QStringLiteral("thread %1").arg(i))
                        ++wrong;
                }
            });
        }
    }
    EXPECT_EQ(wrong, 0);
}
