/*
 * Drives a CreationEditor with clicks, key presses and calls on its host, then compares what the
 * widgets show with what the store holds. A test hands a creation to show(), which builds the
 * editor with FakeSurfaces in place of the video and graphic editors. The setups that FakeSurfaces
 * keeps let a test act as one of those editors. Going back and opening a post end up in backs and
 * opened. Typed edits are saved after a delay, so tests either wait for saveScheduled() to turn
 * false or force the matter with persist() or leave(). TearDown leaves the host before the editor
 * is destroyed.
 */
#include "library/ui/CreationEditor.h"

#include "library/ui/CreationEditorSurfaces.h"
#include "library/ui/CreatorEditorWindow.h"

#include "library/CreationEditorHost.h"
#include "library/CreationLibraryFixture.h"

#include "import/MediaImportStorage.h"

#include "base/DesktopServices.h"
#include "base/EditorTextBuffers.h"
#include "base/StoredJson.h"

#include "ui/AppStyle.h"

#include "support/ScreenGrab.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Editors that record how they were made and write through their setups when told.
class FakeSurfaces final : public CreationEditorSurfaces {
public:
    // Keeps a copy of the setup before building the widget. The button's callback reaches it
    // through this object at click time, so the surfaces must outlive the widgets made here.
    QWidget* videoEditor(const VideoEditorSetup& setup, QWidget* parent) override
    {
        video = setup;
        return surface(QStringLiteral("Video editor"), parent, [this] {
            // Hands back the design it has just read. Nothing in it changes, yet the write alone
            // is expected to schedule a save.
            VideoDesign design = video->design();
            video->setDesign(design);
        });
    }
    QWidget* graphicEditor(const GraphicEditorSetup& setup, QWidget* parent) override
    {
        graphic = setup;
        return surface(QStringLiteral("Graphic editor"), parent, [this] {
            GraphicDesign design = graphic->design();
            // Dropping the layers makes this write differ from the design that was read, unlike
            // the video one.
            design.layers.clear();
            graphic->setDesign(design);
        });
    }

    // Both setups stay empty until the editor asks for that kind of surface, so a test can assert
    // which one was built before it reads from it.
    std::optional<VideoEditorSetup> video;
    std::optional<GraphicEditorSetup> graphic;

private:
    static QWidget* surface(const QString& name, QWidget* parent, std::function<void()> write)
    {
        auto* area = new QWidget(parent);
        auto* layout = new QVBoxLayout(area);
        layout->addWidget(new QLabel(name, area), 0, Qt::AlignCenter);
        auto* button = new QPushButton(QStringLiteral("Write design"), area);
        // Tests find the button by this object name, so it has to match the name used in
        // findChild().
        button->setObjectName(QStringLiteral("writeDesign"));
        // With the area as context object, the connection ends when the area is destroyed.
        QObject::connect(button, &QPushButton::clicked, area, std::move(write));
        layout->addWidget(button, 0, Qt::AlignCenter);
        return area;
    }
};

// Returns the first button whose shown text matches, or null. For example "Delete creation &&
// trash copied media" is found as "Delete creation & trash copied media". A single "&" that marks
// a shortcut is not removed, so such a button would not match its plain label.
QPushButton* buttonNamed(QWidget& within, const QString& text)
{
    // As shown: "&&" is one ampersand.
    for (QPushButton* button : within.findChildren<QPushButton*>())
        if (QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == text)
            return button;
    return nullptr;
}

