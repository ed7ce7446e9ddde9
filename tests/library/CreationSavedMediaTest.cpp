/*
 * Checks the media list that a library builds from its creations' exports, its own saved files and
 * the files that posts hold, and what may be done with an entry. Files move into posts with
 * attachSavedMedia and out with detachSavedMedia, while retainMedia keeps a file in the library
 * whether or not a post uses it. Trashing is the strict end: canTrashSavedMedia must agree first,
 * then the records go, and the file is moved last. Two records count as the same file when their
 * ids match or when they resolve to the same place on disk. Many tests therefore make a second
 * record of one file on purpose.
 */
#include "CreationLibraryFixture.h"

#include "library/CreationIndex.h"

#include "planner/ContentError.h"

#include "base/StoredJson.h"

#include "support/FailureMessage.h"

#include <functional>

namespace {

const QString noFailure = QStringLiteral("<no failure>");
const QString readOnlyLibrary = QStringLiteral("The media library is read-only.");
const QString chooseDraft = QStringLiteral("Choose an available file and an unpublished draft.");
const QString chooseReplace = QStringLiteral("Choose Replace existing media to use this file.");
const QString duplicateFirst = QStringLiteral("Duplicate a published post before changing its media.");
// One message covers the refusals to trash, so the tests that expect it cannot tell from the text
// which rule applied. They change one condition at a time instead.
const QString notTrashable = QStringLiteral(
    "Detach this file from all posts first. Imported originals and files used as project footage are kept.");

class SavedMedia : public CreationLibraryTest {
protected:
    // A record of a file that never resolves.
    static ContentAttachment unavailable(const QUuid& id = QUuid::createUuid())
    {
        ContentAttachment file;
        file.id = id;
        file.name = QStringLiteral("Gone.mp4");
        file.unavailableReason = QStringLiteral("Export removed.");
        return file;
    }

    // Hands the current creations back unchanged, so only the saved list is replaced. This lets a
    // test store records that retainMedia would merge.
    void setSavedExports(const QList<CreationExport>& saved) { store->commit(store->projects(), std::nullopt, saved); }
};

} // namespace

// ---- the list ----

TEST_F(SavedMedia, EachFileIsListedOnceNewestFirstWithPostFilesLastInPostOrder)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl early = writeMedia(QStringLiteral("Exports/Early.mp4"));
    const QUrl tied = writeMedia(QStringLiteral("Exports/Tied.mp4"));
    const QUrl late = writeMedia(QStringLiteral("Exports/Late.mp4"));
    const CreationExport earlyExport = recorded(early, project.id);
    const CreationExport tiedExport = recorded(tied, project.id); // same date as the first
    // Counted from the start, the first two exports are dated 0 and this moves the late one to
    // 120. Stepping back by 60 later puts the kept file at 60, so newest first gives late, kept,
    // early, tied.
    clock.advance(120);
    const CreationExport lateExport = recorded(late, project.id);

    // A kept file dated between the exports.
    const ContentAttachment original = ContentAttachment::make(writeMedia(QStringLiteral("Imports/Original.mov")));
    clock.advance(-60);
    store->retainMedia({original}, *content);
    const CreationExport kept = store->savedExports().first();
    ASSERT_EQ(kept.created, clock.now());

    // Posts: the late export again (another record of the same file), files only posts hold, and a
    // second post repeating one of them.
    const ContentAttachment still = ContentAttachment::make(writeMedia(QStringLiteral("Photos/Still.png")));
    const ContentAttachment variant = ContentAttachment::make(writeMedia(QStringLiteral("Posts/Vertical.mp4")));
    const ContentAttachment other = ContentAttachment::make(writeMedia(QStringLiteral("Posts/Other.mp4")));
    // Making a new attachment from the URL gives a record with its own id, so the late export can
    // only be recognised by where its file lies.
    ContentPost first = draft(ContentKind::video, {ContentAttachment::make(late), still});
    first.videoVariants = QList<ContentAttachment>{variant};
    content->savePost(first);
    // The variant comes first here but is already known from the first post, so only the other
    // file adds an entry.
    draft(ContentKind::video, {ContentAttachment::make(variant.resolvedURL().value()), other});
    // Enough files of equal date that an unstable sort would mix them up.
    QList<ContentAttachment> stills;
    for (int i = 0; i < 40; ++i)
        stills.append(ContentAttachment::make(writeMedia(QStringLiteral("Photos/Still-%1.png").arg(i))));
    draft(ContentKind::images, stills);

    const QList<CreationExport> media = store->savedMedia(*content);
    // Four dated entries, three files from the first two posts and the 40 stills make 47. The
    // repeated late export and the repeated variant add nothing.
    ASSERT_EQ(media.size(), 47);
    EXPECT_EQ(media.at(0), lateExport);
    EXPECT_EQ(media.at(1), kept);
    EXPECT_EQ(media.at(2), earlyExport);
    EXPECT_EQ(media.at(3), tiedExport);
    for (qsizetype i = 4; i < media.size(); ++i) {
        // A file known only from a post has no date of its own and gets the distant past, which
        // sorts it behind the dated entries. It borrows its id from the attachment and is marked
        // as not made by the library.
        EXPECT_EQ(media.at(i).created, CreationStore::distantPast());
        EXPECT_EQ(media.at(i).isManagedExport, false);
        EXPECT_EQ(media.at(i).id, media.at(i).file.id);
    }
    EXPECT_EQ(media.at(4).file, still);
    EXPECT_EQ(media.at(5).file, variant);
    EXPECT_EQ(media.at(6).file, other);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(media.at(7 + i).file, stills.at(i));

    // Unsaved edits contribute nothing.
    CreationProject edit = project;
    edit.exports.append(CreationExport{QUuid::createUuid(), clock.now(),
                                       ContentAttachment::make(writeMedia(QStringLiteral("Exports/Draft.mp4"))),
                                       std::nullopt});
    // The edit is held for a session but not saved, so its extra export must not show up in the
    // list.
    store->retainPending(edit, QUuid::createUuid());
    EXPECT_EQ(store->savedMedia(*content), media);
}

