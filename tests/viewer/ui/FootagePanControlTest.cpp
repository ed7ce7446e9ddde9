/*
 * Drags a pointer over the pan view and reads the result from the fake host's design, which covers
 * the whole path from mouse event through control and framing session to the write. The fixture
 * seeds one clip and one destination, and bind() joins the control to the session's draft and
 * frame binding. Its editing callback opens and closes the session's gesture and keeps a list of
 * those reports. Call bind() before sending pointer events, and again to change the mode.
 */
#include "viewer/ui/FootagePanControl.h"

#include "viewer/FramingSession.h"
#include "viewer/ui/FootagePanView.h"

#include "../FakeViewerHost.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace Pan = FootagePanGeometry;
using T = FormatEditTool;
using D = VideoDestination;

// The same 9:16 shape as the 180 by 320 tile, so an unzoomed picture fills the tile and distances
// in the view convert directly: 90 pixels across are half the picture's width.
constexpr Geometry::Size source{1080, 1920};

// A preview tile standing in for the picture under the pan view; counts the clicks it receives.
class Tile : public QWidget {
public:
    // Goes up when a press reaches the tile itself and not the view above it.
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(40, 44, 52));
    }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Test events take whole pixels. The rounding moves a point by up to half a pixel on each axis,
// which is why some checks below allow a wide tolerance.
QPoint toQPoint(Geometry::Point p)
{
    return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
}

// A 9:16 tile with one pan control over it, bound through a framing session on a one-clip project.
class PanControlFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        VideoDesign design;
        design.destinations = {D::tikTok};
        VideoClip clip;
        clip.id = QUuid(1u, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        clip.sourceDuration = 10;
        clip.outPoint = 10;
        design.clips = {clip};
        host.writeDesign(design);
        // Forgets the seeding write, so that the counts in the tests cover the drags alone.
        host.writes.clear();
        profileID = design.profiles().first().id();
        clipID = clip.id;

        tile.setFixedSize(180, 320);
        control = std::make_unique<FootagePanControl>(&tile);
        // The tile has no layout, so the view is given the tile's area by hand.
        control->view()->setGeometry(tile.rect());
        tile.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    }

    // The callback must pass the report on to the session: true begins framing for this clip and
    // output, false ends it. Recording comes first, so the list is complete even while the session
    // reacts.
    void bind(T mode, bool interactive = true)
    {
        control->update(mode, interactive, source, session.draft(), profileID, session.frameBinding(clipID, profileID),
                        [this](bool editing) {
                            editingReports.append(editing);
                            if (editing)
                                session.beginFraming(clipID, profileID);
                            else
                                session.endFraming();
                        });
    }

    FootagePanView* view() const { return control->view(); }
    Geometry::Size viewSize() const { return {double(view()->width()), double(view()->height())}; }
    // Computed from the view's current value and mode, so fetch it after bind() and again after a
    // drag has changed the framing. In these tests 0 is the top left corner and 7 the left edge;
    // the index is not checked.
    QPoint handle(int index) const
    {
        return toQPoint(Pan::handlePoints(view()->value(), view()->mode(), source, viewSize())[index]);
    }
    QPoint centre() const { return toQPoint(Pan::center(view()->value(), source, viewSize())); }

    void dragThrough(QPoint from, const QList<QPoint>& through)
    {
        QTest::mousePress(view(), Qt::LeftButton, {}, from);
        for (const QPoint& point : through)
            QTest::mouseMove(view(), point);
        // Releases at the last point, or where it was pressed if there were no moves, so the
        // release itself adds no distance.
        QTest::mouseRelease(view(), Qt::LeftButton, {}, through.isEmpty() ? from : through.last());
    }

    // Reads what reached the host, not the session's draft. An output without an entry gives a
    // default VideoFraming, which is how tests recognise that nothing was stored.
    VideoFraming stored() const { return host.design().clips.first().frames.value(profileID); }

    // The session is built from the host, so the host has to be declared before it.
    FakeViewerHost host;
    FramingSession session{host};
    QString profileID;
    QUuid clipID;
    Tile tile;
    std::unique_ptr<FootagePanControl> control;
    QList<bool> editingReports;
};

TEST_F(PanControlFixture, transformDragsMoveZoomAndRotateInOneWriteEach)
{
    bind(T::transform);
    const QPoint start = centre() + QPoint(0, 30);
    // Two moves, 45 and then 90 pixels over a width of 180, give a pan of 90 / 180 = 0.5. The
    // moves must end in a single write, made for the whole drag.
    dragThrough(start, {start + QPoint(45, 0), start + QPoint(90, 0)});
    EXPECT_NEAR(stored().panX, 0.5, 1e-9);
    EXPECT_EQ(host.writes.size(), 1);
    EXPECT_EQ(editingReports, (QList<bool>{true, false}));

    bind(T::transform);
    const QPoint corner = handle(0);
    const QPoint c = centre();
    // Bringing a corner halfway to the centre halves the zoom from 1 to 0.5. Centre and corner are
    // fetched after the pan above, since they have moved with it.
    dragThrough(corner, {c + (corner - c) / 2});
    EXPECT_NEAR(stored().zoom, 0.5, 0.02);
    EXPECT_EQ(host.writes.size(), 2);

    bind(T::transform);
    const QPoint knob = toQPoint(Pan::knob(view()->value(), source, viewSize()));
    const QPoint below = centre() + QPoint(0, 40);
    dragThrough(knob, {below});
    EXPECT_NEAR(stored().rotation, 90, 1e-6);
    EXPECT_EQ(host.writes.size(), 3);
    // The session holds a framing origin while a gesture is open, so an empty one shows that the
    // last drag was closed.
    EXPECT_FALSE(session.framingOrigin().has_value());
}

