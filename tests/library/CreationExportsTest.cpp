/*
 * Runs a creation store and a content store against real files on disk and follows an export from
 * being recorded, through being attached to a post, to being moved to the trash. Refusals are
 * checked twice over: the exact ContentError text is compared with the constants below, and in
 * many tests the index bytes, plan bytes or stored objects are compared with a snapshot taken
 * beforehand, to show that a refused call changed nothing. Order matters inside the tests, because
 * saving gives a creation a new revision and older copies are then refused. The last two tests
 * need no store and call the CreationMediaCleanup path functions directly.
 */
#include "library/CreationMediaCleanup.h"
#include "library/CreationStore.h"

#include "planner/ContentError.h"
#include "planner/ContentStore.h"

#include "base/FileBookmark.h"
#include "base/FileTrash.h"

#include "CreationLibraryFixture.h"
#include "support/FailureMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Stands for a callable that threw nothing. It is compared both ways: equal for a save that must
// succeed, unequal for a save that must be refused whatever the wording.
const QString noFailure = QStringLiteral("<no failure>");
const QString notFound = QStringLiteral("Creation not found. The exported file is still saved on this computer.");
// The comparison is exact and the apostrophe here is the typographic one, so typing a plain one
// would make the tests fail.
const QString wrongFormat = QStringLiteral("The export does not match this creation’s format.");
const QString needsRecovery = QStringLiteral("The creation library needs recovery before attaching an export.");
const QString attachUnavailable =
    QStringLiteral("This export is unavailable. Export the creation again or relink the file in the post.");
const QString postRemoved = QStringLiteral("The post was removed. Choose another post; your creation is safe.");
const QString hasHistory = QStringLiteral("This post has publishing history. Duplicate it before attaching a new export.");
const QString hasMedia = QStringLiteral(
    "This post already has media. Choose Replace existing media to use this export, or choose another post.");
// trashUnusedExport also answers with this text when the export no longer belongs to the creation,
// not just when something else uses the file.
const QString stillUsed = QStringLiteral("This older video is still used, or the project changed. It was kept.");
const QString trashUnavailable = QStringLiteral("This export is unavailable. Reopen the creation before removing it.");
const QString sourceMedia = QStringLiteral(
    "This export is used as source media by a creation. Remove that source reference before trashing the file.");
const QString exportRemoved = QStringLiteral("Export removed. Re-export or attach a replacement video before posting.");
const QString planChanged = QStringLiteral(
    "The plan file changed outside this window. Reopen the Manager to load it before saving more changes.");
const QString lockHeld = QStringLiteral("Another Manager is saving the creation library. Try again shortly.");

using D = ContentDestination;

