/*
 * Imports a song as a music clip into a video project, through ArtistMusicProjectImport::add with
 * a CreationStore on disk and downloads faked by coroutines. An import checks the account and the
 * target, lets the download write into the project's Music folder, probes the file and saves the
 * project. The download counter shows whether a refusal came before the download, and lastFile
 * whether the file was removed afterwards. Tests replace the fixture's store when they need its
 * state read from disk again, and the add helper uses whichever store is current.
 */
#include "FakeSessionBrowser.h"

#include "library/CreationStore.h"
#include "session/ArtistMusicProjectImport.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace Import = ArtistMusicProjectImport;

// A tone passes the probe. The movie has no audio track, which has its own refusal; the empty file
// fails with a message the tests leave open.
enum class Audio { tone, silentMovie, empty };

// One second of tone, a movie without audio, or an empty file at the path.
void writeAudio(const QString& path, Audio audio)
{
    // Some tests write into Music before an import has run, and QFile does not create missing
    // folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (audio) {
    case Audio::tone:
        MediaFixtures::writeAudioFile(path, AudioFileType::wav, 48000, 1, MediaFixtures::tone(48000, 1));
        break;
    case Audio::silentMovie:
        MediaFixtures::writeMovie(path, {}, 10);
        break;
    case Audio::empty: {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        break;
    }
    }
}

class ArtistMusicProjectImportTest : public ::testing::Test {
protected:
    ArtistMusicProjectImportTest()
    {
        store = std::make_unique<CreationStore>(QUrl::fromLocalFile(folder.filePath(QStringLiteral("Creations"))));
    }

    // A download that writes a new file into the folder it is given, then runs `after`.
    Import::Download downloadWriting(Audio audio, std::function<void()> after = {})
    {
        // The lambda is a coroutine: its captures stay in the lambda object and are not copied
        // into the coroutine's frame, so that object must live until the task ends. The folder
        // parameter hides the fixture's member of the same name.
        return [this, audio, after](QUrl folder) -> QCoro::Task<QUrl> {
            // Counts the downloads and numbers the files, Song-1.wav then Song-2.wav, so that two
            // downloads into one folder do not overwrite each other.
            ++downloads;
            const QString path =
                QDir(folder.toLocalFile())
                    .filePath(QStringLiteral("Song-%1.%2")
                                  .arg(downloads)
                                  .arg(audio == Audio::silentMovie ? QStringLiteral("mov") : QStringLiteral("wav")));
            writeAudio(path, audio);
            lastFile = path;
            if (after)
                after();
            co_return QUrl::fromLocalFile(path);
        };
    }

    // Runs one import on the current store. By default the account question is answered yes, and
    // an empty stop token has no source, so it reports no stop.
    Outcome<CreationProject> add(const QString& title, std::optional<QUuid> target, Import::Download download,
                                 std::function<bool()> canContinue = [] { return true; }, std::stop_token stop = {})
    {
        return finish(Import::add(title, target, *store, std::move(canContinue), std::move(download), stop));
    }

    CreationProject savedVideo(const QString& title)
    {
        CreationProject project(title, CreationKind::video);
        return store->save(project);
    }

    QTemporaryDir folder;
    std::unique_ptr<CreationStore> store;
    int downloads = 0;
    QString lastFile;
};

} // namespace

TEST_F(ArtistMusicProjectImportTest, ASongWithoutATargetMakesANewVideoWithOneMusicClip)
{
    const auto added = add(QStringLiteral("Midnight"), std::nullopt, downloadWriting(Audio::tone));
    ASSERT_TRUE(added.value) << added.failure.toStdString();
    const CreationProject& project = *added.value;
    EXPECT_EQ(project.title, QStringLiteral("Midnight video"));
    EXPECT_EQ(project.kind, CreationKind::video);
    EXPECT_TRUE(project.revision.has_value());
    EXPECT_EQ(store->projects().size(), 1);
    EXPECT_EQ(store->project(project.id), project);
    ASSERT_EQ(project.video.audio.size(), 1);
    const VideoAudioClip& clip = project.video.audio.first();
    EXPECT_EQ(QFileInfo(clip.source.path).absolutePath(),
              QDir(store->directory(project.id).toLocalFile()).filePath(QStringLiteral("Music")));
    // The clip points at the very file the download wrote, so the Music folder has to be settled
    // before the download, and the file is not moved afterwards.
    EXPECT_EQ(clip.source.path, lastFile);
    EXPECT_NEAR(clip.sourceDuration, 1.0, 0.05);
    EXPECT_EQ(clip.outPoint, clip.sourceDuration);
    EXPECT_EQ(clip.inPoint, 0);
    EXPECT_EQ(clip.position, 0);
    EXPECT_EQ(clip.role, VideoAudioRole::music);
    EXPECT_EQ(clip.trackID, VideoTimelineTrack::primaryAudioID);
    EXPECT_EQ(clip.gain, 1);
    EXPECT_DOUBLE_EQ(clip.fadeIn, 0.2);
    EXPECT_DOUBLE_EQ(clip.fadeOut, 0.3);
    EXPECT_EQ(clip.speed, 1);
    EXPECT_FALSE(clip.linkedAV);
    EXPECT_FALSE(clip.sourceChannels.has_value());
}

