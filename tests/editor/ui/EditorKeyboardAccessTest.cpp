/*
 * Opens the whole editor in an active window and works it as a keyboard or screen reader user
 * would: controls are named, tabbed through and pressed, and clips are edited. Keys go to whatever
 * widget holds the focus, so a press depends on where the one before left it. Results are read
 * from the session, the design in the binding, the controller's recorded calls and the accessible
 * elements of the lanes. Tests call openEditor() first. Changes of selection, tool or pane made
 * through the session are followed by processEvents(), so that the widgets can catch up.
 */
#include "EditorWindowFixture.h"

#include "editor/ui/EditorShortcutButton.h"
#include "editor/ui/EditorSidebar.h"
#include "editor/ui/EditorStatusBar.h"
#include "editor/ui/EditorTransportBar.h"
#include "inspector/ui/VideoClipInspectorPage.h"
#include "timeline/ui/TimelineClipBlockAccessible.h"
#include "timeline/ui/TimelineLanes.h"
#include "timeline/ui/TimelinePlayheadView.h"
#include "viewer/ui/ViewerActions.h"
#include "viewer/ui/ViewerWorkspace.h"

#include "support/AccessibilityAudit.h"
#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using TimelineTestProject::uid;

const QString screen = QStringLiteral("editor with a clip");

class EditorKeyboardAccess : public EditorWindowFixture {
protected:
    static VideoDesign twoClips()
    {
        // The added clip has id 2, starts at 4 seconds and shows source seconds 10 to 13, so it
        // fills 4 to 7 on the timeline, right behind the first clip, which lasts 4 seconds.
        VideoDesign design = contentDesign();
        design.clips.append(TimelineTestProject::clip(2, 4, 10, 13));
        return design;
    }

    void openEditor(const VideoDesign& design = twoClips())
    {
        // The panes are handed over as functions that take the editor, because the viewer and its
        // actions need the editor's viewer host, and the editor exists only once open() builds it.
        VideoTimelineEditorView::Panes panes;
        panes.viewer = [](VideoTimelineEditorView& editor, QWidget* parent) -> QWidget* {
            return new ViewerWorkspace(editor.viewerHost(), parent);
        };
        panes.workspaceSwitch = [](VideoTimelineEditorView& editor, QWidget* parent) -> QWidget* {
            return new ViewerActions(editor.viewerHost(), parent);
        };
        panes.inspectorPages.insert(InspectorPageKind::video, &VideoClipInspectorPage::make);
        panes.animation = [](VideoTimelineEditorView& editor, QWidget* parent) { return editor.animationWorkspace(parent); };
        open(design, std::move(panes));
        controller->setReady(true);
        // Wide enough for every control of the top row to stand in it.
        view->resize(1600, 900);
        view->show();
        view->activateWindow();
        // Keyboard focus needs an active window: without one there is no focus widget and press()
        // fails. A failed assertion here returns from openEditor() only, not from the test that
        // called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        QCoreApplication::processEvents();
        lanes = view->findChild<TimelineLanes*>();
        ASSERT_NE(lanes, nullptr);
    }

    // Presses the key on whatever holds the focus, as the window system delivers it.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    // Tabs until the lanes hold the focus.
    void tabToLanes()
    {
        // The limit of 300 turns a focus that circles without meeting the lanes into a failure
        // instead of an endless loop.
        for (int step = 0; step < 300 && QApplication::focusWidget() != lanes; ++step)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), lanes);
    }

    void grab(const QString& name)
    {
        QCoreApplication::processEvents();
        saveScreen(*view, name);
    }

    // The shown widget of the type with the accessible name, or null.
    template <typename T>
    T* shown(const QString& name) const
    {
        // Visibility is tested along with the name, because a page that is not on show may hold a
        // widget of the same name.
        for (T* widget : view->findChildren<T*>())
            if (widget->accessibleName() == name && widget->isVisible())
                return widget;
        return nullptr;
    }

    QAccessibleInterface* lanesElement() const { return QAccessible::queryAccessibleInterface(lanes); }

    // The lanes' accessible child named `name`, or null.
    QAccessibleInterface* laneChild(const QString& name) const
    {
        QAccessibleInterface* element = lanesElement();
        for (int i = 0; i < element->childCount(); ++i)
            if (QAccessibleInterface* child = element->child(i); child && child->text(QAccessible::Name) == name)
                return child;
        return nullptr;
    }

    TimelineLanes* lanes = nullptr;
};

