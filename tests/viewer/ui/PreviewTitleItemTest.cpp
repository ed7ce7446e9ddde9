/*
 * Checks how a title item on the preview turns pointer and keyboard gestures into writes, and
 * which changes make it ask for a new raster. The fixture's members play the host's state:
 * inputs() packs them up, make() builds the item from them, and the item's bindings write back
 * into them or into logs. A member changed after make() is handed over by refeed(), so tests set
 * state, refeed, act and then read the logs. Held rasters serve the tests that care about the
 * order of answers, counted ones those that care about how many requests are made.
 */
#include "viewer/ui/PreviewTitleItem.h"

#include "viewer/ui/BufferedTitleInput.h"
#include "viewer/ui/OverlayHandles.h"

#include "support/ScreenGrab.h"

#include "PreviewItemFixture.h"

#include <QFrame>

#include <memory>

namespace {

constexpr int bottomRight = 6; // anchor index of the bottom-right corner

// A title over a 400 × 300 preview with its bindings kept here, as the overlay would keep them.
class PreviewTitleItemTest : public PreviewItemTest {
protected:
    void SetUp() override
    {
        showPreview({400, 300});
        title.text = text;
        title.size = 72;
    }

    // Packs up the members as they stand at the call. The layout and text bindings read them live,
    // while flags such as `selected` are passed as they are now.
    PreviewTitleItem::Inputs inputs()
    {
        PreviewTitleItem::Inputs in;
        in.item = title;
        in.seconds = 1;
        in.layout = {[this] { return layout; }, [this](const VideoTextLayout& next) {
                         layout = next;
                         layoutWrites.append(next);
                     }};
        // Writes go to `text` only; `title.text` keeps the words set in SetUp(). A request that
        // carries edited words must therefore have taken them through this binding.
        in.text = {[this] { return text; }, [this](const QString& next) {
                       text = next;
                       textWrites.append(next);
                   }};
        // Only logs the size. `title.size` stays as it was, so a test sees exactly what the
        // gesture committed.
        in.resizeFont = [this](double size) { fontWrites.append(size); };
        in.size = {400, 300};
        in.selected = selected;
        in.manipulating = EditorBinding<bool>::to(manipulating);
        in.motionPreview = &preview;
        // Apart from this callback the inputs are the same with and without a recording, so its
        // presence is what tells the item that one is running.
        in.recordMotion = recording ? std::function<void(const CreatorMotionPose&)>(
                                          [this](const CreatorMotionPose& pose) { recorded.append(pose); })
                                    : nullptr;
        in.motionTouch = [this](bool touched) { touches.append(touched); };
        if (title.threeD)
            in.orientation = EditorBinding<Creator3DTextConfiguration>::to(*title.threeD);
        in.orientationActive = EditorBinding<bool>::to(orientationActive);
        in.showsOrientationTools = true;
        // Marks the title as selected here, but the item learns of it only with the next refeed().
        in.select = [this] {
            ++selects;
            selected = true;
        };
        // Stands in for the real 3D control with a plain frame. It logs the diameter asked for and
        // keeps the callback of the control made last, so a test can report the start and end of a
        // turn without dragging anything.
        in.makeOrientationControl = [this](EditorBinding<Creator3DTextConfiguration>, double diameter,
                                           std::function<void(bool)> editingChanged, QWidget* parent) -> QWidget* {
            diameters.append(diameter);
            reportEditing = std::move(editingChanged);
            auto* control = new QFrame(parent);
            control->setFrameShape(QFrame::Box);
            control->setStyleSheet(QStringLiteral("border: 2px solid #A855F7; border-radius: 60px;"));
            control->resize(int(diameter), int(diameter));
            return control;
        };
        return in;
    }

    // The host feeding its newest state back.
    void refeed() { item->setInputs(inputs()); }