// Holds the creation index lock the way another running copy of the app would.
class ForeignLock {
public:
    // Takes the lock without waiting. The result has to be read through locked(), since a
    // constructor that fails to lock does not throw.
    explicit ForeignLock(const QString& path)
    {
        // O_CREAT lets the lock be taken even if no store has made the lock file yet.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
        // LOCK_NB makes flock return at once instead of hanging the test. An flock lock belongs to
        // the open file description, so a second open of the same path conflicts even within this
        // one process, which is what lets this object play another process.
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~ForeignLock()
    {
        // Closing the descriptor also releases the lock, so the lock lasts exactly as long as the
        // object's scope. A failed open leaves a negative descriptor, which must not be closed.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

class CreationExports : public CreationLibraryTest {
protected:
    // The post must exist, as the result is dereferenced unchecked. It is returned by value, so a
    // test can keep it as a snapshot while the store changes.
    ContentPost storedPost(const QUuid& id) const { return *content->post(id); }
};

} // namespace

// ---- recording exports ----

TEST_F(CreationExports, RecordingAFileAppendsOneExportAndSavesTheCreation)
{
    const CreationProject project = creation(QStringLiteral("Spring teaser"));
    const QUrl url = writeMedia(QStringLiteral("Exports/TikTok/Video-1080x1920-30-High-h264-A1B2C3D4.mp4"));
    // Moves time on after the creation was made. Without this step the time checks below would
    // also pass if addExport kept the creation's old timestamp.
    clock.advance(60);

    const CreationProject saved = store->addExport(url, project.id);
    ASSERT_EQ(saved.exports.size(), 1);
    const CreationExport& made = saved.exports.first();
    EXPECT_EQ(made.created, clock.now());
    // The flag has three states. Recording leaves it unset, while an image displaced from a post
    // is kept with an explicit false.
    EXPECT_EQ(made.isManagedExport, std::nullopt);
    EXPECT_EQ(made.file.name, QStringLiteral("Video-1080x1920-30-High-h264-A1B2C3D4.mp4"));
    EXPECT_EQ(made.file.mediaTitle, QStringLiteral("Spring teaser"));
    EXPECT_EQ(made.file.resolvedURL(), url);
    EXPECT_NE(saved.revision, project.revision);
    EXPECT_EQ(saved.updated, clock.now());
    EXPECT_EQ(store->project(project.id), saved);

    // The same location, spelled differently, is not recorded twice and nothing is written.
    const QByteArray index = readBytes(indexPath());
    // "./" drops out and "TikTok/../" cancels itself, so Exports/./TikTok/../TikTok/ leads to the
    // same folder, Exports/TikTok/.
    const QUrl sameFile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Exports/./TikTok/../TikTok/"))
                                              + QStringLiteral("Video-1080x1920-30-High-h264-A1B2C3D4.mp4"));
    // Equality with the earlier result covers the revision too, so a needless save would show up
    // here as well as in the index bytes.
    EXPECT_EQ(store->addExport(sameFile, project.id), saved);
    EXPECT_EQ(readBytes(indexPath()), index);

    // A second file is appended after the first.
    const CreationProject twice = store->addExport(writeMedia(QStringLiteral("Exports/Square.mp4")), project.id);
    ASSERT_EQ(twice.exports.size(), 2);
    EXPECT_EQ(twice.exports.first(), made);
}

TEST_F(CreationExports, RecordingRefusesFilesThatDoNotFitTheCreation)
{
    const CreationProject graphic = creation(QStringLiteral("Cover"), CreationKind::graphic);
    const CreationProject video = creation(QStringLiteral("Teaser"), CreationKind::video);
    const QUrl mov = writeMedia(QStringLiteral("Exports/Clip.mov"));
    // The upper-case extension serves twice: the file is refused for the video creation and
    // accepted for the graphic one at the end.
    const QUrl png = writeMedia(QStringLiteral("Exports/Cover.PNG"));
    // Taken after both creations are stored, so any later difference could come only from one of
    // the refused calls.
    const QByteArray index = readBytes(indexPath());

    EXPECT_EQ(failureMessage<ContentError>([&] { store->addExport(mov, graphic.id); }), wrongFormat);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->addExport(png, video.id); }), wrongFormat);
    // The file itself is fine, so the unknown creation id is the one thing left to refuse.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->addExport(mov, QUuid::createUuid()); }), notFound);
    // The name ends in mp4, which suits a video creation, so the refusal has to come from the file
    // being absent and carries a different message from the format check.
    EXPECT_EQ(failureMessage<ContentError>(
                  [&] { store->addExport(QUrl::fromLocalFile(dir.filePath(QStringLiteral("Gone.mp4"))), video.id); }),
              QStringLiteral("Choose a nonempty image or MP4, MOV, or M4V video on this computer."));
    EXPECT_EQ(readBytes(indexPath()), index);
    // The index bytes cover the disk; these two lines cover what the store holds in memory.
    EXPECT_TRUE(store->project(graphic.id)->exports.isEmpty());
    EXPECT_TRUE(store->project(video.id)->exports.isEmpty());

    // The extension is compared in lower case.
    EXPECT_EQ(store->addExport(png, graphic.id).exports.size(), 1);
}

// ---- attaching to posts ----

