/*
 * Drives the animation workspace inside a full editor window, with clicks and keys on the panel
 * and a fake motion store and preview controller behind the session. What the panel does is read
 * back from the session, from motionLog, which lists the motion commands, and from the
 * controller's recorded seeks and calls. Helpers open the window on a chosen element and check
 * that the panel fits its pane. The tests then go through the prompts, posing frame by frame, live
 * capture and a running take. Changing the fakes' fields directly does not refresh the panel, so a
 * session change has to follow.
 */
#include "EditorWindowFixture.h"

#include "editor/ui/EditorAnimationWorkspace.h"
#include "editor/ui/EditorTitleGroupMenu.h"
#include "editor/ui/EditorWorkspaceSelection.h"
#include "motion/ui/CreatorMotionControls.h"
#include "motion/ui/CreatorMotionKeyStrip.h"
#include "ui/DoubleSlider.h"

#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSplitter>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

using S = VideoTimelineSelection;
using W = CreatorEditingWorkspace;
using Component = CreatorMotionControls::Component;
using namespace TimelineTestProject;

namespace {

// Collects the entries in menu order, so a comparison checks both the wording and the order.
QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts.append(box->itemText(index));
    return texts;
}

} // namespace

// The fakes come from the base fixture and can be set up before a window exists. The panel can't:
// openPanel or openWithTitle has to run before a test touches it.
class EditorAnimationWorkspaceTest : public EditorWindowFixture {
protected:
    // A clip (0…4 s), a held clip (4…6 s), a title (0…4 s) and a sound, for one output.
    static VideoDesign project()
    {
        VideoDesign design;
        VideoClip held = clip(2, 4, 2);
        // The freeze duration is what makes this clip a held one; without it clip 2 would be an
        // ordinary moving video and would not bring up the freeze prompt.
        held.freezeDuration = 2;
        design.clips = {clip(1, 0, 4), held};
        design.audio = {sound(9, 0, 0, 4)};
        VideoTitle named = title(3, 0, 4);
        named.text = QStringLiteral("Out now");
        design.titles = {named};
        // Needed by the take test, which reads the edited output's id without checking that there
        // is one.
        design.destinations = {VideoDestination::tikTok};
        return design;
    }

    // The editor window in Animation with the panel the application places.
    void openPanel(std::optional<S> selection)
    {
        VideoTimelineEditorView::Panes panes;
        // The editor calls this factory when it needs the pane, and the workspace is built with
        // the parent it is given.
        panes.animation = [](VideoTimelineEditorView& editor, QWidget* parent) {
            return editor.animationWorkspace(parent);
        };
        // A window opened before goes first: it holds on to its design binding.
        view.reset();
        open(project(), std::move(panes));
        motion->logCommands = true;
        session().setSelection(selection);
        session().openCreativeWorkspace(W::animation);
        view->resize(1145, 900);
        view->show();
        QCoreApplication::processEvents();
        // Looked up in the page now showing, so this also proves that switching to Animation
        // brought the panel to the front.
        panel = view->lowerPane()->currentWidget()->findChild<EditorAnimationWorkspace*>();
        ASSERT_NE(panel, nullptr);
    }

    // A title with a span and two keys, posed frame by frame with the preview ready.
    void openWithTitle()
    {
        // Range and keys are set before the window opens, so the panel finds them when it is first
        // filled.
        motion->range = EditorMotion::Range{0, 4};
        motion->keys = {{0, 0, 0, 1, 0}, {0.5, 0.1, 0, 1.5, 20}};
        openPanel(S::title(uid(3)));
        controller->setReady(true);
        // Emptied after setReady, so that each test's log starts with its own first command.
        motionLog.clear();
        controller->clear();
    }