TEST_F(PanControlFixture, cropStopsAtTheLastValidInset)
{
    bind(T::crop);
    const QPoint left = handle(7);
    const int w = view()->width();
    // With a width of 180 the moves go 90, 171 and 360 pixels. 171 / 180 = 0.95 is accepted; the
    // last lies beyond the picture and must leave that value standing.
    dragThrough(left, {left + QPoint(w / 2, 0), left + QPoint(w * 95 / 100, 0), left + QPoint(w * 2, 0)});
    EXPECT_NEAR(stored().crop.left, 0.95, 1e-9);
    EXPECT_EQ(stored().crop.right, 0);
    bind(T::crop);
    saveScreen(tile, QStringLiteral("crop"));
}

TEST_F(PanControlFixture, distortKeepsTheLastConvexCorner)
{
    bind(T::distort);
    const QPoint topLeft = handle(0);
    const int w = view()->width();
    // The first move gives x = 45 / 180 = 0.25 and y = 20 / 320 = 0.0625. The second would put the
    // corner at x = 1.5, past the right side, where the shape is no longer convex, so the first
    // position stays.
    dragThrough(topLeft, {topLeft + QPoint(w / 4, 20), topLeft + QPoint(w * 3 / 2, 20)});
    const FramingPoint corner = stored().distortion.points[0];
    EXPECT_NEAR(corner.x, 0.25, 0.01);
    EXPECT_NEAR(corner.y, 0.0625, 0.01);
    bind(T::distort);
    saveScreen(tile, QStringLiteral("distort"));
}

TEST_F(PanControlFixture, aDragAwayFromHandlesChangesNothingButReportsEditing)
{
    for (T mode : {T::crop, T::distort}) {
        editingReports.clear();
        bind(mode);
        // The centre is away from the handles in both modes. The press still opens and closes a
        // gesture, but the framing keeps its default.
        dragThrough(centre(), {centre() + QPoint(20, 20)});
        EXPECT_EQ(stored(), VideoFraming());
        EXPECT_EQ(editingReports, (QList<bool>{true, false}));
    }
}

TEST_F(PanControlFixture, followsTheDraftForItsOwnOutputOnly)
{
    bind(T::transform);
    VideoClip draft = host.design().clips.first();
    // An entry under another output's key must not reach this view. Further down the draft gains
    // one under the control's own id, and the view then follows without a new bind().
    draft.frames.insert(QStringLiteral("another output"), VideoFraming(true, 0.5, 0.5, 3, 0, 0, 0));
    session.draft().setClip(draft);
    EXPECT_EQ(view()->value(), VideoFraming());
    draft.frames.insert(profileID, VideoFraming(true, 0.5, 0.5, 0.6, 0, 0, 15));
    session.draft().setClip(draft);
    EXPECT_EQ(view()->value().zoom, 0.6);
    saveScreen(tile, QStringLiteral("transform"));
}

TEST_F(PanControlFixture, notInteractiveLetsClicksThroughAndDrawsFaded)
{
    // With interaction off, no editing may be reported and the pointer keeps its plain arrow,
    // although the mode is still transform.
    bind(T::transform, false);
    QTest::mouseClick(&tile, Qt::LeftButton, {}, centre());
    EXPECT_EQ(tile.presses, 1);
    EXPECT_TRUE(editingReports.isEmpty());
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
    saveScreen(tile, QStringLiteral("inactive"));
}

TEST_F(PanControlFixture, pointerShapesFollowModeDragAndHandles)
{
    bind(T::transform);
    const QPoint open = centre() + QPoint(0, 30);
    QTest::mouseMove(view(), open);
    EXPECT_EQ(view()->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(view(), Qt::LeftButton, {}, open);
    EXPECT_EQ(view()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, open);
    QTest::mouseMove(view(), handle(4));
    EXPECT_EQ(view()->cursor().shape(), Qt::CrossCursor);
    QTest::mouseMove(view(), open);
    // The pointer is back over the picture, where transform shows the open hand, so the cross can
    // come only from the change of mode.
    bind(T::crop);
    EXPECT_EQ(view()->cursor().shape(), Qt::CrossCursor) << "a new mode takes effect without a move";
}

TEST_F(PanControlFixture, removingTheControlMidDragEndsTheGesture)
{
    bind(T::transform);
    const QPoint start = centre() + QPoint(0, 30);
    QTest::mousePress(view(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view(), start + QPoint(18, 0));
    ASSERT_TRUE(session.framingOrigin().has_value());
    // Destroying the control during the drag has to report the end that no release will bring,
    // which lets the session close and write. The 18 pixels already moved are kept: 18 / 180 =
    // 0.1.
    control.reset();
    EXPECT_EQ(editingReports, (QList<bool>{true, false}));
    EXPECT_FALSE(session.framingOrigin().has_value());
    EXPECT_EQ(host.writes.size(), 1);
    EXPECT_NEAR(stored().panX, 0.1, 1e-9);
    session.draft().setClip(host.design().clips.first()); // no listener left to reach the view
}

TEST_F(PanControlFixture, aZeroSizeViewIgnoresDrags)
{
    bind(T::transform);
    const QPoint start = centre() + QPoint(0, 30);
    QTest::mousePress(view(), Qt::LeftButton, {}, start);
    // Shrinks the view after the press, so the moves have no width or height to be measured
    // against. They must change nothing, yet the release still has to report the end of the
    // gesture.
    view()->setGeometry(0, 0, 0, 0);
    QTest::mouseMove(view(), start + QPoint(40, 40));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, start + QPoint(40, 40));
    EXPECT_EQ(editingReports, (QList<bool>{true, false}));
    EXPECT_EQ(stored(), VideoFraming());
}

} // namespace
