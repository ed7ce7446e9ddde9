/*
 * Drives one PreviewGraphicItem with mouse drags and controlled raster sources. The fixture plays
 * the overlay: it owns the layout, the selection and the motion preview, and collects what the
 * item reports back. After a test changes these fields it calls refeed(), which hands the item a
 * fresh set of inputs. Raster sources that count or hold their requests show when a new image is
 * asked for, and let a test choose the order in which answers and failures arrive.
 */
#include "viewer/ui/PreviewGraphicItem.h"

#include "viewer/ui/OverlayHandles.h"

#include "support/ScreenGrab.h"

#include "PreviewItemFixture.h"

#include <QDir>

namespace {

// Handle anchors as resizeBoundary() numbers them; 4 to 7 are the corners.
constexpr int right = 1;
constexpr int bottomRight = 6;

// A graphic over a 500 × 400 preview with its bindings kept here, as the overlay would keep them.
class PreviewGraphicItemTest : public PreviewItemTest {
protected:
    void SetUp() override { showPreview({500, 400}); }

    PreviewGraphicItem::Inputs inputs()
    {
        PreviewGraphicItem::Inputs in;
        in.item = graphic;
        in.seconds = 1;
        // The layout goes in as a live getter and setter, but the size, selection and flags are
        // plain values, so later changes to those need refeed().
        in.layout = {[this] { return layout; }, [this](const VideoGraphicLayout& next) {
                         layout = next;
                         layoutWrites.append(next);
                     }};
        in.size = {500, 400};
        in.selected = selected;
        in.manipulating = EditorBinding<bool>::to(manipulating);
        in.motionPreview = &preview;
        // Set only while recording. With it, drags produce poses and leave the layout alone;
        // without it, they write the layout.
        if (recording)
            in.recordMotion = [this](const CreatorMotionPose& pose) { recorded.append(pose); };
        in.motionTouch = [this](bool touched) { touches.append(touched); };
        in.rendersContent = rendersContent;
        in.select = [this] {
            ++selects;
            selected = true;
        };
        return in;
    }

    void refeed() { item->setInputs(inputs()); }

    void make(PreviewRasterSource source)
    {
        // The scene takes ownership in the next step, so the fixture keeps a plain pointer and
        // must not delete it.
        item = new PreviewGraphicItem(inputs(), std::move(source));
        scene.addItem(item);
        HeldRasters::settle();
    }

    QPoint handleCenter(int anchor) const
    {
        // A missing boundary or handle records a failure and gives a null point instead of
        // crashing.
        QGraphicsItem* handle = item->resizeBoundary() ? item->resizeBoundary()->handle(anchor) : nullptr;
        EXPECT_NE(handle, nullptr);
        return handle ? at(handle->sceneBoundingRect().center()) : QPoint();
    }

