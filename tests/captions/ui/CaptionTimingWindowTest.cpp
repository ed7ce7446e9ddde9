/*
 * Drives the caption timing window over a design binding and a recording playback controller, with
 * real clicks, drags and keys. The window works on its own document: edits made there are written
 * through the binding at once, while changes from the editor come in through setDocumentDesign.
 * Playback effects are read from the controller's recorded calls, seeks and scrubs, which tests
 * clear just before the step they look at. The first fixture covers the window, its keys, phrase
 * list, transport and preview; the second opens it on captions with timed words and covers the
 * word chart and the controls.
 */
#include "captions/ui/CaptionTimingWindow.h"

#include "captions/CaptionTimingEditing.h"
#include "captions/ui/CaptionTimingControls.h"
#include "captions/ui/CaptionTimingPhraseList.h"
#include "captions/ui/CaptionTimingPreview.h"
#include "captions/ui/CaptionTimingWorkspace.h"
#include "captions/ui/CaptionWordTimeline.h"
#include "captions/ui/CaptionWordTimingHeader.h"
#include "editor/VideoDesignBinding.h"
#include "viewer/ui/BufferedTitleInput.h"
#include "viewer/ui/PreviewTitleItem.h"
#include "viewer/ui/VideoPreviewOverlay.h"

#include "support/EventLoopWait.h"
#include "support/RecordingEditorController.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

namespace {

using D = VideoDestination;

// The number becomes the first field of the id, so separate calls to project() give equal ids and
// whole designs can be compared. Use numbers from 1 up: 0 would make a null id.
QUuid idNumber(quint32 n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// No title track is set, so all captions made here share the absent one. The whole-track test
// relies on that.
VideoTitle caption(quint32 n, double start, double end, const QString& text)
{
    VideoTitle made;
    made.id = idNumber(n);
    made.isCaption = true;
    made.text = text;
    made.start = start;
    made.end = end;
    return made;
}

VideoDesign project()
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {D::tikTok};
    // The first two captions meet at 2 s, so a seek to 2 tests which of them counts as current; a
    // gap follows from 3.5 to 4.
    design.titles = {caption(1, 0.5, 2, "Create once."), caption(2, 2, 3.5, "Share everywhere, on every platform you post to."),
                     caption(3, 4, 5, "Make some noise")};
    return design;
}

class TimingWindow : public ::testing::Test {
protected:
    void open(std::optional<QUuid> selected = idNumber(2))
    {
        // The callback gets false for undo and true for redo; the tests read the order from
        // `history`.
        window.open(binding, controller, profileID, selected, [this](bool redo) { history.append(redo); });
        ASSERT_NE(window.window(), nullptr);
        // The key and focus tests need an active window, not just a visible one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    }

    // Dereferences without a check, so call it only while the window is open.
    CaptionTimingWorkspace& workspace() const { return *window.workspace(); }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sends the key where a real one would go: to the focused widget, from which it can travel
        // up to the window, or to the window itself when nothing has focus.
        QTest::keyClick(window.window()->focusWidget() ? window.window()->focusWidget() : window.window(), Qt::Key(key),
                        modifiers);
    }

    // The window is given the binding and the controller on opening, so both are declared before
    // it; members are destroyed in reverse order and the window goes first.
    VideoDesignBinding binding{project()};
    QString profileID = project().profiles().first().id();
    RecordingEditorController controller;
    CaptionTimingWindow window;
    QList<bool> history;
};

TEST_F(TimingWindow, OpensOnceAndClosingPausesAndDropsEverything)
{
    // Set up before opening, so that the first signal is counted: one for opening, a second for
    // closing, and none for the repeated open in between.
    QSignalSpy visible(&window, &CaptionTimingWindowInterface::visibleChanged);
    open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.window()->windowTitle(), "Caption Timing");
    EXPECT_EQ(window.window()->minimumSize(), QSize(960, 720));
    EXPECT_EQ(window.window()->size(), QSize(1280, 900));
    EXPECT_EQ(workspace().heading()->text(), "CAPTIONS · 3");
    EXPECT_EQ(workspace().footer()->text(),
              "One row per word · 30 fps · Timing uses the shared timeline; style follows format links.");
    saveScreen(*window.window());

