#include "EditorWindowFixture.h"

#include "editor/ui/CreatorExportReview.h"
#include "editor/ui/EditorContainers.h"
#include "editor/ui/EditorShortcutButton.h"
#include "editor/ui/EditorSidebar.h"
#include "editor/ui/EditorWindowSheets.h"
#include "inspector/InspectorPanelState.h"
#include "inspector/ui/VideoClipInspectorPage.h"
#include "viewer/FramingSession.h"
#include "viewer/ViewerHost.h"
#include "timeline/ui/TimelineLanes.h"
#include "timeline/ui/VideoTimelineView.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "support/EventLoopWait.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"
#include "ui/OverflowRow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The text a user reads: a doubled "&" shows as one.
QString shownText(const QAction* action)
{
    return QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Separators become a dash, so a comparison covers the grouping of a menu as well as its entries
// and their order.
QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("—") : shownText(action));
    return texts;
}

// Matches the text as shown, so a caller writes a single "&" for an entry that stores two. Only
// this menu's own entries are searched, not its submenus; the result is null when none matches.
QAction* action(const QMenu* menu, const QString& text)
{
    for (QAction* entry : menu->actions())
        if (shownText(entry) == text)
            return entry;
    return nullptr;
}

// Searches all descendants of the root, not just direct children, and compares the stored text
// exactly. The first match wins, and null means there was none.
QPushButton* pushButton(QWidget& root, const QString& text)
{
    for (QPushButton* button : root.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The editor's share of the application window (1380 × 900 by default, 1100 × 640 at least) beside
// the application's sidebar.
constexpr QSize defaultEditorSize{1145, 900};
// The application's sidebar takes 1380 − 1145 = 235 of the default width and 1100 − 885 = 215 of
// the smallest. The heights are the full window heights.
constexpr QSize minimumEditorSize{885, 640};

// Each test starts with a view that is open on the standard content but not yet shown, so it can
// choose the size or replace the view before anything appears.
class EditorWindowView : public EditorWindowFixture {
protected:
    void SetUp() override
    {
        int listings = 0;
        open(contentDesign());
        // The real device listing is replaced by one that counts its calls and finds no inputs. It
        // is installed before the window is first shown, so the listing made on appearance is
        // counted too.
        view->session().setAudioDevices({[this] {
                                             ++deviceListings;
                                             return QList<VoiceoverInput>{};
                                         },
                                         {}});
        (void)listings;
    }

    // Waits until the window is active, because key events and focus checks depend on it. A fatal
    // failure in here ends only this helper, not the test that called it.
    void show(QSize size = {1200, 820})
    {
        view->resize(size);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    // Shortcuts can have two forms: true gives the one in the sidebar, false the one in the
    // toolbar.
    EditorShortcutButton* control(EditorShortcut shortcut, bool sidebar) const
    {
        return view->shortcutControls().control(shortcut, sidebar);
    }

    int deviceListings = 0;
};

} // namespace

// Appearance and disappearance are observed through the controller's counts: "configure" when the
// editor becomes active, "cancel" when it stops being so.
TEST_F(EditorWindowView, ShowingAndHidingRunAppearanceOnceEach)
{
    show();
    EXPECT_TRUE(session().editorActive());
    EXPECT_EQ(controller->count(QStringLiteral("configure")), 1);
    EXPECT_EQ(deviceListings, 1) << "the audio devices are listed on appearance";
    view->hide();
    // Hiding is not acted on at once, so the test waits for the session to become inactive before
    // it counts.
    ASSERT_TRUE(waitUntil([&] { return !session().editorActive(); }));
    EXPECT_EQ(controller->count(QStringLiteral("cancel")), 1);
    view->hide();
    // Hiding a hidden window changes nothing. The events are run so that a late second "cancel"
    // would show up in the count below.
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->count(QStringLiteral("cancel")), 1);
    // A hide and a show in one turn of the event loop leave the editor as it was.
    view->show();
    EXPECT_TRUE(session().editorActive());
    view->hide();
    view->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(session().editorActive());
    // The first show made one, the show after the completed hide made the second, and the hide and
    // show within one turn added none: 1 + 1 + 0 = 2.
    EXPECT_EQ(controller->count(QStringLiteral("configure")), 2);

    // The controller's busy flag ends runs through the session.
    session().setExporting(true);
    // The flag has to rise before it can fall. Exporting was set by hand above, and the fall alone
    // clears it.
    controller->setBusy(true);
    controller->setBusy(false);
    EXPECT_FALSE(session().exporting());
}

TEST_F(EditorWindowView, SidebarCollapsesToIconsAndIsDisabledDuringATake)
{
    show();
    EditorSidebar* sidebar = view->sidebar();
    QToolButton* toggle = sidebar->collapseButton();
    EXPECT_EQ(sidebar->width(), 146);
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Toggle sidebar"));
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Collapse sidebar"));
    EXPECT_EQ(toggle->text(), QStringLiteral("Sidebar"));
    // The two forms of a shortcut may differ in their visible text, here "Media" and "Import", yet
    // both go by the same accessible name.
    EXPECT_EQ(control(EditorShortcut::media, true)->visibleText(), QStringLiteral("Media"));
    EXPECT_EQ(control(EditorShortcut::media, false)->visibleText(), QStringLiteral("Import"));
    EXPECT_EQ(control(EditorShortcut::media, false)->accessibleName(), QStringLiteral("Media"));
    EXPECT_EQ(control(EditorShortcut::captions, true)->toolTip(),
              QStringLiteral("Create captions or drag an animated style onto a title track"));
    EXPECT_TRUE(control(EditorShortcut::text, true)->toolTip().isEmpty());
    // Only visible labels are collected, since the same labels are hidden rather than shown once
    // the sidebar collapses.
    QStringList headers;
    for (QLabel* label : sidebar->findChildren<QLabel*>())
        if (label->isVisible())
            headers.append(label->text());
    EXPECT_EQ(headers, (QStringList{"CREATE", "WORKSPACE"}));
    saveScreen(*view, QStringLiteral("expanded"));

    QTest::mouseClick(toggle, Qt::LeftButton);
    // The fallback is true, so a key that was never written would read as expanded and fail here.
    // Reading false proves that the value was stored.
    EXPECT_FALSE(defaults.boolValue(QStringLiteral("creator.editorSidebarExpanded"), true)) << "written at once";
    EXPECT_EQ(sidebar->width(), 48);
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Expand sidebar"));
    // Collapsing empties only the sidebar form's text; the toolbar form of the same shortcut keeps
    // its own.
    EXPECT_TRUE(control(EditorShortcut::effects, true)->visibleText().isEmpty());
    EXPECT_EQ(control(EditorShortcut::effects, false)->visibleText(), QStringLiteral("Effects"));
    for (QLabel* label : sidebar->findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible()) << "headers become dividers";
    QCoreApplication::processEvents(); // the pending layout, as before any paint
    EditorShortcutButton* effects = control(EditorShortcut::effects, true);
    // The button's corner is mapped into the sidebar's coordinates, so the check covers the
    // layout's offset as well as the icon's size.
    EXPECT_LE(effects->mapTo(sidebar, effects->rect().bottomRight()).x(), 48) << "icons stay inside the column";
    saveScreen(*view, QStringLiteral("collapsed"));

    // This one session flag is enough to disable the sidebar, the toolbar, the workspace switch,
    // the export button and the lower pane.
    session().setPreparingMotion(true);
    EXPECT_FALSE(sidebar->isEnabled());
    EXPECT_FALSE(view->toolbar()->isEnabled());
    EXPECT_FALSE(view->workspaceSwitch()->isEnabled());
    EXPECT_FALSE(view->exportButton()->isEnabled());
    EXPECT_FALSE(view->lowerPane()->isEnabled());
}

TEST_F(EditorWindowView, MenusListTheirEntriesAndEditThroughTheHistory)
{
    show();
    QMenu* media = control(EditorShortcut::media, true)->menu();
    EXPECT_EQ(action(media, QStringLiteral("Imported media & relink…"))->text(),
              QStringLiteral("Imported media && relink…")) << "no mnemonic taken from the \"&\"";
    EXPECT_EQ(actionTexts(media), (QStringList{"Import video or RED RAW…", "Import music or audio…",
                                               "From phone…", "—", "Imported media & relink…",
                                               "Import settings…"}));
    QMenu* graphics = control(EditorShortcut::graphics, false)->menu();
    EXPECT_EQ(actionTexts(graphics),
              (QStringList{"My overlays…", "—", "Image or logo…", "Video overlay…", "Rectangle", "Ellipse"}));
    QMenu* audio = control(EditorShortcut::audio, true)->menu();
    EXPECT_EQ(actionTexts(audio), (QStringList{"Audio mixer", "Import audio…", "Record voiceover…"}));
    EXPECT_FALSE(action(audio, QStringLiteral("Record voiceover…"))->isEnabled()) << "no preview yet";
    QMenu* text = control(EditorShortcut::text, true)->menu();
    // Fatal, because the next line indexes the second entry to reach its submenu of title presets.
    ASSERT_EQ(text->actions().size(), 2);
    EXPECT_EQ(actionTexts(text->actions()[1]->menu()),
              (QStringList{"Album teaser", "Cinematic credits", "Minimal premiere", "Bold music poster"}));

    // A click on a menu shortcut opens its menu below the control.
    QTest::mouseClick(control(EditorShortcut::graphics, false), Qt::LeftButton);
    EXPECT_TRUE(graphics->isVisible());
    saveScreen(*graphics, QStringLiteral("menu"));
    graphics->hide();

    QToolButton* undo = view->toolbar()->undoButton();
    QToolButton* redo = view->toolbar()->redoButton();
    // A freshly opened design has no history, so both buttons start disabled. The first edit
    // enables undo only.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(undo->toolTip(), QStringLiteral("Undo edit \u00b7 Ctrl-Z"));
    EXPECT_EQ(redo->toolTip(), QStringLiteral("Redo edit \u00b7 Shift-Ctrl-Z"));
    // The action is triggered directly, with its menu closed. The graphics then go 1, 0, 1 through
    // the edit, the undo and the redo.
    action(graphics, QStringLiteral("Rectangle"))->trigger();
    ASSERT_EQ(binding->value().graphics.size(), 1);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_TRUE(binding->value().graphics.isEmpty());
    EXPECT_TRUE(undo->isEnabled() || redo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    QTest::mouseClick(redo, Qt::LeftButton);
    EXPECT_EQ(binding->value().graphics.size(), 1);

    // While locked every shortcut and its entries are disabled, and so is the toolbar.
    session().setImporting(true);
    EXPECT_FALSE(control(EditorShortcut::text, true)->isEnabled());
    EXPECT_FALSE(control(EditorShortcut::settings, true)->isEnabled());
    EXPECT_FALSE(view->toolbar()->isEnabled());
    EXPECT_FALSE(view->exportButton()->isEnabled());
    session().setImporting(false);
}

TEST_F(EditorWindowView, HandAndBladeKeysPlaceTheirSurfacesOverTheLanes)
{
    // Sends the key to whichever widget has the focus, as the keyboard would, and to the view when
    // none has. The focus moves during this test, so it is looked up again at each press.
    const auto press = [this](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view.get(), key);
    };
    // With an output to frame, Hand opens its framing and leaves the timeline on Select.
    show(defaultEditorSize);
    press(Qt::Key_H);
    // The key does not leave the Hand active: the edited format is set instead, and the tool reads
    // Select.
    EXPECT_EQ(session().tool(), EditorTool::select);
    EXPECT_TRUE(session().editingFormatID().has_value());

    // Without one, the Hand stays and its surface lies over the lanes.
    VideoDesign noOutputs = contentDesign();
    noOutputs.destinations.clear();
    // The old view and its widgets go away here, so the timeline and its lanes are looked up only
    // after the new view is open.
    view.reset();
    open(noOutputs);
    show(defaultEditorSize);
    auto* timeline = view->findChild<VideoTimelineView*>();
    ASSERT_NE(timeline, nullptr);
    TimelineLanes* lanes = timeline->lanes();
    press(Qt::Key_H);
    EXPECT_EQ(session().tool(), EditorTool::hand);
    ASSERT_NE(lanes->handSurface(), nullptr);
    EXPECT_TRUE(lanes->handSurface()->isVisible());
    saveScreen(*view, QStringLiteral("hand"));

    // Escape on the surface, once it has the keyboard, goes back to Select and removes it.
    QTest::mouseClick(lanes->handSurface(), Qt::LeftButton, {}, QPoint(40, 60));
    press(Qt::Key_Escape);
    EXPECT_EQ(session().tool(), EditorTool::select);
    // The surface is removed, not just hidden, so the accessor gives null and the pointer must be
    // read anew each time.
    EXPECT_EQ(lanes->handSurface(), nullptr);

    press(Qt::Key_B);
    EXPECT_EQ(session().tool(), EditorTool::blade);
    ASSERT_NE(lanes->bladeGuide(), nullptr);
    // Choosing another tool is enough to remove the blade's guide; no Escape is needed.
    press(Qt::Key_A);
    EXPECT_EQ(lanes->bladeGuide(), nullptr);
}

// Undo, redo and play are sent to the window as keys, then Space is sent to a text field inside
// it, where it must type a space and leave playback alone.
TEST_F(EditorWindowView, KeysReachTheSessionUnlessATextFieldHasTheFocus)
{
    show();
    QMenu* graphics = control(EditorShortcut::graphics, true)->menu();
    action(graphics, QStringLiteral("Ellipse"))->trigger();
    ASSERT_EQ(binding->value().graphics.size(), 1);

    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(binding->value().graphics.isEmpty());
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(binding->value().graphics.size(), 1);

    // The controller is made ready by hand before Space is pressed to start playback.
    controller->m_ready = true;
    controller->clear();
    QTest::keyClick(view.get(), Qt::Key_Space);
    EXPECT_TRUE(controller->playing());

    // The field is placed inside the viewer pane, so it is a descendant of the editor and its keys
    // pass where the window's own shortcuts apply. The pane owns it and deletes it.
    auto* field = new QLineEdit(view->viewerPane());
    field->show();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    // Playback is compared with its state just before the key, so the check shows that Space left
    // it as it was, whichever state that is.
    const bool playing = controller->playing();
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(controller->playing(), playing);
    EXPECT_EQ(field->text(), QStringLiteral(" "));
}

// The inspector's width follows from the width of the viewer row, and the viewer gets what
// remains.
TEST_F(EditorWindowView, ViewerRowGivesTheInspectorItsWidth)
{
    session().setInspectorVisible(true);
    show({1200, 820});
    // One pixel lies between the panes in both cases: 700 − 260 − 439 = 1 and 1200 − 310 − 889 =
    // 1.
    for (auto [row, inspector, viewer] : {std::tuple{700, 260, 439}, std::tuple{1200, 310, 889}}) {
        // The window is wider than the row by whatever stands beside it, so that difference is
        // added to the wanted width. If the row were 146 narrower than the window, a row of 700
        // would need a window of 846.
        view->resize(row + view->width() - view->viewerRow()->width(), 820);
        // The row is captured by an initializer because a C++17 lambda cannot capture a structured
        // binding by name.
        ASSERT_TRUE(QTest::qWaitFor([&, row = row] { return view->viewerRow()->width() == row; }));
        EXPECT_EQ(view->inspectorPane()->width(), inspector);
        EXPECT_EQ(view->viewerPane()->width(), viewer);
        EXPECT_TRUE(view->inspectorPane()->isVisible());
    }
    EXPECT_EQ(view->toolbar()->inspectorButton()->toolTip(), QStringLiteral("Hide inspector"));
    EXPECT_EQ(CreatorSectionHint::of(view->inspectorPane(), false)->text(),
              QStringLiteral("Select a clip for its controls, or a track FX slot for effects on the entire track. "
                             "Clip opacity and track opacity are separate."));
    EXPECT_EQ(CreatorSectionHint::of(view->viewerPane(), false)->text(),
              QStringLiteral("Compare the same timeline in different shapes. Collapse unused viewers with the eye to "
                             "save processing. Use Link platforms to combine identical linked versions into one "
                             "preview."));
    // The lower pane's limits belong to the workspace: 150 to 500 here, and the narrower 220 to
    // 280 once the animation workspace is chosen below.
    EXPECT_EQ(view->lowerPane()->minimumHeight(), 150);
    EXPECT_EQ(view->lowerPane()->maximumHeight(), 500);
    saveScreen(*view, QStringLiteral("inspector"));

    EXPECT_EQ(view->toolbar()->inspectorButton()->property("tint").value<QColor>(), AppStyle::colors().accent);
    QTest::mouseClick(view->toolbar()->inspectorButton(), Qt::LeftButton);
    EXPECT_FALSE(view->inspectorPane()->isVisible());
    EXPECT_NE(view->toolbar()->inspectorButton()->property("tint").value<QColor>(), AppStyle::colors().accent);
    // With the inspector hidden the viewer fills the row completely, including the pixel that lay
    // between the panes.
    EXPECT_EQ(view->viewerPane()->width(), view->viewerRow()->width());

    session().setCreativeWorkspace(CreatorEditingWorkspace::animation);
    EXPECT_EQ(view->lowerPane()->minimumHeight(), 220);
    EXPECT_EQ(view->lowerPane()->maximumHeight(), 280);
    // Changing the workspace does not bring the hidden inspector back, so the button still offers
    // to show it.
    EXPECT_EQ(view->toolbar()->inspectorButton()->toolTip(), QStringLiteral("Show inspector"));
}

TEST_F(EditorWindowView, ASelectionRevealsTheInspectorWithItsPage)
{
    view.reset();
    VideoTimelineEditorView::Panes panes;
    // The factory makes a plain label and stores the page's key as its object name, which lets the
    // test see which selection the page was built for.
    panes.inspectorPages.insert(InspectorPageKind::video, [](InspectorPanel& panel, QWidget* parent) -> QWidget* {
        auto* page = new QLabel(QStringLiteral("Clip page"), parent);
        page->setObjectName(panel.state().page().key);
        return page;
    });
    open(contentDesign(), std::move(panes));
    show({1200, 820});
    // The pane must start hidden, or its visibility after the selection would prove nothing.
    ASSERT_FALSE(view->inspectorPane()->isVisible());

    session().setRegionSelection(VideoTimelineSelection::video(TimelineTestProject::uid(1)));
    EXPECT_TRUE(view->inspectorPane()->isVisible());
    EXPECT_EQ(view->inspectorPane()->header()->text(), QStringLiteral("Inspector · Clip"));
    auto* page = view->inspectorPane()->page()->findChild<QLabel*>();
    ASSERT_NE(page, nullptr);
    // The key of a clip's page is the clip's own ID, written without braces.
    EXPECT_EQ(page->objectName(), TimelineTestProject::uid(1).toString(QUuid::WithoutBraces));
    saveScreen(*view, QStringLiteral("clip"));

    // An export locks the page, not the row.
    session().setExporting(true);
    EXPECT_FALSE(page->isEnabled());
    // The navigation stays usable during an export, while the page itself, which holds the
    // controls, is disabled.
    EXPECT_TRUE(view->inspectorPane()->navigation()->isEnabled());
    session().setExporting(false);

    session().setRegionSelection(std::nullopt);
    // The part after the dot is the page's title. Without a selection that title is "Inspector"
    // too, hence the repeated word.
    EXPECT_EQ(view->inspectorPane()->header()->text(), QStringLiteral("Inspector · Inspector"));
}

TEST_F(EditorWindowView, ClipPageFramingResetGoesThroughTheWindowsFramingSession)
{
    view.reset();
    VideoTimelineEditorView::Panes panes;
    panes.inspectorPages.insert(InspectorPageKind::video, &VideoClipInspectorPage::make);
    VideoDesign design = contentDesign();
    const VideoOutputProfile profile = design.profiles().first();
    const QString output = profile.id();
    // The framing is stored under the output's ID. Every argument differs from the one expected
    // after the reset, so a value the reset missed would make the comparison fail.
    design.clips.first().frames[output] = VideoFraming(false, 0.3, 0.7, 2, 0.4, -0.2, 10);
    open(design, std::move(panes));
    show({1200, 820});
    session().setRegionSelection(VideoTimelineSelection::video(TimelineTestProject::uid(1)));
    auto* page = view->inspectorPane()->page()->findChild<VideoClipInspectorPage*>();
    ASSERT_NE(page, nullptr);
    // The next three checks are preconditions: the Edit page is open, the edited output is the one
    // framed above, and the reset button is shown.
    ASSERT_EQ(session().inspectorPage(), QStringLiteral("Edit"));
    ASSERT_EQ(session().editedProfileID(), output);
    ASSERT_TRUE(page->resetFramingButton()->isVisible());
    // The button lies past the edge of the offscreen screen, out of the pointer's reach.
    page->resetFramingButton()->click();
    EXPECT_EQ(binding->value().clips.first().framing(profile), VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0));
    // The reset can change what the page shows, so pending layout work runs before the geometry is
    // searched for faults.
    QApplication::processEvents();
    EXPECT_EQ(layoutFaults(*view->inspectorPane()), QStringList());
    saveScreen(*view, QStringLiteral("clip-page"));
}

