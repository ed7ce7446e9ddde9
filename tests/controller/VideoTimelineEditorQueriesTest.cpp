/*
 * Checks the queries that read a VideoDesign or a selection for the timeline editor: row order,
 * track keys, selection conversion, and the times and clips that navigation picks. The tests build
 * small designs in memory, hand them to a query and compare the plain value that comes back, so
 * neither a controller nor a window takes part. A query with no answer returns std::nullopt, and
 * the tests cover those cases beside the ordinary ones.
 */
#include "controller/VideoTimelineEditorQueries.h"

#include "model/VideoDesign.h"
#include "timeline/TimelineTestProject.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;
namespace Q = VideoTimelineEditorQueries;

namespace {

// Inserting at index 1 relies on a new design already holding its primary video track first and
// its primary audio track after it. The project order becomes V1, V2, A1, A2.
VideoDesign twoVideoTracks()
{
    VideoDesign design;
    design.tracks.insert(1, VideoTimelineTrack(uid(50), QStringLiteral("V2"), VideoTrackKind::video));
    design.tracks.append(VideoTimelineTrack(uid(51), QStringLiteral("A2"), VideoTrackKind::audio));
    return design;
}

} // namespace

TEST(VideoTimelineEditorQueries, TrackOrderFollowsTheTimelineTopToBottom)
{
    VideoDesign design = twoVideoTracks();
    const QString v1 = Q::trackKey(VideoTimelineTrack::primaryVideoID);
    const QString v2 = Q::trackKey(uid(50));
    const QString a1 = Q::trackKey(VideoTimelineTrack::primaryAudioID);
    const QString a2 = Q::trackKey(uid(51));
    // The timeline shows the last video track on top; audio tracks keep project order.
    EXPECT_EQ(Q::trackOrder(design, std::nullopt), (QList<QString>{v2, v1, a1, a2}));

    design.titleTracks << VideoTitleTrack(std::nullopt, QStringLiteral("T"));
    design.graphicsTrackEffects = VideoTimelineTrack::defaultVideoEffects();
    // Without an output there are no title lanes; graphics-track effects alone list the graphics row.
    EXPECT_EQ(Q::trackOrder(design, std::nullopt), (QList<QString>{"graphics", v2, v1, a1, a2}));
    const QString profileID = design.profiles().first().id();
    EXPECT_EQ(Q::trackOrder(design, profileID), (QList<QString>{"T", "graphics", v2, v1, a1, a2}));
}

TEST(VideoTimelineEditorQueries, MediaTrackKeysReadInEitherCase)
{
    const QUuid id = QUuid::createUuid();
    const QString key = Q::trackKey(id);
    EXPECT_EQ(key, id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(Q::mediaTrackID(key), id);
    EXPECT_EQ(Q::mediaTrackID(key.toLower()), id);
    // The default toString() form carries braces, which a track key does not have, so it is
    // refused although the id itself is valid.
    EXPECT_EQ(Q::mediaTrackID(id.toString()), std::nullopt);
    EXPECT_EQ(Q::mediaTrackID(QStringLiteral("graphics")), std::nullopt);
    // One extra digit must spoil the key; reading just the leading part would wrongly match the
    // id.
    EXPECT_EQ(Q::mediaTrackID(key + QStringLiteral("0")), std::nullopt);
}

TEST(VideoTimelineEditorQueries, SelectionAsTitleAndMovingElement)
{
    using S = VideoTimelineSelection;
    EXPECT_EQ(Q::titleID(S::title(uid(1))), uid(1));
    EXPECT_EQ(Q::titleID(S::graphic(uid(1))), std::nullopt);
    EXPECT_EQ(Q::titleID(std::nullopt), std::nullopt);
    EXPECT_EQ(Q::selectedMotionItem(S::video(uid(2))), CreatorMotionItem::video(uid(2)));
    EXPECT_EQ(Q::selectedMotionItem(S::graphic(uid(3))), CreatorMotionItem::graphic(uid(3)));
    EXPECT_EQ(Q::selectedMotionItem(S::audio(uid(4))), std::nullopt);
    EXPECT_EQ(Q::selectedMotionItem(std::nullopt), std::nullopt);
}

TEST(VideoTimelineEditorQueries, TracksAloneAreNoContent)
{
    VideoDesign design = twoVideoTracks();
    EXPECT_FALSE(Q::hasContent(design));
    design.graphics << graphic(1, 0, 1);
    EXPECT_TRUE(Q::hasContent(design));
}

TEST(VideoTimelineEditorQueries, CutPointsCountEqualPointsOnceAndSkipNearOnes)
{
    VideoDesign design;
    design.clips << clip(1, 0, 2) << clip(2, 2, 3);
    design.titles << title(3, 1, 5); // ends where the second clip ends
    design.audio << sound(4, 0.5, 0, 1);
    // The clips give 0, 2 and 2, 5, the title 1 and 5, the sound 0.5 and 1.5. Of these eight ends,
    // 2 and 5 occur twice, which leaves six ascending points.
    EXPECT_EQ(Q::cutPoints(design), (QList<double>{0, 0.5, 1, 1.5, 2, 5}));

    EXPECT_EQ(Q::cutTarget(design, 2.0005, -1), 1.5); // 2 lies within 1 ms
    // The point at 2 is 0.5 ms ahead, too near to count as a move, so the search goes on to 5.
    EXPECT_EQ(Q::cutTarget(design, 1.9995, 1), 5);
    EXPECT_EQ(Q::cutTarget(design, 1.2, 1), 1.5);
    EXPECT_EQ(Q::cutTarget(design, 5, 1), std::nullopt);
    EXPECT_EQ(Q::cutTarget(design, 0, -1), std::nullopt);
}

TEST(VideoTimelineEditorQueries, StepsStartFromTheNearestFrame)
{
    // 1.49 s at 30 frames per second is frame 44.7, which rounds to 45. The steps then land on
    // frames 46, 55 and 44.
    EXPECT_DOUBLE_EQ(Q::stepTarget(1.49, 30, 1), 46.0 / 30);
    EXPECT_DOUBLE_EQ(Q::stepTarget(1.49, 30, 10), 55.0 / 30);
    EXPECT_DOUBLE_EQ(Q::stepTarget(1.49, 30, -1), 44.0 / 30);
    EXPECT_DOUBLE_EQ(Q::stepTarget(0, 30, -1), -1.0 / 30); // the controller clamps to 0
}

TEST(VideoTimelineEditorQueries, FramingTakesTheLastClipUnderThePlayheadElseTheFirst)
{
    VideoDesign design;
    EXPECT_EQ(Q::framingClip(design, 1), std::nullopt);
    design.clips << clip(1, 0, 4) << clip(2, 1, 2) << clip(3, 6, 1);
    // Clip 1 covers 0 to 4 and clip 2 covers 1 to 3, so both lie under 1.5 and the later one in
    // the list wins.
    EXPECT_EQ(Q::framingClip(design, 1.5), uid(2));
    EXPECT_EQ(Q::framingClip(design, 3), uid(1)); // the second clip ends at 3
    // 5 falls in the gap between 4 and 6, so the first clip stands in.
    EXPECT_EQ(Q::framingClip(design, 5), uid(1));
}