TEST_F(CreationExports, AVideoReplacesOtherMediaOnlyWhenAsked)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Teaser.mp4")), project.id);
    const ContentAttachment image = ContentAttachment::make(writeMedia(QStringLiteral("Photos/Still.png")));
    // The same image is placed in the attachments, in the video variants and in the per-platform
    // choice by its id. Replacing the media has to clear all three, or the post would go on
    // pointing at an image it no longer holds.
    ContentPost post = draft(ContentKind::images, {image});
    post.videoVariants = QList<ContentAttachment>{image};
    post.platformVideoIDs = QMap<QString, QUuid>{{QStringLiteral("tikTok"), image.id}};
    content->savePost(post);
    // Reads the post back so that later comparisons use the stored form rather than the local
    // value handed to savePost.
    post = storedPost(post.id);
    const auto storedCreation = store->project(project.id);

    // The last argument is the permission to replace. With false, a post whose media conflicts
    // with the export is refused and stays as it was.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->attach(made, project.id, post.id, *content, false); }), hasMedia);
    EXPECT_EQ(storedPost(post.id), post);

    store->attach(made, project.id, post.id, *content, true);
    const ContentPost replaced = storedPost(post.id);
    ASSERT_EQ(replaced.attachments.size(), 1);
    EXPECT_EQ(replaced.attachments.first().resolvedURL(), made.file.resolvedURL());
    EXPECT_EQ(replaced.attachments.first().mediaTitle, QStringLiteral("Teaser"));
    // The optional fields go back to unset, not to an empty list or map, which would compare
    // unequal to nullopt.
    EXPECT_EQ(replaced.videoVariants, std::nullopt);
    EXPECT_EQ(replaced.platformVideoIDs, std::nullopt);
    EXPECT_EQ(replaced.kind, ContentKind::video);
    // The creation stays as it was; the replaced image stays in saved media, once, as an original
    // kept in place.
    EXPECT_EQ(store->project(project.id), storedCreation);
    // The image sat in both the attachments and the variants, yet it is saved once: duplicates are
    // not kept twice.
    ASSERT_EQ(store->savedExports().size(), 1);
    EXPECT_EQ(store->savedExports().first().file, image);
    EXPECT_EQ(store->savedExports().first().isManagedExport, std::optional<bool>(false));
    const QList<CreationExport> media = store->savedMedia(*content);
    // Counts by attachment id, so the other entries in the list, such as recorded exports, do not
    // affect the result.
    EXPECT_EQ(std::count_if(media.cbegin(), media.cend(),
                            [&](const CreationExport& entry) { return entry.file.id == image.id; }),
              1);

    // A video post that already holds a video conflicts too, even with the same kind.
    const CreationExport second = recorded(writeMedia(QStringLiteral("Exports/Second.mp4")), project.id);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->attach(second, project.id, post.id, *content, false); }),
              hasMedia);
}

// Unlike a video, an image needs no permission to join a post that already has images; it is added
// after them.
TEST_F(CreationExports, ImagesCollectInAnImagePostButNeverTwice)
{
    const CreationProject cover = creation(QStringLiteral("Cover"), CreationKind::graphic);
    const CreationExport first = recorded(writeMedia(QStringLiteral("Exports/Cover-1.png")), cover.id);
    const CreationExport second = recorded(writeMedia(QStringLiteral("Exports/Cover-2.jpg")), cover.id);
    const ContentPost post = draft();

    // An idea without media takes the image and becomes an image post.
    store->attach(first, cover.id, post.id, *content, false);
    store->attach(second, cover.id, post.id, *content, false);
    const ContentPost both = storedPost(post.id);
    EXPECT_EQ(both.kind, ContentKind::images);
    ASSERT_EQ(both.attachments.size(), 2);
    EXPECT_EQ(both.attachments.at(1).resolvedURL(), second.file.resolvedURL());

    // The same image again changes no media but the post is still saved.
    store->attach(first, cover.id, post.id, *content, false);
    const ContentPost again = storedPost(post.id);
    EXPECT_EQ(again.attachments, both.attachments);
    // With the attachments unchanged, a new revision is the sign that the post was saved.
    EXPECT_NE(again.revision, both.revision);
}