TEST_F(EditorKeyboardAccess, EveryControlIsNamedWithTheLabelsOfTheDesign)
{
    openEditor();
    session().setSelection(VideoTimelineSelection::video(uid(1)));
    QCoreApplication::processEvents();
    // The two audits complete each other: this one finds controls with no name, the later one
    // finds expected names that no control bears.
    const QStringList unnamed = AccessibilityAudit::unnamed(*view, screen);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();

    const QStringList labels{
        // Editor toolbar and sidebar.
        "Undo", "Redo", "Toggle sidebar", "Media", "Text", "Captions", "Hooks", "Graphics", "Settings",
        "More", "Export",
        // Viewer actions.
        "Editing workspace", "Full-screen review", "Link platforms", "Safe-area guides",
        // Transport.
        "Return to start", "Play or pause", "Playhead position", "Split selected clip at playhead",
        // Timeline.
        "Multitrack video timeline", "Timeline keyboard controls", "Add track", "Timeline tool: Select",
        "Heal", "Delete", "Magnetic", "Timeline appearance", "Zoom out", "Timeline zoom", "Zoom in",
        "Playhead; drag the line to scrub", "Add effect to Video 1", "Resize track height",
        "Drag to reorder track"};
    const QStringList missing = AccessibilityAudit::missingLabels(*view, screen, labels);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
    grab(QStringLiteral("named"));
}

TEST_F(EditorKeyboardAccess, TabAndTheArrowKeysReachEveryEnabledControl)
{
    openEditor();
    session().setSelection(VideoTimelineSelection::video(uid(1)));
    QCoreApplication::processEvents();
    view->exportButton()->setFocus(Qt::TabFocusReason);
    const AccessibilityAudit::Walk walk = AccessibilityAudit::walk(*view, screen);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(u'\n').toStdString();
    // A walk can finish without a fault and still miss a control, so the controls it visited are
    // compared with those on the screen.
    const QStringList unreached = AccessibilityAudit::unreached(*view, walk, screen);
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
    // The toolbars are one stop each: the arrow keys go through their buttons.
    EXPECT_LT(walk.widgets.size(), AccessibilityAudit::interactive(*view).size() + 5);
    grab(QStringLiteral("walked"));
}

