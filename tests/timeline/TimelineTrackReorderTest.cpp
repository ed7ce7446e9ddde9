/*
 * Tests dragging a timeline track by its grip to a new place in the order. A drag runs through
 * change for each movement, then through end, which stores the new order, or interrupt, which
 * abandons it; drop works out the destination. The drag stays visible in the view state as the
 * dragged track, its distance and its destination, so the tests read it there and take the
 * resulting order from the layout.
 */
#include "TimelineTrackHeadersFixture.h"

#include "timeline/TimelineTrackReorder.h"

using namespace TimelineTestProject;
using Layout = VideoTimelineViewLayout;

namespace {

class TimelineTrackReorderTest : public TimelineTrackHeadersFixture {};

// One drag of lane B: dy is the total distance in points, dropID and after describe the
// destination shown before release, and order is the result after it.
struct LaneDrag {
    const char* name;
    double dy;
    const char* dropID;
    bool after;
    QStringList order;
};

class TimelineLaneDragTest : public TimelineTrackHeadersFixture, public ::testing::WithParamInterface<LaneDrag> {};

TEST_P(TimelineLaneDragTest, TheCentreChoosesTheDestination)
{
    make(threeLanes());
    TimelineTrackReorder reorder(*state);
    ASSERT_EQ(laneIDs(), (QStringList{"A", "B", "C"}));
    // Two movements, the first halfway: the distance is absolute, so the second replaces the
    // first, and editing must still be reported as started just once.
    reorder.change(QStringLiteral("B"), true, GetParam().dy / 2);
    reorder.change(QStringLiteral("B"), true, GetParam().dy);
    EXPECT_EQ(state->draggingTrackID, QStringLiteral("B"));
    EXPECT_EQ(state->draggingTrackY, GetParam().dy);
    EXPECT_EQ(state->trackDropID, QString::fromLatin1(GetParam().dropID));
    EXPECT_EQ(state->trackDropAfter, GetParam().after);
    const int before = writes;
    reorder.end(QStringLiteral("B"), true, GetParam().dy);
    EXPECT_EQ(laneIDs(), GetParam().order);
    // Releasing over its own lane must not store an unchanged project.
    EXPECT_EQ(writes - before, (GetParam().order == QStringList{"A", "B", "C"}) ? 0 : 1);
    EXPECT_FALSE(state->draggingTrackID);
    EXPECT_FALSE(state->trackDropID);
    EXPECT_EQ(state->draggingTrackY, 0);
    // Unlike the other drag values, the side keeps its last value after the end.
    EXPECT_EQ(state->trackDropAfter, GetParam().after);
    EXPECT_EQ(editingStarts, 1);
    EXPECT_EQ(editingEnds, 1);
}

// With 64-point rows B's centre is 32 from either edge, so 20 keeps it in its lane and 40 takes it
// into the neighbour. 900 is far past the end and settles on the last lane.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineLaneDragTest,
    ::testing::Values(LaneDrag{"IntoTheNextLane", 40, "C", true, {"A", "C", "B"}},
                      LaneDrag{"WithinItsOwnLane", 20, "B", false, {"A", "B", "C"}},
                      LaneDrag{"IntoThePreviousLane", -40, "A", false, {"B", "A", "C"}},
                      LaneDrag{"FarBelowTheLast", 900, "C", true, {"A", "C", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimelineTrackReorderTest, LanesAre64PointsApartByOne)
{
    make(threeLanes());
    TimelineTrackReorder reorder(*state);
    const auto drop = reorder.drop(QStringLiteral("A"), true, 130);
    ASSERT_TRUE(drop);
    // A's centre moves from 32 to 162, past two rows (128), so it goes from index 0 to 2.
    EXPECT_EQ(*drop, (TimelineTrackReorder::Drop{{"A", "B", "C"}, 0, 2}));
    EXPECT_FALSE(reorder.drop(QStringLiteral("Z"), true, 0));
}

// Video and audio alternate here, so a move by plain list position would land on the wrong kind.
VideoDesign mediaTracks()
{
    VideoDesign project;
    project.tracks = {VideoTimelineTrack::primaryVideo(), VideoTimelineTrack::primaryAudio(),
                      VideoTimelineTrack(uid(40), QStringLiteral("Video 2"), VideoTrackKind::video),
                      VideoTimelineTrack(uid(41), QStringLiteral("Music"), VideoTrackKind::audio),
                      VideoTimelineTrack(uid(42), QStringLiteral("Video 3"), VideoTrackKind::video)};
    return project;
}

TEST_F(TimelineTrackReorderTest, MediaTracksMoveOnlyAmongTracksOfTheirKind)
{
    make(mediaTracks());
    TimelineTrackReorder reorder(*state);
    // Taken from the layout instead of written out, so the test doesn't depend on how the layout
    // orders the videos.
    const QStringList videos = [&] {
        QStringList keys;
        for (const VideoTimelineTrack& track : state->layout().videoTracks)
            keys.append(Layout::trackKey(track.id));
        return keys;
    }();
    ASSERT_EQ(videos.size(), 3);
    const auto drop = reorder.drop(videos.first(), false, 5000);
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->ids, videos);
    EXPECT_EQ(drop->target, 2);

    reorder.change(videos.first(), false, 5000);
    EXPECT_EQ(state->trackDropID, videos.last());
    reorder.end(videos.first(), false, 5000);
    QStringList after;
    for (const VideoTimelineTrack& track : state->layout().videoTracks)
        after.append(Layout::trackKey(track.id));
    EXPECT_EQ(after, (QStringList{videos.at(1), videos.at(2), videos.at(0)}));
    EXPECT_EQ(state->layout().audioTracks.size(), 2);

    // Audio tracks never become destinations of a video track.
    const auto audio = reorder.drop(Layout::trackKey(uid(41)), false, -5000);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->ids.size(), 2);
    // Neither text that isn't a UUID nor a valid id absent from the project yields a destination.
    EXPECT_FALSE(reorder.drop(QStringLiteral("not-a-uuid"), false, 0));
    EXPECT_FALSE(reorder.drop(Layout::trackKey(uid(99)), false, 0));
}

TEST_F(TimelineTrackReorderTest, InterruptedDragResetsAndReportsTheEndOnce)
{
    make(threeLanes());
    TimelineTrackReorder reorder(*state);
    reorder.change(QStringLiteral("B"), true, 40);
    reorder.interrupt(QStringLiteral("C")); // another grip: nothing happens
    EXPECT_EQ(state->draggingTrackID, QStringLiteral("B"));
    reorder.interrupt(QStringLiteral("B"));
    // The second call finds no drag running, so it must not report another end.
    reorder.interrupt(QStringLiteral("B"));
    EXPECT_FALSE(state->draggingTrackID);
    EXPECT_FALSE(state->trackDropID);
    EXPECT_EQ(state->draggingTrackY, 0);
    EXPECT_EQ(editingStarts, 1);
    EXPECT_EQ(editingEnds, 1);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(laneIDs(), (QStringList{"A", "B", "C"}));
}

} // namespace