    // The strip ends inside the lower pane's padding, right under the columns, at the pane's ideal
    // and its least height.
    void expectFits()
    {
        // The first pass narrows the window at full height; the second goes back to full width and
        // shrinks only the pane.
        for (const int width : {1145, 1100, 950}) {
            view->resize(width, 900);
            QCoreApplication::processEvents();
            EXPECT_EQ(layoutFaults(*panel), QStringList{}) << width;
        }
        view->resize(1145, 900);
        for (const int height : {260, 220}) {
            // The two sizes add up to the splitter's height and the lower pane gets the wanted
            // one. The assertion below makes sure that the splitter really gave it, since a
            // minimum size could stop it.
            view->splitter()->setSizes({view->splitter()->height() - height, height});
            QCoreApplication::processEvents();
            const QWidget* page = view->lowerPane()->currentWidget();
            ASSERT_EQ(page->height(), height);
            // The strip sits deeper in the widget tree, so its rectangle is moved into the page's
            // coordinates before it is compared with the page's height.
            const QRect strip(panel->strip()->mapTo(page, QPoint(0, 0)), panel->strip()->size());
            const QWidget* columns = panel->controls()->parentWidget();
            // At most 40 px may lie between the bottom of the columns and the top of the strip.
            EXPECT_LE(strip.top() - columns->mapTo(page, QPoint(0, columns->height())).y(), 10 + 30) << height;
            EXPECT_EQ(layoutFaults(*panel), QStringList{}) << height;
            if (height == 220)
                saveScreen(*view->lowerPane(), QStringLiteral("least-height"));
            // What does not fit scrolls.
            QScrollBar* bar = panel->scrollArea()->verticalScrollBar();
            // The scroll bar must show exactly when the strip passes the padding: below 206 in a
            // pane of 220, below 246 in one of 260.
            if (strip.bottom() > height - 14)
                EXPECT_TRUE(bar->isVisible()) << height;
            else
                EXPECT_FALSE(bar->isVisible()) << height;
        }
        // Puts the pane back to 260, so the steps after this helper run at the usual size.
        view->splitter()->setSizes({view->splitter()->height() - 260, 260});
        QCoreApplication::processEvents();
    }
    // Opens the menu with a click and picks the entry with the keyboard, as the artist would.
    static void choose(QComboBox* box, const QString& text)
    {
        const int target = box->findText(text);
        // findText gives -1 for an unknown entry; stopping here avoids picking from an invalid
        // index.
        ASSERT_NE(target, -1) << text.toStdString();
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        // The popup may show a column other than the first, so the index uses the box's model
        // column.
        const QModelIndex index = list->model()->index(target, box->modelColumn());
        list->setCurrentIndex(index);
        // Setting the list's current index only highlights the entry; Return is what commits it to
        // the box.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(box->currentIndex(), target) << text.toStdString();
    }

    // Belongs to the editor window, not to the fixture. Each openPanel replaces the window, so a
    // pointer kept from an earlier call is no longer valid.
    EditorAnimationWorkspace* panel = nullptr;
};

TEST_F(EditorAnimationWorkspaceTest, WithoutAnElementAsksForOneAndForAHeldClipExplainsWhy)
{
    struct Case {
        const char* name;
        std::optional<S> selection;
        QString prompt;
    };
    const QString select = QStringLiteral("Select a title, graphic, or video in the preview or the element menu.");
    // A sound can be selected but not animated, so it gets the same request as no selection. Only
    // the held clip has an explanation of its own.
    const QList<Case> cases{
        {"none", std::nullopt, select},
        {"audio", S::audio(uid(9)), select},
        {"freeze", S::video(uid(2)),
         QStringLiteral("Freeze frames can be positioned in Edit. Movement recording currently requires a moving video "
                        "clip, title, or graphic.")},
    };
    for (const Case& c : cases) {
        // Every case gets a new window, so no prompt can be left over from the case before. The
        // last one stays open for the click on the back button.
        openPanel(c.selection);
        EXPECT_TRUE(panel->prompt()->isVisible()) << c.name;
        EXPECT_EQ(panel->prompt()->text(), c.prompt) << c.name;
        EXPECT_FALSE(panel->body()->isVisible()) << c.name;
        EXPECT_TRUE(panel->selection()->isVisible()) << c.name;
        EXPECT_TRUE(panel->backButton()->isEnabled()) << c.name;
        saveScreen(*view->lowerPane(), QString::fromLatin1(c.name));
    }

    // Back to timeline opens Edit.
    QTest::mouseClick(panel->backButton(), Qt::LeftButton);
    EXPECT_EQ(session().creativeWorkspace(), W::edit);
}

