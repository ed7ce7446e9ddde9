/*
 * Tests two framing controls and the image surface on their own, without a session. Slider and pad
 * work on an Edited, whose binding reads and writes one framing held by the test and whose
 * callback lists the starts and ends of drags. The surface has no binding: it registers with a
 * recording controller and shows what that publishes for its output. Both the Edited and the
 * controls hold no copies of each other, so an Edited must outlive the control built from it.
 */
#include "viewer/ui/FramingImageSurface.h"
#include "viewer/ui/FramingPositionPad.h"
#include "viewer/ui/FramingZoomSlider.h"

#include "support/RecordingEditorController.h"

#include "support/ScreenGrab.h"

#include <QLabel>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A framing held by the test, with the editing reports of a control.
struct Edited {
    VideoFraming framing;
    // Every value the control wrote, in order, so a test can check the steps on the way and not
    // just the final framing.
    QList<VideoFraming> writes;
    QList<bool> editing;

    // The lambdas capture this, so the Edited must neither move nor go away while a control uses
    // them. A write replaces the held framing, and the control's next read returns it.
    FramingControlBinding binding()
    {
        return {[this] { return framing; },
                [this](const VideoFraming& value) {
                    framing = value;
                    writes.append(value);
                }};
    }
    // True marks the start of a drag, false its end.
    std::function<void(bool)> onEditing()
    {
        return [this](bool on) { editing.append(on); };
    }
};

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

