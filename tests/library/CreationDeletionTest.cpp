/*
 * Checks what deleting a creation or a post removes and what has to survive it. A creation is
 * deleted only at its current revision. Its exports become saved media, and on request its copied
 * media folders go to Trash if nothing else uses them. copiedMediaForCleanup answers which folders
 * qualify, and the deletion asks that question again for each folder. For a post the order is
 * fixed: its files are kept in the library, the post is deleted, and only then are unused exports
 * trashed, so a failure at any step never loses track of a file that is still there.
 */
#include "CreationLibraryFixture.h"

#include "library/CreationMediaCleanup.h"

#include "import/MediaImportStorage.h"

#include "planner/ContentError.h"

#include "base/StoredJson.h"
#include "base/UserFacingError.h"

#include "support/FailureMessage.h"

#include <functional>

namespace {

const QString noFailure = QStringLiteral("<no failure>");
// These texts are compared in full, so a change of wording in the store has to be made here as
// well.
const QString needsRecovery = QStringLiteral("The creation library needs recovery before deleting.");
// Expected both for a creation deleted earlier and for one that was never saved.
const QString notInLibrary = QStringLiteral("This creation is no longer in the library.");
// Expected for an older revision and for a project without any revision.
const QString changedElsewhere = QStringLiteral("This creation changed in another window. Reopen it before deleting.");
// Expected for a post with unsaved differences and also for a post that is already gone.
const QString postChanged = QStringLiteral("This post changed. Reopen it before deleting.");

class CreationDeletion : public CreationLibraryTest {
protected:
    // Keeps the order of its argument, so comparing with the result also checks the order in which
    // folders are listed or trashed.
    static QList<QUrl> locations(const QStringList& folders)
    {
        QList<QUrl> result;
        for (const QString& folder : folders)
            result.append(QUrl::fromLocalFile(folder));
        return result;
    }
};

} // namespace

// ---- deleting a creation ----

TEST_F(CreationDeletion, DeletingKeepsTheExportsAsSavedMediaAndDropsUnsavedEdits)
{
    const CreationProject other = creation(QStringLiteral("Other"));
    CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport first = recorded(writeMedia(QStringLiteral("Exports/One.mp4")), project.id);
    const CreationExport second = recorded(writeMedia(QStringLiteral("Exports/Two.mp4")), project.id);
    // The first export is already saved media: it is not saved twice.
    store->retainMedia({first.file}, *content);
    // The copy from creation() predates both exports. Deleting needs the project as it is stored
    // now, so it is read again.
    project = *store->project(project.id);
    const QUuid session = QUuid::createUuid();
    const QUuid otherSession = QUuid::createUuid();
    // One edit is held for each creation, under separate session ids. Deleting Teaser must drop
    // only its own edit and leave the one for Other.
    store->retainPending(project, session);
    store->retainPending(other, otherSession);

    store->deleteProject(project);
    EXPECT_EQ(store->projects(), QList<CreationProject>{other});
    // The first export was saved before the deletion and the second is added by it. Two entries
    // instead of three show that the deletion skips files that are already saved media.
    EXPECT_EQ(store->savedExports(), (QList<CreationExport>{first, second}));
    EXPECT_TRUE(store->wasDeleted(project.id));
    EXPECT_FALSE(store->project(project.id));
    EXPECT_EQ(store->pendingEdits().keys(), QList<QUuid>{otherSession});

    // For good: the deletion is on disk, and the creation can never be saved again.
    const CreationStore reloaded(QUrl::fromLocalFile(root()), clock);
    EXPECT_TRUE(reloaded.wasDeleted(project.id));
    EXPECT_EQ(reloaded.savedExports(), store->savedExports());
    EXPECT_EQ(failureMessage<ContentError>([&] { store->save(project); }),
              QStringLiteral("This creation was deleted. Its media files are still on this computer."));
    EXPECT_EQ(failureMessage<ContentError>([&] { store->deleteProject(project); }), notInLibrary);
}

