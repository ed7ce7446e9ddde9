/*
 * Drives the editor's viewer column the way a user would, with clicks, drags and key presses sent
 * to live widgets, and reads the outcome from three places: the session, the design held by the
 * binding, and the calls recorded by the controller. Most tests start with openViewer(), which
 * installs pane factories, opens the design, finds the built widgets and shows the window;
 * visibility checks and mouse positions mean nothing before that. Tests that need the editor's own
 * movement state drop the fixture's motion object before opening. Where Qt lays out or creates
 * widgets later, the tests process events or poll before going on.
 */
#include "EditorWindowFixture.h"

#include "editor/ui/EditorMaskPane.h"
#include "editor/ui/EditorStatusBar.h"
#include "editor/ui/EditorTransportBar.h"
#include "editor/ui/MixerWorkspace.h"
#include "effects/ui/Creator3DOrientationControl.h"
#include "effects/ui/CreatorMaskOverlay.h"
#include "effects/ui/CreatorMaskWorkspace.h"
#include "viewer/ui/FramingZoomSlider.h"
#include "viewer/ui/PlatformLinkPanel.h"
#include "viewer/ui/VideoReviewWindow.h"
#include "viewer/ui/ViewerActions.h"
#include "viewer/ui/ViewerMosaic.h"
#include "viewer/ui/ViewerWorkspace.h"
#include "viewer/ui/BufferedTitleInput.h"
#include "viewer/ui/PreviewTitleItem.h"
#include "viewer/ui/VideoPreviewOverlay.h"
#include "motion/CreatorMotionKeyEditing.h"
#include "model/CreatorMotionPreview.h"
#include "viewer/ViewerHost.h"

#include "ui/CreatorHelp.h"
#include "base/EditorTextBuffers.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QApplication>
#include <QMouseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

using D = VideoDestination;