TEST_F(ArtistMusicProjectImportTest, TheSameSongTwiceAppendsTwoClips)
{
    const CreationProject video = savedVideo(QStringLiteral("Tour"));
    ASSERT_TRUE(add(QStringLiteral("Midnight"), video.id, downloadWriting(Audio::tone)).value);
    // The target is passed by ID, and the local video is by now older than the stored project. The
    // second import must read the project from the store, or the first clip would be lost.
    const auto second = add(QStringLiteral("Midnight"), video.id, downloadWriting(Audio::tone));
    ASSERT_TRUE(second.value) << second.failure.toStdString();
    EXPECT_EQ(second.value->title, QStringLiteral("Tour"));
    ASSERT_EQ(second.value->video.audio.size(), 2);
    EXPECT_NE(second.value->video.audio[0].source.path, second.value->video.audio[1].source.path);
    EXPECT_EQ(store->projects().size(), 1);
}

TEST_F(ArtistMusicProjectImportTest, RefusalsBeforeTheDownloadDownloadNothing)
{
    const CreationProject graphic = store->save(CreationProject(QStringLiteral("Poster"), CreationKind::graphic));
    CreationProject archived = savedVideo(QStringLiteral("Old"));
    archived.archived = true;
    archived = store->save(archived);
    const CreationProject pending = savedVideo(QStringLiteral("Draft"));
    // Keeps an unsaved edit in the store for this project, which blocks an import into it.
    store->retainPending(pending, QUuid::createUuid());

    const struct {
        const char* name;
        std::optional<QUuid> target;
        bool canContinue;
        QString failure;
    } cases[] = {
        {"account changed", std::nullopt, false, Import::accountChangedRefusal()},
        {"unknown target", QUuid::createUuid(), true, Import::unavailableTargetRefusal()},
        {"graphic target", graphic.id, true, Import::unavailableTargetRefusal()},
        {"archived target", archived.id, true, Import::unavailableTargetRefusal()},
        {"pending edit", pending.id, true, Import::pendingEditsRefusal()},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto added = add(QStringLiteral("Midnight"), entry.target, downloadWriting(Audio::tone),
                               [&entry] { return entry.canContinue; });
        EXPECT_EQ(added.failure, entry.failure);
    }
    EXPECT_EQ(downloads, 0);
}