TEST_F(SavedMedia, UnavailableFilesAreKeyedByTheirRecordId)
{
    const QUuid shared = QUuid::createUuid();
    // The exports have ids of their own, but a and b wrap file records with the same id. With no
    // location to compare, that inner id decides, so b is dropped as a repeat of a while c stays.
    const CreationExport a{QUuid::createUuid(), clock.now(), unavailable(shared), std::nullopt};
    const CreationExport b{QUuid::createUuid(), clock.now(), unavailable(shared), std::nullopt};
    const CreationExport c{QUuid::createUuid(), clock.now(), unavailable(), std::nullopt};
    setSavedExports({a, b, c});
    // A post's record of the same id adds nothing either.
    ContentPost post = draft(ContentKind::video);
    post.attachments = {unavailable(shared)};
    content->savePost(post);

    EXPECT_EQ(store->savedMedia(*content), (QList<CreationExport>{a, c}));
}

TEST_F(SavedMedia, PostsUsingMatchRecordIdsAndResolvedFiles)
{
    const QUrl url = writeMedia(QStringLiteral("Exports/Teaser.mp4"));
    const ContentAttachment file = ContentAttachment::make(url);
    // The folder link gives the same file a second path. Comparing the paths as text would miss
    // the post that uses it through the link.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Exports")), path(QStringLiteral("Linked"))));
    const ContentAttachment throughLink =
        ContentAttachment::make(QUrl::fromLocalFile(path(QStringLiteral("Linked/Teaser.mp4"))));

    const ContentPost byRecord = draft(ContentKind::video, {file});
    ContentPost byVariant = draft(ContentKind::video);
    byVariant.videoVariants = QList<ContentAttachment>{throughLink};
    content->savePost(byVariant);
    draft(ContentKind::video, {ContentAttachment::make(writeMedia(QStringLiteral("Exports/Other.mp4")))});
    // Read back from the store, because the comparison below needs the post as it was saved and
    // not the local copy.
    byVariant = *content->post(byVariant.id);

    EXPECT_EQ(store->postsUsing(file, *content), (QList<ContentPost>{byRecord, byVariant}));

    // Once the file is gone only the record id still matches.
    ASSERT_TRUE(QFile::remove(url.toLocalFile()));
    // The second post holds a different record of the file. Without a file on disk there is no
    // location to match, so that post drops out.
    EXPECT_EQ(store->postsUsing(file, *content), QList<ContentPost>{byRecord});
}

