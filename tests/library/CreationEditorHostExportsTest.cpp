/*
 * Drives the host of an open creation through its panels for exports, clean-up and linked posts. A
 * destructive action asks through the confirm callback, saves the draft, lets the store do the
 * work and then takes the stored project back as the draft. That last step matters because the
 * store refuses saves from an old revision. Opening the attach sheet or an attached post waits for
 * the event loop, so those tests wait for the result. Each test calls leave() on its editor before
 * it ends.
 */
#include "library/CreationEditorHost.h"

#include "library/CreationLibraryFixture.h"

#include "base/DesktopServices.h"
#include "base/EditorTextBuffers.h"

#include "support/EventLoopWait.h"

#include <QCoreApplication>

// The exports and linked posts of an open creation, over real stores and files in a temporary folder.
class CreationEditorHostExports : public CreationLibraryTest {
protected:
    void TearDown() override
    {
        // Work that a host has queued runs here, while the stores and the temporary folder still
        // exist. One turn may queue work for the next, so there are several.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        CreationLibraryTest::TearDown();
    }

    // A host whose alerts are answered with `answer` and recorded.
    std::unique_ptr<CreationEditorHost> host(const CreationProject& project)
    {
        auto made = std::make_unique<CreationEditorHost>(*store, *content, project, false, desktop);
        made->openPost = [this](const QUuid& id) { opened.append(id); };
        // The host gets only a pointer and does not own the trash. A test may point it to another
        // one, which must live as long as the host uses it.
        made->trash = &trash;
        made->confirm = [this](const CreationConfirmation& question) {
            asked.append(question);
            // Runs after the question is recorded and before the answer is given, which is the
            // time when an alert would be on screen. Tests use it to change things behind the
            // host's back.
            if (duringAlert)
                duringAlert();
            return answer;
        };
        return made;
    }

    // A saved video "Teaser" with exports of the named files, in that order.
    CreationProject withExports(const QStringList& names)
    {
        const CreationProject project = creation(QStringLiteral("Teaser"));
        for (const QString& name : names)
            recorded(writeMedia(QStringLiteral("Exports/") + name), project.id);
        // Each recorded export changes the stored project, so the value from creation() would be
        // out of date.
        return *store->project(project.id);
    }

    // Returns the stored post, so tests can look it up in the plan by equality.
    ContentPost postUsing(const QString& title, const QString& day, const QList<ContentAttachment>& files)
    {
        ContentPost post = draft(ContentKind::video, files);
        post.title = title;
        post.plannedDay = day;
        content->savePost(post);
        return *content->post(post.id);
    }

    static ContentAttachment sameFile(const CreationExport& exported)
    {
        // Makes a new attachment from the export's path. A post then matches the export by file
        // and not by sharing the same attachment. value() throws if the export's file cannot be
        // resolved.
        return ContentAttachment::make(exported.file.resolvedURL().value());
    }

    // Shared with the host, so the test can read what was opened and revealed through it.
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    QList<QUuid> opened;
    QList<CreationConfirmation> asked;
    bool answer = true;
    // Empty unless a test sets it. It often captures locals by reference, so it is cleared once
    // its alert is over.
    std::function<void()> duringAlert;
};

TEST_F(CreationEditorHostExports, ThePanelListsExportsNewestFirstAndKnowsMissingFiles)
{
    const CreationProject project = withExports({QStringLiteral("A.mp4"), QStringLiteral("B.mp4"), QStringLiteral("C.mp4")});
    auto editor = host(project);
    QStringList names;
    for (const CreationExport& exported : editor->exportsNewestFirst())
        names.append(exported.file.name);
    // The files were recorded as A, B, C, and the panel turns that order round.
    EXPECT_EQ(names, (QStringList{QStringLiteral("C.mp4"), QStringLiteral("B.mp4"), QStringLiteral("A.mp4")}));
    EXPECT_TRUE(editor->canAttachExports());

    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Exports/B.mp4"))));
    // The record outlives its file, so B is still the middle entry. Trashing, playing and
    // revealing it must all do nothing, not even ask.
    const CreationExport missing = editor->exportsNewestFirst().at(1);
    EXPECT_FALSE(CreationEditorHost::isAvailable(missing));
    editor->trashExport(missing);
    editor->playExport(missing);
    editor->revealExportFile(missing);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(trash.trashed().isEmpty());

    const CreationExport newest = editor->exportsNewestFirst().first();
    editor->playExport(newest);
    editor->revealExportFile(newest);
    // The desktop calls arrive later, through the event loop. Waiting for exactly one of each also
    // shows that the missing export caused none.
    ASSERT_TRUE(waitUntil([&] { return desktop->opened().size() == 1 && desktop->revealed().size() == 1; }));
    EXPECT_EQ(desktop->opened().first(), newest.file.resolvedURL());
    EXPECT_EQ(desktop->revealed().first(), QList<QUrl>{*newest.file.resolvedURL()});

    // A plan that cannot be written offers no attaching.
    breakPlanFile();
    content = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
    EXPECT_FALSE(host(project)->canAttachExports());
    editor->leave();
}