TEST_F(CreationExports, AttachingChecksTheLibraryTheExportAndThePost)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl url = writeMedia(QStringLiteral("Exports/Teaser.mp4"));
    const CreationExport made = recorded(url, project.id);
    const CreationProject other = creation(QStringLiteral("Other"));
    const ContentPost post = draft();

    // The export is real and its file exists, but it was recorded for a different creation, and
    // attach looks it up under the creation it is given.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->attach(made, other.id, post.id, *content, false); }),
              attachUnavailable);
    // Keeps the id and the file and alters one flag. The refusal shows that the whole record has
    // to match the stored one, so a copy with just the right id is not enough.
    CreationExport changed = made;
    changed.isManagedExport = true;
    EXPECT_EQ(failureMessage<ContentError>([&] { store->attach(changed, project.id, post.id, *content, false); }),
              attachUnavailable);
    EXPECT_EQ(failureMessage<ContentError>(
                  [&] { store->attach(made, project.id, QUuid::createUuid(), *content, false); }),
              postRemoved);

    ContentPost published = draft(ContentKind::video);
    // Gives the post publishing history. The attach below passes true for replacing and is still
    // refused, so that permission does not override history.
    content->markPosted(published.id, D::tikTok, true);
    EXPECT_EQ(failureMessage<ContentError>([&] { store->attach(made, project.id, published.id, *content, true); }),
              hasHistory);

    // Has to come last, because the checks above depend on the file being present to reach their
    // own reasons for refusing.
    ASSERT_TRUE(QFile::remove(url.toLocalFile()));
    EXPECT_EQ(failureMessage<ContentError>([&] { store->attach(made, project.id, post.id, *content, false); }),
              attachUnavailable);
    EXPECT_EQ(storedPost(post.id), post);
}

TEST_F(CreationExports, AttachingFromALibraryThatNeedsRecoveryIsRefused)
{
    QDir().mkpath(root());
    QFile index(indexPath());
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("not json");
    index.close();
    // The damaged index must be on disk before this store is built, since the store already
    // reports itself read-only straight after construction.
    CreationStore broken(QUrl::fromLocalFile(root()), clock);
    ASSERT_TRUE(broken.readOnly());

    const ContentPost post = draft();
    const CreationExport made{QUuid::createUuid(), clock.now(),
                              ContentAttachment::make(writeMedia(QStringLiteral("A.mp4"))), std::nullopt};
    // The creation id and the export are both unknown to this store, yet the answer is the
    // recovery message. That check therefore comes ahead of looking up the export.
    EXPECT_EQ(failureMessage<ContentError>([&] { broken.attach(made, QUuid::createUuid(), post.id, *content, true); }),
              needsRecovery);
}

// ---- deciding whether an export is still used ----

TEST_F(CreationExports, AnExportUsedNowhereElseCanBeCleanedUp)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl url = writeMedia(QStringLiteral("Exports/Old.mp4"));
    const CreationExport made = recorded(url, project.id);
    EXPECT_TRUE(store->canCleanUpExport(made, project.id, *content));

    // Not when it is not this creation's export, or its file is gone.
    EXPECT_FALSE(store->canCleanUpExport(made, creation(QStringLiteral("Other")).id, *content));
    ASSERT_TRUE(QFile::remove(url.toLocalFile()));
    EXPECT_FALSE(store->canCleanUpExport(made, project.id, *content));
}