// The other states of the screen: a new project, the mixer in place of the timeline, a title
// selected.
TEST_F(EditorKeyboardAccess, OtherStatesAreNamedAndReachedToo)
{
    // The design is made before the editor opens and enter runs on the live session afterwards, so
    // a state can come from its content, as the new project does, or from the session, as the
    // mixer does.
    struct State {
        const char* name;
        std::function<VideoDesign()> design;
        std::function<void(VideoTimelineEditorSession&)> enter;
    };
    const QList<State> states{
        {"new project", [] { return VideoDesign{}; }, [](VideoTimelineEditorSession&) {}},
        {"mixer", [] { return twoClips(); }, [](VideoTimelineEditorSession& editor) { editor.setMixerVisible(true); }},
        {"title", [] {
             VideoDesign design = twoClips();
             design.titles.append(TimelineTestProject::title(7, 1, 3));
             return design;
         }, [](VideoTimelineEditorSession& editor) { editor.setSelection(VideoTimelineSelection::title(uid(7))); }},
        {"animation", [] { return twoClips(); }, [](VideoTimelineEditorSession& editor) {
             editor.setSelection(VideoTimelineSelection::video(uid(1)));
             editor.openCreativeWorkspace(CreatorEditingWorkspace::animation);
         }},
        {"mask", [] { return twoClips(); }, [](VideoTimelineEditorSession& editor) {
             editor.setSelection(VideoTimelineSelection::video(uid(1)));
             editor.openCreativeWorkspace(CreatorEditingWorkspace::mask);
         }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        const QString where = QStringLiteral("editor, ") + QString::fromLatin1(state.name);
        openEditor(state.design());
        state.enter(session());
        QCoreApplication::processEvents();
        const QStringList unnamed = AccessibilityAudit::unnamed(*view, where);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();
        view->exportButton()->setFocus(Qt::TabFocusReason);
        const AccessibilityAudit::Walk walk = AccessibilityAudit::walk(*view, where);
        EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(u'\n').toStdString();
        const QStringList unreached = AccessibilityAudit::unreached(*view, walk, where);
        EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
        grab(QString::fromLatin1(state.name).replace(u' ', u'-'));
        // The view goes first, so that it is no longer there when the binding is dropped. The next
        // state then starts from a fresh editor.
        view.reset();
        binding.reset();
    }
}

// Space presses the focused button instead of playing; with no button focused it plays again.
TEST_F(EditorKeyboardAccess, SpaceOnAFocusedButtonPressesIt)
{
    openEditor();
    session().setSelection(VideoTimelineSelection::video(uid(1)));
    QCoreApplication::processEvents();
    // The button is found by a function rather than stored, because a row's press changes the
    // editor before the next row looks for its button. pressed reads the effect of the press, not
    // the button.
    struct Row {
        const char* name;
        std::function<QAbstractButton*()> find;
        std::function<bool()> pressed;
    };
    // Turns a name into a delayed lookup. The inner lambda keeps its own copy of the name, since
    // it runs after this call has returned.
    const auto named = [this](const QString& name) {
        return [this, name]() -> QAbstractButton* { return shown<QAbstractButton>(name); };
    };
    controller->setPosition(2);
    // The order counts: Delete takes the selected clip and leaves one of the two, and Mixer, the
    // last row, puts another pane where the timeline was, which is undone after the loop.
    const QList<Row> rows{
        {"Return to start", named(QStringLiteral("Return to start")),
         [this] { return !controller->seeks.isEmpty() && controller->seeks.last() == 0; }},
        {"Toggle sidebar", named(QStringLiteral("Toggle sidebar")),
         [this] { return !session().editorSidebarExpanded(); }},
        {"Delete", named(QStringLiteral("Delete")),
         [this] { return binding->value().clips.size() == 1; }},
        {"Mixer", named(QStringLiteral("Mixer")),
         [this] { return session().lowerPane() == VideoTimelineEditorSession::LowerPane::mixer; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QAbstractButton* button = row.find();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled() && button->isVisible());
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        // Both are noted afresh for each row, so the checks see only this row's two keys: the
        // Space that must press the button without toggling playback, and the B that must not
        // choose the Blade.
        const qsizetype toggles = controllerLog->calls.count(QStringLiteral("toggle"));
        const EditorTool tool = session().tool();
        press(Qt::Key_Space);
        press(Qt::Key_B);
        EXPECT_TRUE(row.pressed());
        EXPECT_EQ(controllerLog->calls.count(QStringLiteral("toggle")), toggles);
        EXPECT_EQ(session().tool(), tool);
    }
    // On the timeline's lanes Space plays and B chooses the Blade.
    session().setMixerVisible(false);
    QCoreApplication::processEvents();
    lanes->setFocus(Qt::MouseFocusReason);
    const qsizetype toggles = controllerLog->calls.count(QStringLiteral("toggle"));
    press(Qt::Key_Space);
    press(Qt::Key_B);
    EXPECT_EQ(controllerLog->calls.count(QStringLiteral("toggle")), toggles + 1);
    EXPECT_EQ(session().tool(), EditorTool::blade);
    grab(QStringLiteral("pressed"));
}

// The controls that draw themselves show the keyboard focus: a grab with the focus differs from
// one without it.
TEST_F(EditorKeyboardAccess, SelfDrawnControlsShowTheFocus)
{
    openEditor();
    // Gives the share of pixels that differ. Only the area common to both images is compared, so a
    // changed size cannot lead to a read outside, and the divisor is at least 1 for an empty
    // image. For 100 by 40 pixels, 200 differing ones give 200 / 4000 = 0.05, which just fails the
    // 0.05 limit below; 201 pass.
    const auto changed = [](const QImage& a, const QImage& b) {
        qsizetype differing = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        return double(differing) / std::max<qsizetype>(qsizetype(a.width()) * a.height(), 1);
    };
    // The focus step is a function because a clip block takes the focus inside the lanes, through
    // focusBlock(), while the other two rows call setFocus() on the widget itself.
    struct Row {
        const char* name;
        QWidget* widget;
        std::function<void()> focus;
    };
    QWidget* media = shown<QAbstractButton>(QStringLiteral("Media"));
    QWidget* tab = shown<QAbstractButton>(QStringLiteral("View TikTok version"));
    const QList<Row> rows{
        {"sidebar shortcut", media, [media] { media->setFocus(Qt::TabFocusReason); }},
        {"platform tab", tab, [tab] { tab->setFocus(Qt::TabFocusReason); }},
        {"clip block", lanes, [this] { lanes->focusBlock(VideoTimelineSelection::video(uid(2))); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.widget, nullptr);
        // The focus is parked elsewhere and the repaint is let through, so the first grab is taken
        // without the focus on this row's widget, even after an earlier row.
        view->exportButton()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage before = row.widget->grab().toImage();
        row.focus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(row.widget->hasFocus());
        const QImage after = row.widget->grab().toImage();
        const double share = changed(before, after);
        // The lanes are wide: their ring is a small share of them.
        EXPECT_GT(share, row.widget == lanes ? 0.002 : 0.05) << share;
    }
    grab(QStringLiteral("focused"));
}

// The first step of a new project: Import footage… from the keyboard.
TEST_F(EditorKeyboardAccess, SpaceOnImportFootageImports)
{
    openEditor(VideoDesign{});
    // Counts the runs, so that a Space that triggers the import twice fails as well.
    int imports = 0;
    VideoTimelineEditorSession::ImportRuns runs;
    runs.importFootage = [&imports](bool, bool, const QList<QUrl>&) { ++imports; };
    session().setImportRuns(runs);
    QPushButton* button = buttonNamed(*view, QStringLiteral("Import footage…"));
    ASSERT_NE(button, nullptr);
    view->exportButton()->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < 200 && QApplication::focusWidget() != button; ++step)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    press(Qt::Key_Space);
    EXPECT_EQ(imports, 1);
    EXPECT_FALSE(controllerLog->calls.contains(QStringLiteral("toggle")));
}

TEST_F(EditorKeyboardAccess, TheLanesAnnounceThePlayheadTheBladeGuideAndEachBlock)
{
    openEditor();
    QAccessibleInterface* playhead = laneChild(QStringLiteral("Playhead; drag the line to scrub"));
    ASSERT_NE(playhead, nullptr);
    EXPECT_EQ(playhead->object(), lanes->playhead());
    // The guide is an accessible child only while the blade tool is chosen.
    EXPECT_EQ(laneChild(QStringLiteral("Blade cut guide")), nullptr);
    session().select(EditorTool::blade);
    QCoreApplication::processEvents();
    EXPECT_NE(laneChild(QStringLiteral("Blade cut guide")), nullptr);
    session().select(EditorTool::select);
    QCoreApplication::processEvents();

    // Each block: its value, its actions, and the keyboard focus.
    QAccessibleInterface* element = lanesElement();
    // Blocks are picked out by their list item role, since the lanes' children also include the
    // playhead and, with the blade tool, the cut guide.
    QList<QAccessibleInterface*> blocks;
    for (int i = 0; i < element->childCount(); ++i)
        if (QAccessibleInterface* child = element->child(i); child && child->role() == QAccessible::ListItem)
            blocks.append(child);
    ASSERT_EQ(blocks.size(), 2);
    // Clip 2 starts at 4 seconds and runs from source 10 to 13, hence 3.00 seconds.
    EXPECT_EQ(blocks[1]->text(QAccessible::Value), QStringLiteral("Starts at 00:04.00, duration 3.00 seconds"));
    EXPECT_EQ(blocks[1]->text(QAccessible::Description), blocks[1]->text(QAccessible::Value));
    // With two blocks, an index of at least 2 keeps the playhead from taking one of the first two
    // places.
    EXPECT_GE(element->indexOfChild(playhead), 2);
    QAccessibleActionInterface* actions = blocks[1]->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(),
              QStringList({QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}));
    EXPECT_TRUE(blocks[1]->state().focusable);
    EXPECT_FALSE(blocks[1]->state().focused);

    // Pressing does two things: it selects the clip and moves the focus, both to the lanes and to
    // the block within them.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(session().selection(), VideoTimelineSelection::video(uid(2)));
    EXPECT_TRUE(lanes->hasFocus());
    EXPECT_TRUE(blocks[1]->state().focused);
    EXPECT_EQ(element->focusChild(), blocks[1]);
    // The focus action moves the focus only.
    blocks[0]->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(element->focusChild(), blocks[0]);
    EXPECT_EQ(session().selection(), VideoTimelineSelection::video(uid(2)));
    grab(QStringLiteral("focused"));
}

// A clip is selected, moved, trimmed and split without the mouse.
TEST_F(EditorKeyboardAccess, ClipsFromTheKeyboard)
{
    openEditor();
    view->exportButton()->setFocus(Qt::TabFocusReason);
    tabToLanes();
    // The focus rests on the first block; Tab goes to the next one, Return selects it.
    QAccessibleInterface* element = lanesElement();
    ASSERT_NE(element->focusChild(), nullptr);
    EXPECT_EQ(element->focusChild()->text(QAccessible::Value), QStringLiteral("Starts at 00:00.00, duration 4.00 seconds"));
    // Tab moves between blocks inside one widget, so the focus widget stays the same and
    // focusedBlock() tells the difference.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), lanes);
    EXPECT_EQ(lanes->focusedBlock(), VideoTimelineSelection::video(uid(2)));
    press(Qt::Key_Return);
    EXPECT_EQ(session().selection(), VideoTimelineSelection::video(uid(2)));
    grab(QStringLiteral("selected"));

    // Tab leaves the lanes past the last block, and Shift+Tab comes back to it.
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), lanes);
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), lanes);
    EXPECT_EQ(lanes->focusedBlock(), VideoTimelineSelection::video(uid(2)));

    // Split at the playhead: Ctrl+B.
    controller->setPosition(5.5);
    press(Qt::Key_B, Qt::ControlModifier);
    // 5.5 lies inside clip 2, which covers 4 to 7, so the split turns two clips into three.
    ASSERT_EQ(binding->value().clips.size(), 3);
    // The split leaves the selection on a part whose id is not that of clip 2. It is kept here to
    // find that part again after the edits.
    const std::optional<VideoTimelineSelection> right = session().selection();
    ASSERT_TRUE(right.has_value());
    EXPECT_NE(*right, VideoTimelineSelection::video(uid(2)));

    // Move and trim: the inspector's fields, reached with Tab, under "Timing and track".
    const auto tabTo = [](QWidget* target) {
        // The widgets passed are collected for the failure text, which prints the first 60.
        // ADD_FAILURE() does not stop the test, so the callers assert the focus themselves.
        QStringList passed;
        for (int step = 0; step < 300 && QApplication::focusWidget() != target; ++step) {
            press(Qt::Key_Tab);
            if (QWidget* focus = QApplication::focusWidget())
                passed.append(QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') + focus->accessibleName());
        }
        if (QApplication::focusWidget() != target)
            ADD_FAILURE() << "Tab passed " << passed.mid(0, 60).join(QStringLiteral(", ")).toStdString();
    };
    // The page of the clip before the split goes first.
    QCoreApplication::processEvents();
    // deleteLater() requests are not carried out by the processEvents() call above, so they are
    // sent here by hand. Otherwise field() could find an input of the old page while that page
    // still waits to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Searched for at each use instead of kept, so an edit that rebuilds the page leaves no stale
    // pointer behind.
    const auto field = [this](const QString& name) { return named<QLineEdit>(*view->inspectorPane(), name); };
    ASSERT_NE(field(QStringLiteral("Start on timeline")), nullptr);
    if (!field(QStringLiteral("Start on timeline"))->isVisible()) {
        auto* timing = shown<QAbstractButton>(QStringLiteral("Timing and track"));
        ASSERT_NE(timing, nullptr);
        tabTo(timing);
        ASSERT_EQ(QApplication::focusWidget(), timing);
        press(Qt::Key_Space);
        QCoreApplication::processEvents();
        ASSERT_TRUE(field(QStringLiteral("Start on timeline"))->isVisible());
    }
    for (const auto& [name, typed] : {std::pair{QStringLiteral("Start on timeline"), QStringLiteral("9")},
                                      std::pair{QStringLiteral("Source in"), QStringLiteral("12")}}) {
        SCOPED_TRACE(name.toStdString());
        QLineEdit* input = field(name);
        ASSERT_NE(input, nullptr);
        tabTo(input);
        ASSERT_EQ(QApplication::focusWidget(), input);
        // Selects the old value so that typing replaces it; otherwise the digits would be added to
        // it. Return then commits the entry.
        input->selectAll();
        QTest::keyClicks(input, typed);
        press(Qt::Key_Return);
    }
    const VideoClip* moved = nullptr;
    for (const VideoClip& clip : binding->value().clips)
        if (VideoTimelineSelection::video(clip.id) == *right)
            moved = &clip;
    ASSERT_NE(moved, nullptr);
    // The source in has to be exactly the typed 12. For the start it is enough that it has left
    // 5.5, where the split put it.
    EXPECT_DOUBLE_EQ(moved->inPoint, 12);
    EXPECT_NE(moved->position, 5.5);
}

} // namespace
