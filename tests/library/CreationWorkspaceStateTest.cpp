/*
 * Drives CreationWorkspaceState through its public calls, on top of the library fixture's
 * CreationStore and ContentStore. Each test acts on the state and then checks three places: the
 * state itself, the store behind it, and the selection, which is kept outside the state in owner.
 * The state is bound to the stores it was built with, so a test that swaps a store calls
 * makeState() before going on. Refusals are read as sentences from error(), and times come from
 * the fixture's clock, which makes order and dates repeatable.
 */
#include "CreationLibraryFixture.h"
#include "SelectionOwner.h"

#include "library/CreationWorkspaceState.h"

#include "base/UserFacingError.h"

#include <QImage>
#include <QPointer>

#include <functional>

namespace {

// The state holds references into the other members and into the base fixture. It is declared last
// so that it is destroyed first, while the owner, the trash and the stores still exist.
class CreationWorkspaceStateTest : public CreationLibraryTest {
protected:
    void SetUp() override
    {
        // The base has to run first: makeState() dereferences store and content.
        CreationLibraryTest::SetUp();
        makeState();
    }

    // Binds a new state to whatever store and content hold now. Call it straight after replacing
    // either, before state is used again. The owner is not reset, so a selection and its write
    // count carry over into the new state.
    void makeState()
    {
        state = std::make_unique<CreationWorkspaceState>(*store, *content, owner.selection(),
                                                         [this](const QUuid& id) { openedPosts.append(id); });
        // The trash is set after construction, so every rebuilt state needs it again. The double
        // itself lives on in the fixture and keeps its list of failing folders.
        state->trash = &selectiveTrash;
    }

    // A creation saved at the given minute of the fixture's clock.
    CreationProject savedAt(const QString& title, int minute, bool archived = false)
    {
        // The clock is set before the project is built and saved, so both see the same time. It
        // stays there afterwards. The minute must be 0 to 59 for QTime to be valid.
        clock.set(QDateTime(QDate(2025, 3, 14), QTime(15, minute), QTimeZone::utc()));
        CreationProject project(title, CreationKind::video, clock);
        project.archived = archived;
        return store->save(project);
    }

    // Keeps the order of the list, so one comparison checks both which creations are there and how
    // they are sorted.
    static QStringList titles(const QList<CreationProject>& projects)
    {
        QStringList result;
        for (const CreationProject& project : projects)
            result.append(project.title);
        return result;
    }

    SelectionOwner owner;
    SelectiveTrash selectiveTrash;
    QList<QUuid> openedPosts;
    std::unique_ptr<CreationWorkspaceState> state;
};

} // namespace

TEST_F(CreationWorkspaceStateTest, ANewGraphicIsSavedAndOpenedAtOnce)
{
    // A graphic needs no second step: this one call saves it and writes the selection.
    state->create(CreationKind::graphic);
    ASSERT_EQ(store->projects().size(), 1);
    const CreationProject saved = store->projects().first();
    EXPECT_EQ(saved.title, QStringLiteral("Untitled graphic"));
    EXPECT_EQ(saved.kind, CreationKind::graphic);
    EXPECT_EQ(owner.id, saved.id);
    EXPECT_EQ(state->openedCreation(), saved);
    EXPECT_FALSE(state->pendingVideo());
}