TEST(FramingZoomSlider, ReadsTheZoomAndWritesOnlyWithinItsRange)
{
    Edited edited;
    FramingZoomSlider slider(edited.binding(), edited.onEditing());
    slider.resize(300, slider.sizeHint().height());
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    EXPECT_EQ(slider.valueLabel()->text(), QString("1.00×"));
    EXPECT_EQ(slider.valueLabel()->width(), 52);
    EXPECT_EQ(slider.slider()->accessibleName(), "Footage zoom");
    EXPECT_TRUE(edited.writes.isEmpty()) << "showing the value writes nothing";
    saveScreen(slider);

    slider.slider()->setFocus();
    QTest::keyClick(slider.slider(), Qt::Key_End);
    ASSERT_FALSE(edited.writes.isEmpty());
    EXPECT_DOUBLE_EQ(edited.framing.zoom, 5);
    EXPECT_EQ(slider.valueLabel()->text(), QString("5.00×"));
    // The slider is already at its top, so a page up must not write more than 5. Home and then
    // Down try the same at the bottom, where 0.1 is the limit.
    QTest::keyClick(slider.slider(), Qt::Key_PageUp);
    QTest::keyClick(slider.slider(), Qt::Key_Home);
    QTest::keyClick(slider.slider(), Qt::Key_Down);
    EXPECT_DOUBLE_EQ(edited.framing.zoom, 0.1);
    // Looks through all writes, since a value outside the range could be corrected by a later one
    // and go unseen in the final framing.
    for (const VideoFraming& written : edited.writes) {
        EXPECT_GE(written.zoom, 0.1);
        EXPECT_LE(written.zoom, 5);
    }
    EXPECT_TRUE(edited.editing.isEmpty()) << "keys are no drag";

    // The other fields stay as they were.
    edited.framing.panX = 0.25;
    edited.framing.zoom = 2;
    // The framing was changed from outside and nothing signals that, so the slider has to be told
    // to read it again. The Right key then starts from 2, adds one step of 0.01 and must write
    // back the pan of 0.25 it did not touch.
    slider.refresh();
    EXPECT_EQ(slider.valueLabel()->text(), QString("2.00×"));
    QTest::keyClick(slider.slider(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(edited.framing.zoom, 2.01);
    EXPECT_DOUBLE_EQ(edited.framing.panX, 0.25);
}

TEST(FramingZoomSlider, ADragReportsItsStartAndEndAndAnEndWhenTheSliderGoesMidDrag)
{
    Edited edited;
    FramingZoomSlider slider(edited.binding(), edited.onEditing());
    slider.show();
    // setSliderDown makes the slider emit its pressed and released signals, which stands for a
    // drag without mouse events. Slider values are hundredths of the zoom, so 300 is a zoom of 3.
    slider.slider()->setSliderDown(true);
    slider.slider()->setValue(250);
    slider.slider()->setValue(300);
    slider.slider()->setSliderDown(false);
    EXPECT_EQ(edited.editing, (QList<bool>{true, false}));
    EXPECT_DOUBLE_EQ(edited.framing.zoom, 3);
    EXPECT_EQ(slider.valueLabel()->text(), QString("3.00×"));

    struct Case {
        const char* name;
        bool destroy;
    };
    // Hiding or destroying the control takes away the release that would end the drag, so the
    // control must report the end itself.
    for (const Case& c : {Case{"hidden", false}, Case{"destroyed", true}}) {
        Edited drag;
        auto gone = std::make_unique<FramingZoomSlider>(drag.binding(), drag.onEditing());
        gone->show();
        gone->slider()->setSliderDown(true);
        gone->slider()->setValue(200);
        if (c.destroy)
            gone.reset();
        else
            gone->hide();
        EXPECT_EQ(drag.editing, (QList<bool>{true, false})) << c.name;
        // For the hidden slider this is its destruction, which must not report the end again; for
        // the destroyed one the pointer is already empty and nothing happens.
        gone.reset();
        EXPECT_EQ(drag.editing, (QList<bool>{true, false})) << c.name << ": no second end";
    }
}

TEST(FramingPositionPad, MapsThePointerToPan)
{
    struct Case {
        const char* name;
        QPointF at;
        QSizeF size;
        QPointF pan;
    };
    // The expected values follow (x - 7) / max(1, width - 14) * 2 - 1, held within -1 and 1, and
    // the same for y with the height. At a width of 200, x = 7 gives -1 and x = 193 gives 186 /
    // 186 * 2 - 1 = 1. At a width of 10 the divisor would be negative, so 1 is used: 0.25 * 2 - 1
    // = -0.5.
    for (const Case& c : {Case{"centre", {100, 62.5}, {200, 125}, {0, 0}},
                          Case{"knob's reach on the left", {7, 62.5}, {200, 125}, {-1, 0}},
                          Case{"on the left edge", {0, 62.5}, {200, 125}, {-1, 0}},
                          Case{"past the bottom right", {250, 300}, {200, 125}, {1, 1}},
                          Case{"top right reach", {193, 7}, {200, 125}, {1, -1}},
                          Case{"narrow pad divides by 1", {7.25, 62.5}, {10, 125}, {-0.5, 0}}}) {
        const QPointF pan = FramingPositionPad::pan(c.at, c.size);
        EXPECT_DOUBLE_EQ(pan.x(), c.pan.x()) << c.name;
        EXPECT_DOUBLE_EQ(pan.y(), c.pan.y()) << c.name;
    }
    // The way back from pan to position: -1 puts the knob 7 from the left, and 1 puts it at 125 -
    // 7 = 118 from the top.
    const QPointF knob = FramingPositionPad::knobCentre({-1, 1}, {200, 125});
    EXPECT_EQ(knob, QPointF(7, 118));
}

TEST(FramingPositionPad, ADragWritesPanAndReportsItsEndTwice)
{
    Edited edited;
    edited.framing.zoom = 1.5;
    FramingPositionPad pad(edited.binding(), edited.onEditing());
    // Asks for a height of 10 to show that the pad keeps its own height of 125 regardless.
    pad.resize(200, 10);
    pad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad));
    EXPECT_EQ(pad.height(), 125);
    EXPECT_EQ(pad.cursor().shape(), Qt::CrossCursor);

    // 100 is the exact middle across, but 62 is half a pixel above the middle of 125, so only panX
    // is compared with 0.
    QTest::mousePress(&pad, Qt::LeftButton, {}, QPoint(100, 62));
    EXPECT_EQ(edited.editing, QList<bool>{true}) << "the press is the first change";
    ASSERT_EQ(edited.writes.size(), 1);
    EXPECT_DOUBLE_EQ(edited.framing.panX, 0);
    QTest::mouseMove(&pad, QPoint(150, 40));
    QTest::mouseMove(&pad, QPoint(193, 7));
    EXPECT_EQ(edited.editing, QList<bool>{true}) << "the start once";
    // The last move was at the top, so panY = 1 can come only from the release position, which
    // must be written too. The release reports the end twice, so an editing callback has to accept
    // a second false.
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, QPoint(193, 118));
    EXPECT_EQ(edited.editing, (QList<bool>{true, false, false}));
    EXPECT_DOUBLE_EQ(edited.framing.panX, 1);
    EXPECT_DOUBLE_EQ(edited.framing.panY, 1);
    EXPECT_DOUBLE_EQ(edited.framing.zoom, 1.5) << "only the pan changes";
    saveScreen(pad);

    for (const bool destroy : {false, true}) {
        Edited drag;
        auto gone = std::make_unique<FramingPositionPad>(drag.binding(), drag.onEditing());
        gone->resize(200, 125);
        gone->show();
        QTest::mousePress(gone.get(), Qt::LeftButton, {}, QPoint(20, 20));
        // A press without a release: leaving by either route must report exactly one end,
        // including after the hidden pad is destroyed below.
        if (destroy)
            gone.reset();
        else
            gone->hide();
        gone.reset();
        EXPECT_EQ(drag.editing, (QList<bool>{true, false})) << (destroy ? "destroyed" : "hidden");
    }
}