TEST_F(ArtistMusicProjectImportTest, AReadOnlyLibraryIsRefused)
{
    const QString root = folder.filePath(QStringLiteral("Broken"));
    QDir().mkpath(root);
    QFile index(QDir(root).filePath(QStringLiteral("projects-v1.json")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("not json");
    index.close();
    // An index that is not JSON makes the store open read-only. The add helper uses the fixture's
    // store, so the broken one takes its place.
    store = std::make_unique<CreationStore>(QUrl::fromLocalFile(root));
    ASSERT_TRUE(store->readOnly());
    EXPECT_EQ(add(QStringLiteral("Midnight"), std::nullopt, downloadWriting(Audio::tone)).failure,
              QStringLiteral("The creation library needs recovery before adding music."));
    EXPECT_EQ(downloads, 0);
}

TEST_F(ArtistMusicProjectImportTest, AFailedDownloadIsPassedOn)
{
    const auto added = add(QStringLiteral("Midnight"), std::nullopt, [](QUrl) -> QCoro::Task<QUrl> {
        throw UserFacingError(QStringLiteral("Music download failed. Try again."));
        // Not reached, but it makes the lambda a coroutine. The exception is then kept in the task
        // and surfaces when the task is awaited, not when the download is called.
        co_return QUrl();
    });
    EXPECT_EQ(added.failure, QStringLiteral("Music download failed. Try again."));
    EXPECT_TRUE(store->projects().isEmpty());
}

TEST_F(ArtistMusicProjectImportTest, AFileThatWasNotNewlyDownloadedIntoMusicStays)
{
    const CreationProject video = savedVideo(QStringLiteral("Tour"));
    const QString music = QDir(store->directory(video.id).toLocalFile()).filePath(QStringLiteral("Music"));
    const QString earlier = QDir(music).filePath(QStringLiteral("Earlier.wav"));
    const QString outside = folder.filePath(QStringLiteral("Outside.wav"));
    writeAudio(earlier, Audio::tone);
    writeAudio(outside, Audio::tone);
    // The inner folder is there beforehand, so the file written during the download is new but
    // does not lie directly in Music.
    QDir().mkpath(QDir(music).filePath(QStringLiteral("Inner")));
    const QString nested = QDir(music).filePath(QStringLiteral("Inner/Nested.wav"));

    // Accepted is a local file that was not there before and lies directly in Music; the cases
    // each miss at least one of these.
    const struct {
        const char* name;
        QUrl returned;
        std::function<void()> write;
    } cases[] = {
        {"already in Music", QUrl::fromLocalFile(earlier), {}},
        {"outside Music", QUrl::fromLocalFile(outside), {}},
        {"below Music", QUrl::fromLocalFile(nested), [&] { writeAudio(nested, Audio::tone); }},
        {"not a file URL", QUrl(QStringLiteral("https://example.com/Song.wav")), {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto added = add(QStringLiteral("Midnight"), video.id, [&entry](QUrl) -> QCoro::Task<QUrl> {
            if (entry.write)
                entry.write();
            co_return entry.returned;
        });
        EXPECT_EQ(added.failure, QStringLiteral("The download was not saved as a new project audio file."));
        if (entry.returned.isLocalFile()) {
            // The refusal must not delete these files. Cleaning up is meant for a new download,
            // and a file that was there earlier may be in use by another clip.
            EXPECT_TRUE(QFile::exists(entry.returned.toLocalFile()));
        }
    }
    EXPECT_TRUE(store->project(video.id)->video.audio.isEmpty());
}

TEST_F(ArtistMusicProjectImportTest, EveryFailureAfterTheDownloadRemovesTheFile)
{
    const CreationProject video = savedVideo(QStringLiteral("Tour"));
    int asked = 0;
    std::stop_source stopped;
    stopped.request_stop();
    const QString accountChanged = Import::accountChangedRefusal();
    const struct {
        const char* name;
        Audio audio;
        std::function<void()> duringDownload;
        // Question 1 comes before the download, 2 after it and 3 after the probe.
        int refuseAtQuestion; // 0: never
        bool stop;
        QString failure; // empty: any failure
    } cases[] = {
        {"no audio track", Audio::silentMovie, {}, 0, false, Import::noAudioRefusal()},
        {"empty file", Audio::empty, {}, 0, false, QString()},
        {"account changed during the download", Audio::tone, {}, 2, false, accountChanged},
        {"account changed during the probe", Audio::tone, {}, 3, false, accountChanged},
        {"stopped", Audio::tone, {}, 0, true, QStringLiteral("The operation was cancelled.")},
        {"target archived during the download", Audio::tone,
         [&] {
             CreationProject changed = *store->project(video.id);
             changed.archived = true;
             store->save(changed);
         },
         0, false, Import::unavailableTargetRefusal()},
        {"target given a pending edit during the download", Audio::tone,
         [&] { store->retainPending(*store->project(video.id), QUuid::createUuid()); }, 0, false,
         Import::pendingEditsRefusal()},
        {"library changed on disk during the download", Audio::tone,
         [&] {
             // A second store on the same root saves a project the first one does not know of, so
             // the import's own save has to fail. The message is left open.
             CreationStore other(store->root());
             other.save(CreationProject(QStringLiteral("Elsewhere"), CreationKind::video));
         },
         0, false, QString()},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new store drops the kept edits; the target is made available again.
        store = std::make_unique<CreationStore>(store->root());
        // Unlike a kept edit, the archived mark was saved to disk and outlives the new store.
        CreationProject restored = *store->project(video.id);
        if (restored.archived) {
            restored.archived = false;
            store->save(restored);
        }
        // Numbering starts over for each case. The answer is no just when the count equals
        // refuseAtQuestion, and as counting starts at 1, a value of 0 is not met.
        asked = 0;
        const auto added = add(QStringLiteral("Midnight"), video.id, downloadWriting(entry.audio, entry.duringDownload),
                               [&] { return ++asked != entry.refuseAtQuestion; },
                               entry.stop ? stopped.get_token() : std::stop_token());
        EXPECT_FALSE(added.value.has_value());
        if (!entry.failure.isEmpty()) {
            EXPECT_EQ(added.failure, entry.failure);
        }
        EXPECT_FALSE(QFile::exists(lastFile)) << lastFile.toStdString();
    }
    // A new store reads what was really saved, so a clip written by one of the failed imports
    // would show here.
    store = std::make_unique<CreationStore>(store->root());
    EXPECT_TRUE(store->project(video.id)->video.audio.isEmpty());
}