TEST_F(EditorAnimationWorkspaceTest, FrameByFramePosesSaveAndStepThroughTheSession)
{
    openWithTitle();
    EXPECT_TRUE(panel->body()->isVisible());
    EXPECT_FALSE(panel->prompt()->isVisible());
    EXPECT_TRUE(panel->groupMenu()->isVisible()) << "a title is selected";
    EXPECT_TRUE(panel->captureButton(CreatorMotionCapture::frames)->isChecked());
    EXPECT_EQ(panel->captureButton(CreatorMotionCapture::live)->text(), QStringLiteral("Live recording"));
    EXPECT_TRUE(panel->framesSection()->isVisible());
    EXPECT_FALSE(panel->liveSection()->isVisible());
    EXPECT_EQ(panel->saveButton()->property("accent"), QVariant(true));
    EXPECT_TRUE(panel->deleteButton()->isEnabled());
    // Keys, range and rate are the ones the fake and the project supply: two keys, 0 to 4 s, 30
    // frames a second.
    EXPECT_EQ(panel->strip()->keys().size(), 2);
    EXPECT_EQ(panel->strip()->range(), (CreatorMotionKeyStrip::Range{0, 4}));
    EXPECT_EQ(panel->strip()->fps(), 30);
    expectFits();
    saveScreen(*view->lowerPane());

    // "Save pose".
    QTest::mouseClick(panel->saveButton(), Qt::LeftButton);
    EXPECT_EQ(motionLog, QStringList{"save"});

    // A scale move changes the unsaved pose; "Next frame" saves it before stepping.
    motionLog.clear();
    DoubleSlider* scale = panel->controls()->slider(Component::scale);
    scale->setFocus();
    QTest::keyClick(scale, Qt::Key_PageUp);
    // Moving the slider only drafts the pose; nothing is saved until a button asks for it.
    EXPECT_EQ(motionLog, QStringList{"draft"});
    EXPECT_TRUE(session().framePoseChanged());
    // The slider runs from 0.1 to 5.0. Scale 1 is 0.9 / 4.9 = 0.1837 of the way, a page adds 0.1,
    // and 0.1 + 4.9 × 0.2837 gives about 1.490.
    EXPECT_NEAR(motion->pose.scale, 0.1 + 4.9 * 0.2837, 1e-9) << "a page on from 1 (position 1,837)";
    motionLog.clear();
    QTest::mouseClick(panel->nextButton(), Qt::LeftButton);
    EXPECT_EQ(motionLog, QStringList{"save"});
    // One frame at 30 frames a second. The list is not emptied before the step back, so the next
    // check sees both seeks, ending at 0.
    EXPECT_EQ(controller->seeks, QList<double>{1.0 / 30});
    QTest::mouseClick(panel->previousButton(), Qt::LeftButton);
    EXPECT_EQ(controller->seeks, (QList<double>{1.0 / 30, 0})) << "nothing changed: no save";
    EXPECT_EQ(motionLog, QStringList{"save"});

    // The playhead moves the strip in place; a click on the strip pauses and seeks.
    CreatorMotionKeyStrip* strip = panel->strip();
    controller->setPosition(2);
    EXPECT_EQ(strip->position(), 2);
    // The same object must still be there: a rebuilt strip would leave the local pointer used
    // below dangling.
    EXPECT_EQ(panel->strip(), strip);
    // Drops the earlier steps' seeks, so what follows comes from the click alone.
    controller->clear();
    // With an inset of 10 px at each end, a quarter along is 10 + (width - 20) / 4, which is width
    // / 4 + 5. The tolerance of 1/60 s is half a frame.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() / 4 + 5, 30));
    EXPECT_EQ(controller->calls, (QStringList{"pause", "seek"}));
    ASSERT_EQ(controller->seeks.size(), 1);
    EXPECT_NEAR(controller->seeks[0], 1, 1.0 / 60) << "a quarter of 0…4 s";

    // "Path guides" writes the user default.
    EXPECT_TRUE(panel->pathGuidesButton()->isChecked());
    QTest::mouseClick(panel->pathGuidesButton(), Qt::LeftButton);
    EXPECT_FALSE(session().motionPathGuides());

    // "Delete point" and "Reset recording" reach the session; without keys they are off.
    QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
    EXPECT_EQ(motionLog.last(), QStringLiteral("reset"));
    // Emptying the fake's list tells nobody. Switching to live and back makes the panel read it
    // again and ends in the mode that shows the delete button.
    motion->keys.clear();
    session().setMotionCapture(CreatorMotionCapture::live);
    session().setMotionCapture(CreatorMotionCapture::frames);
    EXPECT_FALSE(panel->deleteButton()->isEnabled());
    EXPECT_FALSE(panel->resetButton()->isEnabled());
    EXPECT_EQ(panel->strip()->keys().size(), 0);

    // Before the previews are ready nothing that poses is offered.
    controller->setReady(false);
    // Stepping is off along with saving, because a step may have to save the pose first.
    for (QPushButton* button : {panel->previousButton(), panel->saveButton(), panel->nextButton()})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_FALSE(panel->controls()->isEnabled());
}

