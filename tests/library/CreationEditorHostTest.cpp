#include "library/CreationEditorHost.h"

#include "library/CreationLibraryFixture.h"

#include "base/DesktopServices.h"
#include "base/EditorTextBuffers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

namespace {

// Runs the event loop until the condition holds, for at most ten seconds.
bool eventually(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(10'000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

} // namespace

class CreationEditorHostTest : public CreationLibraryTest {
protected:
    // The desktop's answers come on a later turn of the event loop.
    void TearDown() override
    {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        CreationLibraryTest::TearDown();
    }

    std::unique_ptr<CreationEditorHost> host(const CreationProject& project, bool detached = false)
    {
        auto made = std::make_unique<CreationEditorHost>(*store, *content, project, detached, desktop);
        made->back = [this] { ++backs; };
        made->openPost = [this](const QUuid& id) { opened.append(id); };
        made->trash = &trash;
        return made;
    }

    // A saved video linked to the posts.
    CreationProject linked(const QList<QUuid>& posts)
    {
        CreationProject project(QStringLiteral("Teaser cut"), CreationKind::video, clock);
        project.linkedPostIDs = posts;
        return store->save(project);
    }

    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    int backs = 0;
    QList<QUuid> opened;
};

TEST_F(CreationEditorHostTest, ABurstOfEditsSavesOnceAfterTheQuietPeriod)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    auto editor = host(project);
    EXPECT_EQ(editor->saveStatus(), QStringLiteral("Saved on this computer"));
    QSignalSpy saves(store.get(), &CreationStore::projectsChanged);

    for (const QString& title : {QStringLiteral("Spring t"), QStringLiteral("Spring te"), QStringLiteral("Spring teaser ")})
        editor->setTitle(title);
    editor->setVideo(editor->draft().video); // every design write schedules, changed or not
    EXPECT_TRUE(editor->saveScheduled());
    EXPECT_EQ(editor->saveStatus(), QStringLiteral("Saving…"));
    EXPECT_TRUE(editor->saveTimer().isActive());
    EXPECT_EQ(editor->saveTimer().interval(), 450);
    EXPECT_EQ(saves.count(), 0);

    ASSERT_TRUE(eventually([&] { return !editor->saveScheduled(); }));
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(editor->saveStatus(), QStringLiteral("Saved on this computer"));
    EXPECT_EQ(editor->draft().title, QStringLiteral("Spring teaser"));
    EXPECT_EQ(editor->draft(), *store->project(project.id));
    EXPECT_NE(editor->draft().revision, project.revision);
    editor->leave();
}

TEST_F(CreationEditorHostTest, UnchangedTitleNotesAndGraphicScheduleNothing)
{
    const CreationProject project = creation(QStringLiteral("Spring"), CreationKind::graphic);
    auto editor = host(project);
    editor->setTitle(project.title);
    editor->setNotes(project.notes);
    editor->setGraphic(project.graphic);
    EXPECT_FALSE(editor->saveScheduled());
    editor->setNotes(QStringLiteral("Shot at dusk"));
    EXPECT_TRUE(editor->saveScheduled());
    editor->leave();
    EXPECT_EQ(store->project(project.id)->notes, QStringLiteral("Shot at dusk"));
}

TEST_F(CreationEditorHostTest, LeavingSoonAfterAnEditSavesItAndRemovesTheHook)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    auto editor = host(project);
    const QUuid hook = editor->saveHook();
    ASSERT_TRUE(EditorTextBuffers::saves().contains(hook));

    // A flush with nothing pending saves nothing.
    QSignalSpy saves(store.get(), &CreationStore::projectsChanged);
    EditorTextBuffers::flushAll();
    EXPECT_EQ(saves.count(), 0);

    editor->setTitle(QStringLiteral("Spring teaser"));
    EditorTextBuffers::flushAll();
    EXPECT_EQ(saves.count(), 1);
    EXPECT_FALSE(editor->saveScheduled());