// Picks the item from the open list, as the user does.
void choose(QComboBox* box, const QString& text)
{
    // findText() gives -1 for a missing entry. The ASSERT lines here leave just this helper, so a
    // calling test runs on after a failed choice and may report follow-up failures as well.
    const int target = box->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    // The item's rectangle is in the coordinates of the list's viewport, which is also the widget
    // that takes an item view's mouse events, so the click is sent there and not to the list. The
    // popup has to be open first, or the rectangle would not be laid out.
    const QRect item = list->visualRect(box->model()->index(target, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_EQ(box->currentIndex(), target);
}

// Returns the entries in the order shown, so comparing the result checks wording, order and number
// of choices at once.
QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Searches the whole subtree, hidden labels included, and skips labels without text such as those
// holding a picture. An exact comparison therefore also fails when an unexpected text is added to
// the prompt.
QStringList labels(const QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

// Saves the grab once the layouts have caught up with the last change.
void grab(QWidget& widget, const QString& name = {})
{
    QCoreApplication::processEvents();
    saveScreen(widget, name);
}

// A widget without a hint yields an empty string instead of a crash, so a missing hint shows up as
// an ordinary mismatch with the expected sentence.
QString help(QWidget* widget)
{
    const CreatorSectionHint* hint = CreatorSectionHint::of(widget, true);
    return hint ? hint->text() : QString();
}

// The widget pointers stay null until openViewer() has run. They point into the view's widget
// tree, which owns them through Qt's parent links, so nothing here deletes them.
class ViewerColumn : public EditorWindowFixture {
protected:
    // Two destinations give two profiles in this order: index 0 is TikTok and index 1 is YouTube.
    // Tests rely on that when they compare profileID(0) and profileID(1).
    static VideoDesign twoFormats()
    {
        VideoDesign design = contentDesign();
        design.destinations = {D::tikTok, D::youtube};
        return design;
    }

    // Contains ASSERT_TRUE, so it has to return void, and a failure ends this function but not the
    // test that called it.
    void openViewer(const VideoDesign& design)
    {
        VideoTimelineEditorView::Panes panes;
        panes.viewer = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
            return new ViewerWorkspace(view.viewerHost(), parent);
        };
        panes.workspaceSwitch = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
            return new ViewerActions(view.viewerHost(), parent);
        };
        // Replaces the maker of review controllers with one that counts, so a test can tell
        // whether a review was really opened: the count stays 0 until a controller is asked for.
        reviewControllers = [this] {
            ++reviews;
            return new RecordingEditorController;
        };
        open(design, std::move(panes));
        // Both are looked up as descendants, so the panes may wrap them in further containers
        // without breaking the tests. The lookup has to follow open(), which is what runs the
        // factories.
        workspace = view->viewerPane()->findChild<ViewerWorkspace*>();
        actions = view->workspaceSwitch()->findChild<ViewerActions*>();
        ASSERT_TRUE(workspace && actions);
        view->resize(1280, 820);
        // isVisible() is true for a widget only once its window is shown as well, so the
        // visibility checks in the tests depend on this call.
        view->show();
    }

    // Reads the binding's present value, not the design passed in, so it follows later edits. The
    // index must lie within the profile list, as at() does not tolerate one outside it.
    QString profileID(int index) const { return binding->value().profiles().at(index).id(); }

    ViewerWorkspace* workspace = nullptr;
    ViewerActions* actions = nullptr;
    int reviews = 0;
};

TEST_F(ViewerColumn, EmptyProjectShowsTheStartPromptAndImportsFootage)
{
    openViewer(VideoDesign{});
    // Each import request is kept whole as (airDrop, overlay, urls), so the test can check the
    // arguments as well as the number of calls. The callback writes to this local list and is
    // therefore good only while the test body runs.
    QList<std::tuple<bool, bool, QList<QUrl>>> imports;
    VideoTimelineEditorSession::ImportRuns runs;
    runs.importFootage = [&](bool airDrop, bool overlay, const QList<QUrl>& urls) {
        imports.append({airDrop, overlay, urls});
    };
    session().setImportRuns(runs);

    EXPECT_EQ(workspace->body()->currentWidget(), workspace->startPrompt());
    EXPECT_EQ(labels(workspace->startPrompt()),
              (QStringList{"Start with your footage", "Arrange clips below. Watch every format together."}));
    EXPECT_EQ(workspace->importFootage()->text(), QStringLiteral("Import footage…"));
    EXPECT_FALSE(workspace->rebuildPreviews()->isEnabled());
    EXPECT_FALSE(actions->review()->isEnabled());
    // The editor's transport sits at the foot of the column.
    EXPECT_EQ(view->transportBar()->parentWidget(), workspace);
    grab(*workspace);

    QTest::mouseClick(workspace->importFootage(), Qt::LeftButton);
    ASSERT_EQ(imports.size(), 1);
    // The plain button asks for an ordinary import: no AirDrop, no overlay, and no files chosen
    // beforehand.
    EXPECT_EQ(imports.first(), std::make_tuple(false, false, QList<QUrl>{}));

    session().setImporting(true);
    EXPECT_FALSE(workspace->importFootage()->isEnabled());
}

TEST_F(ViewerColumn, ClipsWithoutDestinationsAskWhereTheVideoIsGoing)
{
    // contentDesign() brings clips, so removing the destinations leaves a project that is past the
    // start prompt but has no format to preview. That is the one case for the destination prompt.
    VideoDesign design = contentDesign();
    design.destinations.clear();
    openViewer(design);
    EXPECT_EQ(workspace->body()->currentWidget(), workspace->destinationPrompt());
    EXPECT_EQ(labels(workspace->destinationPrompt()), QStringList{"Choose where this video is going"});
    EXPECT_FALSE(workspace->rebuildPreviews()->isEnabled());
    grab(*workspace);

    QTest::mouseClick(workspace->chooseDestinations(), Qt::LeftButton);
    EXPECT_TRUE(session().destinationsVisible());

    // Swaps the design in the running session instead of reopening the editor, which shows that
    // the body changes page by itself when destinations arrive.
    session().setDesign(twoFormats());
    EXPECT_EQ(workspace->body()->currentWidget(), workspace->mosaic());
}

TEST_F(ViewerColumn, PreviewModeAndVisibleFormatPickers)
{
    openViewer(twoFormats());
    EXPECT_EQ(items(workspace->previewMode()), (QStringList{"Multi-format", "Guided · one viewer"}));
    EXPECT_EQ(workspace->previewMode()->width(), 180);
    EXPECT_EQ(workspace->viewersLabel()->text(), QStringLiteral("VIEWERS"));
    EXPECT_EQ(workspace->counts()->text(), QStringLiteral("2 previews · 2 exports"));
    EXPECT_FALSE(workspace->visibleFormat()->isVisible());

    // An older project shown guided keeps its framing: one viewer with the note.
    choose(workspace->previewMode(), QStringLiteral("Guided · one viewer"));
    EXPECT_EQ(binding->value().previewPresentation, CreatorPreviewPresentation::guided);
    EXPECT_TRUE(workspace->visibleFormat()->isVisible());
    EXPECT_EQ(items(workspace->visibleFormat()), (QStringList{"TikTok", "YouTube"}));
    EXPECT_FALSE(workspace->cropGuides()->isVisible());
    EXPECT_TRUE(workspace->originalFraming()->isVisible());
    EXPECT_EQ(workspace->originalFraming()->text(), QStringLiteral("One format · original framing"));
    EXPECT_EQ(workspace->originalFraming()->toolTip(),
              QStringLiteral("This existing project keeps its original framing. Choose Guided when creating a new "
                             "project to compose on one wide canvas with crop guides."));

    // Earlier steps may already have refreshed frames, so the count is taken now and compared with
    // "greater than". Clearing the controller does the same for its call list: a match below must
    // come from picking the format.
    const int refreshes = motion->frameRefreshes;
    controller->clear();
    choose(workspace->visibleFormat(), QStringLiteral("YouTube"));
    EXPECT_EQ(session().profileID(), profileID(1));
    EXPECT_GT(motion->frameRefreshes, refreshes);
    EXPECT_TRUE(controller->calls.contains(QStringLiteral("setGuidedReferencePreview")));

    // "Multi-format" leaves a forced single viewer.
    session().setSingleViewer(true);
    choose(workspace->previewMode(), QStringLiteral("Multi-format"));
    EXPECT_EQ(binding->value().previewPresentation, CreatorPreviewPresentation::multiformat);
    EXPECT_FALSE(session().singleViewer());

    session().setExporting(true);
    EXPECT_FALSE(workspace->previewMode()->isEnabled());
}

TEST_F(ViewerColumn, GuidedCanvasShowsCropGuidesAndTheTogglesWriteTheirSettings)
{
    VideoDesign design = twoFormats();
    design.previewPresentation = CreatorPreviewPresentation::guided;
    // This flag is what separates the case from an older project shown guided: with it the crop
    // guides toggle appears, without it the note about original framing does.
    design.guidedCanvas = true;
    openViewer(design);
    EXPECT_TRUE(workspace->visibleFormat()->isVisible());
    EXPECT_TRUE(workspace->cropGuides()->isVisible());
    EXPECT_FALSE(workspace->originalFraming()->isVisible());
    EXPECT_TRUE(workspace->cropGuides()->isChecked());
    grab(*workspace->bar(), QStringLiteral("bar"));

    // Crop guides start checked, so one click stores false; the other two toggles store true. The
    // values are read from the settings store, which shows that the click was saved and did not
    // merely change the button.
    QTest::mouseClick(workspace->cropGuides(), Qt::LeftButton);
    QTest::mouseClick(workspace->safeAreas(), Qt::LeftButton);
    QTest::mouseClick(workspace->sectionHelp(), Qt::LeftButton);
    EXPECT_EQ(defaults.value(QStringLiteral("creator.platformCropGuides")), QVariant(false));
    EXPECT_EQ(defaults.value(QStringLiteral("creator.safeAreas")), QVariant(true));
    EXPECT_EQ(defaults.value(QStringLiteral("creator.sectionHelp")), QVariant(true));
    EXPECT_FALSE(workspace->cropGuides()->isChecked());

    EXPECT_EQ(workspace->safeAreas()->accessibleName(), QStringLiteral("Safe-area guides"));
    EXPECT_EQ(help(workspace->safeAreas()),
              QStringLiteral("Show approximate safe areas for text. These guides are never exported."));
    EXPECT_EQ(workspace->sectionHelp()->accessibleName(), QStringLiteral("Section help"));
    EXPECT_EQ(help(workspace->sectionHelp()),
              QStringLiteral("Turn section explanations on or off; hover a section to read its purpose."));
}

TEST_F(ViewerColumn, LinkPlatformsShowsThePanelUntilThePopupCloses)
{
    openViewer(twoFormats());
    EXPECT_EQ(help(workspace->linkPlatforms()),
              QStringLiteral("Combine identical linked platforms into one preview. Different versions keep their "
                             "own preview."));
    QTest::mouseClick(workspace->linkPlatforms(), Qt::LeftButton);
    EXPECT_TRUE(session().platformLinksVisible());
    ASSERT_TRUE(workspace->linkPopup());
    EXPECT_TRUE(workspace->linkPopup()->isVisible());
    // A fixed width, so text added to the panel has to wrap or grow it downwards.
    EXPECT_EQ(workspace->linkPanel()->width(), 370);
    grab(*workspace->linkPopup(), QStringLiteral("panel"));

    // A press on the button closes the popup, and is not replayed to open it again.
    QFrame* popup = workspace->linkPopup();
    // The button's centre is taken in global coordinates because the press is handed to the popup,
    // which sees positions relative to itself; this point lies outside its own rectangle.
    const QPoint onButton = workspace->linkPlatforms()->mapToGlobal(workspace->linkPlatforms()->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, popup->mapFromGlobal(QPointF(onButton)), QPointF(onButton),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // An open popup receives presses made outside it before other widgets do, so the event is sent
    // to the popup directly. sendEvent() is synchronous, and the checks below can follow without
    // waiting.
    QApplication::sendEvent(popup, &press);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(popup->testAttribute(Qt::WA_NoMouseReplay));
    EXPECT_FALSE(session().platformLinksVisible());

    session().setPreviewManipulating(true);
    EXPECT_FALSE(workspace->linkPlatforms()->isEnabled());
}

TEST_F(ViewerColumn, RebuildPreviewsPreparesUnlessATakeIsBusy)
{
    openViewer(twoFormats());
    QPushButton* rebuild = workspace->rebuildPreviews();
    EXPECT_EQ(rebuild->text(), QStringLiteral("Update previews"));
    // Readiness alone changes the wording: "Update previews" before the controller is ready,
    // "Rebuild previews" after. The same button is used throughout.
    controller->setReady(true);
    EXPECT_EQ(rebuild->text(), QStringLiteral("Rebuild previews"));
    ASSERT_TRUE(rebuild->isEnabled());

    // Raised by hand so that finding it lowered after the click shows the rebuild itself took care
    // of it.
    session().setPreviewRefreshNeeded(true);
    controller->clear();
    // The list of directories is kept apart from the recorded calls and needs its own clearing, or
    // an earlier prepare would make the exact comparison below fail.
    controller->preparedDirectories.clear();
    QTest::mouseClick(rebuild, Qt::LeftButton);
    EXPECT_EQ(controller->count(QStringLiteral("prepare")), 1);
    EXPECT_EQ(controller->preparedDirectories, QStringList{"/creations/ABC"});
    EXPECT_FALSE(session().previewRefreshNeeded());

    // While a take is prepared the whole bar is disabled and the rebuild does nothing.
    session().setPreparingMotion(true);
    EXPECT_FALSE(workspace->bar()->isEnabled());
    controller->clear();
    // Calls the host directly, since a click on the disabled bar would be swallowed by Qt and
    // prove nothing about the host's own check.
    view->viewerHost().rebuildPreviews();
    EXPECT_EQ(controller->count(QStringLiteral("prepare")), 0);
}

TEST_F(ViewerColumn, FramingBarEditsTheClipUnderThePlayhead)
{
    VideoDesign design = contentDesign();
    // Every part of this framing that the tests reset starts away from its neutral value, and a
    // crop is added, so a reset that touches too much or too little is noticed.
    VideoFraming moved(false, 0.2, 0.7, 2.5, 0.3, -0.4, 30);
    moved.crop.left = 0.25;
    // Framing is stored per clip and per profile. The key is the first profile's id, the same one
    // that profileID(0) returns after opening.
    design.clips[0].frames.insert(design.profiles().first().id(), moved);
    openViewer(design);
    const QString id = profileID(0);
    const QUuid clipID = design.clips[0].id;
    // Fetches the framing anew on each call. A copy taken once would keep the old values after an
    // edit, because the binding hands out the current design.
    const auto framing = [&] { return binding->value().clips[0].frames.value(id); };
    controller->setReady(true);
    EXPECT_FALSE(workspace->framingBar()->isVisible());
    session().setEditingFormatID(id);
    ASSERT_TRUE(workspace->framingBar()->isVisible());
    EXPECT_TRUE(workspace->framingBar()->isEnabled());
    EXPECT_EQ(items(workspace->framingTool()), (QStringList{"Transform", "Crop", "Distort"}));

    const QList<std::pair<QString, QString>> tools{
        {"Reset transform", "Drag to move · handles to scale · dot to rotate"},
        {"Reset crop", "Drag an edge to crop. Reset restores the picture."},
        {"Reset distort", "Drag a corner to reshape the picture."},
    };
    // The row number ties the table to the picker, so the table must keep the picker's order:
    // Transform, Crop, Distort. The loop ends on Distort, which the tool check after it relies on.
    for (int i = 0; i < tools.size(); ++i) {
        choose(workspace->framingTool(), items(workspace->framingTool()).at(i));
        EXPECT_EQ(workspace->resetFraming()->text(), tools[i].first);
        EXPECT_EQ(workspace->framingHint()->text(), tools[i].second);
        grab(*workspace->framingBar(), items(workspace->framingTool()).at(i).toLower());
    }
    EXPECT_EQ(session().formatTool(), FormatEditTool::distort);

    // The reset button acts on the tool in use, so Transform has to be picked again after the
    // loop.
    choose(workspace->framingTool(), QStringLiteral("Transform"));
    QTest::mouseClick(workspace->resetFraming(), Qt::LeftButton);
    // Starts from the original framing and changes just zoom, pan and rotation. Comparing whole
    // values then also proves that the rest, such as the left crop of 0.25, survived the reset.
    VideoFraming expected = moved;
    expected.zoom = 1;
    expected.panX = expected.panY = expected.rotation = 0;
    EXPECT_EQ(framing(), expected);

    QTest::mouseClick(workspace->fill(), Qt::LeftButton);
    expected.fill = true;
    EXPECT_EQ(framing(), expected);
    QTest::mouseClick(workspace->fit(), Qt::LeftButton);
    expected.fill = false;
    EXPECT_EQ(framing(), expected);

    // A zoom drag writes the project once, when it ends.
    ASSERT_TRUE(workspace->zoomSlider());
    EXPECT_LE(workspace->zoomSlider()->maximumWidth(), 400);
    QSlider* slider = workspace->zoomSlider()->slider();
    // Counting starts here, after the edits above, so the number covers the slider alone.
    int writes = 0;
    QObject::connect(binding.get(), &VideoDesignBinding::changed, [&] { ++writes; });
    // Setting a slider's value from code does not emit the pressed and released signals, so they
    // are emitted by hand to mark where the drag begins and ends. The two value changes between
    // them stand for mouse moves.
    emit slider->sliderPressed();
    slider->setValue(slider->value() + 20);
    slider->setValue(slider->value() + 20);
    EXPECT_EQ(writes, 0);
    emit slider->sliderReleased();
    EXPECT_EQ(writes, 1);
    // The reset above left the zoom at 1 and the slider then went up by 40 steps in total, so any
    // value above 1 shows that the drag reached the project.
    EXPECT_GT(framing().zoom, 1);
    (void)clipID;

    QTest::mouseClick(workspace->done(), Qt::LeftButton);
    EXPECT_FALSE(session().editingFormatID().has_value());
    EXPECT_FALSE(workspace->framingBar()->isVisible());

    // With no clip under the playhead the bar goes.
    session().setEditingFormatID(id);
    EXPECT_TRUE(workspace->framingBar()->isVisible());
    controller->setPosition(30);
    EXPECT_FALSE(workspace->framingBar()->isVisible());
}

TEST_F(ViewerColumn, ViewerActionsSwitchWorkspacesExpandAndOpenTheReview)
{
    openViewer(twoFormats());
    QToolButton* menuButton = actions->workspace();
    EXPECT_EQ(menuButton->accessibleName(), QStringLiteral("Editing workspace"));
    EXPECT_EQ(menuButton->text(), QStringLiteral("Workspace"));
    // The order of the entries matters beyond this check: tests trigger them by position, with 0
    // for Edit, 1 for Animation and 2 for Mask.
    QStringList entries;
    for (QAction* action : actions->workspaceMenu()->actions())
        entries.append(action->text());
    EXPECT_EQ(entries, (QStringList{"Edit", "Animation", "Mask"}));
    EXPECT_EQ(actions->expand()->size(), QSize(34, 28));
    EXPECT_EQ(actions->review()->size(), QSize(34, 28));
    grab(*actions, QStringLiteral("edit"));
    grab(*view, QStringLiteral("window"));

    actions->workspaceMenu()->actions().at(1)->trigger();
    EXPECT_EQ(session().creativeWorkspace(), CreatorEditingWorkspace::animation);
    EXPECT_EQ(menuButton->text(), QStringLiteral("Animation"));
    EXPECT_FALSE(actions->expand()->isEnabled());
    actions->workspaceMenu()->actions().at(0)->trigger();
    // For Edit the button goes back to the general word "Workspace", while the other entry tried
    // here puts its own name on the button.
    EXPECT_EQ(menuButton->text(), QStringLiteral("Workspace"));

    EXPECT_EQ(actions->expand()->accessibleName(), QStringLiteral("Expand viewer"));
    EXPECT_EQ(help(actions->expand()), QStringLiteral("Expand selected format"));
    QTest::mouseClick(actions->expand(), Qt::LeftButton);
    EXPECT_TRUE(session().singleViewer());
    EXPECT_EQ(session().profileID(), profileID(0));
    EXPECT_EQ(actions->expand()->accessibleName(), QStringLiteral("All formats"));
    EXPECT_EQ(help(actions->expand()), QStringLiteral("Return to all formats"));
    EXPECT_TRUE(actions->expand()->isChecked());
    grab(*actions, QStringLiteral("expanded"));
    QTest::mouseClick(actions->expand(), Qt::LeftButton);
    EXPECT_FALSE(session().singleViewer());

    // The review: disabled while previews build; pressed, it pauses and opens the edited output.
    EXPECT_EQ(actions->review()->accessibleName(), QStringLiteral("Full-screen review"));
    EXPECT_EQ(help(actions->review()), QStringLiteral("Watch the selected format full screen · Escape to return"));
    // Busy is switched on and off again to show that the button follows the controller both ways
    // and does not stay disabled.
    controller->setBusy(true);
    EXPECT_FALSE(actions->review()->isEnabled());
    controller->setBusy(false);
    ASSERT_TRUE(actions->review()->isEnabled());
    controller->clear();
    // Pending title text is committed first.
    const QUuid buffer = QUuid::createUuid();
    QStringList order;
    EditorTextBuffers::commits().insert(buffer, [&] { order.append(QStringLiteral("commit")); });
    QObject::connect(controller, &VideoEditorControllerInterface::playingChanged, [&] { order.append("paused"); });
    controller->setPlaying(true);
    // Starting playback can fire the same signal that the list records as "paused", so the list is
    // emptied before the click.
    order.clear();
    QTest::mouseClick(actions->review(), Qt::LeftButton);
    // The registry is reached statically and outlives this test, while the callback refers to a
    // local list. It has to be taken out before the test ends.
    EditorTextBuffers::commits().remove(buffer);
    EXPECT_EQ(order, (QStringList{"commit", "paused"}));
    // The editor's own controller is asked for nothing but a pause; the review gets a separate
    // controller, which the count below confirms.
    EXPECT_EQ(controller->calls, QStringList{"pause"});
    EXPECT_EQ(reviews, 1);
    VideoReviewWindow* review = view->viewerHost().reviewWindow();
    ASSERT_TRUE(review && review->window());
    EXPECT_TRUE(review->window()->isVisible());
    review->close();
}

// With clips but no destination the button stays enabled, unlike in an empty project. The press
// still pauses playback, but without a format to show no review controller is made.
TEST_F(ViewerColumn, ReviewWithoutAnOutputOnlyPauses)
{
    VideoDesign design = contentDesign();
    design.destinations.clear();
    openViewer(design);
    ASSERT_TRUE(actions->review()->isEnabled());
    controller->clear();
    QTest::mouseClick(actions->review(), Qt::LeftButton);
    EXPECT_EQ(controller->calls, QStringList{"pause"});
    EXPECT_EQ(reviews, 0);
}

} // namespace

TEST_F(ViewerColumn, TheAnimationWorkspaceShowsAndSavesTheSelectedTitlesPath)
{
    motion.reset(); // the editor's own movement state
    VideoDesign design = contentDesign();
    VideoTitle title = TimelineTestProject::title(7, 1, 3);
    title.text = QStringLiteral("Moving title");
    // Key times are fractions of the title's span, not seconds. This title runs from 1 to 3, so
    // the key at 0.5 falls at 1 + 0.5 × 2 = 2, the time the drag is expected to seek to.
    title.motionPath = QList<TitleMotionKeyframe>{CreatorMotionPose(-0.2, -0.1, 1, 0).key(0),
                                                  CreatorMotionPose(0, 0.05, 1, 0).key(0.5),
                                                  CreatorMotionPose(0.2, 0.1, 1, 0).key(1)};
    design.titles.append(title);
    openViewer(design);
    controller->setReady(true);
    session().setSelection(VideoTimelineSelection::title(title.id));
    session().openCreativeWorkspace(CreatorEditingWorkspace::animation);
    QCoreApplication::processEvents();

    PreviewTile* tile = nullptr;
    // The search also returns hidden tiles, so visibility decides which one is used. A hidden tile
    // would have no useful size for the positions worked out below.
    for (PreviewTile* each : workspace->findChildren<PreviewTile*>())
        if (each->isVisible())
            tile = each;
    ASSERT_TRUE(tile);
    QWidget* path = tile->motionPath();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->isVisible());
    grab(*workspace, QStringLiteral("animation-path"));

    // The middle key stands at the title's placement (0.5, 0.2) plus its offset; dragging it to the
    // right saves it at its time as one undo step.
    const QPoint key = QPointF(tile->width() * 0.5, tile->height() * 0.25).toPoint();
    // QTest delivers events straight to the widget it is given, even if another covers it. This
    // check makes sure that a real click at the point would land on the path editor too.
    ASSERT_EQ(tile->childAt(key), path);
    const QPoint from = path->mapFrom(tile, key);
    QTest::mousePress(path, Qt::LeftButton, {}, from);
    QTest::mouseMove(path, from + QPoint(20, 0));
    QTest::mouseRelease(path, Qt::LeftButton, {}, from + QPoint(20, 0));
    EXPECT_EQ(controller->seeks.last(), 2);
    const QList<TitleMotionKeyframe> keys = session().motion().motionKeys(session());
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[1].fraction, 0.5);
    // Offsets are stored as a share of the tile's width. The key started at 0, so moving it by 20
    // pixels gives 20 / width; the tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(keys[1].x, 20.0 / tile->width(), 0.01);
    EXPECT_EQ(session().history().undoSnapshots().size(), 1);
}