// A popover belongs to one form of a shortcut, toolbar or sidebar, but both forms share one
// visibility flag in the session. Pressing either form while the popover is open therefore closes
// it.
TEST_F(EditorWindowView, PopoverOpensBesideThePressedFormAndTheOtherFormClosesIt)
{
    int made = 0;
    view.reset();
    VideoTimelineEditorView::Panes panes;
    panes.popover = [&made](VideoTimelineEditorView&, EditorShortcut shortcut, QWidget* parent) {
        // Counts how often the content is built: it is made when the popover opens, not when the
        // view does, and a single press makes it once.
        ++made;
        return new QLabel(rawValue(shortcut) + QStringLiteral(" library"), parent);
    };
    open(contentDesign(), std::move(panes));
    show();

    EditorShortcutButton* toolbarCaptions = control(EditorShortcut::captions, false);
    EditorShortcutButton* sidebarCaptions = control(EditorShortcut::captions, true);
    QTest::mouseClick(toolbarCaptions, Qt::LeftButton);
    EditorPopover* popover = view->shortcutControls().popover(EditorShortcut::captions, false);
    ASSERT_TRUE(popover);
    EXPECT_FALSE(view->shortcutControls().popover(EditorShortcut::captions, true));
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(made, 1);
    const QPoint below = toolbarCaptions->mapToGlobal(QPoint(0, toolbarCaptions->height()));
    // From the toolbar the popover opens downwards: its top is at or below the bottom edge of the
    // button, measured in global coordinates.
    EXPECT_GE(popover->y(), below.y());
    EXPECT_TRUE(toolbarCaptions->active());
    saveScreen(*popover, QStringLiteral("popover"));

    QTest::mouseClick(sidebarCaptions, Qt::LeftButton);
    EXPECT_FALSE(session().captionStylesVisible());
    // The second press only closes. Neither form has a popover now, and it takes another press to
    // open one from the sidebar.
    EXPECT_FALSE(view->shortcutControls().popover(EditorShortcut::captions, false));
    EXPECT_FALSE(view->shortcutControls().popover(EditorShortcut::captions, true));

    // From the sidebar it opens to the right of the control; a click elsewhere dismisses it.
    QTest::mouseClick(sidebarCaptions, Qt::LeftButton);
    // The pointer is fetched again because the toolbar's popover is gone and this one belongs to
    // the sidebar form.
    popover = view->shortcutControls().popover(EditorShortcut::captions, true);
    ASSERT_TRUE(popover);
    EXPECT_GE(popover->x(), sidebarCaptions->mapToGlobal(QPoint(sidebarCaptions->width(), 0)).x());
    // Closing the popover itself also clears the session's flag, so the flag cannot stay set
    // without a window.
    popover->close();
    EXPECT_FALSE(session().captionStylesVisible());
}

