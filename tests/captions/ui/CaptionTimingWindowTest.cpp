#include "captions/ui/CaptionTimingWindow.h"

#include "captions/ui/CaptionTimingPhraseList.h"
#include "captions/ui/CaptionTimingPreview.h"
#include "captions/ui/CaptionTimingWorkspace.h"
#include "editor/VideoDesignBinding.h"
#include "viewer/ui/BufferedTitleInput.h"
#include "viewer/ui/PreviewTitleItem.h"
#include "viewer/ui/VideoPreviewOverlay.h"

#include "support/EventLoopWait.h"
#include "support/RecordingEditorController.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QLabel>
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

QUuid idNumber(quint32 n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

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
    design.titles = {caption(1, 0.5, 2, "Create once."), caption(2, 2, 3.5, "Share everywhere, on every platform you post to."),
                     caption(3, 4, 5, "Make some noise")};
    return design;
}

class TimingWindow : public ::testing::Test {
protected:
    void open(std::optional<QUuid> selected = idNumber(2))
    {
        window.open(binding, controller, profileID, selected, [this](bool redo) { history.append(redo); });
        ASSERT_NE(window.window(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    }

    CaptionTimingWorkspace& workspace() const { return *window.workspace(); }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.window()->focusWidget() ? window.window()->focusWidget() : window.window(), Qt::Key(key),
                        modifiers);
    }

    VideoDesignBinding binding{project()};
    QString profileID = project().profiles().first().id();
    RecordingEditorController controller;
    CaptionTimingWindow window;
    QList<bool> history;
};

TEST_F(TimingWindow, OpensOnceAndClosingPausesAndDropsEverything)
{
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
    window.document()->binding().set(edited);
    EXPECT_EQ(binding.value(), edited); // no close needed
    // The editor's follow rule: its undo replaces the copy and the list.
    window.setDocumentDesign(project());
    EXPECT_EQ(window.workspace()->state().captions()[0].text, "Create once.");
    VideoDesign fewer = project();
    fewer.titles = {fewer.titles[2]};
    window.setDocumentDesign(fewer);
    EXPECT_EQ(workspace().heading()->text(), "CAPTIONS · 1");
    EXPECT_EQ(workspace().phraseList()->model()->rowCount(), 1);
}

TEST_F(TimingWindow, KeysActOnlyWhileTheWindowHasThemToItself)
{
    open();
    controller.setPosition(3);
    controller.clear();
    const double frame = 1.0 / 30;
    press(Qt::Key_Space);
    EXPECT_EQ(controller.calls, QStringList{"toggle"});
    controller.clear();
    press(Qt::Key_Right);
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek", "pause", "seek"}));
    ASSERT_EQ(controller.seeks.size(), 2);
    EXPECT_NEAR(controller.seeks[0], 3 + frame, 1e-9);
    EXPECT_NEAR(controller.seeks[1], 3 + frame - 10 * frame, 1e-9);
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(history, (QList<bool>{false, true}));
    press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(workspace().state().zoom(), 252);
    press(Qt::Key_Minus, Qt::ControlModifier);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(workspace().state().zoom(), 252 * 0.7142857142857143 * 0.7142857142857143);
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
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_Space);
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_TRUE(controller.calls.isEmpty());
    EXPECT_EQ(field->text(), " ");
}

TEST_F(TimingWindow, ThePhraseListSelectsAndTheTransportDrivesTheController)
{
    open(idNumber(1));
    CaptionTimingPhraseList& list = *workspace().phraseList();
    controller.clear();
    const QRect second = list.visualRect(list.model()->index(1, 0));
    ASSERT_TRUE(second.isValid());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(workspace().state().selected(), idNumber(2));
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek"}));
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 2);
    EXPECT_TRUE(list.model()->index(1, 0).data(CaptionTimingPhraseModel::currentRole).toBool());
    EXPECT_EQ(list.model()->index(1, 0).data(CaptionTimingPhraseModel::rangeRole).toString(), "2.00 – 3.50 s");
    // The title at the playhead is drawn over the preview.
    VideoPreviewOverlay& overlay = *workspace().preview()->overlay();
    ASSERT_TRUE(waitUntil([&] { return overlay.titleIDs() == QList<QUuid>{idNumber(2)}; }));
    ASSERT_TRUE(waitUntil([&] { return overlay.titleItem(idNumber(2))->raster().has_value(); }));
    saveScreen(*window.window(), "second");

    controller.clear();
    QTest::mouseClick(workspace().nextFrameButton(), Qt::LeftButton);
    QTest::mouseClick(workspace().previousFrameButton(), Qt::LeftButton);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek", "pause", "seek"}));
    EXPECT_NEAR(controller.seeks.last(), 2, 1e-9);
    EXPECT_EQ(workspace().positionLabel()->text(), "2.000 s");
    QTest::mouseClick(workspace().playButton(), Qt::LeftButton);
    EXPECT_TRUE(controller.playing());
    controller.clear();
    QTest::mouseClick(workspace().playFromCaptionButton(), Qt::LeftButton);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek", "toggle"}));
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 1.7);

    // A drag on the slider scrubs while it moves and once more, finished, where it ends.
    controller.setDuration(10);
    controller.clear();
    QSlider& slider = *workspace().positionSlider();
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
    EXPECT_NEAR(double(picture.width()) / picture.height(), 9.0 / 16, 0.01);
    EXPECT_NEAR(picture.center().x(), preview.rect().center().x(), 1);
    EXPECT_TRUE(preview.overlay()->isVisible());
    EXPECT_TRUE(preview.overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
    controller.overlaysComposited = true;
    controller.playAll(1);
    EXPECT_FALSE(preview.overlay()->isVisible());
    controller.pause(true);
    EXPECT_TRUE(preview.overlay()->isVisible());
    EXPECT_EQ(workspace().splitter()->widget(0)->width(), 250);
}

} // namespace
