/*
 * Runs real editor windows over a store and content from the shared fixture, and checks their
 * whole life from opening to replacement and closing. Windows register in the static controllers()
 * list as weak pointers, which the fixture uses both to find live windows and to clean up. Closing
 * a window only queues its destruction, so tests call flushDeletes() before they check that a
 * window is gone. Edits are made through each window's host or widgets, and the results are read
 * back from the store.
 */
#include "library/ui/CreatorEditorWindow.h"

#include "library/ui/CreationEditor.h"
#include "library/ui/CreationEditorSurfaces.h"

#include "library/CreationEditorHost.h"
#include "library/CreationLibraryFixture.h"

#include "base/DesktopServices.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Deferred deletes are sent explicitly because processEvents() does not deliver those posted at
// the same event loop level. The second call then runs whatever the destruction queued.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class EditorWindow : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        // Entries are weak pointers, so one whose window has already been destroyed reads as null
        // and is skipped.
        for (const QPointer<CreatorEditorWindow>& window : CreatorEditorWindow::controllers())
            if (window)
                window->close();
        // The windows work on the fixture's store and content, and their callback captures the
        // fixture, so they must be destroyed before the base class tears down. Clearing the static
        // list keeps one test's entries out of the next.
        flushDeletes();
        CreatorEditorWindow::controllers().clear();
        CreationLibraryTest::TearDown();
    }

    CreatorEditorWindow* open(const CreationProject& project)
    {
        return CreatorEditorWindow::open(*store, *content, project, [this](const QUuid& id) { opened.append(id); },
                                         desktop, CreationEditorSurfaces::standard());
    }

    // Visibility is tested as well as null, since a closed window stays in the list as a valid
    // pointer until its deferred delete runs.
    QList<CreatorEditorWindow*> live() const
    {
        QList<CreatorEditorWindow*> windows;
        for (const QPointer<CreatorEditorWindow>& window : CreatorEditorWindow::controllers())
            if (window && window->isVisible())
                windows.append(window);
        return windows;
    }

    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    QList<QUuid> opened;
};

TEST_F(EditorWindow, OpensCentredAtItsSizeWithADetachedEditor)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    CreatorEditorWindow* window = open(project);
    // Frame geometry is only meaningful once the window system has shown the window, so the size
    // and position checks wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->size(), QSize(1200, 850));
    EXPECT_EQ(window->minimumSize(), QSize(1000, 650));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Spring"));
    EXPECT_TRUE(window->isWindow());
    // Centred across, within the frame's margins; the offscreen screen (800 x 600) keeps a taller
    // window's top on screen.
    EXPECT_LE(std::abs(window->frameGeometry().center().x()
                       - QGuiApplication::primaryScreen()->availableGeometry().center().x()),
              4);
    CreationEditor& editor = window->editor();
    EXPECT_TRUE(editor.host().detached());
    EXPECT_EQ(editor.windowButton(), nullptr);
    EXPECT_EQ(editor.backButton()->text(), QStringLiteral("Back to projects"));
    saveScreen(*window);

    // Renaming does not change the title.
    QTest::keyClicks(editor.nameField(), QStringLiteral(" teaser"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Spring"));

    // Back closes the window; the pending rename is saved as the editor leaves.
    QPointer<CreatorEditorWindow> guard(window);
    QTest::mouseClick(editor.backButton(), Qt::LeftButton);
    // The store is read before deletes are flushed, so the rename must be saved during the click
    // itself and not later in a destructor.
    EXPECT_EQ(store->project(project.id)->title, QStringLiteral("Spring teaser"));
    flushDeletes();
    // A null guard shows that closing destroys the window instead of just hiding it.
    EXPECT_TRUE(guard.isNull());
}

TEST_F(EditorWindow, EveryOpenMakesAWindowAndPrunesClosedOnes)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    // Opening a project that already has a window gives a second window; the existing one is not
    // reused.
    CreatorEditorWindow* first = open(project);
    CreatorEditorWindow* second = open(project);
    EXPECT_NE(first, second);
    EXPECT_EQ(CreatorEditorWindow::controllers().size(), 2);

    // Both hosts edit one creation: the second save meets the revision check.
    first->editor().host().setTitle(QStringLiteral("First"));
    first->editor().host().persist();
    second->editor().host().setTitle(QStringLiteral("Second"));
    second->editor().host().persist();
    // Both hosts loaded the creation before either saved. Storing "First" makes the second host's
    // copy stale, so "Second" is refused and the reason stays readable on that host.
    EXPECT_EQ(second->editor().host().error(),
              QStringLiteral("This creation changed in another window. Reopen it before saving."));

    first->close();
    // Destroying the first window turns its entry null. The list then goes from null and second to
    // second and third, so its size stays 2.
    flushDeletes();
    CreatorEditorWindow* third = open(creation(QStringLiteral("Summer")));
    ASSERT_EQ(CreatorEditorWindow::controllers().size(), 2);
    EXPECT_EQ(CreatorEditorWindow::controllers().at(0), second);
    EXPECT_EQ(CreatorEditorWindow::controllers().at(1), third);
}