    // A second open only raises: the other selection and output are not used.
    QWidget* first = window.window();
    window.open(binding, controller, QStringLiteral("other"), idNumber(3), {});
    EXPECT_EQ(window.window(), first);
    EXPECT_EQ(window.workspace()->state().selected(), idNumber(2));
    EXPECT_EQ(visible.count(), 1);

    // Forgets what opening recorded, so that the single pause below can only come from closing.
    controller.clear();
    const VideoDesign before = binding.value();
    QTest::mouseClick(workspace().returnButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.window(), nullptr);
    EXPECT_FALSE(window.documentDesign());
    EXPECT_EQ(controller.calls, QStringList{"pause"});
    EXPECT_EQ(binding.value(), before);
    ASSERT_EQ(visible.count(), 2);
    EXPECT_EQ(visible.last().first().toBool(), false);

    // Opening again starts afresh from the editor's project.
    VideoDesign changed = project();
    changed.titles.removeFirst();
    // The window is closed here, so the change goes straight into the editor's binding and is
    // picked up by the next open.
    binding.write(changed);
    open(idNumber(3));
    EXPECT_EQ(workspace().heading()->text(), "CAPTIONS · 2");
    EXPECT_EQ(workspace().state().selected(), idNumber(3));
}

TEST_F(TimingWindow, EditsReachTheEditorAtOnceAndTheEditorsChangesReachTheList)
{
    open();
    VideoDesign edited = window.document()->design();
    edited.titles[0].text = QStringLiteral("Create twice.");
    // Sets the window's own binding, not the fixture's; the next line shows the value arriving in
    // the other one.
    window.document()->binding().set(edited);
    EXPECT_EQ(binding.value(), edited); // no close needed
    // The editor's follow rule: its undo replaces the copy and the list.
    window.setDocumentDesign(project());
    EXPECT_EQ(window.workspace()->state().captions()[0].text, "Create once.");
    VideoDesign fewer = project();
    // Keeps only the third caption. The selected one, number 2, is gone with this, and heading and
    // list must still follow.
    fewer.titles = {fewer.titles[2]};
    window.setDocumentDesign(fewer);
    EXPECT_EQ(workspace().heading()->text(), "CAPTIONS · 1");
    EXPECT_EQ(workspace().phraseList()->model()->rowCount(), 1);
}

