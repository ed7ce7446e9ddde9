/*
 * Runs single-file imports (images, music, voice takes, files from the overlay library) and
 * relinking against a recorded host, then checks the project, the selection and the messages. A
 * test queues its dialog answers first, calls the import, lets it finish with settle() and then
 * reads host. Storage and file answers sit in separate queues, and a storage question that finds
 * no queued answer counts as cancelled. The relinking tests read host straight after the call,
 * without settle(), so they also hold relinking to finishing before it returns.
 */
#include "EditorImportFixture.h"

#include "base/FileDialogs.h"
#include "model/VideoAudioClip.h"
#include "model/VideoGraphic.h"
#include "timeline/VideoTimelineAppend.h"

#include <QImage>

#include <algorithm>

namespace {

using namespace EditorImportTest;

// Adds a second dialog fake to the base fixture. Imports ask through dialogs, relinking asks
// through files, so a test can tell which of the two was used.
class MediaImport : public EditorImport {
protected:
    // The default initialiser of files has already run when this body does, so the import receives
    // a live object. The tests go on queuing answers in that same object.
    MediaImport() { import.setFileDialogs(files); }

    // Writes a real, decodable picture, because the import reads the content and not just the
    // name. A failed save is reported here instead of surfacing later as a puzzling import error.
    QUrl png(const QString& name)
    {
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        const QString path = sources.filePath(name);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }
    // A file named like an image that holds none.
    QUrl notAnImage(const QString& name)
    {
        // The .png name fits an image, so a refusal has to come from reading the bytes.
        ImportTest::writeFile(sources.filePath(name), "just some words, no picture");
        return QUrl::fromLocalFile(sources.filePath(name));
    }
    // Writes 48 kHz stereo. The frame count is rate times seconds, so the default of 1 gives 48000
    // frames and 2 gives 96000.
    QUrl wav(const QString& name, double seconds = 1)
    {
        const QString path = sources.filePath(name);
        MediaFixtures::writeAudioFile(path, AudioFileType::wav, 48000, 2,
                                      MediaFixtures::tone(qint64(48000 * seconds), 2));
        return QUrl::fromLocalFile(path);
    }
    // Queues one answer, which serves one import. A test that imports several times calls this
    // before each import that should go through.
    void answerStorage(Storage storage)
    {
        dialogs->storageAnswers.enqueue(storage == Storage::copy ? MediaImportStorageItem::copyIntoProjectFolder
                                                                 : MediaImportStorageItem::leaveInPlace);
    }
    // Extra text for failed assertions. It is an empty string when the host holds no failure, so
    // it can be streamed in either case.
    QString error() const { return host.failure.value_or(QString()); }