// ---- keeping files ----

TEST_F(SavedMedia, RetainingKeepsEachFileOnceAsTheEntryItMatches)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Teaser.mp4")), project.id);
    const ContentAttachment posted = ContentAttachment::make(writeMedia(QStringLiteral("Photos/Still.png")));
    draft(ContentKind::images, {posted});
    const ContentAttachment loose = ContentAttachment::make(writeMedia(QStringLiteral("Imports/Loose.mov")));
    // Another record of the export's file matches the export by location.
    const ContentAttachment sameFile = ContentAttachment::make(made.file.resolvedURL().value());
    // Moves now away from the export's date, so the entries below show which date each one
    // received.
    clock.advance(30);

    store->retainMedia({sameFile, posted, loose, posted}, *content);
    const QList<CreationExport> saved = store->savedExports();
    ASSERT_EQ(saved.size(), 3);
    // The matching export is kept whole, with its own id and date. No new entry is made from the
    // other record of its file.
    EXPECT_EQ(saved.at(0), made);
    // This file was already listed because of a post, so it keeps that entry's distant past. The
    // loose file after it was unknown and is dated now.
    EXPECT_EQ(saved.at(1), (CreationExport{posted.id, CreationStore::distantPast(), posted, false}));
    EXPECT_EQ(saved.at(2), (CreationExport{loose.id, clock.now(), loose, false}));

    // Retaining again adds nothing, yet still commits; the distant past survives a reload.
    store->retainMedia({loose, made.file}, *content);
    EXPECT_EQ(store->savedExports(), saved);
    // A second store on the same folder reads the index from disk, which shows that the list was
    // written and not just held in memory.
    const CreationStore reloaded(QUrl::fromLocalFile(root()), clock);
    EXPECT_EQ(reloaded.savedExports(), saved);
    EXPECT_EQ(StoredJson::decode<CreationIndex>(readBytes(indexPath())).savedExports, saved);
}

TEST_F(SavedMedia, ALibraryThatNeedsRecoveryKeepsNothingAndChangesNoPost)
{
    const ContentAttachment image = ContentAttachment::make(writeMedia(QStringLiteral("Photos/Still.png")));
    const ContentPost post = draft(ContentKind::images, {image});
    const CreationExport entry{QUuid::createUuid(), clock.now(),
                               ContentAttachment::make(writeMedia(QStringLiteral("Exports/Teaser.mp4"))), std::nullopt};
    // This spoils the index only after the post is saved. The plan store still works, so the
    // refusals below come from the library.
    auto broken = brokenLibrary();

    EXPECT_EQ(failureMessage<ContentError>([&] { broken->retainMedia({image}, *content); }), readOnlyLibrary);
    EXPECT_EQ(failureMessage<ContentError>([&] { broken->attachSavedMedia(entry, post.id, *content, true); }),
              readOnlyLibrary);
    EXPECT_EQ(failureMessage<ContentError>([&] { broken->detachSavedMedia(image, post.id, *content); }),
              readOnlyLibrary);
    // The whole post is compared, its revision included, so even a save that altered nothing
    // visible would be noticed.
    EXPECT_EQ(*content->post(post.id), post);
}

// ---- moving saved files into and out of posts ----

TEST_F(SavedMedia, AttachingChecksTheFileAndThePost)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl url = writeMedia(QStringLiteral("Exports/Teaser.mp4"));
    const CreationExport made = recorded(url, project.id);
    const ContentPost published = draft(ContentKind::video);
    // One posted platform is enough to make the post published, although the draft names two.
    content->markPosted(published.id, ContentDestination::tikTok, true);
    const ContentPost post = draft();

    EXPECT_EQ(failureMessage<ContentError>([&] { store->attachSavedMedia(made, QUuid::createUuid(), *content, true); }),
              chooseDraft);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->attachSavedMedia(made, published.id, *content, true); }),
              chooseDraft);
    // The post is a proper draft this time and only the file is gone, which separates this case
    // from the two before it.
    ASSERT_TRUE(QFile::remove(url.toLocalFile()));
    EXPECT_EQ(failureMessage<ContentError>([&] { store->attachSavedMedia(made, post.id, *content, true); }),
              chooseDraft);
    EXPECT_EQ(*content->post(post.id), post);
}