TEST_F(TimingWindow, KeysActOnlyWhileTheWindowHasThemToItself)
{
    open();
    controller.setPosition(3);
    // Clears after placing the playhead, so that only the keys' own calls are compared.
    controller.clear();
    const double frame = 1.0 / 30;
    press(Qt::Key_Space);
    EXPECT_EQ(controller.calls, QStringList{"toggle"});
    controller.clear();
    press(Qt::Key_Right);
    // Shift makes the step ten frames instead of one: 3 + 1/30 - 10/30 gives 2.7 s.
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek", "pause", "seek"}));
    ASSERT_EQ(controller.seeks.size(), 2);
    EXPECT_NEAR(controller.seeks[0], 3 + frame, 1e-9);
    EXPECT_NEAR(controller.seeks[1], 3 + frame - 10 * frame, 1e-9);
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(history, (QList<bool>{false, true}));
    // A zoom step is a factor of 1.4, here from 180 to 252. Two steps out divide by it twice, to
    // 180 and then about 128.57, and the step in below lands on 180 again.
    press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(workspace().state().zoom(), 252);
    press(Qt::Key_Minus, Qt::ControlModifier);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(workspace().state().zoom(), 252 * 0.7142857142857143 * 0.7142857142857143);
    // Plus is reached with Shift on many keyboards, so it has to zoom in just as the unshifted
    // equals key does.
    press(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(workspace().state().zoom(), 180);

    // Alt+Space and Meta+Left pass on.
    controller.clear();
    press(Qt::Key_Space, Qt::AltModifier);
    press(Qt::Key_Left, Qt::MetaModifier);
    EXPECT_TRUE(controller.calls.isEmpty());

    // Nothing while a text field of the window is typed in.
    auto* field = new QLineEdit;
    workspace().setControls(field);
    field->setFocus();
    // Without the focus the keys below would not test the rule, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_Space);
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_TRUE(controller.calls.isEmpty());
    // Space was typed and Left only moved the cursor, so the field handled both keys itself.
    EXPECT_EQ(field->text(), " ");
}

TEST_F(TimingWindow, ThePhraseListSelectsAndTheTransportDrivesTheController)
{
    // Opens on the first caption so that clicking the second row is a real change of selection.
    open(idNumber(1));
    CaptionTimingPhraseList& list = *workspace().phraseList();
    controller.clear();
    // visualRect is in viewport coordinates, which is why the click goes to the viewport and not
    // to the list.
    const QRect second = list.visualRect(list.model()->index(1, 0));
    ASSERT_TRUE(second.isValid());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(workspace().state().selected(), idNumber(2));
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek"}));
    // Selecting a caption moves the playhead to its start.
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 2);
    EXPECT_TRUE(list.model()->index(1, 0).data(CaptionTimingPhraseModel::currentRole).toBool());
    EXPECT_EQ(list.model()->index(1, 0).data(CaptionTimingPhraseModel::rangeRole).toString(), "2.00 – 3.50 s");
    // The title at the playhead is drawn over the preview.
    VideoPreviewOverlay& overlay = *workspace().preview()->overlay();
    // Caption 1 ends at 2 s and caption 2 begins there. Only the second is listed, so an end is
    // exclusive and a start inclusive. The overlay and its raster may arrive later than the click,
    // hence the two waits.
    ASSERT_TRUE(waitUntil([&] { return overlay.titleIDs() == QList<QUuid>{idNumber(2)}; }));
    ASSERT_TRUE(waitUntil([&] { return overlay.titleItem(idNumber(2))->raster().has_value(); }));
    saveScreen(*window.window(), "second");

    controller.clear();
    QTest::mouseClick(workspace().nextFrameButton(), Qt::LeftButton);
    QTest::mouseClick(workspace().previousFrameButton(), Qt::LeftButton);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek", "pause", "seek"}));
    // One frame forward and one back end where they began.
    EXPECT_NEAR(controller.seeks.last(), 2, 1e-9);
    EXPECT_EQ(workspace().positionLabel()->text(), "2.000 s");
    QTest::mouseClick(workspace().playButton(), Qt::LeftButton);
    EXPECT_TRUE(controller.playing());
    controller.clear();
    QTest::mouseClick(workspace().playFromCaptionButton(), Qt::LeftButton);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek", "toggle"}));
    // Playing from the caption starts 0.3 s before it: 2 - 0.3. Playback was running, so it is
    // paused first and the final toggle starts it again.
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 1.7);

    // A drag on the slider scrubs while it moves and once more, finished, where it ends.
    controller.setDuration(10);
    controller.clear();
    QSlider& slider = *workspace().positionSlider();
    // QSlider's own initStyleOption is protected, so the option is filled by hand to ask the style
    // where the handle is. The press has to land on the handle; on the groove it would not begin a
    // drag.
    QStyleOptionSlider handle;
    handle.initFrom(&slider);
    handle.orientation = slider.orientation();
    handle.minimum = slider.minimum();
    handle.maximum = slider.maximum();
    handle.sliderPosition = slider.sliderPosition();
    handle.sliderValue = slider.value();
    const QPoint from =
        slider.style()->subControlRect(QStyle::CC_Slider, &handle, QStyle::SC_SliderHandle, &slider).center();
    QTest::mousePress(&slider, Qt::LeftButton, {}, from);
    QTest::mouseMove(&slider, from + QPoint(40, 0));
    QTest::mouseMove(&slider, from + QPoint(80, 0));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, from + QPoint(80, 0));
    // Each scrub is a time and a flag for finished. The first must be unfinished and the last
    // finished, at the position the controller ends up with.
    ASSERT_GE(controller.scrubs.size(), 2);
    EXPECT_FALSE(controller.scrubs.first().second);
    EXPECT_TRUE(controller.scrubs.last().second);
    EXPECT_DOUBLE_EQ(controller.scrubs.last().first, controller.position());
}