    // State the item should start with, such as `selected` or `recording`, has to be set before
    // this call. The scene owns the item from addItem() on, and the first raster request is out by
    // the time this returns.
    void make(PreviewRasterSource source)
    {
        item = new PreviewTitleItem(inputs(), std::move(source));
        scene.addItem(item);
        HeldRasters::settle();
    }

    VideoTitle title;
    QString text = QStringLiteral("Big launch day");
    // The centre as fractions of the preview with y growing downwards, then the width as a
    // fraction, then the rotation.
    VideoTextLayout layout{0.5, 0.4, 0.86, 0};
    bool selected = false;
    bool manipulating = false;
    bool orientationActive = false;
    bool recording = false;
    int selects = 0;
    CreatorMotionPreview preview;
    QList<VideoTextLayout> layoutWrites;
    QStringList textWrites;
    QList<double> fontWrites;
    QList<CreatorMotionPose> recorded;
    QList<bool> touches;
    QList<double> diameters;
    std::function<void(bool)> reportEditing;
    // Owned by the scene while it is in it. A test that deletes the item itself relies on the item
    // leaving its scene on destruction, or removes it first.
    PreviewTitleItem* item = nullptr;
};

TEST_F(PreviewTitleItemTest, DrawsItsRasterAndMovesItWithoutANewOne)
{
    CountedRasters rasters;
    make(rasters.source());
    ASSERT_TRUE(waitUntil([&] { return item->raster().has_value(); }));
    EXPECT_EQ(rasters.titles, 1);
    // The title sits at y 0.4, yet its raster is made for 0.5. The position is applied when the
    // raster is placed, which is why a move needs no new one.
    EXPECT_EQ(item->rasterLayout(), (VideoTextLayout{0.5, 0.5, 0.86, 0}));
    EXPECT_EQ(PreviewTitleItem::accessibleName(), QStringLiteral("Move title; double-click to edit"));
    saveScreen(view, QStringLiteral("plain"));

    click(at(item->center()));
    EXPECT_EQ(selects, 1);
    refeed();
    EXPECT_NE(item->resizeBoundary(), nullptr);
    saveScreen(view, QStringLiteral("selected"));

    // Drawn centred and moved by the layout: the frame follows at once.
    layout.x = 0.9;
    refeed();
    EXPECT_NEAR(item->center().x, 0.9 * 400, 1);
    // A quarter of the width from x 0.9 stops at the edge.
    drag(at(item->center()), at(item->center()) + QPoint(100, 0));
    // The drag sends two moves but the layout is written once. x would be 0.9 + 100 / 400 = 1.15
    // and is held at 1, while y stays at 0.4.
    ASSERT_EQ(layoutWrites.size(), 1);
    EXPECT_EQ(layoutWrites[0], (VideoTextLayout{1, 0.4, 0.86, 0}));
    EXPECT_FALSE(manipulating);
    refeed();
    // Rotation is also applied to the finished raster, so the count stays at 1.
    layout.rotation = 30;
    refeed();
    HeldRasters::settle();
    EXPECT_EQ(rasters.titles, 1);
    // The width changes the raster itself. The request goes out inside setInputs(), so the count
    // is 2 without settling the event loop.
    layout.width = 0.5;
    refeed();
    EXPECT_EQ(rasters.titles, 2);
}

TEST_F(PreviewTitleItemTest, CornerDragsCommitOneFontSizeWithinLimits)
{
    struct Case {
        QPoint drag;
        std::optional<double> committed; // none: the expected scale times the size
    };
    // The first case stays between the limits; the other two run into the largest size, 240, and
    // the smallest, 12.
    for (const Case& c : {Case{{30, 10}, std::nullopt}, Case{{400, 300}, 240.0}, Case{{-390, -290}, 12.0}}) {
        selected = true;
        // With a size of 100, a scale of 1.2 would commit 120. It is set again in each round
        // because the commit never reaches `title`.
        title.size = 100;
        CountedRasters rasters;
        make(rasters.source());
        ASSERT_TRUE(waitUntil([&] { return item->raster().has_value(); }));
        QGraphicsItem* corner = item->resizeBoundary()->handle(bottomRight);
        ASSERT_NE(corner, nullptr);
        // Asked before the drag, while the item is still unscaled, so the result can be compared
        // with what the release commits.
        const double expected = c.committed.value_or(item->fontScale({double(c.drag.x()), double(c.drag.y())}) * 100);
        const QPoint from = at(corner->sceneBoundingRect().center());
        drag(from, from + c.drag);
        ASSERT_EQ(fontWrites.size(), 1);
        EXPECT_NEAR(fontWrites[0], expected, 1e-6);
        EXPECT_TRUE(layoutWrites.isEmpty());
        // The live scale falls back to 1 once the size is committed; left in place, it would
        // enlarge the title a second time.
        EXPECT_DOUBLE_EQ(item->resizeScale(), 1);
        EXPECT_FALSE(manipulating);
        EXPECT_EQ(rasters.titles, 1); // the live resize only scaled the raster
        // The item's source points to this round's `rasters`, which ends with the round, so the
        // item has to go first.
        delete item;
        fontWrites.clear();
    }
}

TEST_F(PreviewTitleItemTest, DoubleClickEditsInPlace)
{
    // A name that cannot be resolved makes the editor's font predictable: 14 points, whatever the
    // title's size of 72.
    title.font = QStringLiteral("NoSuchFont-Bold");
    HeldRasters rasters;
    make(rasters.source());
    rasters.answer(0, HeldRasters::solid({400, 300}, QColor(255, 255, 255, 0)));
    const Geometry::Rect bounds = item->bounds();

    doubleClick(at(item->center()));
    ASSERT_TRUE(item->editing());
    BufferedTitleInput* editor = item->editor();
    ASSERT_NE(editor, nullptr);
    const QUuid firstEditor = editor->id();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->parentWidget(), view.viewport());
    EXPECT_EQ(editor->accessibleName(), QStringLiteral("Edit title on preview"));
    EXPECT_EQ(editor->textView()->font().pointSizeF(), 14); // the font does not resolve
    // Widget geometry is in whole pixels and QRect::center() rounds, hence the tolerance of 1.5.
    EXPECT_NEAR(editor->geometry().center().x(), bounds.midX(), 1.5);
    EXPECT_NEAR(editor->geometry().center().y(), bounds.midY(), 1.5);
    EXPECT_GE(editor->width(), 60);
    EXPECT_TRUE(manipulating);
    // With an empty shape the item cannot be hit, so it takes no clicks while the editor is open.
    EXPECT_TRUE(item->shape().isEmpty());

