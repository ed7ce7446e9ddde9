/*
 * Runs footage imports, single and in batches, and the detaching of a clip's sound, and checks the
 * project, the reported phases and the final message. A batch handles its files in order and
 * writes the project once per file, so a failure or a cancel in the middle keeps the earlier clips
 * and takes back the copy in flight. A newer run replaces an older one, whose late results must
 * then change nothing. To hit such moments, tests hook the host's phase reports or swap the loader
 * that reads the media.
 */
#include "EditorImportFixture.h"

#include "red/NativeREDMedia.h"
#include "render/export/VideoEncodeJob.h"
#include "render/planner/VideoRenderer.h"
#include "timeline/VideoTimelineAppend.h"

#include "model/VideoOutputProfile.h"

#include "platform/media/MediaAsset.h"

#include <semaphore>

namespace {

using namespace EditorImportTest;

// One movie with sound and one without go through the same run. The first gives a video clip and a
// linked audio clip, the second a video clip alone. Supplying the files skips the panel, but not
// the storage question.
TEST_F(EditorImport, FootageAppendsEachFileOnTheFirstFilesTrackAndSeparatesOnlyRealSound)
{
    const QUrl loud = movie(QStringLiteral("loud.mov"));
    const QUrl quiet = movie(QStringLiteral("quiet.mov"), false);
    // Old messages are set so that the checks at the end can tell clearing and replacing from
    // never having been set.
    host.failure = QStringLiteral("old failure");
    host.success = QStringLiteral("old notice");

    run({loud, quiet});

    EXPECT_TRUE(dialogs->panelRequests.isEmpty()) << "supplied files skip the panel";
    EXPECT_EQ(dialogs->preselected.size(), 1) << "the storage choice is still asked";
    EXPECT_EQ(host.calls.mid(0, 2), (QStringList{"cancelRefresh", "pause"}));
    ASSERT_EQ(host.project.clips.size(), 2);
    const VideoClip& first = host.project.clips[0];
    const VideoClip& second = host.project.clips[1];
    ASSERT_FALSE(host.project.tracks.isEmpty());
    EXPECT_EQ(host.project.tracks[0].name, "Video 1");
    EXPECT_EQ(host.project.tracks[0].kind, VideoTrackKind::video);
    EXPECT_EQ(first.trackID, host.project.tracks[0].id);
    EXPECT_EQ(second.trackID, first.trackID);
    EXPECT_DOUBLE_EQ(first.position, 0);
    // Footage is appended, so the second file starts where the first ends, about one second in.
    EXPECT_NEAR(second.position, first.duration(), 1e-9);
    EXPECT_NEAR(first.sourceDuration, 1, 0.05);
    EXPECT_EQ(first.source.path, loud.toLocalFile()) << "left in place";
    EXPECT_EQ(first.source.managedCopyFolder, std::nullopt);
    // Track 0 with two channels, as read from the file.
    EXPECT_EQ(first.source.audioTracks, (QList<EmbeddedAudioTrack>{{0, 2}}));
    EXPECT_EQ(first.hasSourceAudio, true);
    ASSERT_EQ(host.project.audio.size(), 1);
    EXPECT_EQ(first.companionAudioID, host.project.audio[0].id);
    EXPECT_TRUE(first.linkedAV);
    // False and an empty list mean that the file was read and has no sound, which differs from a
    // clip whose sound is still unknown.
    EXPECT_EQ(second.hasSourceAudio, false);
    EXPECT_EQ(second.source.audioTracks, QList<EmbeddedAudioTrack>{});
    EXPECT_EQ(second.companionAudioID, std::nullopt);
    // The separated sound of loud.mov is part of the same change as its clip; otherwise there
    // would be three writes.
    EXPECT_EQ(host.writes, 2) << "one project change per file";
    EXPECT_EQ(host.selected, VideoTimelineSelection::video(second.id));

    // The whole list is compared, so it fixes the order and the "number/total" prefix. Left in
    // place, a file has no copying phase between preparing and reading.
    EXPECT_EQ(host.phases, (QStringList{"Preparing import…", "1/2 · loud.mov · Preparing…",
                                        "1/2 · loud.mov · Reading video and audio…", "2/2 · quiet.mov · Preparing…",
                                        "2/2 · quiet.mov · Reading video and audio…"}));
    EXPECT_EQ(host.failure, std::nullopt) << "a start clears the message";
    EXPECT_EQ(host.success, "Import complete. " + summary(Storage::leave));
    // The busy state spans the whole batch and does not go off between two files.
    EXPECT_EQ(host.importingChanges, (QList<bool>{true, false}));
    EXPECT_EQ(host.task, std::nullopt);
}

// Where footage goes: the selected video track, else the selected video clip's track, else the
// first video track (a new "Video 1" when there is none).
struct TrackCase {
    const char* name;
    bool selectVideoTrack;
    bool selectAudioTrack;
    // Puts a clip on track B and selects it; tracks A and B must exist for this.
    bool selectClipOnSecond;
    bool projectHasVideoTracks;
    int expectedTrack; // index into tracks; -1: a new "Video 1"
};

class FootageTrack : public EditorImport, public testing::WithParamInterface<TrackCase> {};

// Each case arranges a selection, imports one silent movie and checks its track. An audio track
// never receives footage: when Sound is selected, the selected clip's track B wins, then the first
// video track A, and without a video track "Video 1" is made.
TEST_P(FootageTrack, FollowsTheSelection)
{
    const TrackCase& c = GetParam();
    const VideoTimelineTrack a(QUuid::createUuid(), "A", VideoTrackKind::video);
    const VideoTimelineTrack b(QUuid::createUuid(), "B", VideoTrackKind::video);
    const VideoTimelineTrack sound(QUuid::createUuid(), "Sound", VideoTrackKind::audio);
    // Sound is there in both layouts, so a project without video tracks is still not empty.
    if (c.projectHasVideoTracks)
        host.project.tracks = {a, b, sound};
    else
        host.project.tracks = {sound};
    if (c.selectClipOnSecond) {
        // A clip two seconds long on B. The new file lands behind it, which shows in the position
        // checked at the end.
        VideoTimelineEditing::appendClip(VideoClip(VideoMediaReference(movie("b.mov")), 2), b.id, host.project);
        host.selected = VideoTimelineSelection::video(host.project.clips.last().id);
    }
    if (c.selectVideoTrack)
        host.selectedTrack = b.id;
    if (c.selectAudioTrack)
        host.selectedTrack = sound.id;

    run({movie("new.mov", false)});

    const VideoClip* added = clipNamed("new.mov");
    ASSERT_TRUE(added) << host.failure.value_or("").toStdString();
    if (c.expectedTrack < 0) {
        // The new track is added behind Sound, which makes two.
        ASSERT_EQ(host.project.tracks.size(), 2);
        EXPECT_EQ(host.project.tracks.last().name, "Video 1");
        EXPECT_EQ(added->trackID, host.project.tracks.last().id);
    } else {
        EXPECT_EQ(added->trackID, host.project.tracks[c.expectedTrack].id);
    }
    // Two seconds in when the file follows the clip on B. In the other cases the chosen track is
    // empty and the file starts at 0.
    EXPECT_NEAR(added->position, c.selectClipOnSecond && c.expectedTrack == 1 ? 2 : 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(EditorImport, FootageTrack,
                         testing::Values(TrackCase{"SelectedVideoTrack", true, false, false, true, 1},
                                         TrackCase{"SelectedClipsTrack", false, true, true, true, 1},
                                         TrackCase{"AudioTrackOnlyGivesFirstVideoTrack", false, true, false, true, 0},
                                         TrackCase{"NoVideoTrackMakesVideo1", false, true, false, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// An overlay import takes both files from the panel and gives each its own track at the playhead,
// with its sound off. The project gets one track beforehand, so that added tracks can be told from
// the first.
TEST_F(EditorImport, PanelAsksForMoviesAndRedFilesAndCopiesIntoTheProjectFolder)
{
    host.project.destinations = {VideoDestination::tikTok, VideoDestination::snapchat};
    // Snapchat is a destination of the project but unlinked. The new clips are therefore scoped to
    // TikTok alone, as checked below.
    host.project.unlinkedDestinations = {VideoDestination::snapchat};
    host.project.tracks = {VideoTimelineTrack(QUuid::createUuid(), "Main", VideoTrackKind::video)};
    host.playhead = 2.5;
    const QUrl first = movie(QStringLiteral("first.mov"));
    const QUrl second = movie(QStringLiteral("second.mov"), false);
    dialogs->storageAnswers.enqueue(MediaImportStorageItem::copyIntoProjectFolder);
    dialogs->fileAnswers.enqueue({first, second});

    import.importFootage(true, true);
    settle();

    ASSERT_EQ(dialogs->panelRequests.size(), 1);
    MediaImportPanelRequest expected;
    expected.title = "Import video overlay";
    expected.types = {MediaContentType::movie};
    expected.multiple = true;
    expected.fromAirDrop = true;
    expected.storageSummary = summary(Storage::copy);
    // RED files are let in by their extension, next to the movie type.
    expected.extraExtensions = {"r3d"};
    EXPECT_EQ(dialogs->panelRequests[0], expected);

    ASSERT_EQ(host.project.tracks.size(), 3) << host.failure.value_or("").toStdString();
    EXPECT_EQ(host.project.tracks[1].name, "Overlay · first.mov");
    EXPECT_EQ(host.project.tracks[2].name, "Overlay · second.mov");
    ASSERT_EQ(host.project.clips.size(), 2);
    // Track 0 is "Main", so clip i sits on track i + 1. Both clips start at 2.5: overlays lie over
    // one another instead of following each other as footage does.
    for (int i = 0; i < 2; ++i) {
        const VideoClip& clip = host.project.clips[i];
        EXPECT_EQ(clip.trackID, host.project.tracks[i + 1].id);
        EXPECT_DOUBLE_EQ(clip.position, 2.5);
        EXPECT_FALSE(clip.sourceAudioEnabled);
        EXPECT_EQ(clip.destinationScope, QSet<VideoDestination>{VideoDestination::tikTok});
        ASSERT_TRUE(clip.source.managedCopyFolder);
        // Each copy lies in a folder of its own, directly under the project's media folder.
        EXPECT_EQ(QFileInfo(*clip.source.managedCopyFolder).absolutePath(), mediaFolder());
        EXPECT_EQ(QFileInfo(clip.source.path).absolutePath(), *clip.source.managedCopyFolder);
        EXPECT_TRUE(QFileInfo::exists(clip.source.path));
    }
    // The sound is known to exist even though it is switched off, so it can be switched on later.
    EXPECT_EQ(host.project.clips[0].hasSourceAudio, true);
    EXPECT_TRUE(host.project.audio.isEmpty()) << "overlay sound is not separated";
    EXPECT_EQ(host.selected, VideoTimelineSelection::video(host.project.clips[1].id));
    EXPECT_EQ(host.success, "Overlay added at the playhead. Adjust clip opacity and track blend in the inspector. "
                            "Overlay audio starts off. " +
                                summary(Storage::copy));
    // Compares just the start of the phase, since the copying text goes on after the last
    // separator.
    EXPECT_TRUE(std::any_of(host.phases.begin(), host.phases.end(), [](const QString& phase) {
        return phase.startsWith("1/2 · first.mov · Copying first.mov · ");
    })) << host.phases.join('\n').toStdString();
}

// Nothing to import: a cancelled storage choice, a cancelled panel, an empty supplied list.
struct NothingCase {
    const char* name;
    // When false, no answer is queued, and the storage question ends as cancelled.
    bool storageAnswered;
    // No value makes the import show its panel. An empty list counts as supplied files and shows
    // none.
    std::optional<QList<QUrl>> supplied;
    bool panelShown;
};

class NothingChosen : public EditorImport, public testing::WithParamInterface<NothingCase> {};

// The three ways of choosing nothing end alike. The calls are checked without settle(), so the
// import has to give up before it returns, and the refresh it cancelled at the start is scheduled
// again.
TEST_P(NothingChosen, SchedulesAPreviewRefreshAndStaysPaused)
{
    const NothingCase& c = GetParam();
    if (c.storageAnswered)
        dialogs->storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
    import.importFootage(false, false, c.supplied);
    EXPECT_EQ(host.calls, (QStringList{"cancelRefresh", "pause", "scheduleRefresh"}));
    EXPECT_EQ(dialogs->panelRequests.size(), c.panelShown ? 1 : 0);
    // The importing state is never entered, not entered and left again.
    EXPECT_TRUE(host.importingChanges.isEmpty());
    EXPECT_EQ(host.writes, 0);
}

INSTANTIATE_TEST_SUITE_P(EditorImport, NothingChosen,
                         testing::Values(NothingCase{"StorageCancelled", false, std::nullopt, false},
                                         NothingCase{"PanelCancelled", true, std::nullopt, true},
                                         NothingCase{"EmptySuppliedList", true, QList<QUrl>{}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A RED recording can be split over several files that share a name up to the last number.
// Choosing two segments must give one clip, pointing at the first.
TEST_F(EditorImport, RedSegmentsOfOneClipImportOnceAndKeepTheirPositionsInTheLabels)
{
    const QString first = REDTest::writeClip(sources.path(), "A001_C001_0101AB_001.R3D", {});
    const QString second = sources.filePath("A001_C001_0101AB_002.R3D");
    // Ten filler bytes, so this file is no readable clip; its name alone ties it to the first
    // segment. Read on its own, it could not be imported.
    ImportTest::writeFile(second, QByteArray(10, 'x'));
    const QUrl plain = movie("plain.mov", false);

    run({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), plain});

    ASSERT_EQ(host.project.clips.size(), 2) << host.failure.value_or("").toStdString();
    const VideoClip& red = host.project.clips[0];
    EXPECT_TRUE(red.source.isRED());
    EXPECT_EQ(red.source.path, first);
    EXPECT_NEAR(red.sourceDuration, 2, 1e-9); // 48 frames at 24 fps
    EXPECT_EQ(red.source.audioTracks, (QList<EmbeddedAudioTrack>{{0, 2}}));
    EXPECT_EQ(red.hasSourceAudio, true);
    EXPECT_EQ(host.project.clips[1].source.name(), "plain.mov");
    // The skipped segment still counts: the total is 3 and plain.mov keeps number 3, while no
    // phase is reported for number 2.
    EXPECT_TRUE(host.phases.contains("1/3 · A001_C001_0101AB_001.R3D · Preparing…"));
    EXPECT_TRUE(host.phases.contains("3/3 · plain.mov · Preparing…"));
    EXPECT_FALSE(std::any_of(host.phases.begin(), host.phases.end(), [](const QString& p) { return p.startsWith("2/3"); }));
}

// A RED clip's camera audio at a channel count and rate: what its extraction takes comes with the
// clip and is heard in the preview and the export; anything else leaves the picture alone, says
// so, and is never extracted.
struct CameraAudioCase {
    const char* name;
    int channels;
    int rate;
    // True when the sound should come along, false when the picture is imported without it.
    bool kept;
};

class RedCameraAudio : public EditorImport, public testing::WithParamInterface<CameraAudioCase> {};

// Follows the sound from the import through the preview and a real export. Both must agree with
// the import: a sound that is listed but cannot be played would fail here, as would one dropped
// without the note.
TEST_P(RedCameraAudio, IsKeptOnlyWhenPreviewAndExportCanPlayIt)
{
    const CameraAudioCase& c = GetParam();
    REDTest::ClipSpec spec;
    spec.frames = 12;
    spec.audioChannels = c.channels;
    spec.sampleRate = c.rate;
    // Half a second of sound, as long as 12 frames at 24 fps. At a rate of 48000 that is 24000
    // samples.
    spec.audioSamples = c.rate / 2;
    const QString name = QStringLiteral("A001_C001_0101AB_001.R3D");
    run({QUrl::fromLocalFile(REDTest::writeClip(sources.path(), name, spec))});

    // Unsupported sound is no failure of the import. The text behind the assertion is built only
    // when it fails, and then there is a value to read.
    ASSERT_EQ(host.failure, std::nullopt) << host.failure->toStdString();
    const VideoClip* clip = clipNamed(name);
    ASSERT_NE(clip, nullptr);
    const QList<EmbeddedAudioTrack> camera{{0, c.channels}};
    // A sound that is not taken leaves an empty list, so later steps treat the clip as silent and
    // not as unread.
    EXPECT_EQ(clip->source.audioTracks, c.kept ? camera : QList<EmbeddedAudioTrack>{});
    EXPECT_EQ(clip->hasSourceAudio, c.kept);
    EXPECT_EQ(clip->companionAudioID.has_value(), c.kept);
    EXPECT_EQ(host.project.audio.size(), c.kept ? 1 : 0);
    // The note comes between the usual sentence and the storage summary. It names the file and the
    // supported range, and it is empty when the sound was kept.
    const QString note = c.kept ? QString()
                                : QStringLiteral("\u201cA001_C001_0101AB_001.R3D\u201d was imported without its camera "
                                                 "audio: RED camera audio of 1 to 32 channels at up to 384,000 Hz is "
                                                 "supported. ");
    EXPECT_EQ(host.success, QStringLiteral("Import complete. ") + note + summary(Storage::leave));

    const VideoOutputProfile output{{VideoAspect::landscape, 720, 24, VideoQuality::high},
                                    {VideoDestination::youtube}, std::nullopt, false};
    // The preview plan is prepared first and the export plan after it. They differ in the fourth
    // argument alone.
    const VideoRenderPlan preview = VideoRenderer::prepare(host.project, output, host.folder, false, true);
    EXPECT_EQ(preview.composition->tracks(MediaTrackKind::audio).isEmpty(), !c.kept);
    const VideoRenderPlan full = VideoRenderer::prepare(host.project, output, host.folder, true, true);
    const QString exported = QDir(host.folder).filePath(QStringLiteral("export.mp4"));
    VideoEncodeJob().run(full, QUrl::fromLocalFile(exported), [](double) {});
    // Reads the written file back, so the check covers the encoded result and not just the plan.
    const MediaAssetInfo written = MediaAsset::probe(exported);
    EXPECT_FALSE(written.videoTracks().isEmpty());
    EXPECT_EQ(written.audioTracks().size(), c.kept ? 1 : 0);
    // The folder of extracted sound exists only if an extraction ran. Its absence shows that
    // neither plan tried one for unsupported sound.
    EXPECT_EQ(QDir(host.folder).exists(QStringLiteral("RED-native-audio")), c.kept);
}

// The values sit on both sides of each limit: 32 channels pass and 33 do not, 384000 Hz passes and
// 384001 does not. The two-billion case still fits an int and checks that a huge count is refused
// like any other.
INSTANTIATE_TEST_SUITE_P(EditorImport, RedCameraAudio,
                         testing::Values(CameraAudioCase{"OneChannel", 1, 48000, true},
                                         CameraAudioCase{"TwoChannels", 2, 48000, true},
                                         CameraAudioCase{"ThirtyTwoChannels", 32, 48000, true},
                                         CameraAudioCase{"ThirtyThreeChannels", 33, 48000, false},
                                         CameraAudioCase{"SixtyFourChannels", 64, 48000, false},
                                         CameraAudioCase{"MoreChannelsThanAnyLayout", 2000000000, 48000, false},
                                         CameraAudioCase{"HighestRate", 2, 384000, true},
                                         CameraAudioCase{"RateAboveTheBound", 2, 384001, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second of three files cannot be read as video.
struct FailureCase {
    const char* name;
    Storage storage;
    bool copyStuck; // taking the copy back fails
};

class FailingFile : public EditorImport, public testing::WithParamInterface<FailureCase> {};

// The second file is called .mov but holds only sound. The third would import well, so a single
// clip at the end proves that the run stopped at the failure.
TEST_P(FailingFile, KeepsEarlierClipsStopsAndTakesBackItsCopy)
{
    const FailureCase& c = GetParam();
    const QUrl files[] = {movie("one.mov"), audioOnly("two.mov"), movie("three.mov")};
    // Filled in by the loader during the run and read afterwards for the expected message, hence
    // the capture by reference.
    QString stuckFolder;
    if (c.copyStuck) {
        // Another folder takes the copy's place while the file is read, so it is left alone.
        import.setProbeLoader([&stuckFolder, media = MediaImportProbe::mediaLoader()](const QString& path,
                                                                                       const std::atomic<bool>& stop) {
            // The real loader runs first, while the copy is still in its place. The result is
            // genuine, and just the later removal meets a changed folder.
            MediaAssetInfo info = media(path, stop);
            if (QFileInfo(path).fileName() == "two.mov") {
                stuckFolder = QFileInfo(path).absolutePath();
                // The copy moves aside and an empty folder takes its path. The import must notice
                // that this is not the folder it made and leave it alone.
                QDir().rename(stuckFolder, stuckFolder + ".moved");
                QDir().mkpath(stuckFolder);
            }
            return info;
        });
    }

    run({files[0], files[1], files[2]}, c.storage);

    ASSERT_EQ(host.project.clips.size(), 1);
    EXPECT_EQ(host.project.clips[0].source.name(), "one.mov");
    QString expected = "two.mov has no readable video track.";
    // The removal problem is added to the real reason and does not replace it.
    if (c.copyStuck)
        expected += " The unused copy could not be removed from " + stuckFolder + ".";
    EXPECT_EQ(host.failure, expected);
    EXPECT_EQ(host.success, std::nullopt);
    EXPECT_FALSE(host.busy);
    if (c.storage == Storage::copy) {
        QStringList kept = copies();
        // Three folders are present in this case: the copy of one.mov, the new folder and the
        // moved one. Taking the last two off the list leaves one, as in the plain copy case.
        if (c.copyStuck) {
            EXPECT_TRUE(kept.removeOne(QFileInfo(stuckFolder).fileName()));
            EXPECT_TRUE(kept.removeOne(QFileInfo(stuckFolder).fileName() + ".moved"));
        }
        ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
        // The remaining folder must be the one that the kept clip refers to.
        EXPECT_EQ(QDir(mediaFolder()).filePath(kept[0]), host.project.clips[0].source.managedCopyFolder);
    }
}

INSTANTIATE_TEST_SUITE_P(EditorImport, FailingFile,
                         testing::Values(FailureCase{"LeftInPlace", Storage::leave, false},
                                         FailureCase{"Copied", Storage::copy, false},
                                         FailureCase{"CopyCannotBeRemoved", Storage::copy, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ending a run from outside while its second file is under way.
enum class Ending { cancel, close, supersede };
// Pairs a way of ending with the moment at which it happens.
struct EndingCase {
    const char* name;
    Ending ending;
    // The full phase text, compared exactly. Changing the wording of a phase means that the run is
    // no longer ended, and the test fails.
    const char* atPhase;
};

class EndedRun : public EditorImport, public testing::WithParamInterface<EndingCase> {};

// The run is ended at a chosen phase of its second file. The clip and copy of one.mov stay,
// two.mov leaves neither, and three.mov is not started.
TEST_P(EndedRun, AddsNothingMoreSaysNothingAndRemovesTheCopyInFlight)
{
    const EndingCase& c = GetParam();
    const QUrl files[] = {movie("one.mov"), movie("two.mov"), movie("three.mov")};
    const QUrl newer = movie("newer.mov", false);
    bool ended = false;
    host.onPhase = [&](const QString& phase) {
        if (ended || phase != QString::fromUtf8(c.atPhase))
            return;
        // Set before the action, because a newer run can report phases from within this callback.
        // Those calls then return at once.
        ended = true;
        switch (c.ending) {
        case Ending::cancel:
            host.cancel();
            break;
        case Ending::close:
            host.disappear();
            break;
        case Ending::supersede:
            // The first run has its own answer; the newer one asks again and needs another. It
            // leaves its file in place, so it adds no folder to copies().
            dialogs->storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
            import.importFootage(false, false, QList<QUrl>{newer});
            break;
        }
    };

    run({files[0], files[1], files[2]}, Storage::copy);

    QStringList names;
    for (const VideoClip& clip : host.project.clips)
        names.append(clip.source.name());
    // A superseded run keeps what it had finished, so newer.mov follows one.mov.
    EXPECT_EQ(names, (c.ending == Ending::supersede ? QStringList{"one.mov", "newer.mov"} : QStringList{"one.mov"}));
    // One folder for one.mov. A second one would be the copy of two.mov that the ended run left
    // behind.
    ASSERT_EQ(copies().size(), 1) << copies().join(", ").toStdString();
    EXPECT_EQ(QDir(mediaFolder()).filePath(copies()[0]), host.project.clips[0].source.managedCopyFolder);
    EXPECT_FALSE(host.busy);
    // Only a cancel by the user leaves a message. Closing the editor or starting a newer run ends
    // the old one silently.
    EXPECT_EQ(host.failure, (c.ending == Ending::cancel ? std::optional(canceledText) : std::nullopt));
    if (c.ending == Ending::supersede) {
        EXPECT_EQ(host.success, "Import complete. " + summary(Storage::leave));
        // Both runs report their start, but only the newer one its end. An end from the old run
        // would show the editor as idle while the newer one still works.
        EXPECT_EQ(host.importingChanges, (QList<bool>{true, true, false}));
    } else {
        EXPECT_EQ(host.success, std::nullopt);
        EXPECT_FALSE(std::any_of(host.phases.begin(), host.phases.end(),
                                 [](const QString& p) { return p.startsWith("3/3"); }));
    }
}

// The cancel comes before two.mov is copied, the other two while it is being read, when its copy
// already exists and must be removed.
INSTANTIATE_TEST_SUITE_P(
    EditorImport, EndedRun,
    testing::Values(EndingCase{"CancelBeforeTheCopy", Ending::cancel, "2/3 · two.mov · Preparing…"},
                    EndingCase{"CloseDuringTheProbe", Ending::close, "2/3 · two.mov · Reading video and audio…"},
                    EndingCase{"NewerRunDuringTheProbe", Ending::supersede, "2/3 · two.mov · Reading video and audio…"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- detaching clip audio ----

class DetachAudio : public EditorImport {
protected:
    // A clip of the file on the primary video track, its sound still its own.
    QUuid addClip(const QUrl& file, double duration = 1)
    {
        // Marks the clip as having sound whatever the file holds. Appending does not separate it,
        // so the project has no audio clip until a detach adds one.
        VideoClip clip(VideoMediaReference(file), duration);
        clip.hasSourceAudio = true;
        VideoTimelineEditing::appendClip(clip, std::nullopt, host.project);
        return host.project.clips.last().id;
    }
    // Starts a detach and lets it finish. A test that needs two at once calls the import directly.
    void detach(const QUuid& clipID)
    {
        import.detachAudio(clipID);
        settle();
    }
};

// The first detach creates the audio clip. A second one on the same video must find that clip and
// select it, not add another.
TEST_F(DetachAudio, GivesTheSoundALinkedClipAndSelectsItAgainOnASecondDetach)
{
    const QUuid clipID = addClip(movie("loud.mov"));
    host.failure = QStringLiteral("old");
    detach(clipID);
    // Playback is not paused, unlike in an import, and no refresh is scheduled, as the project
    // change takes care of that.
    EXPECT_EQ(host.calls, QStringList{"cancelRefresh"});
    EXPECT_EQ(host.importingChanges, (QList<bool>{true, false}));

    ASSERT_EQ(host.project.audio.size(), 1);
    // A copy, because the second detach below works on the same list.
    const VideoAudioClip sound = host.project.audio[0];
    EXPECT_EQ(sound.companionVideoID, clipID);
    EXPECT_TRUE(sound.linkedAV);
    EXPECT_EQ(host.selected, VideoTimelineSelection::audio(sound.id));
    EXPECT_FALSE(host.busy);
    EXPECT_EQ(host.failure, std::nullopt);
    EXPECT_EQ(host.phases, QStringList{}) << "a detach leaves the phase alone";

    // Moves the selection back to the video, so that the second detach has something to change.
    host.selected = VideoTimelineSelection::video(clipID);
    detach(clipID);
    EXPECT_EQ(host.project.audio.size(), 1);
    EXPECT_EQ(host.selected, VideoTimelineSelection::audio(sound.id)) << "the existing companion";
}

struct DetachFailure {
    const char* name;
    // The name also decides how the file is made; see the branches in the test.
    const char* file;
    const char* message;
};

class DetachRefused : public DetachAudio, public testing::WithParamInterface<DetachFailure> {};

// Three clips whose sound cannot be detached: a silent movie, a deleted file and a RED clip
// without camera audio. Each has its own sentence, and the project must stay equal to what it was.
TEST_P(DetachRefused, ShowsTheSentenceAndLeavesTheProjectAlone)
{
    const DetachFailure& c = GetParam();
    QUrl file;
    const QString name = QString::fromUtf8(c.file);
    if (name == "quiet.mov") {
        file = movie(name, false);
    } else if (name == "gone.mov") {
        file = movie(name);
    } else {
        REDTest::ClipSpec silent;
        // No channels and no samples give a RED clip that is valid but has no sound.
        silent.audioChannels = 0;
        silent.audioSamples = 0;
        file = QUrl::fromLocalFile(REDTest::writeClip(sources.path(), name, silent));
    }
    // addClip marks even these clips as having sound, so a refusal has to come from reading the
    // file and not from the mark.
    const QUuid clipID = addClip(file);
    // Deleted after the clip was made, so the project refers to a file that did exist.
    if (name == "gone.mov")
        QFile::remove(file.toLocalFile());
    const VideoDesign before = host.project;

    detach(clipID);

    EXPECT_EQ(host.failure, QString::fromUtf8(c.message));
    EXPECT_EQ(host.project, before);
    EXPECT_EQ(host.writes, 0);
    EXPECT_FALSE(host.busy);
}

INSTANTIATE_TEST_SUITE_P(
    EditorImport, DetachRefused,
    testing::Values(DetachFailure{"NoSound", "quiet.mov", "This clip has no audio to detach."},
                    DetachFailure{"MissingFile", "gone.mov",
                                  "Missing media: gone.mov. Relink it to restore this media or export."},
                    DetachFailure{"RedWithoutCameraAudio", "A002_C001_0101AB_001.R3D",
                                  "This RED clip has no supported camera audio."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetachAudio, RedCameraAudioIsExtractedIntoTheCreationFolder)
{
    // Two seconds, the length of the default RED clip with its 48 frames at 24 fps.
    const QUuid clipID = addClip(QUrl::fromLocalFile(REDTest::writeClip(sources.path(), "A003_C001_0101AB_001.R3D", {})), 2);
    detach(clipID);
    ASSERT_EQ(host.project.audio.size(), 1) << host.failure.value_or("").toStdString();
    EXPECT_EQ(host.selected, VideoTimelineSelection::audio(host.project.audio[0].id));
    // One clip gives one extracted file, kept in the host's folder and not beside the source.
    EXPECT_EQ(QDir(QDir(host.folder).filePath("RED-native-audio")).entryList(QDir::Files).size(), 1);
}

// Forces the awkward order: the older detach finishes reading after the newer one is done. Its
// late result must be thrown away.
TEST_F(DetachAudio, ASecondDetachSupersedesTheFirst)
{
    const QUuid first = addClip(movie("first.mov"));
    const QUuid second = addClip(movie("second.mov"));
    // The first detach reads its file until the second has finished.
    std::binary_semaphore gate(0);
    import.setProbeLoader([&gate, media = MediaImportProbe::mediaLoader()](const QString& path,
                                                                          const std::atomic<bool>& stop) {
        // Holds back the first file alone; the second one passes straight through.
        if (QFileInfo(path).fileName() == "first.mov")
            gate.acquire();
        return media(path, stop);
    });
    import.detachAudio(first);
    import.detachAudio(second);
    // The result is stored and asserted only after the release. Leaving the test at this point
    // would destroy the gate while the first read still waits on it.
    const bool secondEnded = waitUntil([&] { return !host.busy; });
    gate.release();
    // Gives the first detach time to finish, so the checks below would see anything it still
    // added.
    settle();
    ASSERT_TRUE(secondEnded);

    ASSERT_EQ(host.project.audio.size(), 1);
    EXPECT_EQ(host.project.audio[0].companionVideoID, second);
    EXPECT_EQ(host.writes, 1) << "the superseded detach changed nothing";
    EXPECT_EQ(host.selected, VideoTimelineSelection::audio(host.project.audio[0].id));
    // Two starts and one end: the superseded detach must not report an end of its own.
    EXPECT_EQ(host.importingChanges, (QList<bool>{true, true, false}));
}

} // namespace