TEST_F(TimingWindow, ThePreviewKeepsTheOutputsShapeAndHidesTitlesThePlayersDraw)
{
    open();
    CaptionTimingPreview& preview = *workspace().preview();
    const QRect picture = preview.pictureRect();
    // The destination is a portrait 9:16 output. The tolerance covers the rounding of the
    // rectangle to whole pixels.
    EXPECT_NEAR(double(picture.width()) / picture.height(), 9.0 / 16, 0.01);
    EXPECT_NEAR(picture.center().x(), preview.rect().center().x(), 1);
    EXPECT_TRUE(preview.overlay()->isVisible());
    EXPECT_TRUE(preview.overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // When the players draw the titles themselves, the overlay would draw them twice. It is hidden
    // during playback only and comes back with the pause.
    controller.overlaysComposited = true;
    controller.playAll(1);
    EXPECT_FALSE(preview.overlay()->isVisible());
    controller.pause(true);
    EXPECT_TRUE(preview.overlay()->isVisible());
    EXPECT_EQ(workspace().splitter()->widget(0)->width(), 250);
}

} // namespace

namespace {

// Two words from 1 to 3 s (hello 1.0–1.8, there 2.0–3.0), a one-word caption at 3.5–4.5 and a
// caption far later; the first selected, so the chart shows 0.5 … 4.5.
VideoDesign wordProject()
{
    VideoDesign design = project();
    VideoTitle two = caption(1, 1, 3, "hello there");
    // Word times are fractions of the caption's length, not seconds. This caption lasts 2 s from
    // 1, so 0.4 is 1 + 0.4 * 2 = 1.8 s and 0.5 is 2.0 s.
    two.captionWords = QList<CaptionWord>{{"hello", 0, 0.4}, {"there", 0.5, 1}};
    VideoTitle one = caption(2, 3.5, 4.5, "again");
    one.captionWords = QList<CaptionWord>{{"again", 0, 1}};
    VideoTitle late = caption(3, 9, 10, "much later");
    design.titles = {two, one, late};
    return design;
}

// Opens the window on the word captions with the first selected, and finds the parts of the
// workspace that deal with words.
class WordTimingWindow : public TimingWindow {
protected:
    void SetUp() override
    {
        // The design has to be in the binding before the window opens, because the window starts
        // from what it finds there. The spy comes last, since the document exists only once the
        // window is open.
        binding.write(wordProject());
        open(idNumber(1));
        writes = std::make_unique<QSignalSpy>(window.document(), &CaptionTimingDocument::designChanged);
    }

    CaptionTimingControls& controls() const
    {
        // Looked up on each call and dereferenced at once, so the window has to be open and the
        // pane in its place.
        return *workspace().controlsPlace()->findChild<CaptionTimingControls*>();
    }
    CaptionWordTimingHeader& header() const
    {
        return *workspace().wordHeaderPlace()->findChild<CaptionWordTimingHeader*>();
    }
    CaptionWordTimeline& timeline() const
    {
        return *workspace().wordTimelinePlace()->findChild<CaptionWordTimeline*>();
    }
    CaptionWordChart& chart() const { return *timeline().chart(); }
    // The index is not checked; it counts the lanes shown in the chart, not the captions.
    const CaptionWordLane& lane(int k) const { return chart().lanes()[k]; }
    // A point in the chart at a time on lane k's track, at its vertical middle.
    QPoint at(int k, double time) const
    {
        const QRectF track = chart().trackRect(k);
        // For hello at 1.4 s, with origin 0.5 and zoom 180 points a second, this is (1.4 - 0.5) *
        // 180 = 162 points from the track's left edge.
        return QPointF(track.left() + (time - lane(k).origin) * lane(k).zoom, track.center().y()).toPoint();
    }
    // Reads the editor's design and not the window's copy, so it shows what was really written. An
    // unknown number gives a default title.
    VideoTitle stored(quint32 n) const
    {
        for (const VideoTitle& each : binding.value().titles)
            if (each.id == idNumber(n))
                return each;
        return {};
    }
    // Releases at the last point of the path; with an empty path it is a plain click at `from`.
    void drag(QPoint from, QList<QPoint> through)
    {
        QTest::mousePress(&chart(), Qt::LeftButton, {}, from);
        for (const QPoint& point : through)
            QTest::mouseMove(&chart(), point);
        QTest::mouseRelease(&chart(), Qt::LeftButton, {}, through.isEmpty() ? from : through.last());
    }

