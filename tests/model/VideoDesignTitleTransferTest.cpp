/*
 * Checks how titles enter a project and how they are moved or copied between title tracks, singly,
 * as templates, as linked pieces or with a whole track. Most tests start from withTracks, make a
 * transfer and then follow the title's id, scope, variants, layouts and link ids. A target with
 * the same scope changes just the track, while another scope reduces the title to one look and one
 * placement. New titles are added behind the existing ones, so the tests find copies by their
 * position at the end of the list.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;
using Scope = std::optional<QSet<D>>;

const QString portraitID = QStringLiteral("1080x1920-30-High-h264");
// The number at the end matches the destination's index in the project's list: TikTok is at 0, and
// YouTube Shorts, used further down, is at 2.
const QString tikTokID = QStringLiteral("1080x1920-30-High-h264-0"); // TikTok on its own

QUuid uid(int n)
{
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

VideoDesign project()
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {D::tikTok, D::instagramReels, D::youtubeShorts};
    return design;
}

// The track id is always set here, and an empty string is still a value. A title without any track
// needs titleTrackID.reset() afterwards.
VideoTitle title(int n, double start, double end, const QString& track, Scope scope = std::nullopt)
{
    VideoTitle made;
    made.id = uid(n);
    made.text = QStringLiteral("title %1").arg(n);
    made.start = start;
    made.end = end;
    made.titleTrackID = track;
    made.destinationScope = std::move(scope);
    return made;
}

// A shared track "A" and a TikTok-only track "T"; TikTok already has an output of its own.
VideoDesign withTracks()
{
    VideoDesign design = project();
    design.separateDestinations = {D::tikTok};
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A"), QStringLiteral("Titles 1")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("T"), QStringLiteral("Titles 2"), QSet<D>{D::tikTok})};
    return design;
}

// The id must exist, as the result of the search is not checked. The reference points into
// design.titles and must not be used after titles are added.
const VideoTitle& titleWithID(const VideoDesign& design, const QUuid& id)
{
    return *std::find_if(design.titles.cbegin(), design.titles.cend(), [&](const VideoTitle& each) { return each.id == id; });
}

} // namespace

TEST(TitleInsertion, InsertsAThreeSecondTitleAtZeroOrLaterInTheTrackScope)
{
    VideoDesign design = withTracks();
    SequentialUuidSource uuids;
    // The start of -2 is raised to 0 before the three seconds are added, so the title runs from 0
    // to 3 and not from -2 to 1.
    const std::optional<QUuid> made = design.insertTitle(QStringLiteral("T"), -2, uuids);
    ASSERT_TRUE(made);
    const VideoTitle& inserted = design.titles.last();
    EXPECT_EQ(inserted.id, *made);
    EXPECT_EQ(inserted.start, 0);
    EXPECT_EQ(inserted.end, 3);
    EXPECT_EQ(inserted.titleTrackID, QStringLiteral("T"));
    EXPECT_EQ(inserted.destinationScope, (QSet<D>{D::tikTok}));

    // Comparisons with NaN are false, so a careless range check could let it through. It has to
    // end up as 0 like a negative start.
    design.insertTitle(QStringLiteral("A"), std::numeric_limits<double>::quiet_NaN(), uuids);
    EXPECT_EQ(design.titles.last().start, 0);
    design.insertTitle(QStringLiteral("A"), 4.5, uuids);
    EXPECT_EQ(design.titles.last().start, 4.5);
    EXPECT_EQ(design.titles.last().end, 7.5);
}

TEST(TitleInsertion, AnUnknownTrackInsertsNothingButMaterializesTheLanes)
{
    VideoDesign design = project();
    VideoTitle loose = title(1, 0, 2, QString());
    loose.titleTrackID.reset();
    design.titles = {loose};
    // The call returns nothing, yet the project has changed: lanes are materialized before the
    // track is looked up, so the loose title now has a track.
    EXPECT_FALSE(design.insertTitle(QStringLiteral("missing"), 1));
    EXPECT_EQ(design.titles.size(), 1);
    ASSERT_EQ(design.titleTracks.size(), 1);
    EXPECT_EQ(design.titles[0].titleTrackID, design.titleTracks[0].id);
}

TEST(TitleInsertion, TemplatesKeepTheirOffsetsAndShareOnePieceLink)
{
    VideoDesign design = withTracks();
    // With no separate outputs the portrait output serves all three destinations, so edits made in
    // it are shared.
    design.separateDestinations.clear();
    SequentialUuidSource uuids;
    // Track, scope and variants are set to values that must not carry over into the inserted
    // title.
    VideoTitle first = title(1, 5, 7, QStringLiteral("elsewhere"), QSet<D>{D::youtube});
    first.variants = QMap<QString, VideoTitle>{{QStringLiteral("TikTok"), VideoTitle()}};
    const VideoTitle second = title(2, 6, 6.05, QString());

    // The earliest start, 5, is moved to 10, so all times shift by 5. The second title would run
    // from 11 to 11.05, but its length is raised to 0.1, giving 11.1.
    const QList<QUuid> ids = design.insertTitleTemplate({first, second}, 10, portraitID, QStringLiteral("T"), uuids);
    ASSERT_EQ(ids.size(), 2);
    const VideoTitle& a = titleWithID(design, ids[0]);
    const VideoTitle& b = titleWithID(design, ids[1]);
    EXPECT_EQ(a.text, QStringLiteral("title 1"));
    EXPECT_DOUBLE_EQ(a.start, 10);
    EXPECT_DOUBLE_EQ(a.end, 12);
    EXPECT_DOUBLE_EQ(b.start, 11);
    EXPECT_DOUBLE_EQ(b.end, 11.1);
    ASSERT_TRUE(a.pieceLinkID);
    EXPECT_EQ(a.pieceLinkID, b.pieceLinkID);
    EXPECT_NE(a.id, uid(1));
    // Every destination is linked, so the titles are shared and skip the TikTok-only preferred track.
    EXPECT_EQ(a.titleTrackID, QStringLiteral("A"));
    EXPECT_FALSE(a.destinationScope);
    EXPECT_FALSE(a.variants);

    // A single title has nothing to be linked with and gets no piece link.
    const QList<QUuid> single = design.insertTitleTemplate({second}, 0, portraitID, std::nullopt, uuids);
    ASSERT_EQ(single.size(), 1);
    EXPECT_FALSE(titleWithID(design, single[0]).pieceLinkID);
}

TEST(TitleInsertion, TemplatesGoToANewTrackWhenNoneHasTheScope)
{
    VideoDesign design = project();
    const VideoDesign before = design;
    // An empty template returns before anything is changed.
    EXPECT_TRUE(design.insertTitleTemplate({}, 1, portraitID, std::nullopt).isEmpty());
    EXPECT_EQ(design, before);

    // No track exists yet, so a shared one is made for the title.
    design.insertTitleTemplate({title(1, 0, 1, QString())}, 1, portraitID, std::nullopt);
    ASSERT_EQ(design.titleTracks.size(), 1);
    EXPECT_EQ(design.titleTracks[0].name, QStringLiteral("Titles 1"));
    EXPECT_FALSE(design.titleTracks[0].scope);

    // Edits in an unlinked destination's output make titles scoped to it.
    design.unlinkedDestinations = {D::youtubeShorts};
    design.separateDestinations = {D::youtubeShorts};
    const QString shortsID = QStringLiteral("1080x1920-30-High-h264-2");
    // The existing track is shared and does not match the YouTube Shorts scope, and the preferred
    // track does not exist. A second track is therefore made with the scope of the output being
    // edited.
    const QList<QUuid> ids = design.insertTitleTemplate({title(2, 0, 1, QString())}, 1, shortsID, QStringLiteral("missing"));
    ASSERT_EQ(design.titleTracks.size(), 2);
    EXPECT_EQ(design.titleTracks[1].scope, (QSet<D>{D::youtubeShorts}));
    EXPECT_EQ(titleWithID(design, ids[0]).titleTrackID, design.titleTracks[1].id);
    EXPECT_EQ(titleWithID(design, ids[0]).destinationScope, (QSet<D>{D::youtubeShorts}));
}

TEST(TitleTransfer, AMoveWithinOneScopeChangesOnlyTheTrack)
{
    VideoDesign design = withTracks();
    design.titleTracks.append(VideoTitleTrack(std::nullopt, QStringLiteral("B"), QStringLiteral("Titles 3")));
    VideoTitle moving = title(1, 0, 2, QStringLiteral("A"));
    // Link, layout and variant are filled in so that the comparison below would notice if the move
    // dropped one of them.
    moving.pieceLinkID = uid(90);
    moving.layouts.insert(portraitID, VideoTextLayout{0.3, 0.4, 0.5, 10});
    moving.variants = QMap<QString, VideoTitle>{{QStringLiteral("TikTok"), title(9, 0, 2, QString())}};
    design.titles = {moving, title(2, 3, 4, QStringLiteral("A"))};

    // Both tracks are shared. The title keeps its id and its place in the list, and comparing it
    // whole proves that nothing but the track changed.
    EXPECT_EQ(design.transferTitle(uid(1), QStringLiteral("B"), false, portraitID), uid(1));
    VideoTitle expected = moving;
    expected.titleTrackID = QStringLiteral("B");
    EXPECT_EQ(design.titles[0], expected);
    EXPECT_EQ(design.titles.size(), 2);
}

TEST(TitleTransfer, AMoveToAnotherScopeKeepsOneLookAndOnePlacement)
{
    VideoDesign design = withTracks();
    VideoTitle moving = title(1, 0, 2, QStringLiteral("A"));
    moving.pieceLinkID = uid(90);
    moving.layouts.insert(portraitID, VideoTextLayout{0.1, 0.1, 0.5, 0});
    // The variant differs from its title in text, color and placement, so the result shows which
    // of the two was used.
    VideoTitle variant = moving;
    variant.text = QStringLiteral("for TikTok");
    variant.color = QStringLiteral("FF0000");
    variant.layouts = {{tikTokID, VideoTextLayout{0.3, 0.7, 0.6, 12}}};
    moving.variants = QMap<QString, VideoTitle>{{QStringLiteral("TikTok"), variant}};
    design.titles = {moving};

    // The move is made in TikTok's own output, so the title takes on the look it had there. The
    // variant becomes the title itself and is no longer stored beside it.
    EXPECT_EQ(design.transferTitle(uid(1), QStringLiteral("T"), false, tikTokID), uid(1));
    const VideoTitle& moved = design.titles[0];
    EXPECT_EQ(moved.text, QStringLiteral("for TikTok"));
    EXPECT_EQ(moved.color, QStringLiteral("FF0000"));
    EXPECT_FALSE(moved.variants);
    EXPECT_FALSE(moved.pieceLinkID);
    EXPECT_EQ(moved.destinationScope, (QSet<D>{D::tikTok}));
    EXPECT_EQ(moved.titleTrackID, QStringLiteral("T"));
    const VideoTextLayout chosen{0.3, 0.7, 0.6, 12};
    // The placement seen in that output is written under all three keys. It also replaces the
    // portrait entry of 0.1, 0.1, so the old position cannot come back in another output.
    EXPECT_EQ(moved.layouts, (QMap<QString, VideoTextLayout>{
                                 {QStringLiteral("shared"), chosen}, {tikTokID, chosen}, {portraitID, chosen}}));
}

TEST(TitleTransfer, WithoutAnOutputTheLookComesFromTheFirstScopeMemberByRawValue)
{
    VideoDesign design = withTracks();
    // Both scope members have a variant. "Instagram Reels" sorts before "YouTube Shorts" as text,
    // so its look is expected although it is listed second in the scope.
    VideoTitle moving = title(1, 0, 2, QStringLiteral("X"), QSet<D>{D::youtubeShorts, D::instagramReels});
    moving.layouts.insert(QStringLiteral("shared"), VideoTextLayout{0.2, 0.3, 0.4, 5});
    VideoTitle reels = moving;
    reels.text = QStringLiteral("reels");
    VideoTitle shorts = moving;
    shorts.text = QStringLiteral("shorts");
    moving.variants = QMap<QString, VideoTitle>{{QStringLiteral("Instagram Reels"), reels},
                                                {QStringLiteral("YouTube Shorts"), shorts}};
    design.titleTracks.append(VideoTitleTrack(std::nullopt, QStringLiteral("X"), QStringLiteral("Titles 3"),
                                              QSet<D>{D::youtubeShorts, D::instagramReels}));
    // No output serves a scope member under this id, so none is chosen by the output.
    design.destinations = {D::tikTok};
    design.titles = {moving};

    ASSERT_TRUE(design.transferTitle(uid(1), QStringLiteral("A"), false, std::nullopt));
    EXPECT_EQ(design.titles[0].text, QStringLiteral("reels"));
    // The variant was copied from the title with its shared layout, and that placement survives
    // the change of scope.
    EXPECT_EQ(design.titles[0].layouts.value(QStringLiteral("shared")), (VideoTextLayout{0.2, 0.3, 0.4, 5}));
    EXPECT_FALSE(design.titles[0].destinationScope);
}

TEST(TitleTransfer, ACopyGetsANewIdAndCaptionSequenceAndNoPieceLink)
{
    VideoDesign design = withTracks();
    VideoTitle caption = title(1, 0, 2, QStringLiteral("A"));
    caption.isCaption = true;
    caption.captionSequenceID = uid(70);
    caption.pieceLinkID = uid(90);
    design.titles = {caption};
    SequentialUuidSource uuids;

    // The target is the track the caption is already on; a copy is made all the same, and the
    // original must stay exactly as it was.
    const std::optional<QUuid> copied = design.transferTitle(uid(1), QStringLiteral("A"), true, portraitID, uuids);
    ASSERT_TRUE(copied);
    ASSERT_EQ(design.titles.size(), 2);
    EXPECT_EQ(design.titles[0], caption);
    const VideoTitle& copy = design.titles[1];
    EXPECT_EQ(copy.id, *copied);
    EXPECT_NE(copy.id, uid(1));
    ASSERT_TRUE(copy.captionSequenceID);
    EXPECT_NE(copy.captionSequenceID, uid(70));
    // The sequence takes an id of its own and does not reuse the id of the copied title.
    EXPECT_NE(copy.captionSequenceID, copy.id);
    EXPECT_FALSE(copy.pieceLinkID);

    // An unknown track and an unknown title both return nothing and must leave no half-made copy
    // behind.
    EXPECT_FALSE(design.transferTitle(uid(1), QStringLiteral("missing"), true, portraitID));
    EXPECT_FALSE(design.transferTitle(uid(5), QStringLiteral("A"), true, portraitID));
    EXPECT_EQ(design.titles.size(), 2);
}

TEST(TitleTransfer, CopiedPiecesOfOneSequenceShareANewSequenceAndLink)
{
    VideoDesign design = withTracks();
    // The three pieces run 1 to 2, 2 to 3 and 3 to 4, and have one caption sequence and one link.
    for (int n = 1; n <= 3; ++n) {
        VideoTitle piece = title(n, n, n + 1, QStringLiteral("A"));
        piece.isCaption = true;
        piece.captionSequenceID = uid(70);
        piece.pieceLinkID = uid(90);
        design.titles.append(piece);
    }
    const QList<VideoTitle> originals = design.titles;
    design.titleTracks.append(VideoTitleTrack(std::nullopt, QStringLiteral("B"), QStringLiteral("Titles 3")));

    // Naming the middle piece is enough: the link brings in the pieces before and after it.
    const QSet<VideoTimelineSelection> copies =
        design.transferTitlePieces(VideoTimelineSelection::title(uid(2)), QStringLiteral("B"), true, portraitID);
    ASSERT_EQ(copies.size(), 3);
    ASSERT_EQ(design.titles.size(), 6);
    EXPECT_EQ(design.titles.mid(0, 3), originals);
    // The first copy supplies the ids that the others must share. They must also be new, or
    // editing the copies would still be tied to the originals.
    const VideoTitle& first = design.titles[3];
    ASSERT_TRUE(first.captionSequenceID);
    ASSERT_TRUE(first.pieceLinkID);
    EXPECT_NE(first.captionSequenceID, uid(70));
    EXPECT_NE(first.pieceLinkID, uid(90));
    for (const VideoTitle& copy : design.titles.mid(3)) {
        EXPECT_TRUE(copies.contains(VideoTimelineSelection::title(copy.id)));
        EXPECT_EQ(copy.captionSequenceID, first.captionSequenceID);
        EXPECT_EQ(copy.pieceLinkID, first.pieceLinkID);
        EXPECT_EQ(copy.titleTrackID, QStringLiteral("B"));
    }
}

TEST(TitleTransfer, MovingALonePieceClearsItsLink)
{
    VideoDesign design = withTracks();
    VideoTitle lone = title(1, 0, 1, QStringLiteral("A"));
    lone.pieceLinkID = uid(90);
    // This title has the same link id but another scope, so it is not taken along and keeps its
    // link.
    VideoTitle otherScope = title(2, 0, 1, QStringLiteral("T"), QSet<D>{D::tikTok});
    otherScope.pieceLinkID = uid(90);
    design.titles = {lone, otherScope};
    design.titleTracks.append(VideoTitleTrack(std::nullopt, QStringLiteral("B"), QStringLiteral("Titles 3")));

    // One piece alone is moved, which leaves it without partners on its new track, so its link is
    // cleared.
    const QSet<VideoTimelineSelection> moved =
        design.transferTitlePieces(VideoTimelineSelection::title(uid(1)), QStringLiteral("B"), false, portraitID);
    EXPECT_EQ(moved, (QSet<VideoTimelineSelection>{VideoTimelineSelection::title(uid(1))}));
    EXPECT_FALSE(design.titles[0].pieceLinkID);
    EXPECT_EQ(design.titles[0].titleTrackID, QStringLiteral("B"));
    EXPECT_EQ(design.titles[1].pieceLinkID, uid(90));
    // An unknown title gives an empty set.
    EXPECT_TRUE(design.transferTitlePieces(VideoTimelineSelection::title(uid(8)), QStringLiteral("B"), false, portraitID)
                    .isEmpty());
}

TEST(TitleTransfer, DuplicatingAnEmptyTrackAddsATrackWithItsEffectsAndTheScope)
{
    VideoDesign design = withTracks();
    VideoVisualEffects effects = VideoTimelineTrack::defaultVideoEffects();
    effects.brightness = 0.25;
    design.titleTracks[0].effects = effects;

    // The scope comes from the argument and not from the source track: A is shared, but its
    // duplicate is for TikTok.
    const std::optional<QString> made = design.duplicateTitleTrack(QStringLiteral("A"), QSet<D>{D::tikTok}, portraitID);
    ASSERT_TRUE(made);
    ASSERT_EQ(design.titleTracks.size(), 3);
    // The duplicate stands directly behind its source and pushes T to index 2. Its name still
    // counts all tracks, which gives "Titles 3".
    EXPECT_EQ(design.titleTracks[1].id, *made);
    EXPECT_EQ(design.titleTracks[1].name, QStringLiteral("Titles 3"));
    EXPECT_EQ(design.titleTracks[1].effects, effects);
    EXPECT_EQ(design.titleTracks[1].scope, (QSet<D>{D::tikTok}));
    EXPECT_TRUE(design.titles.isEmpty());
    EXPECT_FALSE(design.duplicateTitleTrack(QStringLiteral("missing"), std::nullopt, portraitID));
}

TEST(TitleTransfer, DuplicatedTitlesAreLinkedAmongThemselves)
{
    VideoDesign design = withTracks();
    VideoTitle a = title(1, 0, 1, QStringLiteral("A"));
    VideoTitle b = title(2, 1, 2, QStringLiteral("A"));
    a.pieceLinkID = b.pieceLinkID = uid(90);
    a.captionSequenceID = b.captionSequenceID = uid(70);
    const VideoTitle other = title(3, 0, 1, QStringLiteral("T"), QSet<D>{D::tikTok});
    // The title on track T stands between the two on A. It must not be copied, and the copies keep
    // the order of their sources, a before b.
    design.titles = {a, other, b};

    const std::optional<QString> made = design.duplicateTitleTrack(QStringLiteral("A"), std::nullopt, portraitID);
    ASSERT_TRUE(made);
    ASSERT_EQ(design.titles.size(), 5);
    const VideoTitle& copyA = design.titles[3];
    const VideoTitle& copyB = design.titles[4];
    EXPECT_EQ(copyA.text, QStringLiteral("title 1"));
    EXPECT_EQ(copyB.text, QStringLiteral("title 2"));
    EXPECT_EQ(copyA.titleTrackID, *made);
    ASSERT_TRUE(copyA.pieceLinkID);
    EXPECT_NE(copyA.pieceLinkID, uid(90));
    // One new link and one new sequence replace the old ones for the whole group, so the copies
    // belong together but no longer to the originals.
    EXPECT_EQ(copyA.pieceLinkID, copyB.pieceLinkID);
    ASSERT_TRUE(copyA.captionSequenceID);
    EXPECT_NE(copyA.captionSequenceID, uid(70));
    EXPECT_EQ(copyA.captionSequenceID, copyB.captionSequenceID);
    EXPECT_EQ(design.titles[0], a);
}
