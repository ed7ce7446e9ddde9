/*
 * Exercises the editing layers that EditorViewerLayers supplies to the viewer: the motion path and
 * mask over a PreviewTile, and the orientation control over a title in a VideoPreviewOverlay. A
 * fake host holds the design and receives the factories before the tile or overlay is built.
 * Pointer events then go to the layer, and the results are read back from the host or the
 * recording controller. The drags are checked for two things beyond their result: the manipulating
 * flag is up only while they last, and they save or write no more often than expected.
 */
#include "editor/ui/EditorViewerLayers.h"

#include "viewer/FramingSession.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ui/BufferedTitleInput.h"
#include "viewer/ui/PreviewTitleItem.h"
#include "viewer/ui/VideoPreviewOverlay.h"
#include "viewer/ui/ViewerMosaic.h"

#include "effects/ui/Creator3DOrientationControl.h"

#include "../../viewer/FakeViewerHost.h"

#include "base/UserDefaults.h"
#include "support/EventLoopWait.h"
#include "support/RecordingEditorController.h"
#include "support/ScreenGrab.h"

#include "render/overlays/VideoOverlayRasterWorker.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The project has one destination, and the tests take the first of its profiles as the output they
// edit.
VideoDesign verticalProject(const VideoClip& clip)
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {VideoDestination::tikTok};
    design.clips = {clip};
    return design;
}

// The out point equals the source duration, so the clip runs to the end of its ten seconds.
VideoClip tenSeconds()
{
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.sourceDuration = clip.outPoint = 10;
    return clip;
}

// Rounds to the nearest pixel instead of cutting off the fraction, so 17.6 becomes 18.
QPoint point(Geometry::Point at)
{
    return QPointF(at.x, at.y).toPoint();
}

// A pointer event in the widget's coordinates with an event time in milliseconds.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, ulong milliseconds)
{
    // Follows Qt's convention for mouse events. A move has no changed button but the left one
    // held, while a release has the left one changed and none held. The explicit timestamp lets a
    // test choose the interval between events without waiting.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    event.setTimestamp(milliseconds);
    QApplication::sendEvent(widget, &event);
}

// Handling one event can post another, so several passes are made to let such chains run out.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Covers hit testing, a click and a drag on one key, then playback, during which the path must not
// take the pointer.
TEST(EditorViewerLayers, ThePathOverATileSelectsAndDragsItsKeys)
{
    // Empty in-memory defaults keep stored settings from influencing the path. They are replaced
    // again at the end so that nothing written here reaches a later test.
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    const VideoClip clip = tenSeconds();
    ViewerState state;
    state.creativeWorkspace = CreatorEditingWorkspace::animation;
    FakeViewerHost host(verticalProject(clip), state);
    RecordingEditorController controller;
    // With the range 2 to 6 used below, this is the time of the key at 0.25, since 2 + 0.25 * 4 =
    // 3. The click on another key therefore has to move the playhead.
    controller.m_position = 3;
    host.editorController = &controller;
    host.pathFactory = EditorViewerLayers::motionPath();
    host.motionItem = CreatorMotionItem::title(QUuid::createUuid());
    host.keys = {CreatorMotionPose(-0.3, -0.3, 1, 0).key(0), CreatorMotionPose(0, -0.1, 1, 0).key(0.25),
                 CreatorMotionPose(0.1, 0.1, 1, 0).key(0.5), CreatorMotionPose(0.3, 0.3, 1, 0).key(1)};
    // Key times are fractions of this range. The key at 0.5 falls at 2 + 0.5 * 4 = 4 seconds, the
    // time both seeks are expected to reach.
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
    // The 18 pixels are a tenth of the tile's width. The flag is read between press and release
    // because it is up only during the drag.
    QTest::mouseMove(path, from + QPoint(18, 0));
    EXPECT_TRUE(host.manipulating);
    QTest::mouseRelease(path, Qt::LeftButton, {}, from + QPoint(18, 0));
    EXPECT_FALSE(host.manipulating);
    // The whole gesture counts as one save, however many moves it contains.
    EXPECT_EQ(host.framePoseSaves, 1);
    EXPECT_EQ(controller.seeks.last(), 4);

    controller.setPlaying(true);
    EXPECT_NE(tile.childAt(key), tile.motionPath()) << "no path edits in playback";
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

// The mask is stored per output in the clip's framing, so the test seeds it under this output's id
// and reads it back under the same id.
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
    // Corner and size are fractions of the tile. In 180 x 320 they give a corner at (18, 32) and a
    // size of 144 x 256, the rectangle used below to find the vertex.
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
    // The vertex position comes from the geometry class and the default rectangle, so it needs no
    // pixel constant of its own. The assertion after it confirms that the mask takes the pointer
    // there before the drag begins.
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
    // The second point must keep its place, which shows that the drag moved one vertex and not the
    // whole outline.
    EXPECT_NE(written->points.first(), CreatorMaskConfiguration::rectangle().first());
    EXPECT_EQ(written->points.at(1), CreatorMaskConfiguration::rectangle().at(1));
}

