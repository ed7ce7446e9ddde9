/*
 * Checks how a framing session picks a clip, resolves its framing and writes edits back. Outside a
 * gesture, a valid edit goes straight to the project. Between beginFraming and endFraming, edits
 * of the gesture's clip collect in a draft, and the end writes them to the project in one go. The
 * host's list of writes shows which path an edit took, so it has to be empty when a test starts
 * counting.
 */
#include "viewer/FramingSession.h"

#include "FakeViewerHost.h"

#include "editor/VideoEditorController.h"

#include "model/VideoTimelineTrack.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;

// Fixed ids let separately built projects compare equal. Use numbers above 0, because 0 gives the
// null id.
QUuid uuid(int n)
{
    return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The whole source is used, so the clip covers position up to position plus duration on the
// timeline.
VideoClip clipAt(int id, double position, double duration, QUuid track = VideoTimelineTrack::primaryVideoID)
{
    VideoClip clip;
    clip.id = uuid(id);
    clip.sourceDuration = duration;
    clip.outPoint = duration;
    clip.position = position;
    clip.trackID = track;
    return clip;
}

// Two clips back to back, 0 to 10 and 10 to 20 seconds, with ids 1 and 2.
VideoDesign project(QList<D> destinations, QSet<D> unlinked = {})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    design.unlinkedDestinations = std::move(unlinked);
    design.clips = {clipAt(1, 0, 10), clipAt(2, 10, 10)};
    return design;
}

// One output can serve several destinations, so the id is found by membership. A miss marks the
// test as failed but does not stop it, and the caller goes on with an empty id.
QString outputFor(const VideoDesign& design, D destination)
{
    for (const VideoOutputProfile& profile : design.profiles()) {
        if (profile.destinations.contains(destination))
            return profile.id();
    }
    ADD_FAILURE() << "no output";
    return {};
}

VideoFraming zoomed(double zoom)
{
    VideoFraming framing;
    framing.zoom = zoom;
    return framing;
}

// The selected and expected numbers are turned into clip ids with uuid(); an empty expected value
// means no clip may be found.
struct FramingClipCase {
    const char* name;
    QList<VideoClip> clips;
    double time;
    std::optional<int> selected;
    std::optional<int> expected;
};

TEST(FramingSession, framingClipPicksTheClipUnderThePlayhead)
{
    const QUuid hiddenTrack = uuid(100);
    const QUuid secondTrack = uuid(101);
    const QUuid thirdTrack = uuid(102);
    VideoDesign design;
    // The position in this list is the track index that decides between overlapping clips: the
    // primary track is 0, V2 is 1, V3 is 2 and the hidden one is 3.
    design.tracks = {VideoTimelineTrack::primaryVideo(), VideoTimelineTrack(secondTrack, "V2", VideoTrackKind::video),
                     VideoTimelineTrack(thirdTrack, "V3", VideoTrackKind::video),
                     VideoTimelineTrack(hiddenTrack, "Hidden", VideoTrackKind::video)};
    design.tracks[3].hidden = true;

    // A clip's range includes its start but not its end: at 5, the clip from 0 to 5 is over and
    // the one starting at 5 is found. A selected clip wins only if it is visible and under the
    // playhead. Otherwise the higher track index decides, and on equal indices the later clip in
    // the list. An unknown track counts as 0, so it ties with the primary track and loses to V2.
    const QList<FramingClipCase> cases{
        {"selected clip on a hidden track is not it", {clipAt(1, 0, 5), clipAt(2, 0, 5, hiddenTrack)}, 1, 2, 1},
        {"selected visible clip wins", {clipAt(1, 0, 5, thirdTrack), clipAt(2, 0, 5)}, 1, 2, 2},
        {"playhead at the end excludes the clip", {clipAt(1, 0, 5), clipAt(2, 5, 5)}, 5, std::nullopt, 2},
        {"nothing under the playhead", {clipAt(1, 0, 5)}, 5, std::nullopt, std::nullopt},
        {"higher track index wins", {clipAt(1, 0, 5, thirdTrack), clipAt(2, 0, 5)}, 1, std::nullopt, 1},
        {"same track: the later in the list", {clipAt(1, 0, 5, secondTrack), clipAt(2, 0, 5, secondTrack)}, 1,
         std::nullopt, 2},
        {"unknown track counts as index 0", {clipAt(1, 0, 5), clipAt(2, 0, 5, uuid(999))}, 1, std::nullopt, 2},
        {"unknown track loses to track 1", {clipAt(1, 0, 5, secondTrack), clipAt(2, 0, 5, uuid(999))}, 1,
         std::nullopt, 1},
    };
    for (const FramingClipCase& c : cases) {
        design.clips = c.clips;
        const std::optional<QUuid> selected = c.selected ? std::optional(uuid(*c.selected)) : std::nullopt;
        const std::optional<VideoClip> found = FramingSession::framingClip(design, c.time, selected);
        const std::optional<QUuid> expected = c.expected ? std::optional(uuid(*c.expected)) : std::nullopt;
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, expected) << c.name;
    }
}