TEST_F(SavedMedia, AVideoReplacesImagesOnlyWhenAskedAndKeepsThemInTheLibrary)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport video = recorded(writeMedia(QStringLiteral("Exports/Teaser.mp4")), project.id);
    const ContentAttachment first = ContentAttachment::make(writeMedia(QStringLiteral("Photos/One.png")));
    const ContentAttachment second = ContentAttachment::make(writeMedia(QStringLiteral("Photos/Two.jpg")));
    const ContentPost post = draft(ContentKind::images, {first, second});

    EXPECT_EQ(failureMessage<ContentError>([&] { store->attachSavedMedia(video, post.id, *content, false); }),
              chooseReplace);
    EXPECT_EQ(*content->post(post.id), post);
    // The refusal comes before anything is stored, so the images have not been copied into the
    // library either.
    EXPECT_TRUE(store->savedExports().isEmpty());

    store->attachSavedMedia(video, post.id, *content, true);
    const ContentPost replaced = *content->post(post.id);
    EXPECT_EQ(replaced.kind, ContentKind::video);
    EXPECT_EQ(replaced.attachments, QList<ContentAttachment>{video.file});
    EXPECT_EQ(replaced.videoVariants, std::nullopt);
    // The images the post lost stay in the library.
    ASSERT_EQ(store->savedExports().size(), 2);
    // The images enter the library in the order they had in the post. The video is not added to
    // the saved list, since its creation already records it.
    EXPECT_EQ(store->savedExports().at(0).file, first);
    EXPECT_EQ(store->savedExports().at(1).file, second);
}

TEST_F(SavedMedia, ImagesCollectInAnImagePostOnce)
{
    const ContentAttachment first = ContentAttachment::make(writeMedia(QStringLiteral("Photos/One.png")));
    const CreationProject cover = creation(QStringLiteral("Cover"), CreationKind::graphic);
    const CreationExport image = recorded(writeMedia(QStringLiteral("Exports/Cover.png")), cover.id);
    const ContentPost post = draft(ContentKind::images, {first});

    store->attachSavedMedia(image, post.id, *content, false);
    // Attaching the same image again is accepted quietly and leaves one copy in the post. No
    // replacement is asked for, because images can stand beside images.
    store->attachSavedMedia(image, post.id, *content, false);
    const ContentPost both = *content->post(post.id);
    EXPECT_EQ(both.kind, ContentKind::images);
    EXPECT_EQ(both.attachments, (QList<ContentAttachment>{first, image.file}));

    // An empty draft takes a video and becomes a video post.
    const CreationExport video{QUuid::createUuid(), clock.now(),
                               ContentAttachment::make(writeMedia(QStringLiteral("Exports/Clip.MOV"))), std::nullopt};
    // This draft is an idea with no media, so there is nothing to replace and the video is taken
    // without permission to do so. The upper-case ending of Clip.MOV still counts as a video.
    const ContentPost empty = draft();
    store->attachSavedMedia(video, empty.id, *content, false);
    EXPECT_EQ(content->post(empty.id)->kind, ContentKind::video);
    EXPECT_EQ(content->post(empty.id)->attachments, QList<ContentAttachment>{video.file});
}

TEST_F(SavedMedia, DetachingKeepsTheFileInTheLibrary)
{
    const ContentAttachment first = ContentAttachment::make(writeMedia(QStringLiteral("Photos/One.png")));
    const ContentAttachment second = ContentAttachment::make(writeMedia(QStringLiteral("Photos/Two.jpg")));
    const ContentPost post = draft(ContentKind::images, {first, second});
    const ContentPost published = draft(ContentKind::images, {first});
    content->markPosted(published.id, ContentDestination::tikTok, true);

    EXPECT_EQ(failureMessage<ContentError>([&] { store->detachSavedMedia(first, published.id, *content); }),
              duplicateFirst);
    // An unknown post gives the same message as a published one, so the text alone does not tell
    // the two apart.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->detachSavedMedia(first, QUuid::createUuid(), *content); }),
              duplicateFirst);
    EXPECT_TRUE(store->savedExports().isEmpty());

    store->detachSavedMedia(first, post.id, *content);
    EXPECT_EQ(content->post(post.id)->attachments, QList<ContentAttachment>{second});
    // The file was known from a post when it was detached, so its entry carries the distant past
    // and the attachment's id, not the current time.
    EXPECT_EQ(store->savedExports(), (QList<CreationExport>{{first.id, CreationStore::distantPast(), first, false}}));
}