TEST_F(CreationEditorHostExports, TrashingAnExportNamesItsPostsAndMarksThem)
{
    const CreationProject project = withExports({QStringLiteral("Teaser.mp4"), QStringLiteral("Alone.mp4")});
    const CreationExport used = project.exports.first();
    const ContentPost second = postUsing(QStringLiteral("B"), QStringLiteral("2025-03-01"), {sameFile(used)});
    const ContentPost first = postUsing(QStringLiteral("A"), QStringLiteral("2025-03-09"), {sameFile(used)});
    // Pins the plan order on which the text "Used by: B, A" depends. Sorting by title would give
    // A, B.
    ASSERT_LT(content->posts().indexOf(second), content->posts().indexOf(first));
    auto editor = host(project);
    editor->setShowExports(true);

    answer = false;
    // Declining leaves the file, the record and the posts as they were.
    editor->trashExport(used);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(),
              (CreationConfirmation{QStringLiteral("Move this export to Trash?"),
                                    QStringLiteral("Teaser.mp4 will be removed from Exports. Used by: B, A. Those post "
                                                   "drafts and posting records will stay, but this video will be marked "
                                                   "removed and cannot be posted until replaced."),
                                    QStringLiteral("Keep video"), QStringLiteral("Move to Trash")}));
    EXPECT_TRUE(trash.trashed().isEmpty());
    EXPECT_EQ(store->project(project.id)->exports.size(), 2);

    // A title typed before the alert and a save fired while it was up are both kept.
    editor->setTitle(QStringLiteral("Teaser final"));
    answer = true;
    // This save gives the stored project a new revision while the question is open. The host must
    // go on from the draft as it is after the alert, since a copy taken before it would be refused
    // as stale.
    duringAlert = [&] { editor->persist(); };
    editor->trashExport(used);
    EXPECT_EQ(trash.trashed(), QList<QUrl>{*used.file.resolvedURL()});
    EXPECT_EQ(editor->error(), std::nullopt);
    EXPECT_TRUE(editor->showExports());
    // Equality covers the whole project, so the draft has no edits left to save and matches the
    // stored state.
    EXPECT_EQ(editor->draft(), *store->project(project.id));
    EXPECT_EQ(editor->draft().title, QStringLiteral("Teaser final"));
    EXPECT_EQ(editor->draft().exports.size(), 1);
    for (const ContentPost& post : {first, second}) {
        // Both posts stay in the plan. Their attachment remains as well, with a reason that tells
        // the user what to replace.
        const auto stored = content->post(post.id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->attachments.first().unavailableReason,
                  QStringLiteral("Export removed. Re-export or attach a replacement video before posting."));
    }

    duringAlert = {};
    editor->trashExport(editor->draft().exports.first());
    EXPECT_EQ(asked.last().informative, QStringLiteral("Alone.mp4 will be removed from Exports. No saved posts use this video."));
    // Two exports are gone by now, and each removal changed the stored project. This save succeeds
    // only if the draft was refreshed both times.
    editor->setTitle(QStringLiteral("Teaser again"));
    editor->persist();
    EXPECT_EQ(editor->error(), std::nullopt);
    editor->leave();
}

TEST_F(CreationEditorHostExports, ARefusedTrashClosesThePanelAndReloadsTheDraft)
{
    const CreationProject project = withExports({QStringLiteral("Teaser.mp4")});
    const CreationExport exported = project.exports.first();
    // Another creation uses the export as footage.
    CreationProject footage = creation(QStringLiteral("Remix"));
    footage.video.clips.append(clipOf(exported.file.resolvedURL()->toLocalFile()));
    store->save(footage);
    auto editor = host(project);
    editor->setShowExports(true);

    // The alert is accepted, as answer is true by default, so the refusal comes from the store and
    // not from the user.
    editor->trashExport(exported);
    EXPECT_EQ(editor->error(), QStringLiteral("This export is used as source media by a creation. Remove that source "
                                              "reference before trashing the file."));
    // The panel stays open after a successful trash, but it closes on a refusal.
    EXPECT_FALSE(editor->showExports());
    EXPECT_TRUE(trash.trashed().isEmpty());
    EXPECT_EQ(editor->draft(), *store->project(project.id));

    // A save that fails first stops before anything is trashed.
    CreationProject stale = *store->project(project.id);
    stale.notes = QStringLiteral("elsewhere");
    store->save(stale); // the editor's revision is now out of date
    editor->trashExport(exported);
    // Only the presence of an error is checked. What matters is that the failed save ends the
    // action before the file is touched.
    EXPECT_TRUE(editor->error().has_value());
    EXPECT_TRUE(trash.trashed().isEmpty());
    editor->leave();
}