    editor->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->textView(), "!");
    saveScreen(view, QStringLiteral("editing"));
    // Return commits the text in a single write and closes the editor.
    QTest::keyClick(editor->textView(), Qt::Key_Return);
    EXPECT_EQ(textWrites, QStringList{QStringLiteral("Big launch day!")});
    EXPECT_FALSE(item->editing());
    EXPECT_FALSE(manipulating);
    // The pointer is still used after editing has ended, so the item may hide the editor here but
    // not delete it on the spot.
    EXPECT_FALSE(editor->isVisible());

    // The new text asks for a new raster.
    refeed();
    EXPECT_EQ(rasters.titles.size(), 2);
    EXPECT_EQ(rasters.titles.last().item.text, QStringLiteral("Big launch day!"));

    // Another title gets a new editor.
    doubleClick(at(item->center()));
    ASSERT_TRUE(item->editing());
    // Only the id changes while the editor is open; the words stay the same. The editor belongs to
    // a title's identity, so one title's cursor and pending text cannot carry over to another.
    title.id = QUuid::createUuid();
    refeed();
    ASSERT_NE(item->editor(), nullptr);
    EXPECT_NE(item->editor()->id(), firstEditor);
}

TEST_F(PreviewTitleItemTest, RecordingTakesDragsAndEndsEditing)
{
    HeldRasters rasters;
    make(rasters.source());
    rasters.answer(0, std::nullopt);
    doubleClick(at(item->center()));
    ASSERT_TRUE(item->editing());

    // The recording starts while the editor is open, which has to close it and release
    // `manipulating`.
    recording = true;
    selected = true;
    refeed();
    EXPECT_FALSE(item->editing());
    EXPECT_FALSE(manipulating);

    doubleClick(at(item->center()));
    EXPECT_FALSE(item->editing());

    // Position, scale and rotation of the live pose. The item holds a pointer to `preview`, so the
    // next drag starts from this pose without a refeed.
    preview.setPose({0.2, 0.2, 1, 10});
    touches.clear();
    recorded.clear();
    // x would be 0.2 + 1000 / 400 = 2.7 and is held at 2; y becomes 0.2 - 30 / 300 = 0.1. A
    // recorded pose may leave the frame, unlike a layout, which stops at 1.
    drag(at(item->center()), at(item->center()) + QPoint(1000, -30));
    ASSERT_GE(recorded.size(), 2);
    EXPECT_EQ(recorded.last(), (CreatorMotionPose{2, 0.1, 1, 10}));
    EXPECT_EQ(recorded[recorded.size() - 2], recorded.last()); // sent once more at the end
    EXPECT_EQ(touches, (QList<bool>{true, false}));
    EXPECT_TRUE(layoutWrites.isEmpty());

    // A corner resize records a scale within the limits instead of a font size.
    recorded.clear();
    QGraphicsItem* corner = item->resizeBoundary()->handle(bottomRight);
    ASSERT_NE(corner, nullptr);
    const QPoint from = at(corner->sceneBoundingRect().center());
    drag(from, from + QPoint(1000, 1000));
    ASSERT_FALSE(recorded.isEmpty());
    // A drag far beyond the preview stops at the largest recorded scale, 5.
    EXPECT_EQ(recorded.last().scale, 5);
    EXPECT_TRUE(fontWrites.isEmpty());
    // Neither the poses nor the resize asked for another raster.
    EXPECT_EQ(rasters.titles.size(), 1);
}