TEST_F(ViewerColumn, TheMaskWorkspaceDrawsFromThePanelOverTheSelectedClip)
{
    openViewer(contentDesign());
    controller->setReady(true);
    controller->maskCorners = Geometry::Rect{{0.1, 0.1}, {0.8, 0.8}};
    const QUuid clipID = TimelineTestProject::uid(1);
    session().setSelection(VideoTimelineSelection::video(clipID));
    actions->workspaceMenu()->actions().at(2)->trigger();
    ASSERT_EQ(session().creativeWorkspace(), CreatorEditingWorkspace::mask);
    QTest::qWait(20); // the viewer row settles to the workspace's pane heights

    auto* pane = view->lowerPane()->currentWidget()->findChild<EditorMaskPane*>();
    ASSERT_TRUE(pane && pane->workspace());
    CreatorMaskWorkspace& panel = *pane->workspace();
    EXPECT_TRUE(panel.isVisible());
    // Looks the tile up afresh on every call, because resizing the viewer replaces tiles and a
    // kept pointer could be left dangling. Returns null if no tile is visible.
    const auto shownTile = [this]() -> PreviewTile* {
        for (PreviewTile* each : workspace->findChildren<PreviewTile*>())
            if (each->isVisible())
                return each;
        return nullptr;
    };

    // "Draw mask" in the panel starts drawing on the preview; a closed outline becomes the clip's mask
    // in the edited output.
    QTest::mouseClick(panel.drawButton(), Qt::LeftButton);
    QTest::qWait(20);
    PreviewTile* tile = shownTile();
    ASSERT_TRUE(tile && tile->mask());
    auto* overlay = qobject_cast<CreatorMaskOverlay*>(tile->mask());
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isDrawing());
    // Given as shares of the tile so that they fit any size. The points do not lie on one line,
    // for (0.2, 0.2), (0.5, 0.5) and (0.25, 0.75) span a real triangle.
    const QList<QPoint> clicks{QPoint(tile->width() / 5, tile->height() / 5),
                               QPoint(tile->width() / 2, tile->height() / 2),
                               QPoint(tile->width() / 4, tile->height() * 3 / 4)};
    for (const QPoint& click : clicks)
        QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->mapFrom(tile, click));
    grab(*view, QStringLiteral("drawing"));
    // The panel is laid out whole: no control squeezed below its height.
    EXPECT_EQ(panel.drawButton()->height(), panel.drawButton()->sizeHint().height());
    EXPECT_GE(panel.height(), panel.heightForWidth(panel.width()));
    // Return closes the outline, so the three clicks become three points without a fourth click on
    // the first.
    QTest::keyClick(overlay, Qt::Key_Return);
    // Read back through the host for this clip and the edited profile, the place where the
    // finished mask has to arrive. The copy is kept to compare with after the resize further down.
    const std::optional<CreatorMaskConfiguration> mask
        = view->viewerHost().maskBinding(clipID, *session().editedProfileID()).get();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->mode, CreatorMaskConfiguration::Mode::polygon);
    EXPECT_EQ(mask->points.size(), 3);
    EXPECT_FALSE(session().maskDrawing());
    EXPECT_EQ(panel.drawButton()->text(), "Draw mask");
    EXPECT_TRUE(panel.optionsRow()->isVisible());
    QTest::qWait(20);
    grab(*view, QStringLiteral("polygon"));

    // A tile made anew while drawing (the viewer resized) takes its outline editor with it: drawing
    // ends, the mask stays.
    QTest::mouseClick(panel.drawButton(), Qt::LeftButton);
    EXPECT_TRUE(session().maskDrawing());
    // The size has to differ from the one set on opening, 1280 × 820, since it is the change that
    // makes the tile anew.
    view->resize(1180, 760);
    QTest::qWait(20);
    EXPECT_FALSE(session().maskDrawing());
    EXPECT_EQ(panel.drawButton()->text(), "Draw mask");
    EXPECT_EQ(view->viewerHost().maskBinding(clipID, *session().editedProfileID()).get(), mask);
    ASSERT_TRUE(shownTile() && shownTile()->mask());
}

