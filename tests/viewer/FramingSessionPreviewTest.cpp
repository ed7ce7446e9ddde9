/*
 * Runs a framing session on a controller with built previews, where source sizes come from frame
 * layers and a gesture can be shown without touching the project. The host and the controller are
 * given the same design and must stay in step, because the session reads from both.
 */
#include "viewer/FramingSession.h"

#include "FakeViewerHost.h"

#include "../editor/EditorFrameFixture.h"

namespace {

// A framing session over a controller whose previews carry frame instructions for the project.
class FramingOnPreviews : public EditorFrameFixture {
protected:
    void SetUp() override { host.editorController = controller.get(); }

    // Clearing the writes keeps the setup out of the counts that the tests check.
    void buildHost(const VideoDesign& design, double playhead)
    {
        host.writeDesign(design);
        host.writes.clear();
        buildAt(design, playhead);
    }

    // Must be declared before the session, which is constructed from it.
    FakeViewerHost host;
    FramingSession session{host};
};

TEST_F(FramingOnPreviews, sourceSizeComesFromTheClipsLayer)
{
    VideoDesign design = frameProject();
    VideoClip second = design.clips[0];
    second.id = QUuid::createUuid();
    design.clips.append(second);
    const QUuid firstID = design.clips[0].id;
    // Each clip gets its own size, so an answer taken from the wrong layer cannot pass. The hook
    // has to be set before the previews are built.
    layer = [&](const VideoClip& clip, qint32 track, const VideoOutputProfile&) {
        VideoFrameLayer made;
        made.trackID = track;
        made.clipID = clip.id;
        made.sourceSize = clip.id == firstID ? Geometry::Size{640, 360} : Geometry::Size{720, 1280};
        return made;
    };
    const QString profileID = ids(design).first();
    EXPECT_EQ(session.framingSourceSize(firstID, profileID), (Geometry::Size{1920, 1080})) << "before previews";

    buildHost(design, 12);
    EXPECT_EQ(session.framingSourceSize(firstID, profileID), (Geometry::Size{640, 360}));
    EXPECT_EQ(session.framingSourceSize(second.id, profileID), (Geometry::Size{720, 1280}));
    // An unknown clip or output falls back to 1920 by 1080, as before any previews.
    EXPECT_EQ(session.framingSourceSize(QUuid::createUuid(), profileID), (Geometry::Size{1920, 1080}));
    EXPECT_EQ(session.framingSourceSize(firstID, QStringLiteral("no such output")), (Geometry::Size{1920, 1080}));
}

TEST_F(FramingOnPreviews, aGestureOnWarmPreviewsIsServedByTheFramingPreview)
{
    const VideoDesign design = frameProject();
    buildHost(design, 12);
    // Every output is warmed first, and the gesture is then expected to run from cached frames.
    for (const QString& id : ids(design))
        ASSERT_TRUE(warm(id, 12, Qt::darkCyan));
    const QUuid clipID = design.clips[0].id;
    const QString profileID = ids(design).first();
    ASSERT_EQ(session.framingClip()->id, clipID);

    session.beginFraming(clipID, profileID);
    EXPECT_TRUE(session.cachedFraming());
    VideoFraming framing;
    framing.zoom = 2;
    session.frameBinding(clipID, profileID).set(framing);
    // The framing images arrive later than the edit, so the test waits for them before checking
    // that nothing was written.
    EXPECT_TRUE(waitUntil([this] { return !controller->framingImages().isEmpty(); }));
    EXPECT_TRUE(host.writes.isEmpty());

    session.endFraming();
    EXPECT_FALSE(session.cachedFraming());
    ASSERT_EQ(host.writes.size(), 1);
    EXPECT_EQ(host.design().clips[0].frames.value(profileID), framing);

    controller->seek(25); // past the clip's end at 24 s
    settleSeeks();
    EXPECT_FALSE(session.framingClip().has_value());
}

} // namespace