TEST(FramingImageSurface, ShowsTheControllersImageForItsOutputOnly)
{
    // Held by a pointer so that the test can destroy it before the surface at the end.
    auto controller = std::make_unique<RecordingEditorController>();
    QWidget tile;
    tile.resize(180, 320);
    tile.setStyleSheet("background: #333;");
    auto* surface = new FramingImageSurface(controller.get(), "9x16", &tile);
    surface->setGeometry(tile.rect());
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    EXPECT_TRUE(surface->isHidden()) << "no image for its output";
    EXPECT_TRUE(surface->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(controller->listeners.size(), 1);

    controller->publishFramingImages({{"16x9", solid({64, 36}, Qt::red)}});
    EXPECT_TRUE(surface->isHidden()) << "another output's image";

    const QImage first = solid({90, 160}, QColor(20, 180, 90));
    controller->publishFramingImages({{"9x16", first}});
    EXPECT_TRUE(surface->isVisible());
    // Copies of a QImage that share their data have the same cache key, so equal keys show that
    // the surface holds the published image itself and not a converted one.
    EXPECT_EQ(surface->shown().cacheKey(), first.cacheKey());
    // The image is 90 by 160, so the pixel at y = 300 can have its colour only if the image is
    // scaled up to the 180 by 320 tile.
    EXPECT_EQ(tile.grab().toImage().pixel(90, 300), qRgb(20, 180, 90)) << "stretched over the tile";
    saveScreen(tile);

    controller->publishFramingImages({{"9x16", first}});
    EXPECT_EQ(surface->shownCount(), 1) << "the same image is shown once";
    // A new image counts as a second showing, while the unchanged one before it must not cause
    // another update.
    controller->publishFramingImages({{"9x16", solid({90, 160}, Qt::blue)}});
    EXPECT_EQ(surface->shownCount(), 2);

    controller->publishFramingImages({});
    EXPECT_TRUE(surface->isHidden());

    // A surface made while a session runs shows the image at once.
    auto late = std::make_unique<FramingImageSurface>(controller.get(), "16x9");
    controller->publishFramingImages({{"16x9", first}});
    EXPECT_EQ(late->shown().cacheKey(), first.cacheKey());
    // Its destructor removes its own listener, which leaves the one of the surface in the tile.
    late.reset();
    EXPECT_EQ(controller->listeners.size(), 1) << "a dismantled surface stops listening";

    // Reverses the usual order: the surface's destructor must cope with a controller that no
    // longer exists. Deleting the surface by hand also takes it off the tile's list of children,
    // so the tile does not delete it again.
    controller.reset();
    delete surface; // the controller went first
}