// ---- trashing ----

TEST_F(SavedMedia, AnUnusedExportIsTrashedFromEveryRecord)
{
    const CreationProject first = creation(QStringLiteral("First"));
    const CreationProject second = creation(QStringLiteral("Second"));
    const QUrl url = writeMedia(QStringLiteral("Exports/Shared.mp4"));
    const CreationExport made = recorded(url, first.id);
    recorded(url, second.id);
    const CreationExport keep = recorded(writeMedia(QStringLiteral("Exports/Keep.mp4")), second.id);
    // The file is now recorded in three places: both creations and the saved list. Trashing must
    // clear them all.
    store->retainMedia({made.file}, *content);
    const CreationProject secondBefore = *store->project(second.id);
    clock.advance(10);

    ASSERT_TRUE(store->canTrashSavedMedia(made, *content));
    store->trashSavedMedia(made, *content, trash);
    // Three records lead to a single move, because they share one file.
    EXPECT_EQ(trash.trashed(), QList<QUrl>{url});
    EXPECT_TRUE(store->project(first.id)->exports.isEmpty());
    const CreationProject secondAfter = *store->project(second.id);
    EXPECT_EQ(secondAfter.exports, QList<CreationExport>{keep});
    // Losing an export counts as a real change to the second creation, so it gets a new revision
    // and a new date while its other export stays.
    EXPECT_NE(secondAfter.revision, secondBefore.revision);
    EXPECT_EQ(secondAfter.updated, clock.now());
    EXPECT_TRUE(store->savedExports().isEmpty());

    // The library no longer holds it.
    EXPECT_FALSE(store->canTrashSavedMedia(made, *content));
    EXPECT_EQ(failureMessage<ContentError>([&] { store->trashSavedMedia(made, *content, trash); }), notTrashable);
}

TEST_F(SavedMedia, AFileStillUsedOrNotOursIsNeverTrashable)
{
    // Pairs a label for the failure output with the step that makes a trashable file untrashable.
    // The steps run later, inside the loop, and use the stores as they are then.
    struct Case {
        const char* what;
        std::function<void(const CreationExport&)> use;
    };
    const QList<Case> cases = {
        {"a post of this window", [&](const CreationExport& entry) { draft(ContentKind::video, {entry.file}); }},
        {"a post another window wrote",
         [&](const CreationExport& entry) {
             // Written through another store, so this window's store has not seen the post. The
             // refusal has to come from the plan file on disk.
             writtenElsewhere({ContentAttachment::make(entry.file.resolvedURL().value())});
         }},
        {"a plan file that cannot be read", [&](const CreationExport&) { breakPlanFile(); }},
        {"a clip of a creation",
         [&](const CreationExport& entry) {
             CreationProject project = creation(QStringLiteral("Footage"));
             VideoClip clip;
             clip.source = VideoMediaReference(entry.file.resolvedURL().value());
             project.video.clips.append(clip);
             store->save(project);
         }},
        {"a clip of an unsaved edit",
         [&](const CreationExport& entry) {
             // The creation is saved without the clip. Only the edit held for a session uses the
             // file, and that is enough to protect it.
             CreationProject project = creation(QStringLiteral("Footage"));
             VideoClip clip;
             clip.source = VideoMediaReference(entry.file.resolvedURL().value());
             project.video.clips.append(clip);
             store->retainPending(project, QUuid::createUuid());
         }},
        {"a file deleted from disk",
         [&](const CreationExport& entry) { QFile::remove(entry.file.resolvedURL().value().toLocalFile()); }},
    };
    // Taken before the first case, when the plan holds the campaign and no posts.
    const QByteArray plan = readBytes(planPath());
    int index = 0;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // The plan is put back before the store is opened again, so that posts or broken bytes
        // from the last case do not carry over. The library is not reset, which is why the files
        // are numbered: an earlier clip then protects a different file.
        writeBytes(planPath(), plan);
        content = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
        const CreationProject project = creation(QStringLiteral("Teaser"));
        const CreationExport made =
            recorded(writeMedia(QStringLiteral("Exports/Case-%1.mp4").arg(++index)), project.id);
        // Shows that the file could be trashed a moment ago, so the refusal after the step is
        // caused by that step.
        ASSERT_TRUE(store->canTrashSavedMedia(made, *content));
        item.use(made);
        EXPECT_FALSE(store->canTrashSavedMedia(made, *content));
        EXPECT_EQ(failureMessage<ContentError>([&] { store->trashSavedMedia(made, *content, trash); }), notTrashable);
        EXPECT_TRUE(trash.trashed().isEmpty());
    }
}