// The members are built in the order controller, host, session, so the session is destroyed before
// the host it uses.
class FramingSessionFixture : public ::testing::Test {
protected:
    void SetUp() override { host.editorController = &controller; }

    // Replaces the project without leaving a recorded write. The design passed to the host's
    // constructor is not recorded either, so tests that skip this also start at zero.
    void setHost(VideoDesign design)
    {
        host.writeDesign(design);
        host.writes.clear();
    }

    VideoEditorController controller;
    FakeViewerHost host{project({D::tikTok, D::youtube, D::instagramFeed})};
    FramingSession session{host};
};

TEST_F(FramingSessionFixture, resolvedFramingFallsBackFromOutputToAspectToDefault)
{
    const QString portrait = outputFor(host.design(), D::tikTok);
    const QString landscape = outputFor(host.design(), D::youtube);
    VideoClip clip = host.design().clips[0];
    // A framing stored under an aspect ratio serves outputs of that ratio, so the landscape output
    // still gets the default.
    clip.frames.insert(QStringLiteral("9:16"), zoomed(2));
    EXPECT_EQ(session.resolvedFraming(clip, portrait), zoomed(2));
    EXPECT_EQ(session.resolvedFraming(clip, landscape), VideoFraming());
    // The output's own entry now outranks the one for its aspect ratio.
    clip.frames.insert(portrait, zoomed(3));
    EXPECT_EQ(session.resolvedFraming(clip, portrait), zoomed(3));
    EXPECT_EQ(session.resolvedFraming(std::nullopt, portrait), VideoFraming());
    EXPECT_EQ(session.resolvedFraming(clip, QStringLiteral("no such output")), VideoFraming());
}

TEST_F(FramingSessionFixture, invalidFramingsChangeNothing)
{
    const QString portrait = outputFor(host.design(), D::tikTok);
    VideoFraming turned;
    turned.rotation = 200;
    // Zoom 6 and a rotation of 200 are both out of range. The direct call and the binding have to
    // refuse them alike.
    for (const VideoFraming& framing : {zoomed(6), turned}) {
        session.applyFraming(uuid(1), portrait, framing);
        session.frameBinding(uuid(1), portrait).set(framing);
    }
    // Here the framing is valid but the clip does not exist.
    session.applyFraming(uuid(42), portrait, zoomed(2));
    EXPECT_TRUE(host.writes.isEmpty());
}

