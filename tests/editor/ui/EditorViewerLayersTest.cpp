#include "editor/ui/EditorViewerLayers.h"

#include "viewer/FramingSession.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ui/ViewerMosaic.h"

#include "../../viewer/FakeViewerHost.h"

#include "base/UserDefaults.h"
#include "support/RecordingEditorController.h"
#include "support/ScreenGrab.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

VideoDesign verticalProject(const VideoClip& clip)
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {VideoDestination::tikTok};
    design.clips = {clip};
    return design;
}

VideoClip tenSeconds()
{
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.sourceDuration = clip.outPoint = 10;
    return clip;
}

QPoint point(Geometry::Point at)
{
    return QPointF(at.x, at.y).toPoint();
}

} // namespace

TEST(EditorViewerLayers, ThePathOverATileSelectsAndDragsItsKeys)
{
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    const VideoClip clip = tenSeconds();
    ViewerState state;
    state.creativeWorkspace = CreatorEditingWorkspace::animation;
    FakeViewerHost host(verticalProject(clip), state);
    RecordingEditorController controller;
    controller.m_position = 3;
    host.editorController = &controller;
    host.pathFactory = EditorViewerLayers::motionPath();
    host.motionItem = CreatorMotionItem::title(QUuid::createUuid());
    host.keys = {CreatorMotionPose(-0.3, -0.3, 1, 0).key(0), CreatorMotionPose(0, -0.1, 1, 0).key(0.25),
                 CreatorMotionPose(0.1, 0.1, 1, 0).key(0.5), CreatorMotionPose(0.3, 0.3, 1, 0).key(1)};
    host.range = ViewerHost::MotionRange{2, 6};
    host.origin = {0.5, 0.5};

    const VideoOutputProfile output = host.design().profiles().first();
    PreviewTile tile(host, output, {180, 320});
    tile.show();
    ASSERT_NE(tile.motionPath(), nullptr);
    saveScreen(tile, QStringLiteral("path"));

    // Key 2 stands at the origin plus its offset; a click there seeks to its time.
    const QPoint key = point({180 * 0.6, 320 * 0.6});
    EXPECT_EQ(tile.childAt(key), tile.motionPath());
    EXPECT_EQ(tile.childAt(QPoint(20, 300)), tile.tapLayer()) << "off the handles the tile's own layers answer";
    QTest::mouseClick(tile.motionPath(), Qt::LeftButton, {}, tile.motionPath()->mapFrom(&tile, key));
    ASSERT_EQ(controller.seeks, QList<double>{4});

    // A drag seeks there too, shows the pose while it lasts and saves it at the end.
    QWidget* path = tile.motionPath();
    const QPoint from = path->mapFrom(&tile, key);
    QTest::mousePress(path, Qt::LeftButton, {}, from);
    QTest::mouseMove(path, from + QPoint(18, 0));
    EXPECT_TRUE(host.manipulating);
    QTest::mouseRelease(path, Qt::LeftButton, {}, from + QPoint(18, 0));
    EXPECT_FALSE(host.manipulating);
    EXPECT_EQ(host.framePoseSaves, 1);
    EXPECT_EQ(controller.seeks.last(), 4);

    controller.setPlaying(true);
    EXPECT_NE(tile.childAt(key), tile.motionPath()) << "no path edits in playback";
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

TEST(EditorViewerLayers, TheMaskOverATileEditsTheClipsMaskInItsOutput)
{
    const VideoClip clip = tenSeconds();
    ViewerState state;
    state.creativeWorkspace = CreatorEditingWorkspace::mask;
    VideoDesign design = verticalProject(clip);
    const VideoOutputProfile output = design.profiles().first();
    VideoFraming framing;
    framing.mask = CreatorMaskConfiguration();
    design.clips.first().frames.insert(output.id(), framing);
    FakeViewerHost host(design, state);
    RecordingEditorController controller;
    controller.maskCorners = Geometry::Rect{{0.1, 0.1}, {0.8, 0.8}};
    host.editorController = &controller;
    FramingSession session(host);
    host.framing = &session;
    host.maskFactory = EditorViewerLayers::mask();
    host.updateFramingState([&](FramingEditorState& framingState) {
        framingState.selection = VideoTimelineSelection::video(clip.id);
    });

    PreviewTile tile(host, output, {180, 320});
    tile.show();
    ASSERT_NE(tile.mask(), nullptr);
    saveScreen(tile, QStringLiteral("mask"));

    // Dragging the first vertex writes the moved outline into this output's framing.
    const CreatorMaskGeometry geometry(Geometry::Rect{{18, 32}, {144, 256}});
    const QPoint vertex = point(*geometry.viewPoint(CreatorMaskConfiguration::rectangle().first()));
    QWidget* mask = tile.mask();
    ASSERT_EQ(tile.childAt(vertex), mask);
    const QPoint from = mask->mapFrom(&tile, vertex);
    QTest::mousePress(mask, Qt::LeftButton, {}, from);
    QTest::mouseMove(mask, from + QPoint(10, 12));
    EXPECT_TRUE(host.manipulating);
    QTest::mouseRelease(mask, Qt::LeftButton, {}, from + QPoint(10, 12));
    EXPECT_FALSE(host.manipulating);
    EXPECT_EQ(host.refreshSchedules, 1);
    const std::optional<CreatorMaskConfiguration> written
        = host.design().clips.first().frames.value(output.id()).mask;
    ASSERT_TRUE(written.has_value());
    EXPECT_NE(written->points.first(), CreatorMaskConfiguration::rectangle().first());
    EXPECT_EQ(written->points.at(1), CreatorMaskConfiguration::rectangle().at(1));
}