// Table of ways a file can be in use. Each case starts from an export that may be cleaned up, adds
// one use, and expects the answer to turn to false.
TEST_F(CreationExports, PostsOtherCreationsAndSourceMediaKeepAnExport)
{
    struct Case {
        const char* name;
        std::function<void(const QUrl& file, const CreationProject& project)> use;
    };
    const std::vector<Case> cases{
        {"a post of this store",
         [&](const QUrl& file, const CreationProject&) {
             ContentPost post = draft(ContentKind::video, {});
             // The attachments are empty and the file appears just among the variants, so a check
             // that looked at attachments alone would miss it.
             post.videoVariants = QList<ContentAttachment>{ContentAttachment::make(file)};
             content->savePost(post);
         }},
        {"a post another window wrote to the plan file",
         [&](const QUrl& file, const CreationProject&) {
             // A second store on the same plan file plays the other window. The post reaches the
             // disk but not the memory of the content store, as the check at the end of this case
             // confirms, so canCleanUpExport has to consult the file as well.
             ContentStore other(QUrl::fromLocalFile(planPath()), clock);
             ContentPost post{.campaignID = campaign.id, .title = QStringLiteral("Elsewhere")};
             post.kind = ContentKind::video;
             post.attachments = {ContentAttachment::make(file)};
             other.savePost(post);
             EXPECT_FALSE(content->post(post.id));
         }},
        {"another creation's export",
         [&](const QUrl& file, const CreationProject&) { store->addExport(file, creation(QStringLiteral("B")).id); }},
        {"an unsaved edit of another creation",
         [&](const QUrl& file, const CreationProject&) {
             CreationProject edit = creation(QStringLiteral("C"));
             edit.exports.append(CreationExport{QUuid::createUuid(), clock.now(), ContentAttachment::make(file),
                                                std::nullopt});
             // The edit is handed over as pending and not saved, so the stored version of that
             // creation does not mention the file. Cleaning up now would break the edit once it is
             // saved.
             store->retainPending(edit, QUuid::createUuid());
         }},
        {"a clip of the same creation, through a linked folder",
         [&](const QUrl& file, const CreationProject& project) {
             const QString linked = dir.filePath(QStringLiteral("Linked"));
             // The link points at the folder that holds the export, so the clip's path reads
             // Linked/Used.mp4 while the export's path names the real folder. Comparing the raw
             // strings would find no match.
             ASSERT_TRUE(QFile::link(QFileInfo(file.toLocalFile()).absolutePath(), linked));
             // The project passed in was captured before the export was recorded and so has an
             // older revision. Starting from the stored copy keeps the save from being refused and
             // keeps the export in the list.
             CreationProject edited = *store->project(project.id);
             VideoMediaReference footage;
             footage.path = linked + QLatin1Char('/') + file.fileName();
             VideoClip clip;
             clip.source = footage;
             edited.video.clips.append(clip);
             store->save(edited);
         }},
        {"an image layer of another creation's graphic",
         [&](const QUrl& file, const CreationProject&) {
             CreationProject other = creation(QStringLiteral("D"), CreationKind::graphic);
             GraphicLayer layer;
             layer.kind = GraphicLayerKind::image;
             // A graphic keeps its image as a plain path in an asset, not as an attachment or a
             // video reference, so it needs its own look-up in the check.
             layer.asset = GraphicAsset{{}, file.toLocalFile(), file.fileName(), false};
             other.graphic.layers.append(layer);
             store->save(other);
         }},
    };
    for (const Case& useCase : cases) {
        SCOPED_TRACE(useCase.name);
        const CreationProject project = creation(QStringLiteral("Teaser"));
        // A fresh folder for every case keeps uses left by earlier cases from counting. The file
        // name stays Used.mp4 throughout, so the assertion two lines down also shows that uses are
        // matched by location and not by name.
        const QUrl url = writeMedia(QStringLiteral("Exports/%1/Used.mp4").arg(QUuid::createUuid().toString(QUuid::Id128)));
        const CreationExport made = recorded(url, project.id);
        // Without this starting point, a false afterwards could have some cause other than the use
        // just added.
        ASSERT_TRUE(store->canCleanUpExport(made, project.id, *content));
        useCase.use(url, project);
        EXPECT_FALSE(store->canCleanUpExport(made, project.id, *content));
        // The unused check then refuses to trash it.
        content = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
        EXPECT_EQ(failureMessage<ContentError>([&] { store->trashUnusedExport(made, project.id, *content, trash); }),
                  stillUsed);
        EXPECT_TRUE(trash.trashed().isEmpty());
    }
}

TEST_F(CreationExports, NothingIsCleanedUpWhileAPlanFileCannotBeRead)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const CreationExport made = recorded(writeMedia(QStringLiteral("Exports/Old.mp4")), project.id);

    // The plan file became unreadable after this window loaded it.
    QFile plan(planPath());
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A lone brace is unfinished JSON. The store in memory still holds its good copy, but the
    // answer is false: when the uses cannot be read, the file counts as possibly used.
    plan.write("{");
    plan.close();
    EXPECT_FALSE(store->canCleanUpExport(made, project.id, *content));

    // A store that could not read it is read-only itself.
    const ContentStore unreadable(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(unreadable.readOnly());
    EXPECT_FALSE(store->canCleanUpExport(made, project.id, unreadable));
}