    editor->setTitle(QStringLiteral("Spring teaser two"));
    editor->leave();
    EXPECT_EQ(saves.count(), 2);
    EXPECT_EQ(store->project(project.id)->title, QStringLiteral("Spring teaser two"));
    EXPECT_FALSE(EditorTextBuffers::saves().contains(hook));
    EXPECT_FALSE(editor->saveTimer().isActive());
}

TEST_F(CreationEditorHostTest, TwoHostsOfOneKeptEditEachRemoveOnlyTheirOwnSaveHook)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    CreationProject edited = project;
    edited.title = QStringLiteral("Spring remix");
    store->retainPending(edited, QUuid::createUuid());
    const qsizetype hooks = EditorTextBuffers::saves().size();
    auto first = host(project);
    auto second = host(project);
    ASSERT_EQ(first->recoverySession(), second->recoverySession());
    EXPECT_NE(first->saveHook(), second->saveHook());
    EXPECT_EQ(EditorTextBuffers::saves().size(), hooks + 2);

    first->leave();
    first.reset();
    EXPECT_EQ(EditorTextBuffers::saves().size(), hooks + 1);
    ASSERT_TRUE(EditorTextBuffers::saves().contains(second->saveHook()));

    // Text still being typed in the second host is saved when the application quits.
    second->setTitle(QStringLiteral("Spring typed late"));
    EditorTextBuffers::flushAll();
    EXPECT_EQ(store->project(project.id)->title, QStringLiteral("Spring typed late"));
    second->leave();
    EXPECT_EQ(EditorTextBuffers::saves().size(), hooks);
}

TEST_F(CreationEditorHostTest, AFailedSaveIsKeptAndResumedByTheNextHost)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    auto first = host(project);
    first->setTitle(QStringLiteral("   "));
    first->persist();
    EXPECT_EQ(first->error(), QStringLiteral("Give this creation a name."));
    EXPECT_EQ(first->saveStatus(), QStringLiteral("Changes need attention"));
    EXPECT_EQ(first->draft().title, QStringLiteral("   "));
    ASSERT_EQ(store->pendingEdits().keys(), QList<QUuid>{first->recoverySession()});
    EXPECT_EQ(store->pendingEdits().value(first->recoverySession()).title, QStringLiteral("   "));
    // While error is set, a new edit does not show "Saving…".
    first->setTitle(QStringLiteral("  "));
    EXPECT_EQ(first->saveStatus(), QStringLiteral("Changes need attention"));
    const QUuid session = first->recoverySession();
    first->leave();
    first.reset();

    auto second = host(project);
    EXPECT_EQ(second->recoverySession(), session);
    EXPECT_EQ(second->draft().title, QStringLiteral("  "));
    EXPECT_EQ(second->error(), CreationEditorHost::resumedMessage());
    EXPECT_EQ(second->error(), QStringLiteral("These edits were not saved. Retry saving or save a new copy."));

    second->setTitle(QStringLiteral("Spring again"));
    second->persist(); // "Retry save"
    EXPECT_FALSE(second->error());
    EXPECT_TRUE(store->pendingEdits().isEmpty());
    EXPECT_EQ(store->project(project.id)->title, QStringLiteral("Spring again"));
    second->leave();
}