TEST_F(CreationWorkspaceStateTest, ANewVideoIsSavedOnlyWithItsChosenPresentation)
{
    state->create(CreationKind::video);
    ASSERT_TRUE(state->pendingVideo());
    EXPECT_EQ(state->pendingVideo()->title, QStringLiteral("Untitled video"));
    EXPECT_TRUE(store->projects().isEmpty());
    state->cancelPresentation();
    EXPECT_FALSE(state->pendingVideo());
    EXPECT_TRUE(store->projects().isEmpty());
    // Neither starting nor cancelling a video may touch the selection, not even to write the same
    // value again.
    EXPECT_EQ(owner.writes, 0);

    const struct {
        CreatorPreviewPresentation choice;
        bool guidedCanvas;
    } cases[] = {{CreatorPreviewPresentation::guided, true}, {CreatorPreviewPresentation::multiformat, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(rawValue(each.choice).toStdString());
        state->create(CreationKind::video);
        // The ID is read now because choosing a presentation clears the pending video. The saved
        // project is then found under this same ID, so saving must not give it a new one.
        const QUuid pendingID = state->pendingVideo()->id;
        state->choosePresentation(each.choice);
        EXPECT_FALSE(state->pendingVideo());
        const auto saved = store->project(pendingID);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->kind, CreationKind::video);
        EXPECT_EQ(saved->video.previewPresentation, each.choice);
        EXPECT_EQ(saved->video.guidedCanvas, each.guidedCanvas);
        EXPECT_EQ(owner.id, pendingID);
    }
}

TEST_F(CreationWorkspaceStateTest, ARefusedSaveShowsTheSentenceAndDropsThePendingVideo)
{
    store = brokenLibrary();
    makeState();
    EXPECT_FALSE(state->writable());

    state->create(CreationKind::graphic);
    EXPECT_EQ(state->error(), QStringLiteral("The creation library needs recovery before saving."));
    EXPECT_EQ(owner.id, std::nullopt);
    // Without this the next check of the same sentence could pass on the error left by the
    // graphic.
    state->clearError();

    // A ready-made project enters the same pending step as create() does for a new video.
    state->startVideo(CreationProject(QStringLiteral("From a template"), CreationKind::video));
    state->choosePresentation(CreatorPreviewPresentation::guided);
    EXPECT_EQ(state->error(), QStringLiteral("The creation library needs recovery before saving."));
    // The pending video goes even though its save failed, so a retry has to start a video again.
    EXPECT_FALSE(state->pendingVideo());
    EXPECT_EQ(owner.writes, 0);
}

TEST_F(CreationWorkspaceStateTest, TheNoticesFollowTheLibrary)
{
    EXPECT_EQ(state->libraryError(), std::nullopt);
    EXPECT_FALSE(state->offersLibraryRecovery());
    EXPECT_FALSE(state->showsPendingEdits());

    // A read-only library without a backup: the error, but no recovery.
    store = brokenLibrary();
    makeState();
    ASSERT_TRUE(state->libraryError());
    // Only the fixed start is compared; the text after it is left open.
    EXPECT_TRUE(state->libraryError()->startsWith(
        QStringLiteral("Cannot open the creation library. Saving is disabled to preserve it. ")));
    EXPECT_FALSE(state->offersLibraryRecovery());

    int announced = 0;
    // Connected after makeState(), since a connection to the earlier state would have gone with
    // that object.
    QObject::connect(state.get(), &CreationWorkspaceState::libraryStateChanged, [&] { ++announced; });
    // Unsaved edits can be retained even while the library is read-only.
    store->retainPending(CreationProject(QStringLiteral("Poster")), QUuid::createUuid());
    EXPECT_TRUE(state->showsPendingEdits());
    // At least one signal is required; the exact number is not part of the contract.
    EXPECT_GE(announced, 1);
    EXPECT_EQ(CreationWorkspaceState::pendingEditsNotice(),
              QStringLiteral("Some edits need saving. Reopen their creation to retry; they are retained while this "
                             "app is open."));
}

TEST_F(CreationWorkspaceStateTest, RecoveryRestoresTheBackupAndClearsTheError)
{
    store = std::make_unique<CreationStore>(QUrl::fromLocalFile(root()), clock);
    creation(QStringLiteral("First"));
    creation(QStringLiteral("Second")); // the index of the first save becomes the backup
    store = brokenLibrary();
    makeState();
    ASSERT_TRUE(state->offersLibraryRecovery());

    state->recoverLibrary();
    EXPECT_EQ(state->error(), std::nullopt);
    EXPECT_TRUE(state->writable());
    EXPECT_EQ(state->libraryError(), std::nullopt);
    EXPECT_FALSE(state->offersLibraryRecovery());
    // The backup lags one save behind: after two saves the index held First and Second, the backup
    // only First. Recovery therefore brings back a single creation.
    EXPECT_EQ(titles(store->projects()), QStringList{QStringLiteral("First")});

    // A writable library is left alone; without a backup a read-only one reports the failure.
    QFile::remove(store->backupURL().toLocalFile());
    store = brokenLibrary();
    makeState();
    // Calling this without a backup ends in an error on the state, and the library stays
    // read-only.
    state->recoverLibrary();
    EXPECT_TRUE(state->error());
    EXPECT_FALSE(state->writable());
}