TEST_F(CreationEditorHostExports, TheOfferCountsOnlyUnusedExportsAndTrashesThose)
{
    const CreationProject project = withExports({QStringLiteral("One.mp4"), QStringLiteral("Two.mp4"),
                                                 QStringLiteral("Three.mp4"), QStringLiteral("Current.mp4")});
    // One, Two and Three are the replaced videos. Current is never a candidate, so it has to
    // survive whatever is answered.
    const QList<CreationExport> candidates = project.exports.mid(0, 3);
    // Two.mp4 is now in use, so only two of the three candidates can be trashed.
    postUsing(QStringLiteral("Other"), QStringLiteral("2025-03-02"), {sameFile(candidates.at(1))});
    auto editor = host(project);

    // Nothing passes: no alert.
    editor->offerOldExportCleanup({candidates.at(1)});
    // With no unused file left to offer, the host stays silent instead of asking about 0 exports.
    EXPECT_TRUE(asked.isEmpty());

    answer = false;
    editor->offerOldExportCleanup({candidates.at(0)});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(),
              (CreationConfirmation{QStringLiteral("Clean up replaced videos?"),
                                    QStringLiteral("Your post now uses the updated videos. Move 1 unused older export(s) "
                                                   "to Trash? Files used by other posts or projects are kept."),
                                    QStringLiteral("Keep older files"), QStringLiteral("Move unused files to Trash")}));
    EXPECT_TRUE(trash.trashed().isEmpty());

    // Unsaved edits survive taking the library's copy.
    answer = true;
    editor->setNotes(QStringLiteral("typed before the clean-up"));
    editor->offerOldExportCleanup(candidates);
    // Three candidates minus the one used by a post gives 2. The number covers what will be moved,
    // not what was passed in.
    EXPECT_TRUE(asked.last().informative.contains(QStringLiteral("Move 2 unused older export(s)")));
    EXPECT_EQ(trash.trashed(), (QList<QUrl>{*candidates.at(0).file.resolvedURL(), *candidates.at(2).file.resolvedURL()}));
    EXPECT_EQ(editor->draft(), *store->project(project.id));
    EXPECT_EQ(editor->draft().notes, QStringLiteral("typed before the clean-up"));
    QStringList left;
    for (const CreationExport& exported : editor->draft().exports)
        left.append(exported.file.name);
    // Two stays because of its post, and Current because it was not offered.
    EXPECT_EQ(left, (QStringList{QStringLiteral("Two.mp4"), QStringLiteral("Current.mp4")}));
    editor->leave();
}

TEST_F(CreationEditorHostExports, AnOfferStoppedByAFailureReloadsTheDraftSoSavingGoesOn)
{
    const CreationProject project = withExports({QStringLiteral("One.mp4"), QStringLiteral("Two.mp4"), QStringLiteral("Now.mp4")});
    auto editor = host(project);
    editor->setTitle(QStringLiteral("Teaser v2"));
    trash.failWith(QStringLiteral("The volume is read-only."));

    // Both candidates are unused, so the failure on the first one is the only thing that can keep
    // the second.
    editor->offerOldExportCleanup(project.exports.mid(0, 2));
    ASSERT_TRUE(editor->error());
    EXPECT_TRUE(editor->error()->startsWith(QStringLiteral("Export removed from the app, but the file could not be moved to Trash.")));
    // The first export's records went before the move failed; the second was not tried.
    EXPECT_EQ(editor->draft(), *store->project(project.id));
    // Of three exports only One lost its record, although its file could not be moved. Two was
    // never reached, and Now was not a candidate.
    EXPECT_EQ(editor->draft().exports.size(), 2);
    EXPECT_EQ(editor->draft().title, QStringLiteral("Teaser v2"));

    editor->setNotes(QStringLiteral("later edit"));
    // The removed record had already changed the stored project before the failure. A draft still
    // at the old revision would be refused here.
    editor->persist();
    EXPECT_EQ(editor->error(), std::nullopt);
    EXPECT_EQ(store->project(project.id)->notes, QStringLiteral("later edit"));
    editor->leave();
}