namespace {

// The editor's share of the application window (1380 × 900 by default, 1100 × 640 at least) beside
// the application's sidebar (230 points, 210 at least).
struct WindowFit {
    const char* name;
    QSize size;
    bool inspector;
    bool mixer;
};

// Adds the parameter to the same fixture, so openViewer() and its widgets are available and the
// test body runs once for each row of the table.
class ViewerColumnFit : public ViewerColumn, public ::testing::WithParamInterface<WindowFit> {};

} // namespace

TEST_P(ViewerColumnFit, NothingOverlapsOrIsCutOff)
{
    VideoDesign design = contentDesign();
    // Three formats side by side make the viewer row tighter than the one or two used elsewhere,
    // which matters most at the smallest width.
    design.destinations = {D::tikTok, D::instagramReels, D::youtubeShorts};
    openViewer(design);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    controller->setReady(true);
    session().setRegionSelection(VideoTimelineSelection::video(TimelineTestProject::uid(1)));
    session().setInspectorVisible(GetParam().inspector);
    session().setMixerVisible(GetParam().mixer);

    const QStringList faults = layoutFaultsAt(*view, GetParam().size);
    grab(*view);
    // All faults are gathered first and printed one per line, so a single run shows everything
    // wrong at that size.
    EXPECT_EQ(faults, QStringList()) << faults.join(QLatin1Char('\n')).toStdString();
    // The tile's own "Animation" button sits inside the tile, whole.
    const QList<PreviewTile*> tiles = workspace->findChildren<PreviewTile*>();
    // Without this check the loop would pass without looking at anything if no tile had been
    // built.
    ASSERT_FALSE(tiles.isEmpty());
    for (const PreviewTile* tile : tiles) {
        const QToolButton* animation = tile->animationButton();
        EXPECT_TRUE(animation->isVisible());
        // geometry() is relative to the button's parent, so comparing it with the tile's own
        // rectangle holds for a button placed directly in the tile.
        EXPECT_TRUE(tile->rect().contains(animation->geometry()))
            << tile->width() << " wide, button " << animation->x() << "+" << animation->width();
    }
}