    // Counts the document's design changes, which the tests take as the number of commits.
    std::unique_ptr<QSignalSpy> writes;
};

TEST_F(WordTimingWindow, TheChartLaysOutTheWordsAroundTheCaption)
{
    ASSERT_EQ(chart().lanes().size(), 3); // hello, there, again; not the late caption
    EXPECT_EQ(lane(0).text, "hello");
    EXPECT_EQ(lane(2).text, "again");
    EXPECT_TRUE(lane(0).selected);
    EXPECT_DOUBLE_EQ(lane(0).origin, 0.5);
    // The chart spans 4 s, so at the zoom of 180 the lanes need 720 points. A wider window
    // stretches them, less the 150 beside them.
    EXPECT_DOUBLE_EQ(chart().laneWidth(), std::max(double(timeline().width()) - 150, 720.0));
    // Nine marks from 0.5 to 4.5 are one every half second, both ends included.
    ASSERT_EQ(chart().marks().size(), 9);
    EXPECT_EQ(chart().marks().first().text, "0.5");
    EXPECT_EQ(chart().marks().last().text, "4.5");
    EXPECT_EQ(header().title()->text(), "Word timing");
    EXPECT_EQ(header().hint()->text(), "Drag a word to move it; drag its edges to trim.");
    EXPECT_EQ(header().zoomSlider()->width(), 120);
    EXPECT_GE(timeline().height(), 180);
    EXPECT_LE(timeline().height(), 300);
    saveScreen(*window.window());

    // The buttons and the slider rescale the chart within 70 … 600.
    header().zoomSlider()->setValue(80);
    EXPECT_DOUBLE_EQ(workspace().state().zoom(), 80);
    // A step out from 80 would be about 57, so it stops at the lower limit of 70. The slider must
    // follow a change made by the button.
    QTest::mouseClick(header().zoomOutButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(workspace().state().zoom(), 70);
    EXPECT_EQ(header().zoomSlider()->value(), 70);
    header().zoomSlider()->setValue(500);
    // 500 * 1.4 would be 700, so the step in stops at 600.
    QTest::mouseClick(header().zoomInButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(workspace().state().zoom(), 600);
    EXPECT_DOUBLE_EQ(lane(0).zoom, 600);
    // The same 4 s at 600 points a second.
    EXPECT_DOUBLE_EQ(chart().laneWidth(), 2400);
    EXPECT_GE(chart().width(), 148 + 2400);
    saveScreen(*window.window(), "zoomed");
    EXPECT_EQ(writes->count(), 0); // zooming is no edit
}

TEST_F(WordTimingWindow, TapsSelectAndShortDragsStayTaps)
{
    controller.clear();
    // The middle of "there", which runs from 2.0 to 3.0, well away from the handles on its edges.
    const QPoint there = at(1, 2.5);
    drag(there, {there + QPoint(1, 1)}); // under 2 points: a tap
    EXPECT_EQ(workspace().state().wordIndex(), 1);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek"}));
    // A tap seeks to the start of the word, not to the 2.5 s that was clicked.
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 2);
    EXPECT_EQ(writes->count(), 0);
    EXPECT_TRUE(lane(1).selected);
    EXPECT_EQ(chart().helpAt(there), ""); // the box itself has no help
    EXPECT_EQ(controls().wordLabel()->text(), "there");

    // The label column selects too; the one-word caption's word seeks to its caption's start.
    controller.clear();
    // Lane 2 is "again", which belongs to the second caption, so this selects another caption and
    // its first word.
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, chart().labelRect(2).center().toPoint());
    EXPECT_EQ(workspace().state().selected(), idNumber(2));
    EXPECT_EQ(workspace().state().wordIndex(), 0);
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 3.5);
    EXPECT_DOUBLE_EQ(workspace().state().viewportOrigin(), 0.5); // no recentring
    EXPECT_EQ(writes->count(), 0);
}