TEST_F(EditorAnimationWorkspaceTest, LiveCaptureOffersRecordWithTheModesHelp)
{
    openWithTitle();
    QTest::mouseClick(panel->captureButton(CreatorMotionCapture::live), Qt::LeftButton);
    EXPECT_EQ(session().motionCapture(), CreatorMotionCapture::live);
    EXPECT_TRUE(panel->liveSection()->isVisible());
    EXPECT_FALSE(panel->framesSection()->isVisible());
    EXPECT_TRUE(panel->recordButton()->isVisible());
    EXPECT_TRUE(panel->recordButton()->isEnabled());
    EXPECT_FALSE(panel->stopButton()->isVisible());
    EXPECT_FALSE(panel->cancelButton()->isVisible());
    // Overwrite is the mode at the start, so its help is checked here and the loop below needs
    // only the other two.
    EXPECT_EQ(panel->modeHelp()->text(), QStringLiteral("Replace movement inside this take; keep movement outside it."));
    expectFits();
    saveScreen(*view->lowerPane());

    EXPECT_EQ(itemTexts(panel->modeBox()), (QStringList{"Overwrite", "Add", "Touch"}));
    const QList<std::tuple<QString, CreatorMotionRecordingMode, QString>> modes{
        {"Add", CreatorMotionRecordingMode::add, "Add movement to the existing animation."},
        {"Touch", CreatorMotionRecordingMode::touch,
         "Write only while dragging or adjusting a control; keep untouched movement."},
    };
    for (const auto& [text, mode, help] : modes) {
        // Goes through the real popup, so the session's mode changes only if the box passes the
        // choice on.
        choose(panel->modeBox(), text);
        EXPECT_EQ(session().motionMode(), mode);
        EXPECT_EQ(panel->modeHelp()->text(), help);
    }

    QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
    // The log was last emptied when the window opened, so this also shows that changing capture
    // and mode sends no motion command.
    EXPECT_EQ(motionLog, QStringList{"begin"});

    // Not ready, or busy preparing: no "Record"; while preparing the sliders are off too.
    controller->setReady(false);
    EXPECT_FALSE(panel->recordButton()->isEnabled());
    controller->setReady(true);
    // Preparing locks more than a preview that is not ready: the way back to the timeline goes off
    // as well. Clearing it must bring the controls back without reopening the panel.
    session().setPreparingMotion(true);
    EXPECT_FALSE(panel->recordButton()->isEnabled());
    EXPECT_FALSE(panel->controls()->isEnabled());
    EXPECT_FALSE(panel->backButton()->isEnabled());
    session().setPreparingMotion(false);
    EXPECT_TRUE(panel->recordButton()->isEnabled());
    EXPECT_TRUE(panel->controls()->isEnabled());
}