// ---- removing an export ----

TEST_F(CreationExports, TrashingRemovesTheFileFromEveryCreationAndMarksItsPosts)
{
    const QUrl url = writeMedia(QStringLiteral("Exports/Shared.mp4"));
    const CreationProject first = creation(QStringLiteral("First"));
    const CreationProject second = creation(QStringLiteral("Second"));
    const CreationExport made = recorded(url, first.id);
    const CreationExport kept = recorded(writeMedia(QStringLiteral("Exports/Kept.mp4")), first.id);
    // The second creation gets its own record of the same file, so removal has to match by file
    // and not by the id of the export passed in.
    recorded(url, second.id);
    // An export whose file went away stays listed.
    const QUrl lostURL = writeMedia(QStringLiteral("Exports/Lost.mp4"));
    const CreationExport lost = recorded(lostURL, second.id);
    // Deleted after recording, because addExport refuses a file that is not there.
    ASSERT_TRUE(QFile::remove(lostURL.toLocalFile()));
    // The same file kept as saved media leaves too.
    const CreationExport savedCopy{QUuid::createUuid(), clock.now(), ContentAttachment::make(url), false};
    // Hands back the current creations unchanged and sets the saved media list to this one entry.
    store->commit(store->projects(), std::nullopt, QList<CreationExport>{savedCopy});
    const CreationProject untouched = creation(QStringLiteral("Untouched"));

    ContentPost post = draft(ContentKind::video, {made.file});
    // Both snapshots come after the setup is finished and before the clock moves, so the
    // differences checked below come from the trash call alone.
    const CreationProject firstBefore = *store->project(first.id);
    const CreationProject secondBefore = *store->project(second.id);
    clock.advance(120);

    store->trashExport(made, first.id, *content, trash);

    const CreationProject firstAfter = *store->project(first.id);
    const CreationProject secondAfter = *store->project(second.id);
    EXPECT_EQ(firstAfter.exports, QList<CreationExport>{kept});
    EXPECT_EQ(secondAfter.exports, QList<CreationExport>{lost});
    for (const auto& [before, after] : {std::pair{firstBefore, firstAfter}, std::pair{secondBefore, secondAfter}}) {
        EXPECT_NE(after.revision, before.revision);
        EXPECT_EQ(after.updated, clock.now());
    }
    // The comparison includes the revision and the time, so a creation without the file must not
    // be saved again along with the others.
    EXPECT_EQ(store->project(untouched.id), untouched);
    EXPECT_TRUE(store->savedExports().isEmpty());

    // The attachment stays in the post and carries a reason, so the post can tell its user what
    // happened instead of silently losing its video.
    EXPECT_EQ(storedPost(post.id).attachments.first().unavailableReason, exportRemoved);
    // The file was listed in two creations and in saved media, but it is moved to the trash a
    // single time.
    EXPECT_EQ(trash.trashed(), QList<QUrl>{url});

    // The editor's older copy can no longer be saved over the change.
    EXPECT_NE(failureMessage<ContentError>([&] { store->save(firstBefore); }), noFailure);
}

TEST_F(CreationExports, TrashingRefusesUnavailableExportsAndSourceMedia)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl url = writeMedia(QStringLiteral("Exports/Teaser.mp4"));
    const CreationExport made = recorded(url, project.id);

    EXPECT_EQ(failureMessage<ContentError>([&] { store->trashExport(made, QUuid::createUuid(), *content, trash); }),
              trashUnavailable);

    CreationProject edited = *store->project(project.id);
    VideoAudioClip music;
    // The export becomes the soundtrack of its own creation. Use as source media blocks trashing,
    // whereas use in a post leads to the post being marked.
    music.source.path = url.toLocalFile();
    edited.video.audio.append(music);
    store->save(edited);
    const QByteArray index = readBytes(indexPath());
    EXPECT_EQ(failureMessage<ContentError>([&] { store->trashExport(made, project.id, *content, trash); }), sourceMedia);
    EXPECT_EQ(readBytes(indexPath()), index);

    // The source reference is still in place here, yet the message changes, so a missing file is
    // reported ahead of the source media check.
    ASSERT_TRUE(QFile::remove(url.toLocalFile()));
    EXPECT_EQ(failureMessage<ContentError>([&] { store->trashExport(made, project.id, *content, trash); }),
              trashUnavailable);
    EXPECT_TRUE(trash.trashed().isEmpty());
}