TEST_F(CreationEditorHostTest, SaveAsNewCreationRecoversAnUnnamedDraft)
{
    for (const CreationKind kind : {CreationKind::video, CreationKind::graphic}) {
        SCOPED_TRACE(label(kind).toStdString());
        backs = 0;
        const QUuid post = draft().id;
        CreationProject project(QStringLiteral("Spring"), kind, clock);
        project.linkedPostIDs = {post};
        project = store->save(project);
        project = store->addExport(writeMedia(kind == CreationKind::video ? QStringLiteral("exports/cut.mp4") : QStringLiteral("exports/art.png")), project.id);

        auto editor = host(project);
        editor->setTitle(QStringLiteral(" \n "));
        editor->persist();
        ASSERT_FALSE(store->pendingEdits().isEmpty());
        const qsizetype before = store->projects().size();
        editor->saveAsNewCreation();

        EXPECT_EQ(backs, 1);
        EXPECT_TRUE(store->pendingEdits().isEmpty());
        ASSERT_EQ(store->projects().size(), before + 1);
        const CreationProject copy = store->projects().last();
        EXPECT_NE(copy.id, project.id);
        EXPECT_EQ(copy.title, QStringLiteral("Recovered ") + label(kind).toLower());
        EXPECT_TRUE(copy.linkedPostIDs.isEmpty());
        EXPECT_TRUE(copy.exports.isEmpty());
        EXPECT_EQ(copy.kind, kind);
        // The original stays as it was saved.
        EXPECT_EQ(store->project(project.id), project);
        editor->leave();
    }
}

TEST_F(CreationEditorHostTest, TheSecondOfTwoHostsIsRefusedAndCanSaveACopy)
{
    const CreationProject project = linked({draft().id});
    auto inArea = host(project);
    auto inWindow = host(project, true);
    EXPECT_EQ(inArea->backLabel(), QStringLiteral("Projects"));
    EXPECT_EQ(inWindow->backLabel(), QStringLiteral("Back to projects"));

    inArea->setTitle(QStringLiteral("From the area"));
    inArea->persist();
    ASSERT_FALSE(inArea->error());
    inWindow->setTitle(QStringLiteral("From the window"));
    inWindow->persist();
    EXPECT_EQ(inWindow->error(),
              QStringLiteral("This creation changed in another window. Reopen it before saving."));
    EXPECT_EQ(store->project(project.id)->title, QStringLiteral("From the area"));

    inWindow->saveAsNewCreation();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(store->projects().last().title, QStringLiteral("From the window"));
    EXPECT_TRUE(store->projects().last().linkedPostIDs.isEmpty());
    inWindow->leave();
    inArea->leave();
}

TEST_F(CreationEditorHostTest, OpenPostTargetsTheFirstExistingLinkedPost)
{
    const QUuid gone = QUuid::createUuid();
    ContentPost posted = draft(ContentKind::video);
    posted.title = QStringLiteral("Already out");
    content->savePost(posted);
    content->markPosted(posted.id, ContentDestination::tikTok, true);
    ContentPost open = draft();
    open.title = QStringLiteral("Still planned");
    content->savePost(open);

    auto editor = host(linked({gone, posted.id, open.id}));
    EXPECT_EQ(editor->openablePost(), posted.id);
    EXPECT_EQ(editor->linkedPostTitle(), QStringLiteral("Still planned"));
    EXPECT_TRUE(editor->canOpenPost());
    editor->setTitle(QStringLiteral("Renamed"));
    editor->openLinkedPost();
    EXPECT_EQ(opened, QList<QUuid>{posted.id});
    EXPECT_EQ(store->project(editor->draft().id)->title, QStringLiteral("Renamed"));

    // A failed save stops it.
    editor->setTitle(QString());
    editor->openLinkedPost();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(editor->error(), QStringLiteral("Give this creation a name."));
    editor->leave();

    auto unlinked = host(linked({gone}));
    EXPECT_FALSE(unlinked->openablePost());
    EXPECT_FALSE(unlinked->linkedPostTitle());
    EXPECT_EQ(unlinked->exportsLabel(), QStringLiteral("Exports (0)"));
    unlinked->leave();

    breakPlanFile();
    ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(unreadable.readOnly());
    CreationEditorHost readOnlyPlans(*store, unreadable, creation(QStringLiteral("Other")), false, desktop);
    EXPECT_FALSE(readOnlyPlans.canOpenPost());
    readOnlyPlans.leave();
}

TEST_F(CreationEditorHostTest, MovingToAWindowSavesFirstAndStopsOnFailure)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    auto editor = host(project);
    QList<CreationProject> windows;
    editor->openWindow = [&](const CreationProject& moved) { windows.append(moved); };
    editor->setTitle(QString());
    editor->moveToWindow();
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_EQ(backs, 0);

    editor->setTitle(QStringLiteral("Spring in a window"));
    editor->moveToWindow();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first(), *store->project(project.id));
    EXPECT_EQ(backs, 1);
    editor->leave();
}