TEST_F(CreationWorkspaceStateTest, TheLibraryShowsOneKindOfCreationsFilteredAndNewestFirst)
{
    savedAt(QStringLiteral("spring teaser"), 1);
    savedAt(QStringLiteral("Tour poster"), 3);
    savedAt(QStringLiteral("Studio diary"), 3); // same time: library order
    savedAt(QStringLiteral("Old spring cut"), 2, true);
    savedAt(QStringLiteral("Teaser"), 0);

    // The search ignores case and looks for the text anywhere in the title, spaces included. "g t"
    // is found across the word gap in "spring teaser", while "teaser " finds nothing because no
    // title has a space after that word. The first row shows the sort: minutes 3, 3, 1, 0.
    const struct {
        QString search;
        bool archived;
        QStringList shown;
    } cases[] = {
        {{}, false, {"Tour poster", "Studio diary", "spring teaser", "Teaser"}},
        {{}, true, {"Old spring cut"}},
        {"SPRING", false, {"spring teaser"}},
        {"spring", true, {"Old spring cut"}},
        {"g t", false, {"spring teaser"}},
        {" teaser", false, {"spring teaser"}}, // the leading space takes part
        {"teaser ", false, {}},
        {"nothing like it", false, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(QStringLiteral("\"%1\" archived %2").arg(each.search).arg(each.archived).toStdString());
        // The state lives through the whole loop, so both filters are set for each case; otherwise
        // the previous case's value would still apply.
        state->setSearch(each.search);
        state->setShowArchived(each.archived);
        EXPECT_EQ(titles(state->shownCreations()), each.shown);
        // The title follows the archived switch, not the search: a search without matches still
        // gets the text for an empty library.
        if (each.shown.isEmpty()) {
            EXPECT_EQ(state->emptyTitle(), each.archived ? QStringLiteral("No archived creations")
                                                         : QStringLiteral("Your next idea starts here"));
        }
    }

    // Saving an older creation moves it to the front.
    state->setSearch({});
    state->setShowArchived(false);
    int rebuilt = 0;
    // Connected after the filters are reset, so that only the save below is counted.
    QObject::connect(state.get(), &CreationWorkspaceState::creationsChanged, [&] { ++rebuilt; });
    CreationProject teaser = *std::find_if(store->projects().cbegin(), store->projects().cend(),
                                           [](const CreationProject& p) { return p.title == QStringLiteral("Teaser"); });
    // 16:00 is later than every time used above, which takes Teaser from last place to first.
    clock.set(QDateTime(QDate(2025, 3, 14), QTime(16, 0), QTimeZone::utc()));
    store->save(teaser);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(titles(state->shownCreations()).first(), QStringLiteral("Teaser"));
}

TEST_F(CreationWorkspaceStateTest, EveryTabOtherThanProjectsAndSavedMediaShowsTheTemplates)
{
    EXPECT_EQ(state->tab(), QStringLiteral("Projects"));
    // The comparison is exact: lower-case "projects" and a null string both fall through to the
    // templates page.
    const std::pair<QString, CreationWorkspaceState::Page> cases[] = {
        {QStringLiteral("Projects"), CreationWorkspaceState::Page::projects},
        {QStringLiteral("Saved media"), CreationWorkspaceState::Page::savedMedia},
        {QStringLiteral("Templates"), CreationWorkspaceState::Page::templates},
        {QStringLiteral("projects"), CreationWorkspaceState::Page::templates},
        {QString(), CreationWorkspaceState::Page::templates},
    };
    for (const auto& [tab, page] : cases) {
        state->setTab(tab);
        EXPECT_EQ(state->page(), page) << tab.toStdString();
    }
}

TEST_F(CreationWorkspaceStateTest, OpeningAnUnknownOrDeletedCreationKeepsTheSelection)
{
    const CreationProject kept = creation(QStringLiteral("Kept"));
    const CreationProject gone = creation(QStringLiteral("Gone"));
    store->deleteProject(gone);
    // Selecting does not check that the creation exists. The ID is stored as given, and only the
    // lookup in openedCreation() comes back empty.
    for (const QUuid& id : {QUuid::createUuid(), gone.id}) {
        state->select(id);
        EXPECT_EQ(state->openedCreation(), std::nullopt);
        EXPECT_EQ(state->selectedID(), id);
    }
    state->select(kept.id);
    EXPECT_EQ(state->openedCreation(), kept);
}

TEST_F(CreationWorkspaceStateTest, DeletingClearsTheSelectionOnlyForTheSelectedCreation)
{
    const CreationProject selected = creation(QStringLiteral("Selected"));
    const CreationProject other = creation(QStringLiteral("Other"));
    state->select(selected.id);

    state->requestDeletion(other);
    ASSERT_EQ(state->deletionTarget(), other);
    // This creation has no copied media, so there is nothing to offer for the Trash.
    EXPECT_FALSE(state->offersTrashingCopies());
    state->deleteKeepingFiles();
    EXPECT_FALSE(state->deletionTarget());
    EXPECT_FALSE(store->project(other.id));
    EXPECT_EQ(owner.id, selected.id);

    state->requestDeletion(selected);
    // Cancelling drops the target only; the creation stays in the store.
    state->cancelDeletion();
    EXPECT_FALSE(state->deletionTarget());
    EXPECT_TRUE(store->project(selected.id));

    state->requestDeletion(selected);
    state->deleteKeepingFiles();
    EXPECT_FALSE(store->project(selected.id));
    EXPECT_EQ(owner.id, std::nullopt);
    EXPECT_EQ(state->error(), std::nullopt);
}

TEST_F(CreationWorkspaceStateTest, ARefusedDeletionKeepsTheSelectionAndShowsTheSentence)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    state->select(project.id);
    // The returned project is ignored on purpose: the local one must stay at the old revision for
    // the deletion to be refused.
    store->save(project); // a newer revision than the one the card asked with
    state->requestDeletion(project);
    state->deleteKeepingFiles();
    EXPECT_EQ(state->error(),
              QStringLiteral("This creation changed in another window. Reopen it before deleting."));
    EXPECT_EQ(owner.id, project.id);
    // The request ends even when it is refused, so the user has to ask again.
    EXPECT_FALSE(state->deletionTarget());

    // A read-only library does not even ask.
    store = brokenLibrary();
    makeState();
    EXPECT_FALSE(state->canDelete());
    state->requestDeletion(project);
    EXPECT_FALSE(state->deletionTarget());
}