// The centre is a stack: the splitter with the editor normally, and a placeholder while the
// caption window is visible.
TEST_F(EditorWindowView, CaptionTimingWindowTakesTheCentre)
{
    show();
    EXPECT_EQ(view->centre()->currentWidget(), view->splitter());
    captionWindow->setVisible(true);
    EXPECT_EQ(view->centre()->currentWidget(), view->captionTimingPlaceholder());
    QWidget* placeholder = view->captionTimingPlaceholder();
    QStringList texts;
    // Labels without text are left out, so the list holds only what can be read.
    for (QLabel* label : placeholder->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    EXPECT_EQ(texts, QStringList{"Caption Timing is open in its own window"});
    saveScreen(*view, QStringLiteral("captionTiming"));
    QTest::mouseClick(pushButton(*placeholder, QStringLiteral("Bring Caption Timing forward")), Qt::LeftButton);
    EXPECT_EQ(captionWindow->raised, 1);
    // Earlier calls are dropped here, so the count below covers only what returning to the editor
    // causes.
    controller->clear();
    QTest::mouseClick(pushButton(*placeholder, QStringLiteral("Return to editor")), Qt::LeftButton);
    EXPECT_EQ(view->centre()->currentWidget(), view->splitter());
    EXPECT_GE(controller->count(QStringLiteral("setGuidedReferencePreview")), 1) << "the viewer focus is sent again";
}

// Sheets and session flags are tied both ways: setting a flag opens its sheet, and dismissing the
// sheet clears the flag.
TEST_F(EditorWindowView, ExportOpensTheReviewAndSheetsFollowTheirFlags)
{
    show();
    EXPECT_EQ(view->exportButton()->text(), QStringLiteral("Export"));
    ASSERT_TRUE(view->exportButton()->isEnabled());
    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(view->windowSheets().exportReview());
    CreatorExportReview* review = view->windowSheets().exportReview();
    EXPECT_TRUE(review->isVisible());
    EXPECT_FALSE(review->createPostButton()) << "the host gave no post callback";
    review->cancelButton()->click();
    EXPECT_FALSE(session().exportReviewVisible());
    // Cancelling drops the review as well as clearing the flag, so the pointer taken above must
    // not be used after this.
    EXPECT_FALSE(view->windowSheets().exportReview());

    QTest::mouseClick(control(EditorShortcut::formats, true), Qt::LeftButton);
    // Sheets are looked up by key, and the cast gives null if the one shown is of another type.
    auto* destinations = qobject_cast<DestinationSheet*>(view->windowSheets().shown(QStringLiteral("destinations")));
    ASSERT_TRUE(destinations);
    EXPECT_EQ(destinations->size(), QSize(640, 620));
    destinations->reject();
    EXPECT_FALSE(session().destinationsVisible());

    session().setAssetLibraryVisible(true);
    QWidget* overlays = view->windowSheets().shown(QStringLiteral("assetLibrary"));
    ASSERT_TRUE(overlays);
    EXPECT_EQ(overlays->windowTitle(), QStringLiteral("My overlays"));
    overlays->close();
    // The close is followed by a turn of the event loop before the flag and the sheet are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(session().assetLibraryVisible());
    EXPECT_FALSE(view->windowSheets().shown(QStringLiteral("assetLibrary")));
    session().setAssetLibraryVisible(true);
    // Unlike the review, the library window survives its closing: setting the flag again shows the
    // same object.
    EXPECT_EQ(view->windowSheets().shown(QStringLiteral("assetLibrary")), overlays) << "the same window again";

    session().setSpeedVisible(true);
    EXPECT_TRUE(view->windowSheets().shown(QStringLiteral("speed")));
    session().setSpeedVisible(false);
    EXPECT_FALSE(view->windowSheets().shown(QStringLiteral("speed")));

    // Content without an output profile cannot be exported.
    binding->write([] {
        VideoDesign design = contentDesign();
        design.destinations.clear();
        return design;
    }());
    EXPECT_FALSE(view->exportButton()->isEnabled());
}

TEST_F(EditorWindowView, AToolbarWiderThanItsRowMovesItsLastControlsIntoMore)
{
    show(defaultEditorSize);
    EditorToolbar& toolbar = *view->toolbar();
    OverflowRow& overflow = *toolbar.overflow();
    QToolButton* more = overflow.moreButton();
    QToolButton* inspector = toolbar.inspectorButton();
    // Both sizes are too narrow for the whole row. The inspector button must have moved at each of
    // them, and "More" must still end inside the window.
    for (const QSize size : {defaultEditorSize, minimumEditorSize}) {
        const QStringList faults = layoutFaultsAt(*view, size);
        EXPECT_EQ(faults, QStringList()) << faults.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(more->isVisible()) << size.width();
        EXPECT_TRUE(overflow.moved().contains(inspector));
        EXPECT_FALSE(inspector->isVisible());
        EXPECT_LE(more->mapTo(view.get(), QPoint(more->width(), 0)).x(), view->width());
        saveScreen(*view, QString::number(size.width()));
    }

    // The keyboard reaches "More" (Tab to the toolbar, End to its last control); its menu holds
    // the moved controls and runs them.
    view->activateWindow();
    QWidget* focus = nullptr;
    // Stops as soon as the focus is inside the toolbar. The limit of 60 presses turns a toolbar
    // that Tab cannot reach into a failure instead of an endless loop.
    for (int step = 0; step < 60 && !(focus && toolbar.isAncestorOf(focus)); ++step) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view.get(), Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    ASSERT_TRUE(focus && toolbar.isAncestorOf(focus)) << "Tab reaches the toolbar";
    QTest::keyClick(focus, Qt::Key_End);
    focus = QApplication::focusWidget();
    ASSERT_EQ(focus, more) << "End reaches the More button";
    // Kept because the menu entry toggles: the test only requires that the value changes, whatever
    // it was before.
    const bool inspectorBefore = session().inspectorVisible();
    QStringList entries;
    QMenu* menu = more->menu();
    // A menu opened by a key can run its own event loop, so the key press below may not return
    // until the menu closes. The timer keeps firing inside such a loop and works the menu from
    // there.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!menu->isVisible())
            return;
        // Stopped before any key is sent, so the handler cannot run again while the menu handles
        // them. The stopped timer is also the sign the wait below looks for.
        poll.stop();
        for (QAction* entry : menu->actions())
            if (!entry->isSeparator())
                entries.append(entry->text());
        // Up from the top wraps to the last entry, the keyboard shortcuts; one more is the inspector.
        QTest::keyClick(menu, Qt::Key_Up);
        QTest::keyClick(menu, Qt::Key_Up);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll.start();
    QTest::keyClick(more, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !poll.isActive(); }, 2000)) << "Return opens the menu";
    // Has an effect only if the menu never opened; the handler must not fire during the rest of
    // the test.
    poll.stop();
    ASSERT_FALSE(entries.isEmpty()) << "Return opens the menu";
    EXPECT_TRUE(entries.contains(QStringLiteral("Audio"))) << entries.join(", ").toStdString();
    // Takes the last two entries: of six, for example, those from index 4 on. This order is what
    // the two presses of Up rely on.
    EXPECT_EQ(entries.mid(entries.size() - 2), (QStringList{QStringLiteral("Inspector"), QStringLiteral("Keyboard shortcuts")}));
    EXPECT_NE(session().inspectorVisible(), inspectorBefore) << "the menu's Inspector entry toggles the inspector";

    // A window wide enough for the whole row shows every control again and no "More".
    layoutFaultsAt(*view, {1900, 900});
    EXPECT_TRUE(overflow.moved().isEmpty());
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_FALSE(more->isVisible());
}