// Trashing touches two files, the creation index and the plan. The test makes first one and then
// the other fail, and expects both files and both stores to end up as they began.
TEST_F(CreationExports, AFailedWriteLeavesBothFilesAsTheyWere)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl url = writeMedia(QStringLiteral("Exports/Teaser.mp4"));
    const CreationExport made = recorded(url, project.id);
    const ContentPost post = draft(ContentKind::video, {made.file});
    const CreationProject before = *store->project(project.id);

    {
        // The creation index cannot be written: the posts are not marked.
        const ForeignLock lock(QDir(root()).filePath(QStringLiteral("projects-v1.lock")));
        ASSERT_TRUE(lock.locked());
        const QByteArray index = readBytes(indexPath());
        const QByteArray plan = readBytes(planPath());
        EXPECT_EQ(failureMessage<ContentError>([&] { store->trashExport(made, project.id, *content, trash); }),
                  lockHeld);
        EXPECT_EQ(readBytes(indexPath()), index);
        EXPECT_EQ(readBytes(planPath()), plan);
        EXPECT_EQ(storedPost(post.id), post);
        EXPECT_EQ(store->project(project.id), before);
    }

    // The plan file changed outside this window: the plan store's message, and the index is put back.
    QFile plan(planPath());
    ASSERT_TRUE(plan.open(QIODevice::Append));
    // A trailing space leaves the JSON just as readable, so the refusal comes from the file having
    // changed and not from a parsing error.
    plan.write(" ");
    plan.close();
    // Read again after the space was added, since the plan must now be compared with its altered
    // content.
    const QByteArray index = readBytes(indexPath());
    const QByteArray planBytes = readBytes(planPath());
    EXPECT_EQ(failureMessage<ContentError>([&] { store->trashExport(made, project.id, *content, trash); }), planChanged);
    EXPECT_EQ(readBytes(indexPath()), index);
    EXPECT_EQ(readBytes(planPath()), planBytes);
    EXPECT_EQ(store->project(project.id), before);
    EXPECT_EQ(storedPost(post.id), post);
    EXPECT_TRUE(trash.trashed().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(url.toLocalFile()));

    // The library still works from the restored index.
    CreationProject renamed = before;
    // This copy dates from before the failed attempts. Its save goes through only if the rollback
    // also restored the old revision; with a new one it would be refused as an outdated copy.
    renamed.title = QStringLiteral("Renamed");
    EXPECT_EQ(failureMessage([&] { store->save(renamed); }), noFailure);
}

// The move to the trash comes after the records are removed, and a failure there does not bring
// them back. The error therefore has to say where the file remains.
TEST_F(CreationExports, AFailedMoveToTrashNamesTheFileAndKeepsTheRecordsRemoved)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl url = writeMedia(QStringLiteral("Exports/Teaser.mp4"));
    const CreationExport made = recorded(url, project.id);
    trash.failWith(QStringLiteral("The disk is read-only."));

    // The text is built from a fixed sentence, the local path, a full stop and the reason given by
    // the trash, so the user sees both the place and the cause.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->trashExport(made, project.id, *content, trash); }),
              QStringLiteral("Export removed from the app, but the file could not be moved to Trash. It remains at ")
                  + url.toLocalFile() + QStringLiteral(". The disk is read-only."));
    EXPECT_TRUE(store->project(project.id)->exports.isEmpty());
}

TEST_F(CreationExports, AnUnusedExportGoesToTheTrash)
{
    const CreationProject project = creation(QStringLiteral("Teaser"));
    const QUrl url = writeMedia(QStringLiteral("Exports/Old.mp4"));
    const CreationExport made = recorded(url, project.id);

    store->trashUnusedExport(made, project.id, *content, trash);
    EXPECT_EQ(trash.trashed(), QList<QUrl>{url});
    EXPECT_TRUE(store->project(project.id)->exports.isEmpty());

    // Once removed it is no longer the creation's.
    EXPECT_EQ(failureMessage<ContentError>([&] { store->trashUnusedExport(made, project.id, *content, trash); }),
              stillUsed);
}