TEST_F(CreationWorkspaceStateTest, TrashingCopiedMediaReportsTheFoldersThatWereKept)
{
    const QString a = copyFolder(QStringLiteral("clip-A"));
    const CreationProject project = withCopies({a, copyFolder(QStringLiteral("clip-B"))});
    state->select(project.id);

    // The double refuses folders by name, so clip-A can be moved and clip-B cannot.
    selectiveTrash.failing = {QStringLiteral("clip-B")};
    state->requestDeletion(project);
    EXPECT_TRUE(state->offersTrashingCopies());
    state->deleteTrashingCopies();
    // A folder that cannot be moved does not stop the deletion. Here error() reports a partial
    // success, so a set error alone does not mean the creation still exists.
    EXPECT_FALSE(store->project(project.id));
    EXPECT_EQ(selectiveTrash.trashed, QList<QUrl>{QUrl::fromLocalFile(a)});
    EXPECT_EQ(state->error(),
              QStringLiteral("Creation deleted. Some copied media could not be moved to Trash and was kept: clip-B"));
    EXPECT_EQ(owner.id, std::nullopt);
}

TEST_F(CreationWorkspaceStateTest, NoTrashingIsOfferedWhileEitherStoreIsReadOnly)
{
    const CreationProject project = withCopies({copyFolder(QStringLiteral("clip-A"))});

    // The plan file is damaged before the new ContentStore opens it, which is what makes that
    // store read-only. The creation store is untouched, so the missing offer comes from the
    // content store alone.
    breakPlanFile();
    content = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(content->readOnly());
    makeState();
    state->requestDeletion(project);
    EXPECT_FALSE(state->offersTrashingCopies());
}