TEST_F(EditorAnimationWorkspaceTest, DuringATakeOnlyTheSlidersAndTheTakesButtonsWork)
{
    openWithTitle();
    session().setMotionCapture(CreatorMotionCapture::live);
    // Starts the take in the fake alone, without the Record button, so the panel learns of it only
    // from the mode change that follows.
    motion->take = true;
    session().setMotionMode(CreatorMotionRecordingMode::add); // any change of state shows the take
    EXPECT_TRUE(panel->stopButton()->isVisible());
    EXPECT_TRUE(panel->cancelButton()->isVisible());
    EXPECT_FALSE(panel->recordButton()->isVisible());
    EXPECT_EQ(panel->stopButton()->property("accent"), QVariant(true));
    // Qt reads a single ampersand in a button's text as a shortcut mark, so it is doubled there.
    // The accessible name is plain text and has just one.
    EXPECT_EQ(panel->stopButton()->text(), QStringLiteral("Stop && keep")) << "shown as \"Stop & keep\"";
    EXPECT_EQ(panel->stopButton()->accessibleName(), QStringLiteral("Stop & keep"));
    // The list's type is spelled out because the pointers are of different widget classes and
    // would not deduce to one.
    for (QWidget* off : std::initializer_list<QWidget*>{
             panel->selection(), panel->groupMenu(), panel->captureButton(CreatorMotionCapture::live),
             panel->captureButton(CreatorMotionCapture::frames), panel->modeBox(), panel->backButton(),
             panel->deleteButton(), panel->resetButton(), panel->strip()})
        EXPECT_FALSE(off->isEnabled()) << off->metaObject()->className();
    EXPECT_TRUE(panel->controls()->isEnabled());
    expectFits();
    saveScreen(*view->lowerPane());

    // A slider move feeds the take with the edited output.
    motionLog.clear();
    DoubleSlider* scale = panel->controls()->slider(Component::scale);
    scale->setFocus();
    QTest::keyClick(scale, Qt::Key_PageUp);
    ASSERT_EQ(motionLog.size(), 1);
    // Both numbers are formatted by arg with its default six digits, so the scale reads 1.49013,
    // the same page step as in frame-by-frame posing.
    EXPECT_EQ(motionLog[0], QStringLiteral("record(%1, %2)").arg(0.1 + 4.9 * 0.2837).arg(*session().editedProfileID()));
    // During a take the move goes into the recording, so it must not also count as an unsaved
    // pose.
    EXPECT_FALSE(session().framePoseChanged());

    QTest::mouseClick(panel->stopButton(), Qt::LeftButton);
    EXPECT_EQ(motionLog.last(), QStringLiteral("finish"));
    // Sets the take again for the cancel path; the switch from add to touch is a real change,
    // which makes the panel show its take buttons.
    motion->take = true;
    session().setMotionMode(CreatorMotionRecordingMode::touch);
    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    // Cancelling asks for the earlier movement to be put back, where stopping finishes the take
    // and keeps it.
    EXPECT_EQ(motionLog.last(), QStringLiteral("abort(restore)"));
    // One more mode change refreshes the panel, and Record being back shows that the take has
    // ended.
    session().setMotionMode(CreatorMotionRecordingMode::overwrite);
    EXPECT_TRUE(panel->recordButton()->isVisible());
    EXPECT_EQ(session().selection(), S::title(uid(3))) << "the element stays chosen";
}