// The last argument names each case after its row, which makes failures readable. Such names must
// be unique and made of letters, digits and underscores, or the test library rejects them.
INSTANTIATE_TEST_SUITE_P(Sizes, ViewerColumnFit,
                         testing::Values(WindowFit{"DefaultInspectorOpen", {1145, 900}, true, false},
                                         WindowFit{"DefaultInspectorClosed", {1145, 900}, false, false},
                                         WindowFit{"MinimumInspectorOpen", {885, 640}, true, false},
                                         WindowFit{"MinimumInspectorClosed", {885, 640}, false, false},
                                         WindowFit{"DefaultMixer", {1145, 900}, true, true},
                                         WindowFit{"MinimumMixer", {885, 640}, false, true}),
                         [](const testing::TestParamInfo<WindowFit>& info) { return std::string(info.param.name); });

TEST_F(ViewerColumn, AFrameByFrameTitleDragIsKeyedAtThePlayheadOnRelease)
{
    motion.reset(); // the editor's own movement state
    VideoDesign design = contentDesign();
    VideoTitle title = TimelineTestProject::title(7, 1, 3);
    title.text = QStringLiteral("Posed title");
    design.titles.append(title);
    openViewer(design);
    controller->setReady(true);
    // With the path guides off there is no path to grab, so dragging the title itself sets its
    // pose at the playhead.
    session().setMotionPathGuides(false);
    session().setSelection(VideoTimelineSelection::title(title.id));
    session().openCreativeWorkspace(CreatorEditingWorkspace::animation);
    // Time 2 lies inside the title's span of 1 to 3. Outside it there would be no title on the
    // preview to drag.
    controller->seek(2);
    QCoreApplication::processEvents();
    // The overlay edits the one pose the editor saves.
    EXPECT_EQ(view->viewerHost().frameMotionPreview(), session().motion().frameMotionPreview());

    VideoPreviewOverlay* overlay = nullptr;
    for (PreviewTile* tile : workspace->findChildren<PreviewTile*>())
        if (tile->isVisible())
            overlay = tile->findChild<VideoPreviewOverlay*>();
    ASSERT_TRUE(overlay);
    // The overlay creates its title items some time after the selection, so the test polls for up
    // to 5 seconds instead of expecting the item at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->titleItem(title.id) != nullptr; }, 5000));
    const Geometry::Point center = overlay->titleItem(title.id)->center();
    const QPoint from(int(std::lround(center.x)), int(std::lround(center.y)));
    const QPoint to = from + QPoint(30, 0);
    // A scroll area takes its mouse events on the viewport, so the drag is sent there and not to
    // the overlay itself.
    QWidget* surface = overlay->viewport();
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    // The drag goes through a point in between, with events processed after each move, so the
    // overlay has a live drag to follow before the release. Only the total of 30 pixels counts in
    // the result.
    QTest::mouseMove(surface, from + QPoint(10, 0));
    QCoreApplication::processEvents();
    QTest::mouseMove(surface, to);
    QCoreApplication::processEvents();
    grab(*workspace, QStringLiteral("frame-pose-drag"));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();

    const CreatorMotionItem item = CreatorMotionItem::title(title.id);
    // Asks for the pose at time 2 from the saved design, not from the live preview, so the check
    // fails if the drag was shown but not stored.
    const CreatorMotionPose keyed = CreatorMotionKeyEditing::pose(2, item, profileID(0), binding->value());
    EXPECT_NEAR(keyed.x, 30.0 / overlay->width(), 0.01);
    EXPECT_FALSE(session().motion().motionKeys(session()).isEmpty());
    // After the release nothing is left pending: the pose has become a key, and the whole drag
    // counts as one undo step.
    EXPECT_FALSE(session().framePoseChanged());
    EXPECT_EQ(session().history().undoSnapshots().size(), 1);
}

