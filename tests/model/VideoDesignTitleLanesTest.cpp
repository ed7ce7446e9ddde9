/*
 * Checks how titles are laid out in timeline lanes, how those lanes become stored title tracks,
 * and which look a title shows in the output being edited. The tests fill a small project through
 * the helpers, call the design and compare lane ids, labels and title ids in order, since order is
 * part of the result. Small cases have hand-written expectations; random projects are held against
 * literalLanes, a second, step-by-step form of the placement rules. Materializing, reordering and
 * adding tracks change the project itself, so later expectations in a test build on the calls
 * before them.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>

namespace {

using D = VideoDestination;
using Scope = std::optional<QSet<D>>;

// The 1080 and 30 in these output ids repeat timelineShortEdge and timelineFPS from project(), so
// the two places have to change together.
const QString portraitID = QStringLiteral("1080x1920-30-High-h264");
const QString landscapeID = QStringLiteral("1920x1080-30-High-h264");

// The three default destinations start out linked, with nothing separated. Splitting off YouTube
// Shorts later is therefore expected to give two outputs, its own and the one the other two share.
VideoDesign project(QList<D> destinations = {D::tikTok, D::instagramReels, D::youtubeShorts})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    return design;
}

// The number fills the first field of the UUID, so 1 reads 00000001-0000-... in text. Small
// numbers therefore sort in the same order as their id text, which settles the placement of titles
// with equal starts.
QUuid idNumber(quint32 n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Without a scope the title is shared by all destinations, and without a track it is placed by its
// scope alone. The number n sets both id and text, so calling this twice with the same n makes two
// titles with one id; the random test relies on that.
VideoTitle title(quint32 n, double start, double end, Scope scope = std::nullopt,
                 std::optional<QString> track = std::nullopt)
{
    VideoTitle made;
    made.id = idNumber(n);
    made.text = QStringLiteral("title %1").arg(n);
    made.start = start;
    made.end = end;
    made.destinationScope = std::move(scope);
    made.titleTrackID = std::move(track);
    return made;
}

QStringList laneIDs(const QList<TitleTimelineLane>& lanes)
{
    QStringList ids;
    for (const TitleTimelineLane& lane : lanes)
        ids.append(lane.id);
    return ids;
}

QStringList laneLabels(const QList<TitleTimelineLane>& lanes)
{
    QStringList labels;
    for (const TitleTimelineLane& lane : lanes)
        labels.append(lane.label);
    return labels;
}

QList<QUuid> titleIDs(const QList<VideoTitle>& titles)
{
    QList<QUuid> ids;
    for (const VideoTitle& each : titles)
        ids.append(each.id);
    return ids;
}

QStringList trackIDs(const VideoDesign& design)
{
    QStringList ids;
    for (const VideoTitleTrack& track : design.titleTracks)
        ids.append(track.id);
    return ids;
}

// A track without a name gets this same label when it is shared, so labels can repeat within one
// layout. Lanes are told apart by their ids.
const QString shared = QStringLiteral("Titles \u00B7 shared");

} // namespace

TEST(TitleLanes, EmptyProjectHasOneSharedLaneAndNothingToMaterialize)
{
    VideoDesign design = project();
    // The normal layout offers one empty lane when there are no tracks, while the compact layout
    // gives none. Materializing must not turn that placeholder lane into a stored track.
    EXPECT_EQ(design.titleTimelineLanes(std::nullopt), (QList<TitleTimelineLane>{{QStringLiteral("shared-0"), shared, {}}}));
    EXPECT_TRUE(design.compactTitleLanes(std::nullopt).isEmpty());
    design.materializeTitleTracks();
    EXPECT_TRUE(design.titleTracks.isEmpty());
}

TEST(TitleLanes, TouchingTitlesShareALaneAndOverlapsOpenNumberedLanes)
{
    VideoDesign design = project();
    // Title 2 starts at 1, before title 1 ends at 2, and opens a second lane. Title 3 starts
    // exactly at 2, which does not count as an overlap, so it returns to the first lane behind
    // title 1.
    design.titles = {title(1, 0, 2), title(2, 1, 3), title(3, 2, 4)};
    const QList<TitleTimelineLane> lanes = design.titleTimelineLanes(std::nullopt);
    EXPECT_EQ(laneIDs(lanes), (QStringList{"shared-0", "shared-1"}));
    EXPECT_EQ(laneLabels(lanes), (QStringList{shared, shared + " (2)"}));
    EXPECT_EQ(titleIDs(lanes[0].titles), (QList<QUuid>{idNumber(1), idNumber(3)}));
    EXPECT_EQ(titleIDs(lanes[1].titles), (QList<QUuid>{idNumber(2)}));
}

TEST(TitleLanes, EqualStartsArePlacedInTheOrderOfTheUpperCaseIDText)
{
    // Text order and Qt's own UUID order differ: compare the text.
    VideoDesign design = project();
    VideoTitleTrack track(std::nullopt, QStringLiteral("T"));
    design.titleTracks = {track};
    QList<VideoTitle> titles;
    // The fixed seed gives the same number sequence in each run.
    QRandomGenerator random(7);
    for (int i = 0; i < 40; ++i) {
        VideoTitle made = title(0, 5, 6, std::nullopt, QStringLiteral("T"));
        // C++ leaves the order in which these arguments are evaluated open, so the ids may differ
        // between builds. The test does not mind, because the expected order is sorted from
        // whatever ids were made.
        made.id = QUuid(random.generate(), quint16(random.generate()), quint16(random.generate()), uchar(random.generate()),
                        uchar(random.generate()), uchar(random.generate()), uchar(random.generate()),
                        uchar(random.generate()), uchar(random.generate()), uchar(random.generate()),
                        uchar(random.generate()));
        titles.append(made);
    }
    // The id starting with A is added before the one starting with 1, the reverse of text order,
    // so a layout that kept insertion order would not pass.
    titles.append(title(0xA0000000, 5, 6, std::nullopt, QStringLiteral("T")));
    titles.append(title(0x10000000, 5, 6, std::nullopt, QStringLiteral("T")));
    design.titles = titles;

    QStringList expected;
    for (const VideoTitle& each : std::as_const(titles))
        expected.append(StoredJson::uuidText(each.id));
    std::sort(expected.begin(), expected.end());

    // Every title overlaps every other, so each lands in its own layer in placement order.
    QStringList placed;
    for (const TitleTimelineLane& lane : design.titleTimelineLanes(std::nullopt)) {
        // The assertion stops the test before first() is called on a lane that might be empty.
        ASSERT_EQ(lane.titles.size(), 1);
        placed.append(StoredJson::uuidText(lane.titles.first().id));
    }
    EXPECT_EQ(placed, expected);
}

TEST(TitleLanes, OverlapsOnATrackOpenLayerLanesRightAfterTheTrack)
{
    VideoDesign design = project();
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T"), QStringLiteral("Lyrics")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("U"))};
    // Placement runs by start time, then id: 1, 4 and 6 at 0, then 2, 3 and 5. Title 2 overlaps 1
    // and opens layer 1; title 3 overlaps both and opens layer 2; title 5 starts at 3, after title
    // 1 has ended at 2, and fits on the track's main lane again. Title 6 names no track and goes
    // to a shared lane at the end.
    design.titles = {title(1, 0, 2, std::nullopt, QStringLiteral("T")), title(2, 1, 3, std::nullopt, QStringLiteral("T")),
                     title(3, 1.5, 4, std::nullopt, QStringLiteral("T")), title(4, 0, 1, std::nullopt, QStringLiteral("U")),
                     title(5, 3, 5, std::nullopt, QStringLiteral("T")), title(6, 0, 9)};
    const QList<TitleTimelineLane> lanes = design.titleTimelineLanes(std::nullopt);
    EXPECT_EQ(laneIDs(lanes), (QStringList{"T", "T-layer-1", "T-layer-2", "U", "shared-0"}));
    // Layer ids count from 1 but the labels count from 2, as the main lane is the first layer:
    // "T-layer-1" is shown as "layer 2".
    EXPECT_EQ(laneLabels(lanes), (QStringList{"Lyrics \u00B7 shared", "Lyrics \u00B7 shared (layer 2)",
                                              "Lyrics \u00B7 shared (layer 3)", shared, shared}));
    EXPECT_EQ(titleIDs(lanes[0].titles), (QList<QUuid>{idNumber(1), idNumber(5)}));
    EXPECT_EQ(titleIDs(lanes[2].titles), (QList<QUuid>{idNumber(3)}));
    // Layer lanes belong to their track through their titles.
    EXPECT_EQ(design.titleTrackForLane(lanes[2])->id, QStringLiteral("T"));
    // The shared lane's title lies on no track, so there is none to return.
    EXPECT_EQ(design.titleTrackForLane(lanes[4]), std::nullopt);
}

TEST(TitleLanes, ScopedTitlesGetLanesNamedAfterTheirScopeSortedAfterSharedOnes)
{
    VideoDesign design = project();
    // At 0 the titles come in id order: 1 opens TikTok-0, 2 the two-destination lane, 4 and 5 the
    // two shared lanes. Title 3 starts at 0.5 while title 1 still runs, so it needs TikTok-1.
    design.titles = {title(1, 0, 1, QSet<D>{D::tikTok}),
                     title(2, 0, 1, QSet<D>{D::youtube, D::tikTok}),
                     title(3, 0.5, 2, QSet<D>{D::tikTok}),
                     title(4, 0, 1, QSet<D>{D::tikTok, D::instagramReels, D::youtubeShorts}), // every enabled one
                     title(5, 0, 1)};
    const QList<TitleTimelineLane> lanes = design.titleTimelineLanes(std::nullopt);
    // Behind the shared lanes the ids are sorted as text. "TikTok, YouTube-0" comes before
    // "TikTok-0" because a comma has a lower character code than a hyphen.
    EXPECT_EQ(laneIDs(lanes), (QStringList{"shared-0", "shared-1", "TikTok, YouTube-0", "TikTok-0", "TikTok-1"}));
    EXPECT_EQ(laneLabels(lanes), (QStringList{shared, shared + " (2)", "Titles \u00B7 TikTok, YouTube",
                                              "Titles \u00B7 TikTok", "Titles \u00B7 TikTok (2)"}));
}

TEST(TitleLanes, LaneNumberTenSortsBeforeTwoWithoutTracks)
{
    VideoDesign design = project();
    // Eleven titles over the same second need eleven lanes, shared-0 to shared-10, which is the
    // first count where text order and number order part.
    for (quint32 n = 1; n <= 11; ++n)
        design.titles.append(title(n, 0, 1));
    const QStringList ids = laneIDs(design.titleTimelineLanes(std::nullopt));
    EXPECT_EQ(ids.mid(0, 4), (QStringList{"shared-0", "shared-1", "shared-10", "shared-2"}));
}

TEST(TitleLanes, DegenerateSpansOverlapOnlyByTheLiteralRule)
{
    // Overlap: each starts strictly before the other ends. The instant at 1 s overlaps 0–2; the
    // instant at 2 s and the reversed 3–1 do not.
    VideoDesign design = project();
    design.titles = {title(1, 0, 2), title(2, 1, 1), title(3, 2, 2), title(4, 3, 1)};
    const QList<TitleTimelineLane> lanes = design.titleTimelineLanes(std::nullopt);
    EXPECT_EQ(laneIDs(lanes), (QStringList{"shared-0", "shared-1"}));
    // For title 4 the rule sees a start of 3 and an end of 1. Against title 1, 0 < 1 holds but 3 <
    // 2 fails; against title 3, 2 < 1 fails. Both must hold for an overlap, so it stays in the
    // first lane.
    EXPECT_EQ(titleIDs(lanes[0].titles), (QList<QUuid>{idNumber(1), idNumber(3), idNumber(4)}));
    EXPECT_EQ(titleIDs(lanes[1].titles), (QList<QUuid>{idNumber(2)}));
}

namespace {

// The lane rules written out step by step, to hold the layout against.
QList<TitleTimelineLane> literalLanes(const VideoDesign& design)
{
    QList<TitleTimelineLane> lanes;
    // Track lanes are made before any title is placed, so they keep the order of the tracks and
    // are present even when empty.
    for (const VideoTitleTrack& track : design.titleTracks)
        lanes.append({track.id, track.label(), {}});
    if (design.titleTracks.isEmpty())
        lanes.append({QStringLiteral("shared-0"), shared, {}});

    QList<VideoTitle> sorted = design.timelineTitles(std::nullopt);
    // Titles that share both start and id compare as equal, and the stable sort leaves them in
    // list order. With a plain sort their order, and so their lanes, would be undefined.
    std::stable_sort(sorted.begin(), sorted.end(), [](const VideoTitle& a, const VideoTitle& b) {
        if (a.start != b.start)
            return a.start < b.start;
        return StoredJson::uuidText(a.id) < StoredJson::uuidText(b.id);
    });
    // Both comparisons are strict, so touching titles can share a lane.
    const auto freeFor = [](const TitleTimelineLane& lane, const VideoTitle& placed) {
        return std::none_of(lane.titles.cbegin(), lane.titles.cend(), [&](const VideoTitle& other) {
            return other.start < placed.end && placed.start < other.end;
        });
    };
    for (const VideoTitle& placed : std::as_const(sorted)) {
        // Track and scope are read from the stored title, not from the copy resolved for an
        // output. When several titles have the same id the first one is found, so all of them are
        // placed by its track and scope. The result is used without a check because timelineTitles
        // lists the project's own titles.
        const VideoTitle& base = *std::find_if(design.titles.cbegin(), design.titles.cend(),
                                               [&](const VideoTitle& t) { return t.id == placed.id; });
        // A track takes the title only if holds() accepts its track id and scope together. A title
        // that names a removed track, or a track of another scope, falls through to the scope
        // lanes below.
        const auto track = std::find_if(design.titleTracks.cbegin(), design.titleTracks.cend(),
                                        [&](const VideoTitleTrack& t) { return t.holds(base.titleTrackID, base.destinationScope); });
        const auto main = track == design.titleTracks.cend()
            ? lanes.end()
            : std::find_if(lanes.begin(), lanes.end(), [&](const TitleTimelineLane& lane) { return lane.id == track->id; });
        QList<qsizetype> candidates;
        if (main != lanes.end()) {
            for (qsizetype i = 0; i < lanes.size(); ++i) {
                // Candidates are gathered from the top down, so a title takes the first free
                // layer, starting with the main lane.
                if (lanes[i].id == track->id || lanes[i].id.startsWith(track->id + "-layer-"))
                    candidates.append(i);
            }
            const auto free = std::find_if(candidates.cbegin(), candidates.cend(), [&](qsizetype i) { return freeFor(lanes[i], placed); });
            if (free != candidates.cend()) {
                lanes[*free].titles.append(placed);
            } else {
                // The count includes the main lane. With the main lane and one layer in place n is
                // 2, so the new lane is "-layer-2", labelled "layer 3", and goes in two places
                // below the main lane. This works because a track's layers always stand together
                // right behind it.
                const qsizetype n = candidates.size();
                // The index is worked out before the insertion, which makes the iterator main
                // invalid.
                const qsizetype at = (main - lanes.begin()) + n;
                lanes.insert(at, {track->id + "-layer-" + QString::number(n),
                                  track->label() + " (layer " + QString::number(n + 1) + ")", {placed}});
            }
            continue;
        }
        // The label is empty for a title shared by all enabled destinations, including one whose
        // scope lists each of them, so both kinds use the same lanes.
        const QString label = design.overlayScopeLabel(VideoTimelineSelection::title(placed.id));
        const QString key = label.isEmpty() ? QStringLiteral("shared") : label;
        for (qsizetype i = 0; i < lanes.size(); ++i) {
            // The hyphen is part of the match: "TikTok-" finds TikTok-0 but not "TikTok,
            // YouTube-0".
            if (lanes[i].id.startsWith(key + "-"))
                candidates.append(i);
        }
        const auto free = std::find_if(candidates.cbegin(), candidates.cend(), [&](qsizetype i) { return freeFor(lanes[i], placed); });
        if (free != candidates.cend()) {
            lanes[*free].titles.append(placed);
        } else {
            // The first lane of a scope has id number 0 and no number in its label. The second
            // gets number 1 and the label suffix (2).
            const qsizetype n = candidates.size();
            lanes.append({key + "-" + QString::number(n),
                          "Titles \u00B7 " + key + (n > 0 ? " (" + QString::number(n + 1) + ")" : QString()), {placed}});
        }
    }
    // Sorting applies only to projects without tracks. With tracks, the track order stands and the
    // scope lanes follow in the order in which they were opened.
    if (design.titleTracks.isEmpty()) {
        std::stable_sort(lanes.begin(), lanes.end(), [](const TitleTimelineLane& a, const TitleTimelineLane& b) {
            const bool sharedA = a.id.startsWith("shared-");
            const bool sharedB = b.id.startsWith("shared-");
            if (sharedA != sharedB)
                return sharedA;
            return a.id < b.id;
        });
    }
    return lanes;
}

} // namespace

TEST(TitleLanes, LayoutFollowsTheLiteralRulesOnRandomProjects)
{
    QRandomGenerator random(20240611);
    // The fourth scope lists all the enabled destinations and the last one is empty. Together with
    // the unset scope they cover the cases where a scope is close to meaning "shared" without
    // being written the same way.
    const QList<Scope> scopes{std::nullopt, QSet<D>{D::tikTok}, QSet<D>{D::tikTok, D::youtube},
                              QSet<D>{D::tikTok, D::instagramReels, D::youtubeShorts}, QSet<D>{}};
    // "gone" is never a track in these projects, so it covers titles whose track no longer exists.
    const QList<std::optional<QString>> trackIDs{std::nullopt, QStringLiteral("T"), QStringLiteral("U"), QStringLiteral("gone")};
    // Lengths of -1 and 0 make reversed spans and instants, which follow the same overlap rule as
    // other titles.
    const QList<double> lengths{-1, 0, 0.5, 1, 3};
    for (int run = 0; run < 60; ++run) {
        VideoDesign design = project();
        // Each third run has no tracks, so 20 of the 60 projects take the sorted layout and 40 the
        // track layout.
        if (run % 3 != 0) {
            design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T")),
                                  VideoTitleTrack(std::nullopt, QStringLiteral("U"), QStringLiteral("Lyrics"), QSet<D>{D::tikTok})};
        }
        const int count = 1 + int(random.bounded(120));
        for (int i = 0; i < count; ++i) {
            // Starts fall on half seconds from 0 to 19.5, which makes equal starts and touching
            // edges common.
            const double start = random.bounded(40) / 2.0;
            // Ids are drawn from 1 to count + 5, so larger projects will usually contain repeated
            // ids.
            VideoTitle made = title(quint32(1 + random.bounded(count + 5)), start, start + lengths[random.bounded(lengths.size())],
                                    scopes[random.bounded(scopes.size())], trackIDs[random.bounded(trackIDs.size())]);
            // Track U is for TikTok only. About half of the titles naming it are given that scope
            // so that they land on it; the others keep the drawn scope, which may not match.
            if (made.titleTrackID == QStringLiteral("U") && random.bounded(2))
                made.destinationScope = QSet<D>{D::tikTok};
            design.titles.append(made);
        }
        const QList<TitleTimelineLane> expected = literalLanes(design);
        // The whole lane lists are compared: ids, labels, titles and their order. The run number
        // in the message shows which project failed.
        ASSERT_EQ(design.titleTimelineLanes(std::nullopt), expected) << "run " << run;
    }
}

TEST(TitleLanes, CompactLanesMergeLayersKeepEmptyTracksAndGroupByScope)
{
    VideoDesign design = project();
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("Empty"), QStringLiteral("Spare"))};
    // Titles 3 and 4 overlap yet need just one TikTok lane, and title 5 makes the shared one.
    // Scope lanes follow the tracks in the order of their first title, so TikTok comes before
    // shared here.
    design.titles = {title(1, 0, 2, std::nullopt, QStringLiteral("T")), title(2, 1, 3, std::nullopt, QStringLiteral("T")),
                     title(3, 0, 2, QSet<D>{D::tikTok}), title(4, 1, 3, QSet<D>{D::tikTok}), title(5, 0, 1)};
    const QList<TitleTimelineLane> lanes = design.compactTitleLanes(std::nullopt);
    // The id is "compact-" followed by the scope label. That label is empty for shared titles, so
    // their id ends at the hyphen.
    EXPECT_EQ(laneIDs(lanes), (QStringList{"T", "Empty", "compact-TikTok", "compact-"}));
    EXPECT_EQ(laneLabels(lanes), (QStringList{"Titles \u00B7 shared", "Spare \u00B7 shared", "Titles \u00B7 TikTok", shared}));
    // Overlapping titles share the collapsed lane.
    EXPECT_EQ(titleIDs(lanes[0].titles), (QList<QUuid>{idNumber(1), idNumber(2)}));
    EXPECT_EQ(titleIDs(lanes[2].titles), (QList<QUuid>{idNumber(3), idNumber(4)}));
    EXPECT_TRUE(lanes[1].titles.isEmpty());
}

TEST(TitleLanes, MaterializingKeepsTracksAndTurnsScopesIntoCompactTracks)
{
    VideoDesign design = project();
    VideoVisualEffects warm = VideoTimelineTrack::defaultVideoEffects();
    warm.brightness = 0.2;
    design.titleTracks = {VideoTitleTrack(warm, QStringLiteral("T"), QStringLiteral("Lyrics"), QSet<D>{D::youtube}),
                          VideoTitleTrack(std::nullopt, QStringLiteral("Source"), QStringLiteral("Old name"))};
    // Title 3 names "Source" but its scope differs: it is laid out in the TikTok lane and lends
    // that lane the source track's name and effects.
    design.titleTracks[1].effects = warm;
    design.titles = {title(1, 0, 2, QSet<D>{D::youtube}, QStringLiteral("T")), title(2, 0, 1),
                     title(3, 4, 5, QSet<D>{D::tikTok}, QStringLiteral("Source")), title(4, 5, 6, QSet<D>{D::tikTok})};
    design.materializeTitleTracks();

    // Stored tracks stay in front, even "Source", which no title lies on. The compact lanes are
    // added behind them under their lane ids.
    EXPECT_EQ(trackIDs(design), (QStringList{"T", "Source", "compact-", "compact-TikTok"}));
    const QList<VideoTitleTrack>& tracks = design.titleTracks;
    EXPECT_EQ(tracks[0], VideoTitleTrack(warm, QStringLiteral("T"), QStringLiteral("Lyrics"), QSet<D>{D::youtube}));
    EXPECT_EQ(tracks[1].name, QStringLiteral("Old name"));
    // No title in this lane names a source track, so the name is numbered by position: two tracks
    // exist and this is the third.
    EXPECT_EQ(tracks[2], VideoTitleTrack(std::nullopt, QStringLiteral("compact-"), QStringLiteral("Titles 3")));
    EXPECT_EQ(tracks[3], VideoTitleTrack(warm, QStringLiteral("compact-TikTok"), QStringLiteral("Old name"), QSet<D>{D::tikTok}));
    QStringList onTracks;
    for (const VideoTitle& each : design.titles)
        onTracks.append(each.titleTrackID.value_or(QString()));
    // Title 3 gives up its reference to "Source" for the track it was really laid out on.
    EXPECT_EQ(onTracks, (QStringList{"T", "compact-", "compact-TikTok", "compact-TikTok"}));

    // Materializing again changes nothing.
    const VideoDesign once = design;
    design.materializeTitleTracks();
    EXPECT_EQ(design, once);
    // Every title now sits on a track lane: no implicit lanes are left.
    EXPECT_EQ(laneIDs(design.titleTimelineLanes(std::nullopt)), trackIDs(design));
}

TEST(TitleLanes, RetainingOverlayTracksGivesGraphicsTheirEffects)
{
    VideoDesign design = project();
    // With neither titles nor graphics there is nothing to keep, and the project must stay equal
    // to a fresh one.
    design.retainOverlayTracks();
    EXPECT_EQ(design, project());

    design.titles = {title(1, 0, 1)};
    design.graphics = {VideoGraphic()};
    design.retainOverlayTracks();
    EXPECT_EQ(trackIDs(design), (QStringList{"compact-"}));
    // Effects are filled in because a graphic exists and none were set.
    EXPECT_EQ(design.graphicsTrackEffects, VideoVisualEffects(true, 0, 1, 1, 0, 0));

    // Effects that are already set must survive the call and not be reset to the defaults.
    VideoVisualEffects own = VideoTimelineTrack::defaultVideoEffects();
    own.contrast = 2;
    design.graphicsTrackEffects = own;
    design.retainOverlayTracks();
    EXPECT_EQ(design.graphicsTrackEffects, own);
}

TEST(TitleLanes, ReorderingClampsToTheListAndMaterializesFirst)
{
    VideoDesign design = project();
    design.titleTracks = {VideoTitleTrack(std::nullopt, "A"), VideoTitleTrack(std::nullopt, "B"), VideoTitleTrack(std::nullopt, "C")};
    // The second argument is an offset from the current place. B stands at index 1, and 1 - 5 is
    // held at 0; C is already last, so moving it by 5 changes nothing.
    design.reorderTitleTrack("B", -5);
    EXPECT_EQ(trackIDs(design), (QStringList{"B", "A", "C"}));
    design.reorderTitleTrack("C", 5);
    EXPECT_EQ(trackIDs(design), (QStringList{"B", "A", "C"}));
    design.reorderTitleTrack("B", 1);
    EXPECT_EQ(trackIDs(design), (QStringList{"A", "B", "C"}));
    // The extreme offsets must end up at the last and first place like any other offset that is
    // too large.
    design.reorderTitleTrack("A", std::numeric_limits<int>::max());
    EXPECT_EQ(trackIDs(design), (QStringList{"B", "C", "A"}));
    design.reorderTitleTrack("A", std::numeric_limits<int>::min());
    EXPECT_EQ(trackIDs(design), (QStringList{"A", "B", "C"}));

    // An unknown id moves nothing, but untracked titles have become a track.
    design.titles = {title(1, 0, 1)};
    design.reorderTitleTrack("nothing", 1);
    EXPECT_EQ(trackIDs(design), (QStringList{"A", "B", "C", "compact-"}));
}

TEST(TitleLanes, AddingATrackCountsMaterializedTracksAndPreparesItsDestinations)
{
    VideoDesign design = project();
    design.titles = {title(1, 0, 1), title(2, 0, 1, QSet<D>{D::tikTok})};
    SequentialUuidSource uuids;
    // "compact-" is not a track before this call. It can be named as the place to insert after
    // because the untracked titles are materialized first.
    const QString id = design.addTitleTrack(QSet<D>{D::youtubeShorts}, QStringLiteral("compact-"), uuids);

    EXPECT_EQ(id, id.toUpper());
    EXPECT_FALSE(QUuid::fromString(id).isNull());
    EXPECT_EQ(trackIDs(design), (QStringList{"compact-", id, "compact-TikTok"}));
    // Materializing made two tracks, so the new one is named "Titles 3" although it stands second.
    EXPECT_EQ(design.titleTracks[1], VideoTitleTrack(std::nullopt, id, QStringLiteral("Titles 3"), QSet<D>{D::youtubeShorts}));
    // YouTube Shorts gets an output of its own and stays linked.
    EXPECT_EQ(design.separateDestinations, (QSet<D>{D::youtubeShorts}));
    EXPECT_TRUE(design.unlinkedDestinations.isEmpty());
    EXPECT_EQ(design.profiles().size(), 2);

    // An unknown track id is no error: the new track goes to the end.
    const QString appended = design.addTitleTrack(std::nullopt, QStringLiteral("missing"), uuids);
    EXPECT_EQ(design.titleTracks.last().id, appended);
    EXPECT_EQ(design.titleTracks.last().name, QStringLiteral("Titles 4"));
}

TEST(TitleLanes, PreparingDestinationsLeavesSeparateUnlinkedAndDisabledOnesAlone)
{
    VideoDesign design = project();
    design.unlinkedDestinations = {D::instagramReels};
    design.separateDestinations = {D::instagramReels};
    design.titles = {title(1, 0, 1)};
    const VideoDesign before = design;

    // Instagram Reels is already separate and YouTube is not enabled in this project, so neither
    // leaves anything to do.
    design.prepareTitleDestinations({D::instagramReels, D::youtube});
    EXPECT_EQ(design, before);

    design.prepareTitleDestinations({D::tikTok});
    EXPECT_EQ(design.separateDestinations, (QSet<D>{D::instagramReels, D::tikTok}));
    // TikTok is linked again afterwards, so the set of unlinked destinations is as it was before
    // the call.
    EXPECT_EQ(design.unlinkedDestinations, (QSet<D>{D::instagramReels}));
    // Unlinking left TikTok its own copy of the title for its new output.
    ASSERT_TRUE(design.titles[0].variants);
    EXPECT_TRUE(design.titles[0].variants->contains(QStringLiteral("TikTok")));

    VideoDesign tracked = project();
    tracked.titleTracks = {VideoTitleTrack(std::nullopt, "A", "Titles", QSet<D>{D::youtubeShorts}),
                           VideoTitleTrack(std::nullopt, "B"), VideoTitleTrack(std::nullopt, "C", "Titles", QSet<D>{D::tikTok})};
    // The outputs follow from the tracks' scopes. The shared track B asks for none.
    tracked.ensureTitleTrackOutputs();
    EXPECT_EQ(tracked.separateDestinations, (QSet<D>{D::youtubeShorts, D::tikTok}));
    EXPECT_TRUE(tracked.unlinkedDestinations.isEmpty());
}

TEST(TitleLanes, TimelineOverlaysAreResolvedForTheOutputTheyAreEditedIn)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube});
    const auto variant = [](const VideoTitle& of, const QString& text) {
        VideoTitle changed = of;
        changed.text = text;
        changed.start = 50; // a variant's timing never shows
        return changed;
    };
    VideoTitle everywhere = title(1, 0, 1);
    everywhere.variants = QMap<QString, VideoTitle>{{"TikTok", variant(everywhere, "tiktok")},
                                                    {"YouTube", variant(everywhere, "youtube")}};
    VideoTitle wide = title(2, 0, 1, QSet<D>{D::youtube});
    wide.variants = QMap<QString, VideoTitle>{{"YouTube", variant(wide, "wide")}};
    VideoTitle nowhere = title(3, 0, 1, QSet<D>{D::snapchat});
    design.titles = {everywhere, wide, nowhere};

    // The list includes no preference and "shared", which is not the id of an output, besides the
    // two real ones.
    for (const std::optional<QString>& preferred : {std::optional<QString>(), std::optional(portraitID),
                                                    std::optional(landscapeID), std::optional(QStringLiteral("shared"))}) {
        const QList<VideoTitle> shown = design.timelineTitles(preferred);
        ASSERT_EQ(shown.size(), 3);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const VideoTimelineSelection item = VideoTimelineSelection::title(design.titles[i].id);
            // The output is chosen per title and may differ from the preferred one. A title for
            // YouTube alone is not shown in the portrait output, so it is resolved for the output
            // that serves it.
            const std::optional<QString> profile = design.overlayProfileID(item, preferred);
            EXPECT_EQ(shown[i], design.titles[i].resolved(profile ? design.destination(*profile) : std::nullopt));
        }
    }
    // TikTok and Instagram Reels share the portrait output, and the TikTok variant is the one
    // shown there.
    EXPECT_EQ(design.timelineTitles(portraitID)[0].text, QStringLiteral("tiktok"));
    EXPECT_EQ(design.timelineTitles(portraitID)[1].text, QStringLiteral("wide"));
    EXPECT_EQ(design.timelineTitles(portraitID)[1].start, 0);
    // Without a preferred output a shared title shows its own text and no variant.
    EXPECT_EQ(design.timelineTitles(std::nullopt)[0].text, QStringLiteral("title 1"));

    VideoGraphic graphic;
    graphic.destinationScope = QSet<D>{D::youtube};
    VideoGraphic red = graphic;
    red.color = QStringLiteral("FF0000");
    graphic.variants = QMap<QString, VideoGraphic>{{"YouTube", red}};
    design.graphics = {graphic};
    // Graphics follow the same rule: the portrait output is preferred, but the YouTube variant is
    // shown because the scope holds nothing else.
    EXPECT_EQ(design.timelineGraphics(portraitID), QList<VideoGraphic>{graphic.resolved(D::youtube)});
    EXPECT_EQ(design.timelineGraphics(portraitID)[0].color, QStringLiteral("FF0000"));
}