TEST_F(CreationDeletion, AStaleRevisionOrALibraryNeedingRecoveryDeletesNothing)
{
    CreationProject project = creation(QStringLiteral("Teaser"));
    // Keeps the revision from before the next save, as a second window would that has not
    // reloaded.
    const CreationProject held = project;
    project.notes = QStringLiteral("changed in another window");
    project = store->save(project);
    store->retainPending(project, QUuid::createUuid());
    // Comparing the raw bytes later shows that a refused deletion does not write the index at all,
    // which a look at the loaded projects could not prove.
    const QByteArray index = readBytes(indexPath());
    const auto edits = store->pendingEdits();

    EXPECT_EQ(failureMessage<ContentError>([&] { store->deleteProject(held); }), changedElsewhere);
    CreationProject unsaved = project;
    // A missing revision counts as a mismatch. It does not mean that the check can be skipped.
    unsaved.revision.reset();
    EXPECT_EQ(failureMessage<ContentError>([&] { store->deleteProject(unsaved); }), changedElsewhere);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->deleteProject(CreationProject(QStringLiteral("New"))); }),
              notInLibrary);
    EXPECT_EQ(readBytes(indexPath()), index);
    EXPECT_EQ(store->pendingEdits(), edits);
    EXPECT_EQ(store->projects(), QList<CreationProject>{project});

    // The project passed in is current, so this refusal comes from the state of the library alone.
    EXPECT_EQ(failureMessage<ContentError>([&] { brokenLibrary()->deleteProject(project); }), needsRecovery);
}

// ---- copied media ----

TEST_F(CreationDeletion, UnusedCopyFoldersAreListedAscendingByPath)
{
    // B is made first and also named first by the clips, so the expected order A, B can only come
    // from sorting.
    const QString b = copyFolder(QStringLiteral("clip-B"));
    const QString a = copyFolder(QStringLiteral("clip-A"));
    // Two references to one folder, one spelled with a trailing slash, list it once.
    CreationProject project = withCopies({b, a});
    project.video.audio.append(VideoAudioClip{});
    project.video.audio.last().source = project.video.clips.first().source;
    project.video.audio.last().source.managedCopyFolder = b + QLatin1Char('/');
    project = store->save(project);

    EXPECT_EQ(store->copiedMediaForCleanup(project, *content), locations({a, b}));
    EXPECT_EQ(CreationMediaCleanup::folders(project, {}, {}), locations({a, b}));
}

TEST_F(CreationDeletion, AFolderWhoseFileIsUsedElsewhereIsKept)
{
    // Each case adds one further use of a copied file, after which its folder must no longer be
    // offered. The project is passed by reference because some cases save it again, and the check
    // that follows has to use the updated value.
    struct Case {
        const char* what;
        std::function<void(const QString& file, CreationProject& project)> use;
    };
    const QList<Case> cases = {
        {"another creation's clip",
         [&](const QString& file, CreationProject&) {
             CreationProject other = creation(QStringLiteral("Other"));
             other.video.clips.append(clipOf(file, std::nullopt));
             store->save(other);
         }},
        {"an unsaved edit of another creation",
         [&](const QString& file, CreationProject&) {
             CreationProject other = creation(QStringLiteral("Other"));
             other.video.clips.append(clipOf(file, std::nullopt));
             store->retainPending(other, QUuid::createUuid());
         }},
        {"another creation's graphic",
         [&](const QString& file, CreationProject&) {
             CreationProject other = creation(QStringLiteral("Cover"), CreationKind::graphic);
             // The new layer starts as a copy of an existing one and gets its own id, so the
             // graphic does not hold two layers with the same id. Its asset is replaced by one
             // that names the copied file only through originalPath.
             GraphicLayer layer = other.graphic.layers.first();
             layer.id = QUuid::createUuid();
             layer.asset = GraphicAsset{};
             layer.asset->originalPath = file;
             other.graphic.layers.append(layer);
             store->save(other);
         }},
        {"another creation's export",
         [&](const QString& file, CreationProject&) {
             store->addExport(QUrl::fromLocalFile(file), creation(QStringLiteral("Other")).id);
         }},
        {"a post of this window",
         [&](const QString& file, CreationProject&) {
             draft(ContentKind::video, {ContentAttachment::make(QUrl::fromLocalFile(file))});
         }},
        {"a post another window wrote to the plan file",
         [&](const QString& file, CreationProject&) {
             const ContentPost post = writtenElsewhere({ContentAttachment::make(QUrl::fromLocalFile(file))});
             // The store of this window does not know the post, so the cleanup can find this use
             // only by reading the plan file from disk.
             EXPECT_FALSE(content->post(post.id));
         }},
        {"saved media",
         [&](const QString& file, CreationProject&) {
             store->retainMedia({ContentAttachment::make(QUrl::fromLocalFile(file))}, *content);
         }},
        {"this creation, without a copy folder",
         [&](const QString& file, CreationProject& project) {
             // A creation's own clip counts as a separate use when it names the file without the
             // copy folder. Trashing the folder would break that clip.
             project.video.clips.append(clipOf(file, std::nullopt));
             project = store->save(project);
         }},
        {"this creation's export",
         [&](const QString& file, CreationProject& project) {
             // The export is the copied file itself, so trashing the folder would take the export
             // with it.
             project = store->addExport(QUrl::fromLocalFile(file), project.id);
         }},
    };
    // Taken before any case runs. Each round writes it back and opens a new content store, so
    // posts from earlier rounds cannot keep a folder in use. The creation library is not reset,
    // which is why every round has a folder of its own, case-1, case-2 and so on.
    const QByteArray plan = readBytes(planPath());
    int index = 0;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        writeBytes(planPath(), plan);
        content = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
        const QString folder = copyFolder(QStringLiteral("case-%1").arg(++index));
        CreationProject project = withCopies({folder});
        // The folder is on offer before the use is added. Without this check, the empty result
        // below could have some other cause.
        ASSERT_EQ(store->copiedMediaForCleanup(project, *content), locations({folder}));

        item.use(QDir(folder).filePath(QStringLiteral("clip.mov")), project);
        // Adding the use must not have damaged the folder. It is still an intact managed copy, so
        // only the use explains why it is no longer listed.
        ASSERT_TRUE(MediaImportStorage::isManagedCopy(QUrl::fromLocalFile(folder)));
        EXPECT_TRUE(store->copiedMediaForCleanup(project, *content).isEmpty());
    }
}