TEST_F(ViewerColumn, ASelected3DTitleTurnsWithItsControlAndTheArrowKeysOfTheEditorWindow)
{
    VideoDesign design = contentDesign();
    VideoTitle title = TimelineTestProject::title(7, 1, 3);
    title.text = QStringLiteral("Tour");
    title.threeD = Creator3DTextConfiguration();
    design.titles.append(title);
    openViewer(design);
    // Keyboard focus needs an active window. Without this the focus check and the arrow keys
    // further down could not work.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    controller->setReady(true);
    session().setSelection(VideoTimelineSelection::title(title.id));
    controller->seek(2);
    QCoreApplication::processEvents();

    VideoPreviewOverlay* overlay = nullptr;
    for (PreviewTile* tile : workspace->findChildren<PreviewTile*>())
        if (tile->isVisible())
            overlay = tile->findChild<VideoPreviewOverlay*>();
    ASSERT_TRUE(overlay);
    // Waits for the tool bar as well as the item, since the click below needs the position of one
    // of its buttons.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const PreviewTitleItem* item = overlay->titleItem(title.id);
        return item && item->toolBar();
    }, 5000));
    PreviewTitleItem* item = overlay->titleItem(title.id);
    // The button is an area within the title's tool bar and not a widget of its own, so the click
    // goes to the overlay's viewport at the centre of that area.
    const QPointF button = item->toolBar()->buttonRect(PreviewTitleToolBar::Button::rotate3D).center();
    QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, button.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->orientationControl() != nullptr; }, 5000));
    auto* control = qobject_cast<Creator3DOrientationControl*>(item->orientationControl());
    ASSERT_TRUE(control);

    // Once the control holds the focus, the arrow keys turn the title instead of stepping frames.
    const QPoint middle = control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(control->hasFocus());
    // The number of seeks before the key presses. An unchanged number afterwards shows that the
    // window did not also take the arrows as frame steps.
    const qsizetype seeks = controller->seeks.size();
    QTest::keyClick(control, Qt::Key_Right);
    QTest::keyClick(control, Qt::Key_Up, Qt::ShiftModifier);
    // Copies the last title's settings from the current design each time. That is the title
    // appended above, and it must still have its 3D settings, as the optional is read without a
    // check.
    const auto threeD = [&] { return *binding->value().titles.last().threeD; };
    // The title starts from the default 3D settings, so these numbers are those defaults plus one
    // key step each. Changing a default or a step size changes what is expected here.
    EXPECT_EQ(threeD().yaw, -13);
    EXPECT_EQ(threeD().pitch, 9);
    EXPECT_EQ(controller->seeks.size(), seeks);
    grab(*workspace, QStringLiteral("3d-orientation"));

    QTest::mousePress(control, Qt::LeftButton, {}, middle);
    QTest::mouseMove(control, middle + QPoint(12, 0));
    QTest::mouseMove(control, middle + QPoint(24, 0));
    QTest::mouseRelease(control, Qt::LeftButton, {}, middle + QPoint(24, 0));
    // Continues from the yaw left by the keys: crossing the full width would turn the title by 85
    // degrees. On a control 170 wide, for instance, 24 pixels add 12 degrees and give -1. The
    // tight tolerance leaves no room for rounding to whole degrees.
    EXPECT_NEAR(threeD().yaw, -13 + 24 * 170.0 / (2 * control->width()), 1e-9);
    EXPECT_FALSE(session().previewManipulating());
}