TEST_F(CreationWorkspaceStateTest, CardTexts)
{
    CreationProject video(QStringLiteral("Teaser"), CreationKind::video, clock);
    EXPECT_EQ(CreationWorkspaceState::summary(video), QStringLiteral("Video · 0 exports"));
    video.exports = {CreationExport{}, CreationExport{}};
    EXPECT_EQ(CreationWorkspaceState::summary(video), QStringLiteral("Video · 2 exports"));
    CreationProject graphic(QStringLiteral("Poster"), CreationKind::graphic, clock);
    graphic.exports = {CreationExport{}};
    // The noun stays plural for a count of one.
    EXPECT_EQ(CreationWorkspaceState::summary(graphic), QStringLiteral("Graphic · 1 exports"));

    // 15:07 UTC is 3:07 in the American form. Berlin is still on winter time on this day, one hour
    // ahead of UTC, hence 16:07 below.
    const QDateTime updated(QDate(2025, 3, 14), QTime(15, 7), QTimeZone::utc());
    const QString american = CreationWorkspaceState::edited(updated, QStringLiteral("en_US"), QTimeZone::utc());
    // Date and time are checked apart because the characters between them depend on the locale
    // data.
    EXPECT_TRUE(american.startsWith(QStringLiteral("Edited Mar 14, 2025"))) << american.toStdString();
    EXPECT_TRUE(american.contains(QStringLiteral("3:07"))) << american.toStdString();
    const QString german = CreationWorkspaceState::edited(updated, QStringLiteral("de_DE"), QTimeZone("Europe/Berlin"));
    EXPECT_TRUE(german.startsWith(QStringLiteral("Edited 14.03.2025"))) << german.toStdString();
    EXPECT_TRUE(german.contains(QStringLiteral("16:07"))) << german.toStdString();
}

TEST_F(CreationWorkspaceStateTest, AGraphicCoverIsItsLastExportWhileTheFileIsThere)
{
    CreationProject graphic = creation(QStringLiteral("Poster"), CreationKind::graphic);
    EXPECT_EQ(CreationWorkspaceState::graphicCoverFile(graphic), std::nullopt);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path(QStringLiteral("first.png"))));
    ASSERT_TRUE(image.save(path(QStringLiteral("last.png"))));
    store->addExport(QUrl::fromLocalFile(path(QStringLiteral("first.png"))), graphic.id);
    // The project is replaced by the returned one, since the local copy does not gain the new
    // exports by itself.
    graphic = store->addExport(QUrl::fromLocalFile(path(QStringLiteral("last.png"))), graphic.id);
    EXPECT_EQ(CreationWorkspaceState::graphicCoverFile(graphic), path(QStringLiteral("last.png")));

    QFile::remove(path(QStringLiteral("last.png")));
    // There is no fallback to an earlier export: first.png still exists but is not used.
    EXPECT_EQ(CreationWorkspaceState::graphicCoverFile(graphic), std::nullopt);

    // A video's cover is never an export.
    CreationProject video = creation(QStringLiteral("Teaser"));
    // Takes the export of first.png, whose file is still there. The empty result is thus due to
    // the kind and not to a missing file.
    video.exports = graphic.exports.mid(0, 1);
    EXPECT_EQ(CreationWorkspaceState::graphicCoverFile(video), std::nullopt);
}