TEST_F(PreviewTitleItemTest, SupersededRastersNeverReplaceNewerOnes)
{
    HeldRasters rasters;
    make(rasters.source());
    text = QStringLiteral("Second");
    refeed();
    ASSERT_EQ(rasters.requests.size(), 2);
    EXPECT_TRUE(rasters.requests[0].stop.stop_requested());

    // Answers arrive in the wrong order on purpose. The held source ignores the stop token, so the
    // red raster does reach the item and must be dropped there.
    rasters.answer(1, HeldRasters::solid({400, 300}, Qt::green));
    rasters.answer(0, HeldRasters::solid({400, 300}, Qt::red));
    ASSERT_TRUE(item->raster().has_value());
    EXPECT_EQ(item->raster()->image.pixelColor(0, 0), QColor(Qt::green));

    // A failed request leaves the raster as it was.
    text = QStringLiteral("Third");
    refeed();
    // The third request has index 2, because answered requests stay in the list. The exception
    // must end in the item and not reach the event loop.
    rasters.fail(2, std::make_exception_ptr(std::runtime_error("no font")));
    EXPECT_EQ(item->raster()->image.pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(PreviewTitleItemTest, ThreeDTitleTurnsWithItsControlAndLeavesOrientationMode)
{
    title.threeD = Creator3DTextConfiguration();
    selected = true;
    orientationActive = true;
    HeldRasters rasters;
    make(rasters.source());
    rasters.answer(0, std::nullopt);

    // In orientation mode the title has neither a resize frame nor a clickable shape, so the
    // pointer is left to the 3D control.
    EXPECT_EQ(item->resizeBoundary(), nullptr);
    EXPECT_TRUE(item->shape().isEmpty());
    ASSERT_EQ(diameters, QList<double>{120});
    ASSERT_NE(item->orientationControl(), nullptr);
    EXPECT_NEAR(item->orientationControl()->geometry().center().x(), item->center().x, 1.5);
    ASSERT_NE(item->toolBar(), nullptr);
    // The control is a widget and the bar a scene item. Their rectangles can be compared because
    // scene and viewport points are the same here.
    EXPECT_FALSE(QRectF(item->orientationControl()->geometry()).intersects(item->toolBar()->sceneBoundingRect()))
        << "the bar's buttons stay clear of the control";
    saveScreen(view, QStringLiteral("3d-tools"));

    // The frame ignores a click beside the control.
    click(at(item->center()) + QPoint(5 - int(item->frame().size.width / 2), 0));
    EXPECT_EQ(selects, 0);

    selected = false;
    refeed();
    selected = true;
    refeed();
    // Starting a turn selects the title and counts as manipulating it; ending the turn releases
    // that again.
    reportEditing(true);
    EXPECT_TRUE(manipulating);
    EXPECT_EQ(selects, 1);
    reportEditing(false);
    EXPECT_FALSE(manipulating);

    using Button = PreviewTitleToolBar::Button;
    EXPECT_EQ(PreviewTitleToolBar::accessibleName(Button::moveAndResize), QStringLiteral("Move and resize selected title"));
    EXPECT_EQ(PreviewTitleToolBar::accessibleName(Button::rotate3D), QStringLiteral("Rotate selected 3D title on canvas"));
    click(at(item->toolBar()->buttonRect(Button::moveAndResize).center()));
    EXPECT_FALSE(orientationActive);
    // The item drops the control by itself after writing the binding; no refeed is needed, only
    // the event loop.
    HeldRasters::settle();
    EXPECT_EQ(item->orientationControl(), nullptr);
    EXPECT_NE(item->resizeBoundary(), nullptr);
    EXPECT_FALSE(item->shape().isEmpty());

    click(at(item->toolBar()->buttonRect(Button::rotate3D).center()));
    EXPECT_TRUE(orientationActive);

    // No tool bar while a recording takes the title.
    recording = true;
    refeed();
    EXPECT_EQ(item->toolBar(), nullptr);
    // `orientationActive` is still true, yet the resize frame is back: a recording takes
    // precedence over orientation mode.
    EXPECT_NE(item->resizeBoundary(), nullptr);

    // Leaving the view lets go of the project.
    recording = false;
    refeed();
    reportEditing(true);
    ASSERT_TRUE(manipulating);
    // Removal in the middle of a turn has to reset `manipulating`, as no end of the turn will be
    // reported. It also hands ownership to the test, hence the delete.
    scene.removeItem(item);
    EXPECT_FALSE(manipulating);
    delete item;
}

TEST_F(PreviewTitleItemTest, EmptyTitleUsesTheDefaultStripShiftedByTheLayout)
{
    // Empties the bound text only. `title.text` still holds words, so the strip shows that the
    // item measures the binding.
    text.clear();
    layout = {0.7, 0.3, 0.86, 0};
    HeldRasters rasters;
    make(rasters.source());
    rasters.answer(0, std::nullopt);
    EXPECT_FALSE(item->raster().has_value());
    const Geometry::Rect bounds = item->bounds();
    // A centred strip starts at x 40 and y 150. The layout is 0.2 right of and 0.2 above the
    // centre, which gives 40 + 80 = 120 and 150 - 60 = 90.
    EXPECT_NEAR(bounds.origin.x, 40 + 400 * 0.2, 1e-9);
    EXPECT_NEAR(bounds.origin.y, 150 - 300 * 0.2, 1e-9);
    EXPECT_EQ(bounds.size, (Geometry::Size{320, 30}));
    // The strip can be clicked although nothing is drawn in it.
    click(at(item->center()));
    EXPECT_EQ(selects, 1);
}

} // namespace