TEST_F(FramingSessionFixture, linkedEditsReachEveryLinkedOutputOnly)
{
    setHost(project({D::tikTok, D::youtube, D::instagramFeed}, {D::youtube}));
    const QString portrait = outputFor(host.design(), D::tikTok);
    const QString landscape = outputFor(host.design(), D::youtube);
    const QString feed = outputFor(host.design(), D::instagramFeed);

    // The landscape output is unlinked, so its edit must stay with it and leave no entries for the
    // other two.
    session.applyFraming(uuid(1), landscape, zoomed(2));
    ASSERT_EQ(host.writes.size(), 1);
    EXPECT_EQ(host.design().clips[0].frames.keys(), QList<QString>{landscape});
    // A freshly built project has the same ids and values, so this shows that the second clip was
    // not touched.
    EXPECT_EQ(host.design().clips[1], project({}).clips[1]);

    session.frameBinding(uuid(1), portrait).set(zoomed(3));
    const QMap<QString, VideoFraming> frames = host.design().clips[0].frames;
    EXPECT_EQ(frames.value(portrait), zoomed(3));
    EXPECT_TRUE(frames.contains(feed));
    // The linked feed has another shape than the portrait output, so the test asks for a changed
    // framing there, not for an equal one.
    EXPECT_NE(frames.value(feed), VideoFraming());
    EXPECT_EQ(frames.value(landscape), zoomed(2));
    EXPECT_EQ(session.frameBinding(uuid(1), portrait).get(), zoomed(3));
    EXPECT_EQ(session.frameBinding(uuid(42), portrait).get(), VideoFraming());
}

TEST_F(FramingSessionFixture, aGestureWritesTheProjectOnceAtItsEnd)
{
    const QString portrait = outputFor(host.design(), D::tikTok);
    // Starting a gesture also prepares the editor: it selects the clip, opens the edit page, shows
    // the output and cancels a scheduled refresh.
    session.beginFraming(uuid(1), portrait);
    ASSERT_TRUE(session.framingOrigin().has_value());
    EXPECT_TRUE(host.framingState().previewManipulating);
    EXPECT_EQ(host.framingState().selection, VideoTimelineSelection::video(uuid(1)));
    EXPECT_EQ(host.framingState().inspectorPage, QStringLiteral("Edit"));
    EXPECT_EQ(host.state().profileID, portrait);
    EXPECT_EQ(host.refreshCancels, 1);

    session.beginFraming(uuid(2), portrait); // ignored while one runs
    EXPECT_EQ(session.framingOrigin()->id, uuid(1));

    session.applyFraming(uuid(1), portrait, zoomed(2));
    session.applyFraming(uuid(1), portrait, zoomed(2.5));
    EXPECT_TRUE(host.writes.isEmpty());
    // The clip passed in is the project's unedited one, yet the draft's value comes back, so views
    // follow the gesture before it is saved.
    EXPECT_EQ(session.resolvedFraming(host.design().clips[0], portrait), zoomed(2.5));

    session.endFraming();
    ASSERT_EQ(host.writes.size(), 1);
    EXPECT_EQ(host.design().clips[0].frames.value(portrait), zoomed(2.5));
    EXPECT_FALSE(session.framingOrigin().has_value());
    EXPECT_FALSE(session.draft().clip().has_value());
    EXPECT_FALSE(host.framingState().previewManipulating);
    EXPECT_FALSE(session.cachedFraming());

    // With no gesture running, a second end adds no write.
    session.endFraming();
    EXPECT_EQ(host.writes.size(), 1);
}

TEST_F(FramingSessionFixture, anUnchangedGestureStillWritesOnce)
{
    const QString portrait = outputFor(host.design(), D::tikTok);
    const VideoDesign before = host.design();
    session.beginFraming(uuid(1), portrait);
    // Ending writes even without an edit between, so callers can count on one write for each
    // completed gesture.
    session.endFraming();
    ASSERT_EQ(host.writes.size(), 1);
    EXPECT_EQ(host.design(), before);
}