TEST_F(WordTimingWindow, DraggingAWordShowsItLiveAndCommitsOnceOnRelease)
{
    // The controller is set playing, so that starting a drag has something to pause.
    controller.setPlaying(true);
    controller.clear();
    const VideoDesign before = binding.value();
    // The middle of "hello", so that the press takes the whole word and neither edge.
    const QPoint hello = at(0, 1.4);
    QTest::mousePress(&chart(), Qt::LeftButton, {}, hello);
    QTest::mouseMove(&chart(), hello + QPoint(0, 2)); // vertical travel starts the drag too
    EXPECT_TRUE(chart().dragging());
    QTest::mouseMove(&chart(), hello + QPoint(10, 2));
    QTest::mouseMove(&chart(), hello + QPoint(19, 0)); // 0.1056 s: three frames, 18 points
    EXPECT_DOUBLE_EQ(chart().dragPoints(), 18);
    // The pause comes when the drag begins and is not repeated by the moves; until the release
    // neither the document nor the editor's design changes.
    EXPECT_EQ(controller.calls, QStringList{"pause"}); // editing, once
    EXPECT_EQ(writes->count(), 0);
    EXPECT_EQ(binding.value(), before);
    saveScreen(*window.window(), "dragging");
    QTest::mouseRelease(&chart(), Qt::LeftButton, {}, hello + QPoint(19, 0));
    EXPECT_FALSE(chart().dragging());
    ASSERT_EQ(writes->count(), 1);
    VideoDesign expected = before;
    // The expected design is made by the editing function itself with the snapped 0.1 s, changing
    // `expected` in place, so the whole design is compared and not just the one word.
    CaptionTimingEditing::word(idNumber(1), 0, CaptionTimingEdit::move, 0.1, profileID, expected);
    EXPECT_EQ(binding.value(), expected);
    // Hello keeps its length of 0.8 s and still ends before "there" begins at 2.0.
    EXPECT_NEAR(lane(0).start, 1.1, 1e-9);
    EXPECT_NEAR(lane(0).end, 1.9, 1e-9);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "pause"})); // the commit pauses with a redraw
    // Moving a word leaves the playhead alone.
    EXPECT_TRUE(controller.seeks.isEmpty());
}

TEST_F(WordTimingWindow, HandlesTrimWithinTheirBoundsAndEveryDragCommitsOnce)
{
    // One frame, the shortest length a word can be trimmed to.
    const double f = 1.0 / 30;
    // At 180 points a second, 400 points are about 2.2 s, more than any edge here can travel, so
    // the expected times are the limits themselves.
    const struct {
        const char* name;
        int lane;
        CaptionTimingEdit edge;
        int points;
        double start, end;
    } cases[] = {
        // there: 2.0–3.0 between hello's end 1.8 and the caption's end 3.0.
        {"start past the end", 1, CaptionTimingEdit::start, 400, 3 - f, 3},
        {"start before the neighbour", 1, CaptionTimingEdit::start, -400, 1.8, 3},
        {"end past the caption", 1, CaptionTimingEdit::end, 400, 2, 3},
        {"end before the start", 1, CaptionTimingEdit::end, -400, 2, 2 + f},
        {"back where it began", 1, CaptionTimingEdit::end, 0, 2, 3},
    };
    for (const auto& c : cases) {
        // Both the editor's design and the window's copy go back to the start, so no case builds
        // on the one before. The count is cleared after that.
        binding.write(wordProject());
        window.setDocumentDesign(wordProject());
        writes->clear();
        const CaptionWordLaneGeometry g = lane(c.lane).geometry();
        // The handle's rectangle is relative to its track, so the track's corner is added to get a
        // point in the chart.
        const QPoint grip =
            (chart().trackRect(c.lane).topLeft() + g.handle(c.edge).center()).toPoint();
        EXPECT_EQ(chart().helpAt(grip), c.edge == CaptionTimingEdit::start ? "Drag word start" : "Drag word end");
        // Out and back for the zero case: a drag that ends where it started.
        drag(grip, {grip + QPoint(c.points == 0 ? 30 : c.points / 2, 0), grip + QPoint(c.points, 0)});
        // One commit for each drag, including the one that returns to its start and changes no
        // time.
        EXPECT_EQ(writes->count(), 1) << c.name;
        EXPECT_NEAR(lane(c.lane).start, c.start, 1e-9) << c.name;
        EXPECT_NEAR(lane(c.lane).end, c.end, 1e-9) << c.name;
    }
}