TEST_F(EditorWindow, ItsActionsReplaceTheWindow)
{
    const CreationProject spring = creation(QStringLiteral("Spring"));
    const CreationProject summer = creation(QStringLiteral("Summer"));
    CreatorEditorWindow* window = open(spring);

    // A fresh id matches no project, so the request must leave the current window in place.
    window->actions().open(QUuid::createUuid());
    EXPECT_EQ(live(), QList<CreatorEditorWindow*>{window});

    window->actions().open(summer.id);
    // After this flush the old window may be destroyed, so the test picks up the replacement
    // through live() and no longer uses the earlier pointer.
    flushDeletes();
    ASSERT_EQ(live().size(), 1);
    CreatorEditorWindow* replaced = live().first();
    EXPECT_EQ(replaced->editor().host().draft().id, summer.id);
    EXPECT_EQ(replaced->windowTitle(), QStringLiteral("Summer"));

    const QUuid gonePost = QUuid::createUuid();
    const ContentPost post = draft(ContentKind::video);
    // Three cases: an id with no post behind it still gets linked but leaves the title "Untitled",
    // an existing post supplies "Teaser", and no id gives an empty link list. The optionals are
    // spelled out so that the pairs share one type, as a braced list in a range-for requires.
    for (const auto& [postID, title] : {std::pair{std::optional<QUuid>(gonePost), QStringLiteral("Untitled")},
                                        std::pair{std::optional<QUuid>(post.id), QStringLiteral("Teaser")},
                                        std::pair{std::optional<QUuid>(), QStringLiteral("Untitled")}}) {
        SCOPED_TRACE(title.toStdString());
        // The window is looked up again on each pass because the previous start replaced it.
        live().first()->actions().start(CreationKind::video, postID);
        flushDeletes();
        ASSERT_EQ(live().size(), 1);
        const CreationProject started = live().first()->editor().host().draft();
        EXPECT_EQ(started.title, title);
        EXPECT_EQ(started.kind, CreationKind::video);
        EXPECT_EQ(started.linkedPostIDs, postID ? QList<QUuid>{*postID} : QList<QUuid>{});
        // The new creation is already stored and equals the draft, though the test never calls
        // persist().
        EXPECT_EQ(store->project(started.id), started);
    }
}

TEST_F(EditorWindow, AFailedStartKeepsTheWindowAndSaysWhy)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    // The project is created first, while the library still works; the window then opens on the
    // broken one.
    store = brokenLibrary();
    CreatorEditorWindow* window = open(project);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->actions().start(CreationKind::graphic, std::nullopt);
    // The alert is found as a child right after start() returns, so it must be shown without
    // blocking; a nested dialog loop would stall the test here.
    auto* alert = window->findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Could not open project"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("The creation library needs recovery before saving."));
    EXPECT_EQ(live(), QList<CreatorEditorWindow*>{window});
    saveScreen(*alert);
    alert->close();
}

TEST_F(EditorWindow, ClosingAllForALibraryLeavesItsEditorsFirst)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    CreatorEditorWindow* window = open(project);
    CreationStore other(QUrl::fromLocalFile(path(QStringLiteral("Other"))), clock);
    // Closing is matched by store, so a call for an unrelated library must not touch this window.
    CreatorEditorWindow::closeAll(other);
    EXPECT_EQ(live(), QList<CreatorEditorWindow*>{window});

    // The title is changed but deliberately not persisted, so the stored value below can only come
    // from the save made while closing.
    window->editor().host().setTitle(QStringLiteral("Spring teaser"));
    CreatorEditorWindow::closeAll(*store);
    EXPECT_TRUE(live().isEmpty());
    EXPECT_EQ(store->project(project.id)->title, QStringLiteral("Spring teaser"));
}