// Builds its own panes, because openViewer() installs no mixer. The fixture's workspace and
// actions pointers therefore stay null in this test.
TEST_F(ViewerColumn, TheMixerStaysStillWhenPlaybackStartsAndStops)
{
    VideoDesign design = contentDesign();
    design.destinations = {D::tikTok, D::instagramReels, D::youtubeShorts};
    VideoTimelineEditorView::Panes panes;
    panes.viewer = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        return new ViewerWorkspace(view.viewerHost(), parent);
    };
    panes.mixer = [](VideoTimelineEditorView& view, QWidget* parent) -> QWidget* {
        return new MixerWorkspace(view.session(), parent);
    };
    open(design, std::move(panes));
    view->resize(1145, 900);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    controller->setReady(true);
    const QString phase = QStringLiteral("Linked previews ready \u00b7 only one preview plays audio.");
    controller->setPhase(phase);
    session().setMixerVisible(true);
    QTest::qWait(50);
    auto* mixer = view->lowerPane()->findChild<MixerWorkspace*>();
    ASSERT_TRUE(mixer && mixer->isVisible());
    // Takes three readings, since the pane can keep its geometry while something inside moves the
    // mixer, and a taller status bar would push both.
    const auto where = [&] {
        return std::tuple{view->lowerPane()->geometry(), mixer->mapTo(view.get(), QPoint(0, 0)),
                          view->statusBar()->height()};
    };
    // Finds the label by its text and returns a guarded pointer, which turns null if the label is
    // deleted. Comparing pointers tells the same label from a new one with equal text.
    const auto statusText = [&] {
        for (QLabel* label : view->statusBar()->findChildren<QLabel*>())
            if (label->text() == phase && label->isVisible())
                return QPointer<QLabel>(label);
        return QPointer<QLabel>();
    };
    // The reference for every comparison below, so it is taken after the wait, once the mixer has
    // settled.
    const auto still = where();
    const QPointer<QLabel> shown = statusText();
    ASSERT_TRUE(shown);
    grab(*view, QStringLiteral("stopped"));

    // Playing moves the playhead on every frame; the status row keeps its text where it is.
    for (const bool playing : {true, false, true}) {
        controller->setPlayback(playing ? 1 : 0);
        QTest::qWait(20);
        EXPECT_EQ(where(), still) << (playing ? "playing" : "stopped");
        // Frames are stepped just while playing: six of them at 30 per second, from 1/30 up to
        // 6/30 = 0.2 seconds. The wait after each gives the layout a chance to shift.
        for (int frame = 1; playing && frame <= 6; ++frame) {
            controller->setPosition(frame / 30.0);
            QTest::qWait(20);
            EXPECT_EQ(where(), still) << "frame " << frame;
        }
        EXPECT_EQ(statusText(), shown) << "the status row was made again";
    }
    grab(*view, QStringLiteral("playing"));

    // When the pane does move (a shorter window), what reaches the screen is the pane painted
    // anew: no value label is left at its old place.
    const int top = view->lowerPane()->mapTo(view.get(), QPoint(0, 0)).y();
    view->resize(1145, 893);
    QTest::qWait(50);
    const QRect pane(view->lowerPane()->mapTo(view.get(), QPoint(0, 0)), view->lowerPane()->size());
    ASSERT_NE(pane.top(), top) << "the pane did not move";
    // grabWindow() reads what is on the screen, while grab() further down has the widget paint
    // itself again. Leftovers from the old position can appear in the first but not in the second.
    // Both are converted to one format without transparency so that pixels compare directly.
    const QImage shownPixels = view->screen()->grabWindow(view->winId(), pane.x(), pane.y(), pane.width(),
                                                           pane.height()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage painted = view->grab(pane).toImage().convertToFormat(QImage::Format_RGB32);
    // Has to hold before the loop, which uses one pair of coordinates for both images.
    ASSERT_EQ(shownPixels.size(), painted.size());
    // Counts differing pixels instead of stopping at the first, so a failure shows how large the
    // stale area is.
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differing += shownPixels.pixel(x, y) != painted.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // saveScreen() takes a widget, so the captured image is put into a label of the same size to
    // be saved like the other grabs.
    QLabel shownOnScreen;
    shownOnScreen.setPixmap(QPixmap::fromImage(shownPixels));
    shownOnScreen.resize(shownPixels.size());
    saveScreen(shownOnScreen, QStringLiteral("moved-on-screen"));
}