    VideoGraphic graphic;
    // Fractions of the preview, with x and y as the centre: 0.3 × 0.25 of 500 × 400 is 150 × 100
    // points around (250, 200).
    VideoGraphicLayout layout{0.5, 0.5, 0.3, 0.25, 0};
    bool selected = false;
    bool manipulating = false;
    bool recording = false;
    bool rendersContent = true;
    int selects = 0;
    CreatorMotionPreview preview;
    QList<VideoGraphicLayout> layoutWrites;
    QList<CreatorMotionPose> recorded;
    QList<bool> touches;
    PreviewGraphicItem* item = nullptr;
};

TEST_F(PreviewGraphicItemTest, SelectsMovesAndResizesWithOneWriteEach)
{
    graphic.kind = VideoGraphicKind::ellipse;
    CountedRasters rasters;
    make(rasters.source());
    ASSERT_TRUE(waitUntil([&] { return item->raster().has_value(); }));
    EXPECT_EQ(item->accessibleName(), QStringLiteral("Move ellipse graphic"));
    saveScreen(view, QStringLiteral("plain"));

    click(at(item->center()));
    EXPECT_EQ(selects, 1);
    refeed();
    ASSERT_NE(item->resizeBoundary(), nullptr);
    EXPECT_EQ(item->resizeBoundary()->handleAnchors().size(), 8);
    saveScreen(view, QStringLiteral("selected"));

    drag(at(item->center()), at(item->center()) + QPoint(50, -40));
    ASSERT_EQ(layoutWrites.size(), 1);
    // 50 of 500 points adds 0.1 to x, and -40 of 400 takes 0.1 from y. The whole drag ends in one
    // write.
    EXPECT_NEAR(layoutWrites[0].x, 0.6, 1e-9);
    EXPECT_NEAR(layoutWrites[0].y, 0.4, 1e-9);
    EXPECT_FALSE(manipulating);
    refeed();
    HeldRasters::settle();
    EXPECT_EQ(rasters.graphics, 1); // a move keeps the raster

    // dx 10 on the right edge grows both sides: 0.04 of 500 points.
    const QPoint edge = handleCenter(right);
    drag(edge, edge + QPoint(10, 0));
    ASSERT_EQ(layoutWrites.size(), 2);
    EXPECT_NEAR(layoutWrites[1].width, 0.34, 1e-9);
    EXPECT_NEAR(layoutWrites[1].height, 0.25, 1e-9);
    EXPECT_EQ(rasters.graphics, 1); // the live resize only stretched it
    refeed();
    EXPECT_EQ(rasters.graphics, 2);

    const QPoint corner = handleCenter(bottomRight);
    drag(corner, corner + QPoint(-1000, 1000));
    ASSERT_EQ(layoutWrites.size(), 3);
    // The drag goes far past both limits, so width stops at its minimum of 0.02 and height at its
    // maximum of 1.
    EXPECT_NEAR(layoutWrites[2].width, 0.02, 1e-9);
    EXPECT_NEAR(layoutWrites[2].height, 1, 1e-9);
}

TEST_F(PreviewGraphicItemTest, RecordingRecordsPosesFromCornersOnly)
{
    recording = true;
    selected = true;
    HeldRasters rasters;
    make(rasters.source());
    rasters.answer(0, HeldRasters::solid({250, 200}, QColor(80, 160, 255)));
    preview.setPose({0.1, 0, 1.5, 0});
    ASSERT_NE(item->resizeBoundary(), nullptr);
    HeldRasters::settle();
    // Edge handles disappear while recording, since a pose has one scale for both directions and
    // cannot stretch a single side.
    EXPECT_EQ(item->resizeBoundary()->handleAnchors(), (QList<int>{4, 5, 6, 7}));

    const QPoint corner = handleCenter(bottomRight);
    drag(corner, corner + QPoint(1000, 1000));
    ASSERT_FALSE(recorded.isEmpty());
    // The offset stays at 0.1 while the scale stops at its upper limit of 5; the inward drag below
    // stops at 0.1.
    EXPECT_EQ(recorded.last(), (CreatorMotionPose{0.1, 0, 5, 0}));
    const QPoint inward = handleCenter(bottomRight);
    recorded.clear();
    drag(inward, inward - QPoint(1000, 1000));
    EXPECT_EQ(recorded.last().scale, 0.1);

    recorded.clear();
    touches.clear();
    drag(at(item->center()), at(item->center()) - QPoint(1500, 0));
    // 1500 of 500 points would move the offset from 0.1 to -2.9, but it is held at -2. Scale keeps
    // the preview's 1.5.
    EXPECT_EQ(recorded.last(), (CreatorMotionPose{-2, 0, 1.5, 0}));
    EXPECT_EQ(touches, (QList<bool>{true, false}));
    EXPECT_TRUE(layoutWrites.isEmpty());
    // Only the first request was made: posing moves and scales the existing raster without asking
    // for another.
    EXPECT_EQ(rasters.requests.size(), 1);
}

TEST_F(PreviewGraphicItemTest, MissingImageWarnsUntilContentTurnsOff)
{
    graphic.kind = VideoGraphicKind::image;
    graphic.source = VideoMediaReference();
    // The random name makes sure that no such file exists.
    graphic.source->path = QDir::temp().filePath(QStringLiteral("vt-missing-%1.png").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    selected = true;
    make(PreviewRasterSource::shared());
    ASSERT_TRUE(waitUntil([&] { return item->rasterError(); }));
    EXPECT_FALSE(item->raster().has_value());
    EXPECT_EQ(PreviewGraphicItem::warningSymbol, QStringLiteral("exclamationmark.triangle"));
    EXPECT_TRUE(item->accessibleName().startsWith(QStringLiteral("Move vt-missing-")));
    saveScreen(view, QStringLiteral("missing-image"));

    rendersContent = false;
    refeed();
    // With content switched off there is nothing to warn about, so the error must be cleared and
    // not merely left undrawn.
    EXPECT_FALSE(item->rasterError());
}

TEST_F(PreviewGraphicItemTest, FailuresKeepTheRasterAndCancellationNeverWarns)
{
    HeldRasters rasters;
    make(rasters.source());
    rasters.answer(0, HeldRasters::solid({250, 200}, Qt::green));

    layout.width = 0.4;
    refeed();
    rasters.fail(1, std::make_exception_ptr(CancellationError()));
    EXPECT_FALSE(item->rasterError());

    layout.width = 0.5;
    refeed();
    layout.width = 0.6;
    refeed();
    // One request from make() and one for each width: 0.4, 0.5 and 0.6. The indices below follow
    // that order.
    ASSERT_EQ(rasters.requests.size(), 4);
    rasters.fail(2, std::make_exception_ptr(std::runtime_error("superseded"))); // no longer current
    EXPECT_FALSE(item->rasterError());
    rasters.fail(3, std::make_exception_ptr(std::runtime_error("broken")));
    EXPECT_TRUE(item->rasterError());
    ASSERT_TRUE(item->raster().has_value());
    EXPECT_EQ(item->raster()->image.pixelColor(0, 0), QColor(Qt::green));
    // The item still shows the green raster made at width 0.3, along with the layout it was made
    // for, though the current width is 0.6.
    EXPECT_EQ(item->rasterLayout().width, 0.3);

    layout.width = 0.7;
    refeed();
    rasters.answer(4, HeldRasters::solid({250, 200}, Qt::blue));
    // The next successful answer clears the warning and brings rasterLayout up to date.
    EXPECT_FALSE(item->rasterError());
    EXPECT_EQ(item->rasterLayout().width, 0.7);
}

} // namespace