TEST_F(CreationDeletion, OnlyUsesInsideTheFolderKeepIt)
{
    const QString folder = copyFolder(QStringLiteral("clip"));
    // The name begins with the first folder's name. Comparing paths as plain text would place
    // clip-2/clip.mov inside clip, so a match has to end at a path separator.
    const QString sibling = copyFolder(QStringLiteral("clip-2"));
    const CreationProject project = withCopies({folder});
    CreationProject other = creation(QStringLiteral("Other"));
    other.video.clips.append(clipOf(QDir(sibling).filePath(QStringLiteral("clip.mov")), sibling));
    // The saved value is taken over because the same creation is saved once more below and needs
    // its current revision for that.
    other = store->save(other);

    EXPECT_EQ(store->copiedMediaForCleanup(project, *content), locations({folder}));

    // A use of the folder itself keeps it as well.
    other.video.clips.append(clipOf(folder, std::nullopt));
    store->save(other);
    EXPECT_TRUE(store->copiedMediaForCleanup(project, *content).isEmpty());
}

TEST_F(CreationDeletion, OnlyIntactFoldersReachedWithoutLinksAreListed)
{
    struct Case {
        const char* what;
        // Runs inside the loop, so each folder is built and then spoiled just before it is
        // checked.
        std::function<QString()> make; // the managed copy folder text the clip names
    };
    const QList<Case> cases = {
        {"no marker",
         [&] {
             const QString folder = copyFolder(QStringLiteral("no-marker"));
             // The folder and its clip remain. The lost marker alone is enough to keep the folder
             // off the list.
             QFile::remove(QDir(folder).filePath(MediaImportStorage::markerFileName));
             return folder;
         }},
        {"an extra file",
         [&] {
             const QString folder = copyFolder(QStringLiteral("extra"));
             // Trashing the folder would take this file along, although it is not part of the
             // copy.
             writeBytes(QDir(folder).filePath(QStringLiteral("notes.txt")), "x");
             return folder;
         }},
        {"a missing folder", [&] { return path(QStringLiteral("Vellumtide Projects/Teaser/Media/gone")); }},
        {"a folder that is a link",
         [&] {
             const QString folder = copyFolder(QStringLiteral("real"));
             const QString link = path(QStringLiteral("Vellumtide Projects/Teaser/Media/link"));
             // The target is an intact managed copy. Only the path that the clip uses is a link.
             QFile::link(folder, link);
             return link;
         }},
        {"a folder reached through a linked parent",
         [&] {
             const QString folder = copyFolder(QStringLiteral("inside"));
             const QString parent = path(QStringLiteral("Linked Media"));
             // Here the last part of the path is a real folder and the link sits one level up, so
             // looking only at the named folder would miss it.
             QFile::link(QFileInfo(folder).absolutePath(), parent);
             return parent + QStringLiteral("/inside");
         }},
    };
    // The clip names its file by path alone, so a folder that is gone still has a reference.
    const auto projectWith = [&](const QString& folder) {
        CreationProject project = creation(QStringLiteral("Teaser"));
        VideoClip clip;
        clip.source.path = folder + QStringLiteral("/clip.mov");
        clip.source.managedCopyFolder = folder;
        project.video.clips.append(clip);
        return store->save(project);
    };
    // A sound folder goes through the same hand-built clip first, which shows that the empty
    // results below come from the folders and not from the way the clip is made.
    const QString good = copyFolder(QStringLiteral("good"));
    EXPECT_EQ(store->copiedMediaForCleanup(projectWith(good), *content), locations({good}));

    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_TRUE(store->copiedMediaForCleanup(projectWith(item.make()), *content).isEmpty());
    }
}