TEST_F(SavedMedia, PostFilesAndFilesTakenFromPostsAreNeverTrashable)
{
    const ContentAttachment original = ContentAttachment::make(writeMedia(QStringLiteral("Imports/Original.mov")));
    const ContentPost post = draft(ContentKind::video, {original});
    const CreationExport listed = store->savedMedia(*content).first();
    ASSERT_EQ(listed.isManagedExport, false);
    EXPECT_FALSE(store->canTrashSavedMedia(listed, *content));

    // Kept by the library and used by no post any more, it is still the artist's original.
    store->detachSavedMedia(original, post.id, *content);
    // Rules out use by a post as the reason, leaving the origin of the file as what protects it.
    ASSERT_TRUE(store->postsUsing(original, *content).isEmpty());
    const CreationExport kept = store->savedExports().first();
    EXPECT_FALSE(store->canTrashSavedMedia(kept, *content));
    CreationExport claimed = kept;
    // Clearing the flag on a copy does not help, because the library's own entry still says that
    // the file came from a post.
    claimed.isManagedExport = std::nullopt;
    EXPECT_FALSE(store->canTrashSavedMedia(claimed, *content));

    // An entry that says it came from a post is kept even when the library holds it as an export.
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Teaser.mp4")), project.id);
    ASSERT_TRUE(store->canTrashSavedMedia(made, *content));
    CreationExport disowned = made;
    // The reverse case: the library's record allows trashing and the entry passed in does not. A
    // false on either side is enough to refuse.
    disowned.isManagedExport = false;
    EXPECT_FALSE(store->canTrashSavedMedia(disowned, *content));
    EXPECT_EQ(failureMessage<ContentError>([&] { store->trashSavedMedia(disowned, *content, trash); }), notTrashable);
}

TEST_F(SavedMedia, NothingIsTrashableWhileAStoreIsReadOnly)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Teaser.mp4")), project.id);
    ASSERT_TRUE(store->canTrashSavedMedia(made, *content));

    breakPlanFile();
    // Opened after the file was broken, so this store is read-only while the fixture's own store
    // is still the one loaded earlier.
    const ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(unreadable.readOnly());
    EXPECT_FALSE(store->canTrashSavedMedia(made, unreadable));
    // Takes the unreadable plan away, so that it cannot be the reason for the next refusal, which
    // is about the broken library.
    QFile::remove(planPath());
    EXPECT_FALSE(brokenLibrary()->canTrashSavedMedia(made, *content));
}

TEST_F(SavedMedia, AFailedMoveToTrashNamesTheFileAndKeepsTheRecordsRemoved)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl url = writeMedia(QStringLiteral("Exports/Teaser.mp4"));
    const CreationExport made = recorded(url, project.id);
    trash.failWith(QStringLiteral("The disk is read-only."));

    // The records are removed before the move is tried, and a failed move does not bring them
    // back. The file is then on disk with no entry in the library, so the message has to give its
    // full path.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->trashSavedMedia(made, *content, trash); }),
              QStringLiteral("The library reference was removed, but the file could not be trashed. It is still at ")
                  + url.toLocalFile() + QStringLiteral("."));
    EXPECT_TRUE(store->project(project.id)->exports.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(url.toLocalFile()));
}