    std::shared_ptr<FakeFileDialogs> files = std::make_shared<FakeFileDialogs>();
};

// ---- graphics ----

class GraphicImport : public MediaImport, public testing::WithParamInterface<Storage> {};

// Passing nullopt as the graphic's id means "add a new one". The playhead is at 4, so the
// three-second graphic runs from 4 to 7. The test runs once for each storage choice, since
// placement and messages must not depend on it.
TEST_P(GraphicImport, AddsTheChosenImageAsAThreeSecondGraphicAtThePlayhead)
{
    const Storage storage = GetParam();
    host.playhead = 4;
    // A selected track and an old notice are set beforehand, so the nullopt checks below prove
    // that the import cleared them. Without these lines the checks would hold even if it did
    // nothing.
    host.selectedTrack = QUuid::createUuid();
    host.success = QStringLiteral("old notice");
    const QUrl logo = png("logo.png");
    answerStorage(storage);
    dialogs->fileAnswers.enqueue({logo});

    import.importGraphic(std::nullopt);
    settle();

    ASSERT_EQ(dialogs->panelRequests.size(), 1);
    // The whole request is compared at once, so a changed title, type list or storage text fails
    // the test, as does a field that is left at its default here but set by the import.
    MediaImportPanelRequest expected;
    expected.title = "Choose image, meme, GIF or logo";
    expected.types = {MediaContentType::png, MediaContentType::jpeg, MediaContentType::tiff, MediaContentType::heic,
                      MediaContentType::gif};
    expected.storageSummary = summary(storage);
    EXPECT_EQ(dialogs->panelRequests[0], expected);
    // Looks at the first two calls and leaves later ones open. The pending refresh is cancelled
    // before playback pauses.
    EXPECT_EQ(host.calls.mid(0, 2), (QStringList{"cancelRefresh", "pause"}));

    ASSERT_EQ(host.project.graphics.size(), 1) << error().toStdString();
    const VideoGraphic& graphic = host.project.graphics[0];
    EXPECT_EQ(graphic.kind, VideoGraphicKind::image);
    EXPECT_DOUBLE_EQ(graphic.start, 4);
    EXPECT_DOUBLE_EQ(graphic.end, 7);
    ASSERT_TRUE(graphic.source);
    EXPECT_EQ(host.selected, VideoTimelineSelection::graphic(graphic.id));
    EXPECT_EQ(host.selectedTrack, std::nullopt);
    EXPECT_TRUE(host.inspectorShown);
    EXPECT_EQ(host.success, std::nullopt);
    EXPECT_EQ(host.failure, std::nullopt);
    // One start and one end, in this order. A second true or a missing false would mean that the
    // busy state was switched more than once or left on.
    EXPECT_EQ(host.importingChanges, (QList<bool>{true, false}));
    ASSERT_FALSE(host.phases.isEmpty());
    EXPECT_EQ(host.phases[0], "Reading logo.png…");
    // Left in place, the graphic points at the chosen file itself and has no managed folder.
    // Copied, it gets a folder of its own directly inside mediaFolder(), and the file it points at
    // must exist.
    if (storage == Storage::leave) {
        EXPECT_EQ(graphic.source->path, logo.toLocalFile());
        EXPECT_EQ(graphic.source->managedCopyFolder, std::nullopt);
    } else {
        ASSERT_TRUE(graphic.source->managedCopyFolder);
        EXPECT_EQ(QFileInfo(*graphic.source->managedCopyFolder).absolutePath(), mediaFolder());
        EXPECT_TRUE(QFileInfo::exists(graphic.source->path));
        // The copy's own texts, without a name in front.
        ASSERT_GE(host.phases.size(), 2);
        EXPECT_TRUE(host.phases[1].startsWith("Copying logo.png")) << host.phases.join('\n').toStdString();
    }
}

// The file is passed in directly, so no file answer is queued; the storage answer is still needed.
// Running with Storage::copy gives the copy check its meaning, because a leftover folder would
// show there.
TEST_P(GraphicImport, AFileThatHoldsNoImageIsRefusedAndLeavesNoCopy)
{
    answerStorage(GetParam());
    import.importGraphic(std::nullopt, notAnImage("fake.png"));
    settle();

    EXPECT_EQ(host.failure, "Choose a readable image.");
    EXPECT_TRUE(host.project.graphics.isEmpty());
    // No project change is written at all, which is stricter than finding the graphics list empty
    // at the end.
    EXPECT_EQ(host.writes, 0);
    EXPECT_TRUE(copies().isEmpty()) << copies().join(", ").toStdString();
    EXPECT_EQ(host.phases, QStringList{"Reading fake.png…"}) << "checked before anything is copied";
    EXPECT_FALSE(host.busy);
}

// The lambda turns the parameter into the test name's suffix. GoogleTest accepts only letters,
// digits and underscores there, so the names have no spaces.
INSTANTIATE_TEST_SUITE_P(MediaImport, GraphicImport, testing::Values(Storage::leave, Storage::copy),
                         [](const auto& info) { return info.param == Storage::copy ? "Copied" : "LeftInPlace"; });

// Passing an existing graphic's id replaces its image instead of adding a graphic. Start 1 and end
// 2.5 differ from the three-second default, so a replacement that reset the times would fail.
TEST_F(MediaImport, ReplacingAnImageChangesOnlyTheGraphicsSource)
{
    VideoGraphic graphic;
    graphic.kind = VideoGraphicKind::image;
    graphic.source = VideoMediaReference(png("old.png"));
    graphic.start = 1;
    graphic.end = 2.5;
    host.project.destinations = {VideoDestination::tikTok};
    host.project.graphics = {graphic};
    // Something other than the graphic is selected beforehand. Adding an image selects the new
    // graphic, replacing one must not, and this makes the difference visible.
    host.selected = VideoTimelineSelection::video(QUuid::createUuid());
    const QUrl logo = png("new.png");
    answerStorage(Storage::leave);
    dialogs->fileAnswers.enqueue({logo});

    import.importGraphic(graphic.id);
    settle();

    ASSERT_EQ(host.project.graphics.size(), 1);
    // The expected value is the old graphic with a new source. Comparing whole graphics catches a
    // change to any compared field, such as the times or the kind, without naming each one.
    VideoGraphic expected = graphic;
    expected.source = VideoMediaReference(logo);
    // The edited output shows the new image; nothing else of the graphic changed.
    EXPECT_EQ(host.project.graphics[0].resolved(VideoDestination::tikTok), expected) << error().toStdString();
    EXPECT_EQ(host.writes, 1);
    EXPECT_FALSE(host.selected->kind == VideoTimelineSelection::Kind::graphic) << "the selection stays";
    EXPECT_FALSE(host.inspectorShown);
    EXPECT_EQ(host.success, std::nullopt);
}

// The target disappears between the start of the import and the moment its result would be
// applied. The import must then drop the result: no new graphic, no project write, no message and
// no copy left behind.
TEST_F(MediaImport, AGraphicDeletedWhileItsImageIsStagedEndsSilentlyWithoutTheCopy)
{
    VideoGraphic graphic;
    graphic.kind = VideoGraphicKind::image;
    host.project.graphics = {graphic};
    // The host calls this when the import reports a phase. Clearing the list at "Reading…" puts
    // the deletion after the start, when the id had already been accepted.
    host.onPhase = [&](const QString& phase) {
        if (phase.startsWith("Reading"))
            host.project.graphics.clear();
    };
    answerStorage(Storage::copy);

    import.importGraphic(graphic.id, png("logo.png"));
    settle();

    EXPECT_TRUE(host.project.graphics.isEmpty());
    EXPECT_EQ(host.writes, 0);
    EXPECT_EQ(host.failure, std::nullopt);
    EXPECT_TRUE(copies().isEmpty()) << copies().join(", ").toStdString();
    EXPECT_FALSE(host.busy);
}

// ---- audio ----

TEST_F(MediaImport, ChosenMusicIsCopiedAndLandsAtThePlayheadOnThePrimaryAudioTrack)
{
    // A playhead away from 0 tells the clip's expected position, 12.5, apart from a default one.
    host.playhead = 12.5;
    const QUrl song = wav("song.wav");
    answerStorage(Storage::copy);
    dialogs->fileAnswers.enqueue({song});

    import.chooseAudio();
    settle();

    ASSERT_EQ(dialogs->panelRequests.size(), 1);
    MediaImportPanelRequest expected;
    expected.title = "Import music or audio";
    expected.types = {MediaContentType::audio};
    expected.storageSummary = summary(Storage::copy);
    EXPECT_EQ(dialogs->panelRequests[0], expected);
    // Choosing music goes through the import panel, not through the file dialogs that relinking
    // uses.
    EXPECT_EQ(files->asked().size(), 0);

    ASSERT_EQ(host.project.audio.size(), 1) << error().toStdString();
    const VideoAudioClip& clip = host.project.audio[0];
    EXPECT_EQ(clip.role, VideoAudioRole::music);
    EXPECT_DOUBLE_EQ(clip.position, 12.5);
    // The out point comes from the one-second file. The tolerance leaves room for a measured
    // length that is not exactly 1.
    EXPECT_NEAR(clip.outPoint, 1, 0.01);
    EXPECT_EQ(clip.trackID, VideoTimelineTrack::primaryAudioID);
    ASSERT_TRUE(clip.source.managedCopyFolder);
    EXPECT_EQ(QFileInfo(*clip.source.managedCopyFolder).absolutePath(), mediaFolder());
    EXPECT_EQ(host.selected, VideoTimelineSelection::audio(clip.id));
    EXPECT_EQ(host.success, std::nullopt);
    EXPECT_EQ(host.importingChanges, (QList<bool>{true, false}));
    // The first phase names the file alone. From the copy on, audio phases carry the file name in
    // front, while the copy texts of a graphic do not.
    ASSERT_GE(host.phases.size(), 2);
    EXPECT_EQ(host.phases[0], "Reading song.wav…");
    EXPECT_TRUE(host.phases[1].startsWith("song.wav · Copying song.wav")) << host.phases.join('\n').toStdString();
}

// The second argument of movie() leaves out the sound. Storage::copy is chosen so that a copy
// which outlived the refusal would turn up in copies().
TEST_F(MediaImport, AMovieWithoutSoundIsRefusedAsMusicAndItsCopyRemoved)
{
    answerStorage(Storage::copy);
    dialogs->fileAnswers.enqueue({movie("quiet.mov", false)});
    import.chooseAudio();
    settle();
    EXPECT_EQ(host.failure, "quiet.mov has no readable audio track.");
    EXPECT_TRUE(host.project.audio.isEmpty());
    EXPECT_TRUE(copies().isEmpty()) << copies().join(", ").toStdString();
}

// Which track a new audio clip lands on. Tracks: 0 video, 1 "Music", 2 "Second".
struct AudioTrackCase {
    const char* name;
    // Music follows the selected track and then the selected clip. A voiceover ignores both and
    // looks at its recording track.
    VideoAudioRole role;
    int selectedTrack;       // -1: none
    int selectedClipOnTrack; // an audio clip selected on this track; -1: none
    int recordingTrack;      // -1: none; 3: a track that was deleted
    int expectedTrack;       // -1: the primary audio track; 3: a new "Voiceover" track
};

// Joins the fixture with the case table below; the case names become the test names.
class AudioTrackChoice : public MediaImport, public testing::WithParamInterface<AudioTrackCase> {};

// Each case sets up a selection, adds one take and checks its track. In MusicBesideTheSelectedClip
// the selected track 0 holds video, so it is passed over and the selected clip's track 2 is used.
// In TakeRecordedForAVideoTrack the recording track 0 holds video, so a new Voiceover track is
// made although tracks 1 and 2 could hold audio.
TEST_P(AudioTrackChoice, FollowsTheRoleAndTheSelection)
{
    const AudioTrackCase& c = GetParam();
    host.project.tracks = {VideoTimelineTrack(QUuid::createUuid(), "Picture", VideoTrackKind::video),
                           VideoTimelineTrack(QUuid::createUuid(), "Music", VideoTrackKind::audio),
                           VideoTimelineTrack(QUuid::createUuid(), "Second", VideoTrackKind::audio)};
    // An id that belongs to no track of the project, as if the track had been deleted since the
    // recording began.
    const QUuid deleted = QUuid::createUuid();
    // Index 3 gives the deleted id, 0 to 2 give real tracks. The callers test for -1 first,
    // because it would be an invalid list index.
    const auto trackAt = [&](int index) { return index == 3 ? deleted : host.project.tracks[index].id; };
    if (c.selectedTrack >= 0)
        host.selectedTrack = trackAt(c.selectedTrack);
    if (c.selectedClipOnTrack >= 0) {
        // Uses another file name than the take, so that the two clips can be told apart further
        // down.
        VideoAudioClip existing(VideoMediaReference(wav("old.wav")), 1, VideoAudioRole::music, 0);
        existing.trackID = trackAt(c.selectedClipOnTrack);
        host.project.audio.append(existing);
        host.selected = VideoTimelineSelection::audio(existing.id);
    }
    const QUrl take = wav("take.wav");
    const std::optional<QUuid> recording = c.recordingTrack >= 0 ? std::optional(trackAt(c.recordingTrack)) : std::nullopt;

    import.addAudio(take, c.role, -2, std::nullopt, recording);
    settle();

    ASSERT_FALSE(host.project.audio.isEmpty());
    const VideoAudioClip& added = host.project.audio.last();
    // In a case with an existing clip the list is never empty, and last() would be old.wav if
    // nothing had been added. The name check stops the test there, before the wrong clip is
    // examined.
    ASSERT_EQ(added.source.name(), "take.wav") << error().toStdString();
    EXPECT_DOUBLE_EQ(added.position, 0) << "a negative position starts at 0";
    EXPECT_EQ(added.role, c.role);
    // addAudio takes the file where it lies: no storage answer was queued, and the path is
    // unchanged.
    EXPECT_EQ(added.source.path, take.toLocalFile()) << "not staged";
    EXPECT_EQ(added.source.managedCopyFolder, std::nullopt);
    EXPECT_EQ(host.selected, VideoTimelineSelection::audio(added.id));
    if (c.expectedTrack == 3) {
        ASSERT_EQ(host.project.tracks.size(), 4);
        // The made track is appended, so it is the fourth and last. The clip must carry its id and
        // not the deleted one.
        const VideoTimelineTrack& made = host.project.tracks.last();
        EXPECT_EQ(made.name, "Voiceover");
        EXPECT_EQ(made.kind, VideoTrackKind::audio);
        EXPECT_EQ(added.trackID, made.id);
        EXPECT_EQ(host.writes, 2) << "the track is written first";
    } else {
        // The primary audio track needs no entry in the list. With an expected track of -1 the
        // clip carries primaryAudioID while the project still has its three tracks.
        EXPECT_EQ(host.project.tracks.size(), 3);
        EXPECT_EQ(added.trackID,
                  c.expectedTrack < 0 ? VideoTimelineTrack::primaryAudioID : host.project.tracks[c.expectedTrack].id);
        EXPECT_EQ(host.writes, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MediaImport, AudioTrackChoice,
    testing::Values(AudioTrackCase{"MusicOnTheSelectedAudioTrack", VideoAudioRole::music, 1, -1, -1, 1},
                    AudioTrackCase{"MusicBesideTheSelectedClip", VideoAudioRole::music, 0, 2, -1, 2},
                    AudioTrackCase{"MusicOnThePrimaryTrack", VideoAudioRole::music, 0, -1, -1, -1},
                    AudioTrackCase{"TakeOnItsRecordingTrack", VideoAudioRole::voiceover, 2, -1, 1, 1},
                    AudioTrackCase{"TakeWhoseTrackWasDeleted", VideoAudioRole::voiceover, -1, -1, 3, 3},
                    AudioTrackCase{"TakeRecordedForAVideoTrack", VideoAudioRole::voiceover, 1, 2, 0, 3},
                    AudioTrackCase{"TakeWithoutATrack", VideoAudioRole::voiceover, 1, -1, -1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the overlay library ----

enum class Busy { exporting, exportQueued, importing, motion };

// Runs the same request against four reasons for being busy, each a separate flag on the host.
class BusyEditor : public MediaImport, public testing::WithParamInterface<Busy> {};

TEST_P(BusyEditor, DropsTheLibrarysRequestAndKeepsItOpen)
{
    host.libraryShown = true;
    // Sets exactly one flag per case, so a check that overlooked one of the four would fail in its
    // own case.
    switch (GetParam()) {
    case Busy::exporting: host.busyExporting = true; break;
    case Busy::exportQueued: host.queuedExport = true; break;
    case Busy::importing: host.busy = true; break;
    case Busy::motion: host.motionBusy = true; break;
    }
    // With an answer ready and a valid image, an import that did start could run to its end and
    // would show in the checks below.
    answerStorage(Storage::leave);
    import.assetAdder()(png("logo.png"), CreatorAssetKind::image);
    settle();
    EXPECT_TRUE(host.libraryShown);
    EXPECT_TRUE(dialogs->preselected.isEmpty()) << "nothing asked";
    // Not even cancelRefresh is recorded, so the request is dropped before the import touches the
    // preview.
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(host.failure, std::nullopt);
    EXPECT_EQ(host.writes, 0);
}

INSTANTIATE_TEST_SUITE_P(MediaImport, BusyEditor,
                         testing::Values(Busy::exporting, Busy::exportQueued, Busy::importing, Busy::motion));

// One adder serves three requests in a row: an image, a movie and a request cancelled at the
// storage choice. The library is shown again before each, because each must close it.
TEST_F(MediaImport, TheLibraryClosesAndItsFilesImportAfterTheStorageChoice)
{
    host.playhead = 1.5;
    const auto add = import.assetAdder();

    host.libraryShown = true;
    answerStorage(Storage::leave);
    add(png("sticker.png"), CreatorAssetKind::image);
    settle();
    EXPECT_FALSE(host.libraryShown);
    ASSERT_EQ(host.project.graphics.size(), 1) << error().toStdString();
    EXPECT_EQ(host.project.graphics[0].source->name(), "sticker.png");

    host.libraryShown = true;
    answerStorage(Storage::leave);
    add(movie("sparkles.mov", false), CreatorAssetKind::video);
    settle();
    EXPECT_FALSE(host.libraryShown);
    ASSERT_EQ(host.project.clips.size(), 1) << error().toStdString();
    // A library movie is placed at the playhead on a track of its own, as an overlay is, and not
    // appended as footage.
    EXPECT_DOUBLE_EQ(host.project.clips[0].position, 1.5);
    EXPECT_EQ(host.project.tracks.last().name, "Overlay · sparkles.mov");
    EXPECT_TRUE(dialogs->panelRequests.isEmpty()) << "the library's file needs no panel";
    EXPECT_EQ(dialogs->preselected.size(), 2) << "the storage choice is still asked";

    host.libraryShown = true;
    // Both queued answers have been used up by now, so the storage question goes unanswered.
    add(png("other.png"), CreatorAssetKind::image); // the storage choice is cancelled
    settle();
    // The library closes although nothing is imported. The graphic count stays at 1, and the last
    // call brings back the preview refresh that the attempt had cancelled.
    EXPECT_FALSE(host.libraryShown);
    EXPECT_EQ(host.project.graphics.size(), 1);
    EXPECT_EQ(host.calls.last(), "scheduleRefresh");
}

// ---- relinking ----

class Relink : public MediaImport {
protected:
    // A clip of the file on the primary video track; with sound, its audio separated and linked or not.
    QUuid addClip(const QUrl& file, std::optional<bool> linkedSound = std::nullopt)
    {
        // The one-second clip is trimmed to 0.25–0.75 and marked as having sound. Relinking must
        // keep the trim and reset the mark, and neither would show with default values.
        VideoClip clip(VideoMediaReference(file), 1);
        clip.hasSourceAudio = true;
        clip.inPoint = 0.25;
        clip.outPoint = 0.75;
        VideoTimelineEditing::appendClip(clip, std::nullopt, host.project);
        const QUuid id = host.project.clips.last().id;
        // No value leaves the sound inside the clip. True or false separates it into an audio
        // clip, and the value says whether the two stay linked.
        if (linkedSound)
            VideoTimelineEditing::separateAudio(id, *linkedSound, false, host.project);
        return id;
    }
    // Call it with an id that is in the project, such as one from addClip. The result refers into
    // host.project, so a test that compares before and after has to take a copy first.
    const VideoClip& clip(const QUuid& id) const
    {
        return *std::find_if(host.project.clips.begin(), host.project.clips.end(),
                             [&](const VideoClip& c) { return c.id == id; });
    }
    // Finds the audio clip by the video it belongs to. It needs a clip whose sound was separated,
    // linked or not.
    const VideoAudioClip& companionOf(const QUuid& id) const
    {
        return *std::find_if(host.project.audio.begin(), host.project.audio.end(),
                             [&](const VideoAudioClip& a) { return a.companionVideoID == id; });
    }
};

// Relinking a video clip, or its sound, to another movie.
struct RelinkCase {
    const char* name;
    // Decides whether the sound's source follows the video's.
    bool linked;
    // Starts from the audio clip instead of the video clip; for a linked pair the outcome is the
    // same.
    bool fromAudio;
};

class RelinkPair : public Relink, public testing::WithParamInterface<RelinkCase> {};

// The video clip takes the new source in all three cases. Its separated sound takes it when linked
// and otherwise stays on old.mov, which the unlinked case compares in full.
TEST_P(RelinkPair, ChangesTheVideoAndOnlyLinkedSound)
{
    const RelinkCase& c = GetParam();
    const QUuid id = addClip(movie("old.mov"), c.linked);
    // Both values are copies, because the relink changes the clips inside host.project.
    const VideoClip before = clip(id);
    const VideoAudioClip soundBefore = companionOf(id);
    const QUrl replacement = movie("new.mov");
    files->enqueue({replacement});

    if (c.fromAudio)
        import.relinkAudio(soundBefore.id);
    else
        import.relinkVideo(id);

    ASSERT_EQ(files->asked().size(), 1);
    const FileDialogRequest& asked = files->asked()[0].request;
    EXPECT_EQ(asked.title, "Relink old.mov");
    EXPECT_FALSE(asked.multipleSelection);
    ASSERT_EQ(asked.nameFilters.size(), 1);
    // RED files are offered even though the clip is a .mov. The filter does not enforce the media
    // type; a mismatch is refused after the choice.
    EXPECT_TRUE(asked.nameFilters[0].contains("*.mov") && asked.nameFilters[0].contains("*.r3d"))
        << asked.nameFilters[0].toStdString();
    EXPECT_EQ(files->asked()[0].kind, FakeFileDialogs::Kind::openFiles);

    VideoClip expected = before;
    expected.source = VideoMediaReference(replacement);
    // Whether the new file has sound is not known yet, so the old answer must not be carried over.
    expected.hasSourceAudio = std::nullopt;
    EXPECT_EQ(clip(id), expected) << "in and out points and the rest stay";
    VideoAudioClip expectedSound = soundBefore;
    if (c.linked)
        expectedSound.source = expected.source;
    EXPECT_EQ(companionOf(id), expectedSound);
    EXPECT_EQ(host.writes, 1);
    // The list is compared whole: a successful relink schedules no refresh itself, unlike a
    // refused one.
    EXPECT_EQ(host.calls, QStringList{"cancelRefresh"}) << "the project change refreshes the preview";
}

INSTANTIATE_TEST_SUITE_P(MediaImport, RelinkPair,
                         testing::Values(RelinkCase{"Linked", true, false}, RelinkCase{"Unlinked", false, false},
                                         RelinkCase{"FromTheLinkedSound", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Choices that change nothing.
struct RefusedCase {
    const char* name;
    // Makes the clip in the project a RED clip instead of a movie.
    bool redClip;
    const char* chosen; // "red", "movie", "gone" or "" (cancelled)
    const char* message;
};

class RelinkRefused : public Relink, public testing::WithParamInterface<RefusedCase> {};

// Refusals and a cancelled dialog end alike: the project is untouched and the cancelled refresh is
// scheduled again. Nothing else would bring the preview back, as no project change follows.
TEST_P(RelinkRefused, LeavesTheProjectAloneAndRefreshesThePreview)
{
    const RefusedCase& c = GetParam();
    const QUuid id = addClip(c.redClip ? QUrl::fromLocalFile(REDTest::writeClip(sources.path(), "A001_C001_0101AB_001.R3D", {}))
                                       : movie("old.mov"));
    const QString chosen = QString::fromUtf8(c.chosen);
    if (chosen == "red")
        files->enqueue({QUrl::fromLocalFile(REDTest::writeClip(sources.path(), "B001_C001_0101AB_001.R3D", {}))});
    else if (chosen == "movie")
        files->enqueue({movie("new.mov")});
    else if (chosen == "gone")
        files->enqueue({QUrl::fromLocalFile(sources.filePath("gone.mov"))});
    else
        files->enqueueCancel();
    // Taken after the clip was added, so the comparison covers the relink alone.
    const VideoDesign before = host.project;

    import.relinkVideo(id);

    EXPECT_EQ(host.project, before);
    EXPECT_EQ(host.writes, 0);
    // An empty message means that no failure is expected. The first character is then the
    // terminating zero, which picks nullopt.
    EXPECT_EQ(host.failure, *c.message ? std::optional(QString::fromUtf8(c.message)) : std::nullopt);
    EXPECT_EQ(host.calls, (QStringList{"cancelRefresh", "scheduleRefresh"}));
}

INSTANTIATE_TEST_SUITE_P(
    MediaImport, RelinkRefused,
    testing::Values(RefusedCase{"RedForAMovie", false, "red", "Choose the same media type for this clip."},
                    RefusedCase{"MovieForRed", true, "movie", "Choose the same media type for this clip."},
                    RefusedCase{"MissingFile", false, "gone", "Choose a local media file."},
                    RefusedCase{"Cancelled", false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Relink, AManagedCopyBecomesAReferenceInPlaceAndNoFileIsDeleted)
{
    const QUrl copied = movie("copy.mov");
    const QUuid id = addClip(copied);
    // Points at the folder that really holds copy.mov. If relinking cleaned up the old managed
    // folder, the file would vanish and the last check would fail.
    host.project.clips.last().source.managedCopyFolder = sources.path();
    const QUrl replacement = movie("elsewhere.mov");
    files->enqueue({replacement});

    import.relinkVideo(id);

    EXPECT_EQ(clip(id).source, VideoMediaReference(replacement));
    EXPECT_EQ(clip(id).source.managedCopyFolder, std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(copied.toLocalFile()));
}

// A free audio clip has no companion video, so its dialog offers audio types instead of the movie
// and RED filter that a separated sound gets.
TEST_F(Relink, AFreeAudioClipTakesOnlyAudioFiles)
{
    VideoAudioClip free(VideoMediaReference(wav("song.wav", 2)), 2, VideoAudioRole::music, 3);
    host.project.audio = {free};
    // One second long, against two for song.wav. The expected clip differs in its source alone, so
    // relinking does not shorten a clip to fit the new file.
    const QUrl replacement = wav("remaster.wav", 1);
    files->enqueue({replacement});

    import.relinkAudio(free.id);

    ASSERT_EQ(files->asked().size(), 1);
    const FileDialogRequest& asked = files->asked()[0].request;
    EXPECT_EQ(asked.title, "Relink song.wav");
    EXPECT_EQ(asked.nameFilters, MediaContentTypes::nameFilters({MediaContentType::audio}));
    VideoAudioClip expected = free;
    expected.source = VideoMediaReference(replacement);
    EXPECT_EQ(host.project.audio, QList<VideoAudioClip>{expected});

    import.relinkVideo(QUuid::createUuid());
    import.relinkAudio(QUuid::createUuid());
    // The count is still the one from the relink above. Ids that match no clip return before a
    // dialog opens.
    EXPECT_EQ(files->asked().size(), 1) << "unknown clips ask nothing";
}

} // namespace