TEST_F(FramingSessionFixture, endWithoutBeginAndBeginOnUnknownClipDoNothing)
{
    const QString portrait = outputFor(host.design(), D::tikTok);
    session.endFraming();
    // The refresh is cancelled even though the clip is not found, but no gesture starts and the
    // later end has nothing to save.
    session.beginFraming(uuid(42), portrait);
    EXPECT_EQ(host.refreshCancels, 1); // the previews were still paused
    EXPECT_FALSE(session.framingOrigin().has_value());
    EXPECT_FALSE(host.framingState().previewManipulating);
    session.endFraming();
    EXPECT_TRUE(host.writes.isEmpty());
}

TEST_F(FramingSessionFixture, aClipRemovedDuringTheGestureIsNotWrittenBack)
{
    const QString portrait = outputFor(host.design(), D::tikTok);
    session.beginFraming(uuid(1), portrait);
    session.applyFraming(uuid(1), portrait, zoomed(2));
    // This copy does not hold the draft's zoom. Removing the clip from it and setting it clears
    // the writes, so a write seen later could only come from endFraming.
    VideoDesign undone = host.design();
    undone.clips.removeFirst();
    setHost(undone);
    session.endFraming();
    EXPECT_TRUE(host.writes.isEmpty());
    EXPECT_FALSE(session.framingOrigin().has_value());
}

TEST_F(FramingSessionFixture, anotherClipsWriteDuringTheGestureGoesToTheProject)
{
    const QString portrait = outputFor(host.design(), D::tikTok);
    session.beginFraming(uuid(1), portrait);
    session.applyFraming(uuid(1), portrait, zoomed(2));
    // The draft holds a single clip, so an edit of another one is written at once and leaves the
    // draft as it was.
    session.applyFraming(uuid(2), portrait, zoomed(3));
    ASSERT_EQ(host.writes.size(), 1);
    EXPECT_EQ(host.design().clips[1].frames.value(portrait), zoomed(3));
    EXPECT_EQ(session.draft().clip()->id, uuid(1));

    // The end puts the draft clip into the current project, not into a copy from the start of the
    // gesture; otherwise the second clip's edit would be lost.
    session.endFraming();
    EXPECT_EQ(host.design().clips[0].frames.value(portrait), zoomed(2));
    EXPECT_EQ(host.design().clips[1].frames.value(portrait), zoomed(3));
}

TEST_F(FramingSessionFixture, sourceSizeFallsBackBeforePreviewsExist)
{
    const QString portrait = outputFor(host.design(), D::tikTok);
    // A controller without previews and no controller at all give the same fallback size.
    EXPECT_EQ(session.framingSourceSize(uuid(1), portrait), (Geometry::Size{1920, 1080}));
    host.editorController = nullptr;
    EXPECT_EQ(session.framingSourceSize(uuid(1), portrait), (Geometry::Size{1920, 1080}));
}

TEST(FramingDraft, notifiesEveryListenerOverASnapshotEvenForEqualValues)
{
    FramingDraft draft;
    QList<QString> calls;
    const QUuid first = uuid(1), second = uuid(2), late = uuid(3);
    // This listener changes the list while it is being notified. The round in progress still calls
    // the removed listener and leaves out the added one; both changes take effect in the next
    // round.
    draft.setListener(first, [&](const std::optional<VideoClip>& clip) {
        calls.append(QStringLiteral("first %1").arg(clip ? clip->position : -1));
        draft.removeListener(second);
        draft.setListener(late, [&](const std::optional<VideoClip>&) { calls.append(QStringLiteral("late")); });
    });
    draft.setListener(second, [&](const std::optional<VideoClip>& clip) {
        // The draft already holds the new clip when listeners run, so they may read it instead of
        // their argument.
        EXPECT_EQ(clip, draft.clip());
        calls.append(QStringLiteral("second"));
    });
    draft.setClip(clipAt(1, 4, 1));
    EXPECT_EQ(calls, (QList<QString>{"first 4", "second"}));
    calls.clear();
    // An equal clip is announced again, so listeners must not take a call as proof of a change.
    draft.setClip(clipAt(1, 4, 1));
    EXPECT_EQ(calls, (QList<QString>{"first 4", "late"}));
}

} // namespace