// The viewer host keeps no copy of its own for these values. Selection and movement state reach it
// from the session, and what it changes goes back there.
TEST_F(EditorWindowView, TheViewerFramesTheSelectedClipAndSeesTheSessionsMovementState)
{
    VideoDesign design = session().design();
    // A second clip is added so that the choice of the framed clip can be told apart with and
    // without a selection.
    design.clips.append(TimelineTestProject::clip(2, 0, 4));
    session().setDesign(design);
    ViewerHost& host = view->viewerHost();
    FramingSession* framing = host.framingSession();
    ASSERT_NE(framing, nullptr);
    EXPECT_EQ(framing->framingClip()->id, TimelineTestProject::uid(2)) << "the later clip wins without a selection";
    session().setSelection(VideoTimelineSelection::video(TimelineTestProject::uid(1)));
    EXPECT_EQ(framing->framingClip()->id, TimelineTestProject::uid(1));
    EXPECT_EQ(host.selectedVideo()->id, TimelineTestProject::uid(1));

    // The layers' members come from the session.
    motion->keys = {TitleMotionKeyframe{.fraction = 0.5}};
    // Both values are set after the view was built, and the host still reports them, so it reads
    // them when asked.
    motion->range = EditorMotion::Range{1, 3};
    EXPECT_EQ(host.motionKeys(), motion->keys);
    EXPECT_EQ(host.motionRange()->upper, 3);
    // From here the direction is reversed: calls on the host must show up in the session.
    host.openCreativeWorkspace(CreatorEditingWorkspace::mask);
    EXPECT_EQ(session().creativeWorkspace(), CreatorEditingWorkspace::mask);
    host.setMaskDrawing(true);
    EXPECT_TRUE(session().maskDrawing());
    // Both overlay factories have to be set, as the viewer gets its motion path and mask layers
    // through them.
    EXPECT_TRUE(host.motionPathOverlayFactory());
    EXPECT_TRUE(host.maskOverlayFactory());
    session().setSafeAreas(true);
    EXPECT_TRUE(host.safeAreas());
}