TEST_F(CreationDeletion, NothingIsOfferedWhileAStoreCannotBeWritten)
{
    const QString folder = copyFolder(QStringLiteral("clip"));
    const CreationProject project = withCopies({folder});
    ASSERT_EQ(store->copiedMediaForCleanup(project, *content), locations({folder}));

    // The plan file on disk can no longer be read: another window's posts are unknown.
    breakPlanFile();
    // The store in memory was opened before the file was damaged and still has its posts. The
    // empty answer shows that the file on disk is consulted again for each request.
    EXPECT_TRUE(store->copiedMediaForCleanup(project, *content).isEmpty());
    const ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(unreadable.readOnly());
    EXPECT_TRUE(store->copiedMediaForCleanup(project, unreadable).isEmpty());
    // A plan file that does not exist is different from one that cannot be read: it holds no
    // posts, so the folder is offered again.
    QFile::remove(planPath());
    ASSERT_EQ(store->copiedMediaForCleanup(project, *content), locations({folder}));
    EXPECT_TRUE(brokenLibrary()->copiedMediaForCleanup(project, *content).isEmpty());
}

// ---- deleting with the copies ----

TEST_F(CreationDeletion, DeletingTrashesUnusedCopiesAndNamesThoseThatStay)
{
    const QString a = copyFolder(QStringLiteral("clip-A"));
    const QString b = copyFolder(QStringLiteral("clip-B"));
    const QString c = copyFolder(QStringLiteral("clip-C"));
    const CreationProject project = withCopies({a, b, c});
    SelectiveTrash selective;
    // Two of the three folders fail, one on either side of the one that works, so the test shows
    // that a failure does not stop the folders after it.
    selective.failing = {QStringLiteral("clip-A"), QStringLiteral("clip-C")};

    // The failures are returned as a notice and not thrown, since the creation itself is gone by
    // then. The folders that stayed are named in listing order.
    EXPECT_EQ(store->deleteProject(project, true, *content, selective),
              QStringLiteral("Creation deleted. Some copied media could not be moved to Trash and was kept: clip-A, "
                             "clip-C"));
    EXPECT_EQ(selective.trashed, locations({b}));
    EXPECT_TRUE(store->wasDeleted(project.id));
}

TEST_F(CreationDeletion, EachFolderIsCheckedAgainJustBeforeItIsTrashed)
{
    const QString a = copyFolder(QStringLiteral("clip-A"));
    const QString b = copyFolder(QStringLiteral("clip-B"));
    const CreationProject project = withCopies({a, b});
    SelectiveTrash selective;
    // While the first folder goes, another window files the second folder's clip into a post.
    selective.beforeMove = [&](const QUrl& location) {
        // Acts only while clip-A is being moved, which is after the first listing had found both
        // folders unused.
        if (location == QUrl::fromLocalFile(a))
            writtenElsewhere({ContentAttachment::make(QUrl::fromLocalFile(QDir(b).filePath(QStringLiteral("clip.mov"))))});
    };

    // Skipping clip-B is not a failure, so there is no notice. Its clip now belongs to a post and
    // has to stay.
    EXPECT_EQ(store->deleteProject(project, true, *content, selective), std::nullopt);
    EXPECT_EQ(selective.trashed, locations({a}));
}

TEST_F(CreationDeletion, CopiesAreLeftAloneUnlessAskedOrWhenTheDeletionFails)
{
    const QString folder = copyFolder(QStringLiteral("clip"));
    CreationProject project = withCopies({folder});

    CreationProject stale = project;
    project.notes = QStringLiteral("edited");
    project = store->save(project);
    // The flag asks for the copies to be trashed, but the stale revision is refused before any
    // folder is moved.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->deleteProject(stale, true, *content, trash); }),
              changedElsewhere);
    EXPECT_TRUE(trash.trashed().isEmpty());

    EXPECT_EQ(store->deleteProject(project, false, *content, trash), std::nullopt);
    EXPECT_TRUE(trash.trashed().isEmpty());
    // The listing works from the project value passed in, so it still answers for a creation that
    // the store has already deleted.
    EXPECT_TRUE(store->wasDeleted(project.id));
    // The folder is still there and could be cleaned up later.
    EXPECT_EQ(store->copiedMediaForCleanup(project, *content), locations({folder}));
}

// ---- deleting a post ----