// One long session on a single title: open the control, orbit, roll, use a key and the menu,
// change the design from outside, and leave. Each step starts from the angles the previous one
// left, so the steps cannot be reordered without changing the expected numbers.
TEST(EditorViewerLayers, TheOrientationControlOverASelected3DTitleTurnsTiltsAndRollsIt)
{
    VideoTitle title;
    title.id = QUuid::createUuid();
    title.text = QStringLiteral("DROP");
    title.size = 96;
    title.start = 0;
    title.end = 5;
    title.threeD = Creator3DTextConfiguration();
    VideoDesign design = verticalProject(tenSeconds());
    design.titles = {title};
    FakeViewerHost host(design);
    host.orientationFactory = EditorViewerLayers::orientation(&host);
    const QString profileID = design.profiles().first().id();
    // The selection must be set before the inputs are filled, because they take the overlay's
    // selection from the host at that moment.
    host.setRegionSelection(VideoTimelineSelection::title(title.id));

    bool manipulating = false;
    VideoPreviewOverlay::Inputs inputs;
    inputs.profileID = profileID;
    inputs.size = {270, 480};
    // One second lies inside the title's span of 0 to 5, so the title is on screen.
    inputs.position = 1;
    inputs.selection = host.overlaySelection(profileID);
    // The binding writes to the local flag, which is declared before the overlay and so outlives
    // it.
    inputs.manipulating = EditorBinding<bool>::to(manipulating);
    VideoPreviewOverlay overlay(host, inputs);
    overlay.setFixedSize(270, 480);
    overlay.show();
    overlay.activateWindow();
    // Keyboard focus needs an active window, and the key press further down relies on the control
    // having focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&overlay));
    settle();
    PreviewTitleItem* item = overlay.titleItem(title.id);
    ASSERT_NE(item, nullptr);
    // The title's raster arrives asynchronously, so the test waits for it before using the item's
    // tool bar.
    ASSERT_TRUE(waitUntil([&] { return item->raster().has_value(); }));
    ASSERT_NE(item->toolBar(), nullptr);
    EXPECT_EQ(item->orientationControl(), nullptr);

    // The tool bar's "3D" button lays the control over the title, 0.45 of the preview's width
    // but at most 120 across.
    const QPointF button = item->toolBar()->buttonRect(PreviewTitleToolBar::Button::rotate3D).center();
    // The click is sent to the native window, so a point in the viewport must first be mapped to
    // the overlay, which is the top-level widget.
    const auto window = [&](QPointF viewportPoint) { return overlay.viewport()->mapTo(&overlay, viewportPoint.toPoint()); };
    QTest::mouseClick(overlay.windowHandle(), Qt::LeftButton, {}, window(button));
    settle();
    auto* control = qobject_cast<Creator3DOrientationControl*>(item->orientationControl());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), overlay.viewport());
    // 0.45 of 270 is 121.5, so the limit of 120 applies.
    EXPECT_EQ(control->size(), QSize(120, 120));
    // The tolerance covers whole-pixel placement: QRect's centre of a 120 pixel span is 59 pixels
    // from its left edge, not 60.
    EXPECT_NEAR(control->geometry().center().x(), item->center().x, 1.5);
    EXPECT_NEAR(control->geometry().center().y(), item->center().y, 1.5);
    EXPECT_EQ(control->configuration(), Creator3DTextConfiguration());
    saveScreen(overlay, QStringLiteral("orientation-rest"));

    // Outside its circle the preview's own items answer.
    const QPoint corner = control->geometry().topLeft() + QPoint(4, 4);
    EXPECT_NE(overlay.viewport()->childAt(corner), control);
    EXPECT_EQ(overlay.viewport()->childAt(control->geometry().center()), control);

    // An orbit drag turns the title in the project, live and at its end, as one manipulation.
    const auto threeD = [&] { return *host.design().titles.first().threeD; };
    const QPointF middle(60, 60);
    host.writes.clear();
    sendMouse(control, QEvent::MouseButtonPress, middle, 5000);
    EXPECT_TRUE(manipulating);
    sendMouse(control, QEvent::MouseMove, middle + QPointF(24, -12), 5050);
    ASSERT_EQ(host.writes.size(), 1);
    // Each pixel turns the title by 170 / 240 of a degree. Moving 24 to the right adds 17 to the
    // yaw, from -18 to -1, and moving 12 up adds 8.5 to the pitch, from 8 to 16.5.
    EXPECT_NEAR(threeD().yaw, -18 + 24 * 170.0 / 240, 1e-9);
    EXPECT_NEAR(threeD().pitch, 8 + 12 * 170.0 / 240, 1e-9);
    // This move comes 10 ms after the last one, less than the 33 ms between updates, so it is held
    // back. The release must still write it, giving the second write and a yaw of -18 + 25.5 =
    // 7.5.
    sendMouse(control, QEvent::MouseMove, middle + QPointF(36, -12), 5060);
    EXPECT_EQ(host.writes.size(), 1) << "held to 30 updates a second";
    settle();
    saveScreen(overlay, QStringLiteral("orientation-orbit"));
    sendMouse(control, QEvent::MouseButtonRelease, middle + QPointF(36, -12), 5070);
    EXPECT_FALSE(manipulating);
    ASSERT_EQ(host.writes.size(), 2);
    EXPECT_NEAR(threeD().yaw, -18 + 36 * 170.0 / 240, 1e-9);
    EXPECT_EQ(threeD().depth, Creator3DTextConfiguration().depth) << "only the orientation changes";
    settle();
    ASSERT_EQ(item->orientationControl(), control) << "the control stays over the title";

    // Dragging the ring counter-clockwise rolls.
    const double ring = 0.455 * 120;
    sendMouse(control, QEvent::MouseButtonPress, middle + QPointF(ring, 0), 6000);
    sendMouse(control, QEvent::MouseMove, middle + QPointF(ring * std::cos(M_PI / 6), -ring * std::sin(M_PI / 6)),
              6100);
    settle();
    saveScreen(overlay, QStringLiteral("orientation-roll"));
    sendMouse(control, QEvent::MouseButtonRelease,
              middle + QPointF(ring * std::cos(M_PI / 6), -ring * std::sin(M_PI / 6)), 6200);
    EXPECT_NEAR(threeD().roll, 30, 1e-9);

    // Keys and the menu write through the same binding.
    ASSERT_TRUE(control->hasFocus());
    // The shifted key takes one degree off the roll of 30 that the drag left.
    QTest::keyClick(control, Qt::Key_BracketLeft, Qt::ShiftModifier);
    EXPECT_NEAR(threeD().roll, 29, 1e-9);
    QContextMenuEvent request(QContextMenuEvent::Mouse, middle.toPoint(), control->mapToGlobal(middle.toPoint()));
    QApplication::sendEvent(control, &request);
    ASSERT_NE(control->contextMenu(), nullptr);
    // The action is picked by its index, so this depends on the menu's order. It sets all three
    // angles at once, replacing those left by the drags and the key.
    control->contextMenu()->actions().at(3)->trigger();
    control->contextMenu()->close();
    EXPECT_EQ(Creator3DOrientation(threeD()), Creator3DOrientation(0, 25, 0));
    settle();

    // A change made elsewhere, such as the inspector's angles, shows on the control.
    VideoDesign edited = host.design();
    edited.titles.first().threeD->yaw = 40;
    host.writeDesign(edited);
    // The control is read before events are processed, so the outside change has to reach it
    // within the write itself.
    EXPECT_EQ(control->configuration().yaw, 40);
    settle();

    // The tool bar stays clear of the control, so its move button leaves the turning.
    const QRectF bar = item->toolBar()->sceneBoundingRect();
    EXPECT_GE(bar.top(), control->geometry().bottom());
    const QPointF moveButton = item->toolBar()->buttonRect(PreviewTitleToolBar::Button::moveAndResize).center();
    QTest::mouseClick(overlay.windowHandle(), Qt::LeftButton, {}, window(moveButton));
    settle();
    EXPECT_EQ(item->orientationControl(), nullptr);
    // Leaving the control removes it from the title but keeps the angles.
    EXPECT_EQ(host.design().titles.first().threeD->yaw, 40);
    // Title rasters still drawing end before the program can.
    VideoOverlayRasterWorker::shared().waitForDone();
}