QStringList entries(QMenu& menu)
{
    // The signal is sent by hand so that entries which depend on the current state are up to date
    // without opening the menu on screen.
    emit menu.aboutToShow();
    QStringList texts;
    // Separators become a dash, which lets one list comparison check both the order and the
    // grouping.
    for (QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

// Finds an action by its exact text, or returns null. Use the result at once: the next call of
// entry() or entries() sends aboutToShow again, which may replace the actions.
QAction* entry(QMenu& menu, const QString& text)
{
    emit menu.aboutToShow();
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

bool eventually(const std::function<bool()>& condition)
{
    // Keeps the event loop running while it polls, so timers can fire, and returns as soon as the
    // condition holds. Ten seconds is the upper limit, not a fixed wait.
    return QTest::qWaitFor(condition, 10'000);
}

// Lays out what changed, then saves the grab.
void grab(QWidget& widget, const QString& name = {})
{
    QCoreApplication::processEvents();
    saveScreen(widget, name);
}

void flushDeletes()
{
    // processEvents() alone does not carry out deleteLater() here, so those deletions are sent
    // first. The second call then handles what they posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// The store, content and clock come from the base fixture. The editor works on references to the
// first two, which is why it has to go before the base is torn down.
class CreationEditorView : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        // Leaving first lets the host finish its session while the widgets and the store still
        // exist. A test may have called leave() already, or have reset the editor itself.
        if (editor)
            editor->host().leave();
        editor.reset();
        // Windows opened by the window button are not owned by this fixture, so they are closed
        // here. Otherwise they would carry over into the next test. The guarded pointers read as
        // null for windows that are already gone.
        for (const QPointer<CreatorEditorWindow>& window : CreatorEditorWindow::controllers())
            if (window)
                window->close();
        flushDeletes();
        CreatorEditorWindow::controllers().clear();
        // The desktop's answers come on a later turn of the event loop.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        // Comes last because everything above may still use the store.
        CreationLibraryTest::TearDown();
    }

    void show(const CreationProject& project, bool detached = false)
    {
        // On a second call the new editor is constructed before the old one is destroyed, so a
        // test that shows twice should call leave() in between.
        editor = std::make_unique<CreationEditor>(*store, *content, project, detached, desktop, surfaces);
        editor->host().back = [this] { ++backs; };
        editor->host().openPost = [this](const QUuid& id) { opened.append(id); };
        editor->resize(1100, 560);
        editor->show();
        // A failed assertion here returns from show() alone. The calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }

    // The desktop and surfaces are declared before the editor and so are destroyed after it.
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    FakeSurfaces surfaces;
    std::unique_ptr<CreationEditor> editor;
    // Counts the requests to go back. The tests use it to see that an action left the screen, and
    // that it did so once.
    int backs = 0;
    QList<QUuid> opened;
};

// Follows one name through the delayed save. "Spring" plus " teaser " gives "Spring teaser " in
// the field, while the store gets "Spring teaser". Typing "cut" after the kept space then gives
// "Spring teaser cut".
TEST_F(CreationEditorView, TypingANameSavesAfterTheQuietPeriod)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    show(project);
    EXPECT_EQ(editor->backButton()->text(), QStringLiteral("Projects"));
    EXPECT_NE(editor->windowButton(), nullptr);
    EXPECT_EQ(editor->exportsButton()->text(), QStringLiteral("Exports (0)"));
    EXPECT_EQ(editor->saveStatus()->text(), QStringLiteral("Saved on this computer"));
    EXPECT_TRUE(editor->openPostButton()->isHidden());
    EXPECT_TRUE(editor->errorRow()->isHidden());
    EXPECT_EQ(editor->nameField()->placeholderText(), QStringLiteral("Creation name"));
    ASSERT_TRUE(surfaces.video);
    // Exports of the video editor go to the creation's own directory in the store.
    EXPECT_EQ(surfaces.video->outputDirectory, store->directory(project.id));
    grab(*editor, QStringLiteral("saved"));

    editor->nameField()->setFocus();
    QTest::keyClicks(editor->nameField(), QStringLiteral(" teaser "));
    // Read straight after the key presses, while the save is still waiting.
    EXPECT_EQ(editor->saveStatus()->text(), QStringLiteral("Saving…"));
    grab(*editor, QStringLiteral("saving"));
    ASSERT_TRUE(eventually([&] { return !editor->host().saveScheduled(); }));
    EXPECT_EQ(store->project(project.id)->title, QStringLiteral("Spring teaser"));
    // The video editor asks for the name through its setup, so it sees the saved title without
    // being rebuilt.
    EXPECT_EQ(surfaces.video->projectName(), QStringLiteral("Spring teaser"));
    EXPECT_EQ(editor->saveStatus()->text(), QStringLiteral("Saved on this computer"));
    // The trimmed save does not take the space the user is typing.
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Spring teaser "));
    QTest::keyClicks(editor->nameField(), QStringLiteral("cut"));
    // leave() does not wait for the quiet period: the store is read on the next line and must
    // already hold the new title.
    editor->host().leave();
    EXPECT_EQ(store->project(project.id)->title, QStringLiteral("Spring teaser cut"));

    QTest::mouseClick(editor->backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
}

// Runs the same check for both kinds. The write button calls setDesign() on the setup the editor
// passed in, and the status label must follow from "Saving…" to saved.
TEST_F(CreationEditorView, EditorWritesScheduleASave)
{
    for (const CreationKind kind : {CreationKind::video, CreationKind::graphic}) {
        SCOPED_TRACE(label(kind).toStdString());
        show(creation(QStringLiteral("Spring"), kind));
        auto* write = editor->editorArea()->findChild<QPushButton*>(QStringLiteral("writeDesign"));
        ASSERT_NE(write, nullptr);
        QTest::mouseClick(write, Qt::LeftButton);
        EXPECT_EQ(editor->saveStatus()->text(), QStringLiteral("Saving…"));
        ASSERT_TRUE(eventually([&] { return !editor->host().saveScheduled(); }));
        EXPECT_EQ(editor->saveStatus()->text(), QStringLiteral("Saved on this computer"));
        // Ends this session before show() builds the editor for the next kind.
        editor->host().leave();
    }
}

TEST_F(CreationEditorView, AGraphicFileFinishedAfterTheScreenClosedStaysUnrecorded)
{
    const CreationProject project = store->save(creation(QStringLiteral("Cover"), CreationKind::graphic));
    show(project);
    ASSERT_TRUE(surfaces.graphic);
    // A copy of the setup keeps its callbacks callable after the editor is gone, as an export
    // still running would hold them.
    const GraphicEditorSetup setup = *surfaces.graphic;
    EXPECT_EQ(setup.design(), project.graphic);
    editor->host().leave();
    editor.reset();
    flushDeletes();
    // An export run that outlives the screen hands over its file and writes nothing.
    setup.onExport(QUrl::fromLocalFile(store->directory(project.id).toLocalFile() + QStringLiteral("/late.png")));
    // The setup still remembers what is written to it, so a late run reads back its own design.
    // The stored creation's export list must stay empty all the same.
    setup.setDesign(GraphicDesign::blank());
    EXPECT_EQ(setup.design(), GraphicDesign::blank());
    EXPECT_TRUE(store->project(project.id)->exports.isEmpty());
}

// A name of three spaces is trimmed to nothing, so the save is refused. The edit is kept as
// pending until it is saved under another name.
TEST_F(CreationEditorView, AFailedSaveShowsTheErrorRowAndSavesANewCopy)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    show(project);
    editor->nameField()->setFocus();
    editor->nameField()->selectAll();
    QTest::keyClicks(editor->nameField(), QStringLiteral("   "));
    ASSERT_TRUE(eventually([&] { return !editor->host().saveScheduled(); }));
    EXPECT_FALSE(editor->errorRow()->isHidden());
    EXPECT_EQ(editor->errorMessage()->text(), QStringLiteral("Give this creation a name."));
    EXPECT_EQ(editor->saveStatus()->text(), QStringLiteral("Changes need attention"));
    EXPECT_EQ(editor->saveStatus()->palette().color(QPalette::WindowText), AppStyle::colors().warning);
    EXPECT_TRUE(editor->revealExportButton()->isHidden());
    // The refused edit is held under the host's recovery session, and there is exactly one.
    EXPECT_EQ(store->pendingEdits().keys(), QList<QUuid>{editor->host().recoverySession()});
    grab(*editor, QStringLiteral("needs-attention"));

    // Retrying with the name still blank has to fail in the same way.
    QTest::mouseClick(editor->retryButton(), Qt::LeftButton);
    EXPECT_EQ(editor->errorMessage()->text(), QStringLiteral("Give this creation a name."));
    QTest::mouseClick(editor->saveAsNewButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
    // The blank name is replaced by "Recovered video" for the new copy. Saving it also clears the
    // pending edit and goes back.
    EXPECT_EQ(store->projects().last().title, QStringLiteral("Recovered video"));
    EXPECT_TRUE(store->pendingEdits().isEmpty());
}

TEST_F(CreationEditorView, AResumedEditSaysSo)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    CreationProject edited = project;
    edited.title = QStringLiteral("Spring remix");
    const QUuid session = QUuid::createUuid();
    // Puts an unsaved edit in the store before any editor exists. The editor is then given the
    // older project, titled "Spring", and must prefer the pending title "Spring remix".
    store->retainPending(edited, session);
    show(project);
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Spring remix"));
    EXPECT_EQ(editor->errorMessage()->text(),
              QStringLiteral("These edits were not saved. Retry saving or save a new copy."));
    // The editor takes over the session of the pending edit instead of starting its own, so a
    // successful retry clears that same entry.
    EXPECT_EQ(editor->host().recoverySession(), session);
    EXPECT_TRUE(EditorTextBuffers::saves().contains(editor->host().saveHook()));
    grab(*editor);
    QTest::mouseClick(editor->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(editor->errorRow()->isHidden());
    EXPECT_TRUE(store->pendingEdits().isEmpty());
    EXPECT_EQ(store->project(project.id)->title, QStringLiteral("Spring remix"));
}

TEST_F(CreationEditorView, OpenPostSavesThenShowsTheLinkedPost)
{
    const ContentPost post = draft(ContentKind::video);
    CreationProject project(QStringLiteral("Teaser cut"), CreationKind::video, clock);
    // The first ID belongs to no post and the second to a real draft. The button and the title
    // must come from the second, so a dead link in front does not hide a live one.
    project.linkedPostIDs = {QUuid::createUuid(), post.id};
    show(store->save(project));
    ASSERT_FALSE(editor->openPostButton()->isHidden());
    EXPECT_TRUE(editor->openPostButton()->isEnabled());
    EXPECT_EQ(surfaces.video->linkedPostTitle(), QStringLiteral("Teaser"));
    grab(*editor);
    QTest::mouseClick(editor->openPostButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUuid>{post.id});
}

// The menu depends on the state of the store: the recovery entry appears at the top once there is
// a backup, and is absent before.
TEST_F(CreationEditorView, TheActionsMenuListsItsEntriesInOrder)
{
    show(creation(QStringLiteral("Spring")));
    EXPECT_EQ(editor->actionsButton()->toolTip(), QStringLiteral("More creation actions"));
    const QString divider = QStringLiteral("—");
    EXPECT_EQ(entries(*editor->actionsMenu()),
              (QStringList{QStringLiteral("Duplicate creation"), QStringLiteral("Archive creation"),
                           QStringLiteral("Reveal project folder"), divider, QStringLiteral("Delete creation…")}));

    // A second save a little later leaves a backup to recover from.
    editor->host().persist();
    clock.advance(60);
    editor->host().persist();
    ASSERT_TRUE(store->hasRecovery());
    EXPECT_EQ(entries(*editor->actionsMenu()).first(), QStringLiteral("Recover previous edits as a copy"));

    entry(*editor->actionsMenu(), QStringLiteral("Reveal project folder"))->trigger();
    // Comparing the whole list also shows that nothing else was opened.
    EXPECT_EQ(desktop->opened(), QList<QUrl>{store->directory(editor->host().draft().id)});
    entry(*editor->actionsMenu(), QStringLiteral("Archive creation"))->trigger();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(store->projects().first().archived);
}

TEST_F(CreationEditorView, TheDeleteDialogAsksBeforeDeleting)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    show(project);
    // trigger() returns while the dialog is still open, so the test can inspect it and press its
    // buttons.
    entry(*editor->actionsMenu(), QStringLiteral("Delete creation…"))->trigger();
    QMessageBox* dialog = editor->deleteDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->text(), QStringLiteral("Delete this creation?"));
    EXPECT_TRUE(dialog->informativeText().startsWith(
        QStringLiteral("“Spring” and its unsaved edits will be removed from Create.")));
    QStringList buttons;
    for (QAbstractButton* button : dialog->buttons())
        buttons.append(QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Delete creation · keep files")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Cancel")));
    // This creation has no copied media, so the choice to trash copies is not offered.
    // DeletingWithCopiedMediaNamesWhatWasKept covers a creation that has some.
    EXPECT_FALSE(buttons.contains(QStringLiteral("Delete creation & trash copied media")));
    saveScreen(*dialog);

    // Cancelling must clear the deletion target as well as keep the creation.
    QTest::mouseClick(buttonNamed(*dialog, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_FALSE(editor->host().deletionTarget());
    EXPECT_TRUE(store->project(project.id));
    // Runs any deletion the cancelled dialog left behind before a second dialog is opened.
    flushDeletes();

    entry(*editor->actionsMenu(), QStringLiteral("Delete creation…"))->trigger();
    ASSERT_NE(editor->deleteDialog(), nullptr);
    QTest::mouseClick(buttonNamed(*editor->deleteDialog(), QStringLiteral("Delete creation · keep files")),
                      Qt::LeftButton);
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(store->project(project.id));
}

TEST_F(CreationEditorView, AReadOnlyLibraryDisablesTheEditorButNotTheName)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    // The creation is made while the library still works. The store is swapped before show()
    // because the editor is bound to the store it is constructed with.
    store = brokenLibrary();
    show(project);
    EXPECT_FALSE(editor->editorArea()->isEnabled());
    EXPECT_TRUE(editor->nameField()->isEnabled());
    EXPECT_FALSE(entry(*editor->actionsMenu(), QStringLiteral("Delete creation…"))->isEnabled());
    QTest::keyClicks(editor->nameField(), QStringLiteral(" B"));
    // Forces the save at once, so the refusal can be read without waiting.
    editor->host().persist();
    EXPECT_EQ(editor->errorMessage()->text(), QStringLiteral("The creation library needs recovery before saving."));
    grab(*editor);
}

TEST_F(CreationEditorView, TheWindowButtonMovesTheEditorToAWindow)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    show(project);
    EXPECT_EQ(editor->windowButton()->text(), QStringLiteral("Editor window"));
    EXPECT_EQ(editor->windowButton()->toolTip(),
              QStringLiteral("Move this editor to a separate window without the business sidebar"));
    // The click follows the typing directly. The window must still show "Spring moved" and hold
    // the same draft as the store, so the pending name has to be saved on the way.
    QTest::keyClicks(editor->nameField(), QStringLiteral(" moved"));
    QTest::mouseClick(editor->windowButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
    ASSERT_EQ(CreatorEditorWindow::controllers().size(), 1);
    CreatorEditorWindow* window = CreatorEditorWindow::controllers().first();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Spring moved"));
    EXPECT_EQ(window->editor().host().draft(), *store->project(project.id));

    // "Open post" in the window goes through the action of the screen that opened it.
    window->editor().host().openPost(project.id);
    EXPECT_EQ(opened, QList<QUuid>{project.id});
}

TEST_F(CreationEditorView, DeletingWithCopiedMediaNamesWhatWasKept)
{
    // A video whose clip is a verified copy that nothing else uses.
    const CreationProject project = withCopies({copyFolder(QStringLiteral("clip-A"))});

    show(project);
    editor->host().trash = &trash;
    // Makes the move to the Trash fail. The creation is deleted even so, and the note must name
    // the copy that stayed behind, "clip-A".
    trash.failWith(QStringLiteral("The Trash is not available."));
    entry(*editor->actionsMenu(), QStringLiteral("Delete creation…"))->trigger();
    ASSERT_NE(editor->deleteDialog(), nullptr);
    QPushButton* trashCopies =
        buttonNamed(*editor->deleteDialog(), QStringLiteral("Delete creation & trash copied media"));
    ASSERT_NE(trashCopies, nullptr);
    saveScreen(*editor->deleteDialog());
    QTest::mouseClick(trashCopies, Qt::LeftButton);

    EXPECT_FALSE(store->project(project.id));
    QMessageBox* note = editor->noteAlert();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Copied media kept"));
    EXPECT_TRUE(note->informativeText().contains(QStringLiteral("clip-A")));
    // Going back waits until the note is dismissed, so backs goes from 0 to 1 with the OK button.
    EXPECT_EQ(backs, 0);
    saveScreen(*note, QStringLiteral("note"));
    QTest::mouseClick(note->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
}