TEST_F(WordTimingWindow, TheEmptyTrackScrubsAndALostDragCommitsNothing)
{
    controller.clear();
    // 90 points into the track with origin 0.5 and zoom 180: 1.0 s.
    const QPoint empty = (chart().trackRect(1).topLeft() + QPointF(90, 18)).toPoint();
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, empty);
    // Even a plain click gives an unfinished scrub on the press and a finished one on the release.
    ASSERT_GE(controller.scrubs.size(), 1);
    EXPECT_DOUBLE_EQ(controller.scrubs.last().first, 1.0);
    EXPECT_TRUE(controller.scrubs.last().second);
    EXPECT_FALSE(controller.scrubs.first().second);
    controller.clear();
    drag(empty, {empty + QPoint(36, 0), empty + QPoint(72, 0)});
    // 36 points are 0.2 s at this zoom: the press, the two moves, then the release repeating 1.4
    // as finished.
    EXPECT_EQ(controller.scrubs,
              (QList<QPair<double, bool>>{{1.0, false}, {1.2, false}, {1.4, false}, {1.4, true}}));
    EXPECT_EQ(writes->count(), 0);

    // The chart is hidden mid-drag: no commit, the word is drawn where it is stored.
    const VideoDesign before = binding.value();
    const QPoint hello = at(0, 1.4);
    QTest::mousePress(&chart(), Qt::LeftButton, {}, hello);
    QTest::mouseMove(&chart(), hello + QPoint(30, 0));
    ASSERT_TRUE(chart().dragging());
    workspace().wordTimelinePlace()->hide();
    workspace().wordTimelinePlace()->show();
    EXPECT_FALSE(chart().dragging());
    EXPECT_EQ(chart().dragPoints(), 0);
    // The button is still down after the hide, so its release arrives without a drag and must not
    // commit either.
    QTest::mouseRelease(&chart(), Qt::LeftButton, {}, hello + QPoint(30, 0));
    EXPECT_EQ(writes->count(), 0);
    EXPECT_EQ(binding.value(), before);
}