TEST_F(CreationDeletion, DeletingAPostKeepsItsFilesInTheLibrary)
{
    const ContentAttachment image = ContentAttachment::make(writeMedia(QStringLiteral("Photos/Still.png")));
    const ContentAttachment variant = ContentAttachment::make(writeMedia(QStringLiteral("Posts/Vertical.mp4")));
    ContentPost post = draft(ContentKind::video, {image});
    // Variants are held in a list apart from the attachments, and deleting the post must keep the
    // files of both.
    post.videoVariants = QList<ContentAttachment>{variant};
    content->savePost(post);
    post = *content->post(post.id);

    ContentPost stale = post;
    // Only the title differs from the stored post, and that is enough for a refusal.
    stale.title = QStringLiteral("Edited in the sheet");
    EXPECT_EQ(failureMessage<ContentError>([&] { store->deletePostKeepingMedia(stale, *content, false, trash); }),
              postChanged);
    EXPECT_TRUE(content->post(post.id));
    // The post is compared before its files are kept, so a refused deletion leaves no saved media
    // behind.
    EXPECT_TRUE(store->savedExports().isEmpty());

    store->deletePostKeepingMedia(post, *content, false, trash);
    EXPECT_FALSE(content->post(post.id));
    // Attachments come first and variants after them, one entry for each file.
    ASSERT_EQ(store->savedExports().size(), 2);
    EXPECT_EQ(store->savedExports().at(0).file, image);
    EXPECT_EQ(store->savedExports().at(1).file, variant);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->deletePostKeepingMedia(post, *content, false, trash); }),
              postChanged);
}

TEST_F(CreationDeletion, APostIsNotDeletedWhenItsFilesCannotBeKept)
{
    const ContentPost post = draft(ContentKind::images,
                                   {ContentAttachment::make(writeMedia(QStringLiteral("Photos/Still.png")))});
    // Keeping the files comes before deleting the post. When the library cannot take them, the
    // post stays as the only record of where they are.
    EXPECT_EQ(failureMessage<ContentError>([&] { brokenLibrary()->deletePostKeepingMedia(post, *content, true, trash); }),
              QStringLiteral("The media library is read-only."));
    EXPECT_EQ(content->post(post.id), post);
}

TEST_F(CreationDeletion, DeletingAPostTrashesOnlyItsExportsThatNothingElseUses)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl unused = writeMedia(QStringLiteral("Exports/Unused.mp4"));
    const QUrl shared = writeMedia(QStringLiteral("Exports/Shared.mp4"));
    const CreationExport unusedExport = recorded(unused, project.id);
    const CreationExport sharedExport = recorded(shared, project.id);
    const ContentAttachment original = ContentAttachment::make(writeMedia(QStringLiteral("Imports/Original.mov")));
    // The three files meet different ends. The unused export is trashed, the shared one stays
    // because of the second post, and the original stays because it is not an export of any
    // creation.
    const ContentPost post = draft(ContentKind::video, {unusedExport.file, sharedExport.file, original});
    draft(ContentKind::video, {ContentAttachment::make(shared)});

    store->deletePostKeepingMedia(post, *content, true, trash);
    EXPECT_FALSE(content->post(post.id));
    EXPECT_EQ(trash.trashed(), QList<QUrl>{unused});
    // The trashed export also loses its record in the creation, so no entry is left pointing to a
    // file that has moved.
    EXPECT_EQ(store->project(project.id)->exports, QList<CreationExport>{sharedExport});
    // The imported original stays, kept as saved media.
    ASSERT_EQ(store->savedExports().size(), 2);
    // The unused export is missing here too. Only files that are still in place end up as saved
    // media.
    EXPECT_EQ(store->savedExports().at(0), sharedExport);
    EXPECT_EQ(store->savedExports().at(1).file, original);
}

TEST_F(CreationDeletion, ATrashFailureAfterDeletingAPostPassesThroughAndThePostStaysDeleted)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl url = writeMedia(QStringLiteral("Exports/Unused.mp4"));
    const CreationExport made = recorded(url, project.id);
    const ContentPost post = draft(ContentKind::video, {made.file});
    trash.failWith(QStringLiteral("The disk is read-only."));

    // The error carries the file's path, because the library no longer has a reference through
    // which to find it.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->deletePostKeepingMedia(post, *content, true, trash); }),
              QStringLiteral("The library reference was removed, but the file could not be trashed. It is still at ")
                  + url.toLocalFile() + QStringLiteral("."));
    // The deletion is not rolled back. A caller must not take this error to mean that the post
    // still exists.
    EXPECT_FALSE(content->post(post.id));
}