// ---- what a creation uses ----

TEST(CreationMediaCleanup, ReferencesListClipsThenAudioThenGraphicsWithTheirVariants)
{
    const auto reference = [](const QString& path) {
        VideoMediaReference result;
        result.path = path;
        return result;
    };
    CreationProject project(QStringLiteral("Teaser"), CreationKind::video);
    // Has no source. It is used below both as a graphic and as a variant and must add no entry,
    // not even an empty path.
    VideoGraphic plain;
    VideoGraphic logo;
    logo.source = reference(QStringLiteral("/m/logo.png"));
    VideoGraphic variant;
    variant.source = reference(QStringLiteral("/m/logo-tiktok.png"));
    // QMap iterates in key order, so "tikTok" comes before "youtube" and the order of the variants
    // is predictable.
    logo.variants = QMap<QString, VideoGraphic>{{QStringLiteral("tikTok"), variant},
                                                {QStringLiteral("youtube"), plain}};
    // Graphics, audio and clips are filled in the reverse of the expected order, though the result
    // depends on the fields and not on when they were set.
    project.video.graphics = {plain, logo};
    VideoAudioClip song;
    song.source = reference(QStringLiteral("/m/song.wav"));
    project.video.audio = {song};
    VideoClip clip;
    clip.source = reference(QStringLiteral("/m/clip.mov"));
    project.video.clips = {clip};
    GraphicLayer image;
    image.asset = GraphicAsset{{}, QStringLiteral("/m/photo.jpg"), QStringLiteral("photo.jpg"), false};
    // The project is a video, yet its graphic part gets a layer too. sourcePaths has to list it
    // regardless of the creation's kind.
    project.graphic.layers.append(image);

    QStringList paths;
    for (const VideoMediaReference& found : CreationMediaCleanup::references(project))
        paths.append(found.path);
    // Traced through: the clip gives clip.mov, the audio song.wav, the plain graphic nothing, the
    // logo its own file and then its tikTok variant, and the youtube variant nothing. That makes
    // four paths.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/m/clip.mov"), QStringLiteral("/m/song.wav"),
                                  QStringLiteral("/m/logo.png"), QStringLiteral("/m/logo-tiktok.png")}));
    // The layer's photo is an asset and not a video reference, so it is absent from references()
    // and follows after those paths here.
    EXPECT_EQ(CreationMediaCleanup::sourcePaths(project), paths + QStringList{QStringLiteral("/m/photo.jpg")});
}

TEST(CreationMediaCleanup, NormalisedPathsResolveLinksAndUnicodeForms)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The temporary directory may itself lie behind a link, as on macOS. Starting from its
    // canonical path keeps that link from upsetting the expected strings.
    const QString real = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(real).mkdir(QStringLiteral("Real")));
    ASSERT_TRUE(QFile::link(real + QStringLiteral("/Real"), real + QStringLiteral("/Link")));

    using CreationMediaCleanup::normalisedPath;
    // clip.mov is not created, and Qt's canonicalFilePath gives an empty string for a missing
    // file. The folder link must be resolved all the same, so Link becomes Real and the file name
    // is kept.
    EXPECT_EQ(normalisedPath(real + QStringLiteral("/Link/../Link/clip.mov")), real + QStringLiteral("/Real/clip.mov"));
    // Here the folder "new" is missing as well, so more than one trailing part has to be carried
    // over unresolved. This call also covers the form that takes a URL.
    EXPECT_EQ(normalisedPath(QUrl::fromLocalFile(real + QStringLiteral("/Link/new/clip.mov"))),
              real + QStringLiteral("/Real/new/clip.mov"));
    // "é" composed and decomposed name the same file.
    EXPECT_EQ(normalisedPath(real + QStringLiteral("/Caf\u00e9.mp4")), normalisedPath(real + QStringLiteral("/Cafe\u0301.mp4")));
}
