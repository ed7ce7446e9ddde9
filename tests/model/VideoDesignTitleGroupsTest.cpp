/*
 * Checks edits made to one title that must carry over to the pieces linked with it, for placement
 * and for appearance. Each test builds linked pieces with one helper, edits through an anchor
 * piece and an output id, then reads the result as a destination would show it. Changes of
 * placement and size land in per-destination variants while the pieces keep their own values, so
 * many checks look at both. Limits apply to the group as a whole, and an edit that cannot be
 * applied to all of it leaves the project equal to what it was.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using D = VideoDestination;

const QString portraitID = QStringLiteral("1080x1920-30-High-h264"); // TikTok, Reels
const QString landscapeID = QStringLiteral("1920x1080-30-High-h264"); // YouTube
// Pieces belong together because they carry the same link id; clearing it on a title takes that
// title out of the group.
const QUuid linkID{50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

QUuid uid(int n)
{
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Linked pieces 1..count, each placed in the portrait output and sized as given.
VideoDesign group(QList<VideoTextLayout> placements, QList<double> sizes = {},
                  QList<D> destinations = {D::tikTok, D::instagramReels, D::youtube})
{
    VideoDesign design;
    // The edge and rate appear in the output ids above, so they are fixed here instead of being
    // left to the stored preferences that a new project follows.
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    for (qsizetype i = 0; i < placements.size(); ++i) {
        VideoTitle piece;
        // Ids count from 1, so uid(1) is titles[0]. The lookup in shown uses the same numbering.
        piece.id = uid(int(i) + 1);
        piece.text = QStringLiteral("piece %1").arg(i + 1);
        piece.pieceLinkID = linkID;
        // Only the portrait output gets a placement. In the landscape output a piece uses its
        // default placement, which the move test relies on for YouTube.
        piece.layouts.insert(portraitID, placements[i]);
        // The size list may be shorter than the placements; the remaining pieces keep the default
        // size.
        if (i < sizes.size())
            piece.size = sizes[i];
        design.titles.append(piece);
    }
    return design;
}

// Reads what a viewer of the destination gets: the variant for that destination is applied first,
// then the placement for the given output is looked up.
VideoTextLayout shown(const VideoDesign& design, int n, D destination, const QString& profileID)
{
    return design.titles[n - 1].resolved(destination).layout(profileID);
}

// A title without variants and one with an empty map both give an empty set, so callers need not
// tell them apart.
QSet<QString> variantKeys(const VideoTitle& title)
{
    if (!title.variants)
        return {};
    const QList<QString> keys = title.variants->keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

} // namespace

TEST(TitleGroups, AResizeScalesEveryWidthByOneRatioWithinTheLimits)
{
    VideoDesign design = group({VideoTextLayout{0.5, 0.5, 0.5, 0}, VideoTextLayout{0.5, 0.7, 0.8, 0}}, {},
                               {D::tikTok, D::instagramReels});
    const VideoDesign before = design;
    // Going from 0.5 to 1.0 asks for a ratio of 2, which would take the second piece from 0.8 to
    // 1.6. The widest piece may reach 1.0, so the whole group uses 1.0 / 0.8 = 1.25 and the anchor
    // gets 0.625, less than requested.
    design.setTitleGroupLayout(uid(1), VideoTextLayout{0.5, 0.5, 1.0, 0}, portraitID);

    for (D destination : {D::tikTok, D::instagramReels}) {
        EXPECT_DOUBLE_EQ(shown(design, 1, destination, portraitID).width, 0.625); // clamped to 1.25
        EXPECT_DOUBLE_EQ(shown(design, 2, destination, portraitID).width, 1.0);
    }
    EXPECT_EQ(design.titles[0].layouts, before.titles[0].layouts); // own placements stay
    EXPECT_EQ(variantKeys(design.titles[1]), (QSet<QString>{QStringLiteral("TikTok"), QStringLiteral("Instagram Reels")}));

    // A pure move keeps the widths even when one lies outside the limits.
    VideoDesign narrow = group({VideoTextLayout{0.5, 0.5, 0.05, 0}, VideoTextLayout{0.5, 0.7, 0.5, 0}}, {},
                               {D::tikTok});
    // The requested width equals the current one, so the ratio is 1 and the limits are not
    // applied. Without that exception a simple drag would resize a group that holds a very narrow
    // piece.
    narrow.setTitleGroupLayout(uid(1), VideoTextLayout{0.6, 0.5, 0.05, 0}, portraitID);
    EXPECT_DOUBLE_EQ(shown(narrow, 1, D::tikTok, portraitID).width, 0.05);
    EXPECT_DOUBLE_EQ(shown(narrow, 2, D::tikTok, portraitID).width, 0.5);
    EXPECT_NEAR(shown(narrow, 2, D::tikTok, portraitID).x, 0.6, 1e-12);
}

TEST(TitleGroups, SizesScaleByOneRatioWithinTwelveTo240)
{
    // One ratio serves all pieces, so their proportions survive. In the first case 200 may grow
    // only to 240, a ratio of 1.2. In the second, 10 needs at least 1.2 and 250 at most 0.96, so
    // nothing fits. In the third the request changes nothing, but 300 has to shrink to 240, and
    // 0.8 takes the anchor to 80.
    const struct {
        double first, second, requested, expectedFirst, expectedSecond;
    } cases[] = {
        {100, 200, 300, 120, 240}, // scale 3 held at 1.2
        {10, 250, 50, 10, 250},    // no ratio fits both: left as they were
        {100, 300, 100, 80, 240},  // an unchanged size still brings the group into the limits
        {100, 200, 50, 50, 100},
    };
    // The variants are expected even where no ratio fits, so such an edit still writes the
    // unchanged sizes for each destination.
    for (const auto& c : cases) {
        VideoDesign design = group({VideoTextLayout{}, VideoTextLayout{}}, {c.first, c.second}, {D::tikTok, D::instagramReels});
        design.setTitleGroupAppearance(uid(1), &VideoTitle::size, c.requested, portraitID, false);
        for (D destination : {D::tikTok, D::instagramReels}) {
            EXPECT_DOUBLE_EQ(design.titles[0].resolved(destination).size, c.expectedFirst) << c.first << "/" << c.second;
            EXPECT_DOUBLE_EQ(design.titles[1].resolved(destination).size, c.expectedSecond) << c.first << "/" << c.second;
        }
        // Every target receives a variant; the titles' own sizes stay.
        EXPECT_EQ(variantKeys(design.titles[1]).size(), 2);
        EXPECT_EQ(design.titles[0].size, c.first);
    }
}

TEST(TitleGroups, AMoveShiftsAndTurnsEveryPieceInTheOutputServingEachDestination)
{
    VideoDesign design = group({VideoTextLayout{0.3, 0.2, 0.5, 0}, VideoTextLayout{0.6, 0.7, 0.5, 20}});
    // The anchor's change is applied to the others as a difference: 0.1 to the right and 170
    // degrees. Pieces keep their own distances and do not jump to the anchor's place.
    design.setTitleGroupLayout(uid(1), VideoTextLayout{0.4, 0.2, 0.5, 170}, portraitID);

    for (D destination : {D::tikTok, D::instagramReels}) {
        const VideoTextLayout first = shown(design, 1, destination, portraitID);
        // Adding a difference of decimal fractions can be off in the last digits, hence the
        // tolerance instead of an exact match.
        EXPECT_NEAR(first.x, 0.4, 1e-12);
        EXPECT_DOUBLE_EQ(first.rotation, 170);
        const VideoTextLayout second = shown(design, 2, destination, portraitID);
        EXPECT_NEAR(second.x, 0.7, 1e-12);
        EXPECT_NEAR(second.y, 0.7, 1e-12);
        EXPECT_DOUBLE_EQ(second.width, 0.5);
        EXPECT_DOUBLE_EQ(second.rotation, -170); // 20 + 170 wrapped
    }
    // YouTube moves from its own default placement in its own output.
    const VideoTextLayout wide = design.titles[1].variants->value(QStringLiteral("YouTube")).layouts.value(landscapeID);
    EXPECT_NEAR(wide.x, 0.6, 1e-12);
    EXPECT_DOUBLE_EQ(wide.width, 0.86);
    EXPECT_DOUBLE_EQ(wide.rotation, 170);
}

TEST(TitleGroups, EditsLandOnlyInReachedDestinationsWithinEachScope)
{
    // Unlinked YouTube edited on its own.
    VideoDesign unlinked = group({VideoTextLayout{}, VideoTextLayout{}});
    // An unlinked destination neither receives edits made elsewhere nor passes on its own, so only
    // its variant may appear.
    unlinked.unlinkedDestinations = {D::youtube};
    unlinked.setTitleGroupLayout(uid(1), VideoTextLayout{0.6, 0.2, 0.86, 0}, landscapeID);
    for (const VideoTitle& title : unlinked.titles)
        EXPECT_EQ(variantKeys(title), QSet<QString>{QStringLiteral("YouTube")});

    // A group scoped to TikTok gets nothing for Reels, though the edited output serves both; a
    // piece on a track scoped to Reels gets only Reels.
    VideoDesign scoped = group({VideoTextLayout{}, VideoTextLayout{}, VideoTextLayout{}});
    for (VideoTitle& title : scoped.titles)
        title.destinationScope = QSet<D>{D::tikTok}; // one scope: one group
    scoped.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T"), QStringLiteral("Titles"), QSet<D>{D::instagramReels})};
    // A piece is reached where its own scope and its track's scope overlap. TikTok alone and
    // Instagram Reels alone share nothing, so this piece gets no variant while its siblings do.
    scoped.titles[2].titleTrackID = QStringLiteral("T");
    scoped.setTitleGroupAppearance(uid(1), &VideoTitle::size, 36.0, portraitID, false);
    EXPECT_EQ(variantKeys(scoped.titles[0]), QSet<QString>{QStringLiteral("TikTok")});
    EXPECT_EQ(variantKeys(scoped.titles[1]), QSet<QString>{QStringLiteral("TikTok")});
    EXPECT_EQ(variantKeys(scoped.titles[2]), QSet<QString>{}); // TikTok only, on a Reels track
    EXPECT_DOUBLE_EQ(scoped.titles[1].variants->value(QStringLiteral("TikTok")).size, 36);
}

TEST(TitleGroups, ATitleAloneGoesThroughTheKeyedSetter)
{
    VideoDesign design = group({VideoTextLayout{0.5, 0.5, 0.5, 0}});
    // Without the link id the title has no group, and the edit takes the path for single titles,
    // which follows other rules.
    design.titles[0].pieceLinkID.reset();
    design.titles[0].layouts.insert(landscapeID, VideoTextLayout{0.5, 0.5, 0.8, 0});
    design.setTitleGroupLayout(uid(1), VideoTextLayout{0.5, 0.5, 1.0, 0}, portraitID);
    // The width changes additively, not by a ratio held within the limits.
    EXPECT_DOUBLE_EQ(shown(design, 1, D::youtube, landscapeID).width, 1.3);
    EXPECT_DOUBLE_EQ(shown(design, 1, D::tikTok, portraitID).width, 1.0);

    VideoDesign sized = group({VideoTextLayout{}}, {100});
    sized.titles[0].pieceLinkID.reset();
    sized.setTitleGroupAppearance(uid(1), &VideoTitle::size, 300.0, portraitID, false);
    EXPECT_EQ(sized.titles[0].size, 300); // no limits for a title alone
}

TEST(TitleGroups, FontAndColourReachEveryPieceAndOtherPropertiesTheAnchorAlone)
{
    VideoDesign design = group({VideoTextLayout{}, VideoTextLayout{}, VideoTextLayout{}});
    VideoTitle other;
    other.id = uid(9);
    design.titles.append(other);

    // The anchor is the middle piece, to show that changes spread in both directions. Here the
    // pieces' own font and colour change, unlike the sizes and placements above.
    design.setTitleGroupAppearance(uid(2), &VideoTitle::font, QStringLiteral("Anton-Regular"), portraitID, false);
    design.setTitleGroupAppearance(uid(2), &VideoTitle::color, QStringLiteral("FF0000"), portraitID, false);
    for (int n : {1, 2, 3}) {
        EXPECT_EQ(design.titles[n - 1].font, QStringLiteral("Anton-Regular"));
        EXPECT_EQ(design.titles[n - 1].color, QStringLiteral("FF0000"));
    }
    // The fourth title has no link id and must keep the default font, although it is in the same
    // project.
    EXPECT_EQ(design.titles[3].font, QStringLiteral("HelveticaNeue-Bold"));

    // Text and backdrop belong to a single piece; spreading the text would overwrite the words of
    // the others.
    design.setTitleGroupAppearance(uid(2), &VideoTitle::text, QStringLiteral("Only me"), portraitID, false);
    design.setTitleGroupAppearance(uid(2), &VideoTitle::backdrop, true, portraitID, false);
    EXPECT_EQ(design.titles[1].text, QStringLiteral("Only me"));
    EXPECT_TRUE(design.titles[1].backdrop);
    EXPECT_EQ(design.titles[0].text, QStringLiteral("piece 1"));
    EXPECT_FALSE(design.titles[2].backdrop);
}

TEST(TitleGroups, ACaptionEditedWithItsSequenceFollowsTheSequenceNotTheGroup)
{
    VideoDesign design = group({VideoTextLayout{}, VideoTextLayout{}});
    const QUuid sequence{60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    design.titles[0].isCaption = true;
    // This title is in two sets at once: linked to the second piece and in one caption sequence
    // with the third. The last argument of the setter decides which set the edit follows, and the
    // two never combine.
    design.titles[0].captionSequenceID = sequence;
    VideoTitle next;
    next.id = uid(3);
    next.isCaption = true;
    next.captionSequenceID = sequence;
    design.titles.append(next);

    VideoDesign whole = design;
    whole.setTitleGroupAppearance(uid(1), &VideoTitle::font, QStringLiteral("Anton-Regular"), portraitID, true);
    EXPECT_EQ(whole.titles[0].font, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(whole.titles[1].font, QStringLiteral("HelveticaNeue-Bold"));
    EXPECT_EQ(whole.titles[2].font, QStringLiteral("Anton-Regular"));

    VideoDesign pieces = design;
    pieces.setTitleGroupAppearance(uid(1), &VideoTitle::font, QStringLiteral("Anton-Regular"), portraitID, false);
    EXPECT_EQ(pieces.titles[0].font, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(pieces.titles[1].font, QStringLiteral("Anton-Regular"));
    EXPECT_EQ(pieces.titles[2].font, QStringLiteral("HelveticaNeue-Bold"));
}

TEST(TitleGroups, RefusedEditsChangeNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both pieces have valid widths and sizes, so each refusal below is caused by the one bad
    // value in its case.
    const VideoDesign design = group({VideoTextLayout{0.5, 0.5, 0.5, 0}, VideoTextLayout{0.5, 0.7, 0.4, 0}}, {100, 80});

    const struct {
        const char* name;
        QUuid anchor;
        VideoTextLayout layout;
        QString profileID;
    } moves[] = {
        {"unknown title", uid(42), VideoTextLayout{0.6, 0.5, 0.5, 0}, portraitID},
        {"unknown output", uid(1), VideoTextLayout{0.6, 0.5, 0.5, 0}, QStringLiteral("shared")},
        {"infinite x", uid(1), VideoTextLayout{inf, 0.5, 0.5, 0}, portraitID},
        {"undefined rotation", uid(1), VideoTextLayout{0.6, 0.5, 0.5, nan}, portraitID},
        {"zero width", uid(1), VideoTextLayout{0.6, 0.5, 0, 0}, portraitID},
        {"negative width", uid(1), VideoTextLayout{0.6, 0.5, -0.2, 0}, portraitID},
    };
    for (const auto& c : moves) {
        VideoDesign edited = design;
        edited.setTitleGroupLayout(c.anchor, c.layout, c.profileID);
        // Whole projects are compared, so even an added variant with unchanged content would fail
        // the check.
        EXPECT_EQ(edited, design) << c.name;
    }

    // A piece with no valid width in some destination stops the whole move.
    VideoDesign broken = design;
    // The copy gets a zero width only in the YouTube variant. The request itself is valid and made
    // in the portrait output, yet no ratio can be formed from a zero width, so TikTok and Reels
    // must stay untouched too instead of being moved alone.
    VideoTitle flat = broken.titles[1];
    flat.layouts.insert(landscapeID, VideoTextLayout{0.5, 0.5, 0, 0});
    broken.titles[1].variants = QMap<QString, VideoTitle>{{QStringLiteral("YouTube"), flat}};
    VideoDesign edited = broken;
    edited.setTitleGroupLayout(uid(1), VideoTextLayout{0.6, 0.5, 0.5, 0}, portraitID);
    EXPECT_EQ(edited, broken);

    // A size has to be finite and greater than zero. Such requests are dropped, not raised to the
    // lower limit of 12.
    for (double size : {0.0, -10.0, nan, inf}) {
        VideoDesign resized = design;
        resized.setTitleGroupAppearance(uid(1), &VideoTitle::size, size, portraitID, false);
        EXPECT_EQ(resized, design) << size;
    }
    VideoDesign zero = design;
    // The request of 50 is valid, but a sibling of size 0 cannot be scaled into the limits by any
    // ratio. Unlike the case of 10 and 250, not even variants are written.
    zero.titles[1].size = 0;
    VideoDesign resized = zero;
    resized.setTitleGroupAppearance(uid(1), &VideoTitle::size, 50.0, portraitID, false);
    EXPECT_EQ(resized, zero);
}