TEST_F(CreationEditorHostExports, CopiedMediaGoesFolderByFolderAndStopsAtTheFirstFailure)
{
    const QString first = copyFolder(QStringLiteral("A"));
    const QString second = copyFolder(QStringLiteral("B"));
    const QString third = copyFolder(QStringLiteral("C"));
    CreationProject project = withCopies({first, second, third});
    auto editor = host(project);
    ASSERT_TRUE(editor->canCleanCopiedMedia());

    answer = false;
    // Asks with a count of 3 and, once declined, moves nothing.
    editor->cleanCopiedMedia();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(),
              (CreationConfirmation{QStringLiteral("Move copied project media to Trash?"),
                                    QStringLiteral("This removes 3 app-managed import folder(s). To edit this project "
                                                   "again, restore them from Trash or relink the originals. Original "
                                                   "files, exports and copies shared with other projects are kept."),
                                    QStringLiteral("Keep media"), QStringLiteral("Move copies to Trash")}));

    // A folder changed while the alert was up is skipped; a failing one stops the rest.
    answer = true;
    // The additional file means A is no longer an intact copy. It no longer passes the check made
    // after the answer, so it is passed over without an error.
    duringAlert = [&] { writeBytes(QDir(first).filePath(QStringLiteral("extra.txt")), "x"); };
    SelectiveTrash selective;
    // B is the second folder and fails, so C is not tried even though it would have worked. This
    // differs from deleting a creation, where the remaining folders are still moved.
    selective.failing = {QStringLiteral("B")};
    editor->trash = &selective;
    const CreationProject before = editor->draft();
    editor->cleanCopiedMedia();
    EXPECT_TRUE(selective.trashed.isEmpty());
    EXPECT_EQ(editor->error(), QStringLiteral("The volume is read-only."));
    // Moving copies to Trash does not edit the project. Its clips keep their paths, so restoring
    // the folders is enough to use them again.
    EXPECT_EQ(editor->draft(), before);

    selective.failing.clear();
    duringAlert = {};
    editor->cleanCopiedMedia();
    // A still contains extra.txt and is skipped again, so only B and C are moved.
    EXPECT_EQ(selective.trashed, (QList<QUrl>{QUrl::fromLocalFile(second), QUrl::fromLocalFile(third)}));
    editor->leave();
}

TEST_F(CreationEditorHostExports, AttachingLinksThePostOnceAndOpensItLater)
{
    const CreationProject project = withExports({QStringLiteral("Teaser.mp4")});
    const ContentPost post = draft();
    auto editor = host(project);
    editor->setShowExports(true);

    // The panel closes at once, but the export for the sheet is set on a later turn of the event
    // loop. The two are therefore not shown together.
    editor->chooseExistingPost(project.exports.first());
    EXPECT_FALSE(editor->showExports());
    EXPECT_FALSE(editor->attachExport());
    ASSERT_TRUE(waitUntil([&] { return editor->attachExport().has_value(); }));
    EXPECT_EQ(editor->attachExport(), project.exports.first());
    editor->closeAttachSheet();

    editor->didAttach(post.id);
    // The link is stored before the post opens, so opening the post does not depend on a later
    // save.
    EXPECT_EQ(store->project(project.id)->linkedPostIDs, QList<QUuid>{post.id});
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    // Attaching to the same post again must not add a second link, but it does open the post once
    // more.
    editor->didAttach(post.id);
    EXPECT_EQ(editor->draft().linkedPostIDs, QList<QUuid>{post.id});
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened, (QList<QUuid>{post.id, post.id}));
    editor->leave();
}

TEST_F(CreationEditorHostExports, LinkedRowsKeepRemovedPostsAndOpenTheOthers)
{
    const ContentPost kept = draft();
    const QUuid gone = QUuid::createUuid();
    CreationProject project = creation(QStringLiteral("Teaser"));
    // The removed post is first on purpose, because both the row order and the preferred post
    // follow the order of the links.
    project.linkedPostIDs = {gone, kept.id};
    project = store->save(project);
    auto editor = host(project);
    const auto rows = editor->linkedPostRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).first, gone);
    // The row keeps its id and has no post behind it, so a panel can still show the link.
    EXPECT_FALSE(rows.at(0).second);
    EXPECT_EQ(rows.at(1).second->title, kept.title);
    // The host passes on the first linked id without checking that the post exists. The attach
    // sheet leaves the selection empty for an id it does not offer.
    EXPECT_EQ(editor->preferredAttachPost(), gone);

    editor->setShowLinks(true);
    editor->openLinked(kept.id);
    EXPECT_FALSE(editor->showLinks());
    // This link opens within the call, unlike the post after an attach, so there is no need to
    // wait.
    EXPECT_EQ(opened, QList<QUuid>{kept.id});
    editor->leave();
}