TEST_F(CreationEditorHostTest, ArchivingSavesThenLeaves)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    auto editor = host(project);
    EXPECT_EQ(editor->archiveLabel(), QStringLiteral("Archive creation"));
    editor->toggleArchived();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(store->project(project.id)->archived);
    EXPECT_EQ(editor->archiveLabel(), QStringLiteral("Restore to library"));
    editor->leave();

    auto broken = brokenLibrary();
    CreationEditorHost readOnly(*broken, *content, project, false, desktop);
    readOnly.back = [this] { ++backs; };
    EXPECT_FALSE(readOnly.editorEnabled());
    EXPECT_FALSE(readOnly.canDelete());
    readOnly.toggleArchived();
    EXPECT_EQ(readOnly.error(), QStringLiteral("The creation library needs recovery before saving."));
    EXPECT_EQ(backs, 1);
    readOnly.leave();
}

TEST_F(CreationEditorHostTest, DuplicateAndRecoverLeaveOrReportTheStoresSentence)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    auto editor = host(project);
    // Without a backup the store's own sentence is shown.
    editor->recoverCopy();
    EXPECT_TRUE(editor->error());
    EXPECT_EQ(backs, 0);
    editor->duplicate();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(store->projects().last().title, QStringLiteral("Spring copy"));
    editor->leave();

    CreationProject unsaved(QStringLiteral("Never saved"), CreationKind::video, clock);
    auto stray = host(unsaved);
    stray->duplicate();
    EXPECT_EQ(stray->error(), QStringLiteral("Creation not found."));
    stray->leave();
}

TEST_F(CreationEditorHostTest, DeletingAsksThenLeavesOrReports)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    auto editor = host(project);
    editor->requestDelete();
    ASSERT_TRUE(editor->deletionTarget());
    EXPECT_FALSE(editor->offersTrashingCopies());
    editor->cancelDelete();
    EXPECT_FALSE(editor->deletionTarget());
    EXPECT_TRUE(store->project(project.id));

    // Another host saved meanwhile: the captured revision is refused.
    auto other = host(project);
    other->setTitle(QStringLiteral("Elsewhere"));
    other->persist();
    other->leave();
    editor->requestDelete();
    editor->deleteKeepingFiles();
    EXPECT_EQ(editor->error(), QStringLiteral("This creation changed in another window. Reopen it before deleting."));
    EXPECT_EQ(backs, 0);
    editor->leave();

    auto current = host(*store->project(project.id));
    current->requestDelete();
    current->deleteKeepingFiles();
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(store->project(project.id));
    current->leave();
    EXPECT_TRUE(store->pendingEdits().isEmpty());
}

TEST_F(CreationEditorHostTest, RevealProjectFolderMakesAndOpensTheFolder)
{
    const CreationProject project = creation(QStringLiteral("Spring"));
    auto editor = host(project);
    editor->revealProjectFolder();
    ASSERT_EQ(desktop->opened().size(), 1);
    EXPECT_EQ(desktop->opened().first(), store->directory(project.id));
    EXPECT_TRUE(QFileInfo(store->directory(project.id).toLocalFile()).isDir());

    QString askedID;
    QString askedName;
    const QUrl media = QUrl::fromLocalFile(path(QStringLiteral("Media/Spring")));
    editor->projectFolder = [&](const QString& id, const QString& name) -> std::optional<QUrl> {
        askedID = id;
        askedName = name;
        return media;
    };
    editor->revealProjectFolder();
    EXPECT_EQ(askedID, project.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(askedName, QStringLiteral("Spring"));
    EXPECT_EQ(desktop->opened().last(), media);
    EXPECT_TRUE(QFileInfo(media.toLocalFile()).isDir());
    editor->leave();
}