TEST_F(WordTimingWindow, TheControlsEditTheCaptionAndItsWord)
{
    CaptionTimingControls& pane = controls();
    EXPECT_FALSE(pane.emptyText()->isVisible());
    QLineEdit& field = *pane.textField();
    EXPECT_EQ(field.placeholderText(), "Caption text");
    EXPECT_EQ(field.text(), "hello there");
    EXPECT_EQ(pane.note()->text(),
              "Correct words here. If the word count changes, word timing is estimated again—adjust it below.");

    // Each keystroke is one write; the window's keys stay in the field.
    controller.clear();
    field.setFocus();
    ASSERT_TRUE(waitUntil([&] { return field.hasFocus(); }));
    // Behind "hello". The original space stays, so the text ends up with two, and the cursor moves
    // from 5 to 8. It must not jump when each write comes back to the field.
    field.setCursorPosition(5);
    QTest::keyClicks(&field, ",!");
    QTest::keyClick(&field, Qt::Key_Space);
    EXPECT_EQ(writes->count(), 3);
    EXPECT_EQ(stored(1).text, "hello,!  there");
    EXPECT_EQ(field.text(), "hello,!  there");
    EXPECT_EQ(field.cursorPosition(), 8);
    // The typed space reached the field and did not start playback.
    EXPECT_FALSE(controller.calls.contains("toggle"));

    // Earlier and later by a frame, alone or with the captions of its (absent) title track.
    writes->clear();
    QTest::mouseClick(pane.earlierButton(), Qt::LeftButton);
    EXPECT_NEAR(stored(1).start, 1 - 1.0 / 30, 1e-9);
    EXPECT_DOUBLE_EQ(stored(2).start, 3.5);
    QTest::mouseClick(pane.wholeTrackBox(), Qt::LeftButton);
    EXPECT_TRUE(workspace().state().wholeTrack());
    // With the whole track on, all three captions move, since none has a title track. The first
    // returns to 1 and the others end a frame late, because the earlier step had moved the first
    // alone.
    QTest::mouseClick(pane.laterButton(), Qt::LeftButton);
    EXPECT_NEAR(stored(1).start, 1, 1e-9);
    EXPECT_NEAR(stored(2).start, 3.5 + 1.0 / 30, 1e-9);
    EXPECT_NEAR(stored(3).start, 9 + 1.0 / 30, 1e-9);
    // Moving three captions is still one write, so there are two for the two clicks.
    EXPECT_EQ(writes->count(), 2);

    // The animation menu restyles this caption alone.
    EXPECT_EQ(pane.animationButton()->text(), "Animation · this caption");
    QStringList styles;
    for (QAction* action : pane.animationMenu()->actions())
        styles.append(action->text());
    EXPECT_EQ(styles, (QStringList{"Clean", "Word Pop", "Word Highlight", "Word Shake", "Word Rise"}));
    const VideoDesign before = binding.value();
    // The fifth entry, Word Rise.
    pane.animationMenu()->actions()[4]->trigger();
    EXPECT_EQ(stored(1).captionStyle, CaptionStyle::wordRise);
    for (int i : {1, 2})
        EXPECT_EQ(binding.value().titles[i], before.titles[i]);

    // The word row nudges the selected word by a frame.
    ASSERT_TRUE(pane.wordRow()->isVisible());
    EXPECT_EQ(pane.wordLabel()->text(), "hello,!"); // the words follow the text
    EXPECT_EQ(pane.nudge(CaptionTimingEdit::end).earlier->toolTip(), "End earlier by one frame");
    EXPECT_EQ(pane.nudge(CaptionTimingEdit::start).later->toolTip(), "Start later by one frame");
    // The edited text still has two words, so their timing was kept: 1 + 0.4 * 2.
    EXPECT_EQ(pane.nudge(CaptionTimingEdit::end).value->text(), "1.800");
    EXPECT_EQ(pane.nudge(CaptionTimingEdit::move).value->text(), "1.000"); // the start
    saveScreen(*window.window(), "controls");
    controller.clear();
    QTest::mouseClick(pane.nudge(CaptionTimingEdit::end).earlier, Qt::LeftButton);
    EXPECT_EQ(controller.calls, QStringList{"pause"});
    EXPECT_EQ(pane.nudge(CaptionTimingEdit::end).value->text(), QString::asprintf("%.3f", 1.8 - 1.0 / 30));
    // The move nudge shifts the whole word, and its value shows the start: 1 + 1/30, or 1.033.
    QTest::mouseClick(pane.nudge(CaptionTimingEdit::move).later, Qt::LeftButton);
    EXPECT_EQ(pane.nudge(CaptionTimingEdit::move).value->text(), QString::asprintf("%.3f", 1 + 1.0 / 30));

    // At the window's minimum size the word row and the timing row keep all of their controls.
    window.window()->resize(960, 720);
    ASSERT_TRUE(waitUntil([&] { return window.window()->size() == QSize(960, 720); }));
    // The resize has arrived, but the layouts inside still have to settle before positions are
    // read.
    QCoreApplication::processEvents();
    const QRect pane_ = pane.rect();
    for (QWidget* part : std::initializer_list<QWidget*>{pane.nudge(CaptionTimingEdit::move).later, pane.animationButton()}) {
        // Maps each control into the pane's coordinates, because its own position is relative to
        // its direct parent.
        const QRect placed(part->mapTo(&pane, QPoint()), part->size());
        EXPECT_TRUE(pane_.contains(placed)) << part->metaObject()->className();
        EXPECT_GE(part->width(), part->sizeHint().width()) << part->metaObject()->className();
    }
    // The left edge of "later" may not lie before the right edge of "earlier", so the two buttons
    // do not overlap.
    EXPECT_GE(pane.laterButton()->mapTo(&pane, QPoint()).x(),
              pane.earlierButton()->mapTo(&pane, QPoint(pane.earlierButton()->width(), 0)).x());
    EXPECT_GE(timeline().height(), 180);
    EXPECT_GE(workspace().preview()->height(), 220);
    EXPECT_GE(workspace().splitter()->height(), 320);
    EXPECT_LE(workspace().footer()->geometry().bottom(), workspace().height());
    saveScreen(*window.window(), "minimum");

    // A word index past the words hides the row only; no captions leave only the hint.
    workspace().state().select(workspace().state().captions()[0], 9, false);
    EXPECT_FALSE(pane.wordRow()->isVisible());
    EXPECT_TRUE(pane.textField()->isVisible());
    // Removes every caption while one is selected; the selection, the pane and the chart all have
    // to cope with that.
    VideoDesign none = wordProject();
    none.titles.clear();
    window.setDocumentDesign(none);
    EXPECT_TRUE(pane.emptyText()->isVisible());
    EXPECT_EQ(pane.emptyText()->text(), "Generate or import captions to edit their timing here.");
    EXPECT_FALSE(pane.content()->isVisible());
    EXPECT_TRUE(chart().lanes().isEmpty());
    saveScreen(*window.window(), "empty");
}

} // namespace
