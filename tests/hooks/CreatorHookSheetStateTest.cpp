/*
 * Drives CreatorHookSheetState, the state behind the hook sheet, through choosing settings,
 * preparing, previewing, applying and closing. The fixture writes small movies and a still to a
 * temporary folder, and sheet() creates a state whose phases are recorded as they change.
 * prepare() starts an asynchronous run, so a test waits with finish() before it reads the result,
 * preview, error or pending copy. Much attention goes to the staged background copy: it must
 * disappear on failure, stop, replacement or closing, and stay once the hook is applied.
 * StandInSpeech takes the place of transcription so that those runs need no speech model.
 */
#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"

#include "hooks/CreatorHookSheetState.h"
#include "hooks/CreatorHooks.h"

#include "import/MediaImportDialogs.h"

#include "model/VideoEditorError.h"

#include "assets/GraphicFonts.h"

#include "platform/media/MediaAudioReader.h"

#include "base/Cancellation.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <functional>

#include <unicode/locid.h>

namespace {

const QString preparingBackground = QStringLiteral("Preparing background\u2026");
const QString buildingPreview = QStringLiteral("Building the scene preview\u2026");
const QString shortBackground =
    QStringLiteral("Choose a background video at least as long as the hook, or shorten the hook.");

// The frame count assumes 30 frames a second: 4 s gives 120 frames and 0.5 s gives 15. Rounding
// keeps a length like 0.5 from losing a frame to floating-point error.
QString writeMovie(const QString& path, double seconds)
{
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = int(std::lround(seconds * 30));
    spec.matrix = AVCOL_SPC_BT709;
    spec.range = AVCOL_RANGE_MPEG;
    spec.paint = [](QImage& picture, int) { picture.fill(QColor(150, 120, 100)); };
    MediaFixtures::writeVideo(path, spec);
    return path;
}

// Gives each test its own folders and a one-clip design. Tests change the design first and create
// the sheet afterwards, since the sheet is built from the design as it is then.
class CreatorHookSheetStateTest : public ::testing::Test {
public:
    // Registering once for the whole suite is enough, and it has to happen before a preview that
    // draws text is rendered.
    static void SetUpTestSuite() { GraphicFonts::registerBundled(); }

    // One test calls this again for each of its rows, so it must work on folders and files that
    // already exist. It also assigns a new clip list, which drops edits made by an earlier row.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("Creation"));
        ASSERT_TRUE(QDir(root.path()).mkpath("Copies"));
        ASSERT_TRUE(QDir(root.path()).mkpath("Sources"));
        writeMovie(root.filePath("Sources/clip.mp4"), 4);
        writeMovie(root.filePath("Sources/short.mp4"), 0.5);
        writeMovie(root.filePath("Sources/long.mp4"), 5);
        QImage still(32, 32, QImage::Format_RGB32);
        still.fill(QColor(20, 200, 40));
        ASSERT_TRUE(still.save(root.filePath("Sources/backdrop.png")));

        // A single destination and a short edge of 360 make the preview's size predictable: 360 ×
        // 640.
        design.destinations = {VideoDestination::tikTok};
        design.separateDestinations.clear();
        design.unlinkedDestinations.clear();
        design.timelineFPS = 30;
        design.previewShortEdge = 360;
        VideoClip source(VideoMediaReference(QUrl::fromLocalFile(root.filePath("Sources/clip.mp4"))), 4);
        source.trackID = design.tracks.first().id;
        source.position = 1; // plays 1 ... 5 on the timeline
        design.clips = {source};
    }

    const VideoClip& source() const { return design.clips.first(); }

    // A sheet for the kind with the source clip chosen and the playhead at `position`.
    std::unique_ptr<CreatorHookSheetState> sheet(CreatorHook kind, double position = 2,
                                                 CreatorHookSheetState::Apply apply = {})
    {
        // The folder named Creation is where the sheet puts its working files; the caption cache
        // is expected below it.
        auto state = std::make_unique<CreatorHookSheetState>(CreatorHookRequest{QUuid::createUuid(), kind, source().id},
                                                             design, std::nullopt, position,
                                                             root.filePath("Creation"), QStringLiteral("Demo"),
                                                             std::move(apply));
        state->setClipID(source().id);
        // The signal does not say what changed, so empty and repeated phases are skipped and the
        // list holds each step once in order. Using the state as context ends the connection when
        // the state is destroyed.
        QObject::connect(state.get(), &CreatorHookSheetState::changed, state.get(), [this, raw = state.get()] {
            if (!raw->phase().isEmpty() && (phases.isEmpty() || phases.last() != raw->phase()))
                phases << raw->phase();
        });
        return state;
    }

    // Asks for the background to be copied into the Copies folder, which lets a test count what a
    // run leaves behind.
    MediaImportPreferences copying() const
    {
        return {MediaImportMode::copyToExternal, std::nullopt,
                MediaImportFolder(QUrl::fromLocalFile(root.filePath("Copies")))};
    }

    QUrl sourceFile(const QString& name) const { return QUrl::fromLocalFile(root.filePath("Sources/" + name)); }

    // The staged copies on disk.
    QStringList copies() const
    {
        // Hidden entries are listed too, so a half-made copy under a hidden name would also be
        // noticed.
        return QDir(root.filePath("Copies")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // task() holds from prepare() until the run has ended, whether by success, failure or stop.
    // The wait gives up after 60 s and returns false, which is why callers assert on it.
    static bool finish(CreatorHookSheetState& state)
    {
        return waitUntil([&] { return !state.task(); }, 60);
    }

    QTemporaryDir root;
    VideoDesign design;
    QStringList phases;
};

// The words a stand-in transcription returns, and what it was asked.
struct StandInSpeech {
    QList<CaptionCue> words;
    std::optional<ClipCaptionSource> asked;
    QString locale;
    QString directory;
    // When set, the transcription does not end by itself but waits until it is asked to stop.
    bool waitForStop = false;

    // The returned function keeps a pointer to this object and writes to it, so the object must
    // outlive the run.
    CreatorHookSheetState::Transcriber transcriber()
    {
        // The arguments are taken by value because a coroutine keeps such parameters alive while
        // it is suspended; references could dangle after the first co_await.
        return [this](ClipCaptionSource source, QString locale, QString directory, LocalClipCaptions::Progress progress,
                      std::stop_token stop) -> QCoro::Task<QList<CaptionCue>> {
            // Stored before the first suspension, so a test can wait for this value and know that
            // the transcription is under way.
            asked = source;
            this->locale = locale;
            this->directory = directory;
            progress(QStringLiteral("Transcribing on this computer\u2026"));
            // Each short timer hands control back to the event loop. Without that the test could
            // not get to the line that requests the stop.
            while (waitForStop && !stop.stop_requested()) {
                QTimer timer;
                timer.start(5);
                co_await timer;
            }
            // Checked before the words are handed over, so that a stopped run yields none.
            Cancellation::check(stop);
            co_return words;
        };
    }
};

} // namespace

// The time is the start plus the smaller of half the length and 0.3 s. A 0.5 s hook at 2 gives
// 2.25; a 3 s hook at 0 gives 0.3, which shows that a fixed 0.3 s is meant and not three tenths of
// the length. At 0.6 s both come to the same.
TEST(CreatorHookSheetStatePreviewTime, MiddleOfAShortHookElseThreeTenthsIn)
{
    struct Row {
        double start, length, time;
    };
    const Row rows[] = {{4, 1, 4.3}, {2, 0.5, 2.25}, {0, 3, 0.3}, {1, 0.6, 1.3}};
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(CreatorHookSheetState::previewTime(row.start, row.length), row.time) << row.start << " " << row.length;
}

// prepare() does nothing when no clip is chosen or a requirement is open: no task, no phase and no
// error. The sentence the user sees comes from requirement() instead.
TEST_F(CreatorHookSheetStateTest, NothingStartsWithoutAClipOrWithARequirement)
{
    auto state = sheet(CreatorHook::replaceBackground);
    state->setClipID(std::nullopt);
    // With a background in place, the missing clip is the only thing that holds the run back.
    state->setBackground(sourceFile("backdrop.png"), copying());
    state->prepare();
    EXPECT_FALSE(state->task());

    state->setClipID(source().id);
    state->setBackground(std::nullopt, std::nullopt);
    ASSERT_TRUE(state->requirement().has_value());
    state->prepare();
    EXPECT_FALSE(state->task());
    EXPECT_FALSE(state->error().has_value());
    EXPECT_TRUE(phases.isEmpty());
}

TEST_F(CreatorHookSheetStateTest, StagedStillBecomesAManagedBackgroundAndIsKept)
{
    // The playhead 1 s before the clip's end with 3 s asked: the hook lasts 1 s.
    auto state = sheet(CreatorHook::replaceBackground, 4);
    state->setBackground(sourceFile("backdrop.png"), copying());
    state->setHeadline(QStringLiteral("Tonight"));
    state->prepare();
    // The task is visible as soon as prepare() returns, before the event loop has run again.
    EXPECT_TRUE(state->task());
    // Later edits do not reach the running preparation.
    state->setHeadline(QStringLiteral("Changed"));
    state->setDuration(0.5);
    ASSERT_TRUE(finish(*state));

    // The text after << is evaluated only when the assertion fails, so an empty error is not
    // dereferenced on success.
    ASSERT_FALSE(state->error().has_value()) << state->error()->toStdString();
    ASSERT_TRUE(state->result().has_value());
    ASSERT_TRUE(state->preview().has_value());
    EXPECT_EQ(state->preview()->size(), QSize(360, 640));
    // Staging comes before building, because the scene needs the background's final place.
    EXPECT_EQ(phases, (QStringList{preparingBackground, buildingPreview}));
    ASSERT_TRUE(state->pendingCopy().has_value());
    const std::optional<QString> folder = state->pendingCopy()->managedFolderPath();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(QFileInfo(*folder).isDir());
    EXPECT_EQ(copies().size(), 1);

    const VideoDesign& after = state->result()->after;
    // The artist clip is the last one and the background comes just before it.
    const VideoClip& background = after.clips.at(after.clips.size() - 2);
    EXPECT_EQ(background.source.managedCopyFolder, folder);
    // The clip ends at 5, so from 4 there is 1 s left of the 3 asked. A value of 0.5 would mean
    // that the later edit had reached the run.
    EXPECT_EQ(background.freezeDuration, std::optional<double>(1.0));
    EXPECT_EQ(background.position, 4);
    // The hook's titles are read back, and a headline is one of them. "Tonight" was set before the
    // run and "Changed" after it.
    EXPECT_EQ(CreatorHooks::detectedWords(state->result()), QStringLiteral("Tonight"));
}

TEST_F(CreatorHookSheetStateTest, AVideoLeftInPlaceIsProbedForItsLength)
{
    auto state = sheet(CreatorHook::freeze, 2);
    state->setBackground(sourceFile("long.mp4"), MediaImportPreferences());
    state->prepare();
    ASSERT_TRUE(finish(*state));
    ASSERT_FALSE(state->error().has_value()) << state->error()->toStdString();
    ASSERT_TRUE(state->result().has_value());
    const VideoDesign& after = state->result()->after;
    const VideoClip& background = after.clips.at(after.clips.size() - 2);
    EXPECT_EQ(background.source.path, root.filePath("Sources/long.mp4"));
    EXPECT_FALSE(background.source.managedCopyFolder.has_value());
    // The length is read from the movie itself, 150 frames at 30 a second, hence the small
    // tolerance.
    EXPECT_NEAR(background.sourceDuration, 5, 0.05);
    // From 2 the source clip has exactly 3 s left, which is also the length asked for.
    EXPECT_DOUBLE_EQ(background.outPoint, 3);
    // A pending copy is recorded even for a file left in place; the missing folder path tells that
    // nothing was copied.
    ASSERT_TRUE(state->pendingCopy().has_value());
    EXPECT_FALSE(state->pendingCopy()->managedFolderPath().has_value());
    EXPECT_TRUE(copies().isEmpty());
}

// Covers two failures that show a sentence and two stops that show none. In all four the sheet
// ends without result, preview or staged file, though each background was to be copied.
TEST_F(CreatorHookSheetStateTest, FailuresAndStopsLeaveNoStagedCopy)
{
    struct Row {
        const char* name;
        QString background;
        std::function<void(VideoDesign&)> change;
        std::optional<QString> stopAtPhase; // stop the run once this phase shows
        std::optional<QString> error;
    };
    const Row rows[] = {
        {"a background video shorter than the hook", "short.mp4", [](VideoDesign&) {}, std::nullopt, shortBackground},
        {"a source with sixteen effect slots", "backdrop.png",
         [](VideoDesign& design) {
             // Fills the clip's chain to the limit, so the cutout that the hook adds to its copy
             // is one slot too many and the build fails after the background has been staged.
             for (int i = 0; i < VideoVisualEffects::maximumSlots; ++i)
                 design.clips.first().videoEffects.effectSlots << VideoEffectSlot(VideoEffectKind::colorControls);
         },
         std::nullopt, QStringLiteral("Check the video effect settings (up to 16 distinct slots per clip or track).")},
        {"stopped while staging", "long.mp4", [](VideoDesign&) {}, preparingBackground, std::nullopt},
        {"stopped while the preview is built", "backdrop.png", [](VideoDesign&) {}, buildingPreview, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row may have changed the design, so the fixture is set up anew before this
        // row's edit.
        SetUp();
        row.change(design);
        phases.clear();
        auto state = sheet(CreatorHook::replaceBackground, 2);
        state->setBackground(sourceFile(row.background), copying());
        if (row.stopAtPhase) {
            // Stopping from inside the signal hits the run exactly when the phase appears, which a
            // wait from outside could miss.
            QObject::connect(state.get(), &CreatorHookSheetState::changed, state.get(), [&, raw = state.get()] {
                if (raw->phase() == *row.stopAtPhase)
                    raw->cancelTask();
            });
        }
        state->prepare();
        ASSERT_TRUE(finish(*state));
        // A stop is not an error, so rows with a phase to stop at expect no message.
        EXPECT_EQ(state->error(), row.error);
        EXPECT_FALSE(state->task());
        EXPECT_FALSE(state->result().has_value());
        EXPECT_FALSE(state->preview().has_value());
        EXPECT_FALSE(state->pendingCopy().has_value());
        EXPECT_TRUE(copies().isEmpty()) << copies().join(", ").toStdString();
        // Clears what a failing row left behind, so that it does not make the rows after it fail
        // as well.
        for (const QString& name : copies())
            QDir(root.filePath("Copies/" + name)).removeRecursively();
    }
}

TEST_F(CreatorHookSheetStateTest, AnEarlierCopyIsDiscardedBeforeTheNextRun)
{
    auto state = sheet(CreatorHook::replaceBackground, 2);
    state->setBackground(sourceFile("backdrop.png"), copying());
    state->prepare();
    ASSERT_TRUE(finish(*state));
    ASSERT_TRUE(state->pendingCopy().has_value());
    const QString first = *state->pendingCopy()->managedFolderPath();

    // Seen when the second run starts staging.
    std::optional<bool> firstGoneWhenStaging;
    QObject::connect(state.get(), &CreatorHookSheetState::changed, state.get(), [&, raw = state.get()] {
        // Only the first matching signal is recorded, since later ones could see the folder
        // already gone for another reason.
        if (raw->phase() == preparingBackground && raw->task() && !firstGoneWhenStaging)
            firstGoneWhenStaging = !QFileInfo::exists(first) && !raw->pendingCopy();
    });
    phases.clear();
    state->prepare();
    ASSERT_TRUE(finish(*state));
    ASSERT_FALSE(state->error().has_value()) << state->error()->toStdString();
    // The optional stays empty if the phase was never seen, and that fails this comparison too.
    EXPECT_EQ(firstGoneWhenStaging, true);
    ASSERT_TRUE(state->pendingCopy().has_value());
    EXPECT_NE(*state->pendingCopy()->managedFolderPath(), first);
    // One entry means that the first copy is gone and the second is in place.
    EXPECT_EQ(copies().size(), 1);
}

// The requirement asks only for a background, not for how it should be stored. The run therefore
// starts, finds no storage choice and ends before its first phase, without an error.
TEST_F(CreatorHookSheetStateTest, AMissingStorageChoiceEndsQuietly)
{
    auto state = sheet(CreatorHook::freeze, 2);
    state->setBackground(sourceFile("backdrop.png"), std::nullopt);
    ASSERT_FALSE(state->requirement().has_value());
    state->prepare();
    ASSERT_TRUE(finish(*state));
    EXPECT_FALSE(state->error().has_value());
    EXPECT_FALSE(state->result().has_value());
    EXPECT_FALSE(state->pendingCopy().has_value());
    EXPECT_TRUE(phases.isEmpty());
}

TEST_F(CreatorHookSheetStateTest, BigWordsTranscribesOnlyTheSectionThatPlays)
{
    design.clips.first().inPoint = 0.5;
    design.clips.first().outPoint = 3.5;
    design.clips.first().speed = 2; // plays source 0.5 ... 3.5 on the timeline 1 ... 2.5
    // The section is in source seconds and position in timeline seconds. At playhead 1.2 the
    // source time is 0.5 + 0.2 × 2 = 0.9, and 0.5 s of timeline adds 1 s of source, giving 1.9. At
    // 1.5 the start is 1.5, and the 3 s asked are cut at the clip's end, 3.5.
    struct Row {
        double playhead;
        double duration;
        double start, end, position; // the section asked for
    };
    const Row rows[] = {
        {1.5, 3, 1.5, 3.5, 1.5}, // the rest of the clip: 1 s of timeline, 2 s of source
        {1.2, 0.5, 0.9, 1.9, 1.2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "playhead " << row.playhead);
        phases.clear();
        auto state = sheet(CreatorHook::bigWords, row.playhead);
        // Replaces the check for an installed speech model, so the test gives the same answer on
        // each machine.
        state->speechAvailable = [] { return true; };
        // British English is listed first on purpose: the sheet is expected to pick en_US, not
        // simply the first entry.
        state->setLanguages({QStringLiteral("en_GB"), QStringLiteral("en_US")});
        state->setDuration(row.duration);
        StandInSpeech speech;
        speech.words = {{0.1, 0.3, "hello"}, {0.3, 0.45, "there"}};
        state->transcribe = speech.transcriber();
        ASSERT_FALSE(state->requirement().has_value()) << state->requirement()->toStdString();
        state->prepare();
        ASSERT_TRUE(finish(*state));
        ASSERT_FALSE(state->error().has_value()) << state->error()->toStdString();

        ASSERT_TRUE(speech.asked.has_value());
        EXPECT_EQ(speech.asked->item, VideoTimelineSelection::video(source().id));
        EXPECT_DOUBLE_EQ(speech.asked->start, row.start);
        EXPECT_DOUBLE_EQ(speech.asked->end, row.end);
        EXPECT_DOUBLE_EQ(speech.asked->position, row.position);
        EXPECT_DOUBLE_EQ(speech.asked->speed, 2);
        EXPECT_EQ(speech.locale, QStringLiteral("en_US"));
        EXPECT_EQ(speech.directory, root.filePath("Creation/Caption-cache"));
        // The first phase is the text the transcriber reported. There is no background phase
        // because Big Words takes none, and for the same reason no copy is pending at the end.
        EXPECT_EQ(phases, (QStringList{QStringLiteral("Transcribing on this computer\u2026"), buildingPreview}));
        ASSERT_TRUE(state->result().has_value());
        EXPECT_TRUE(state->preview().has_value());
        EXPECT_EQ(CreatorHooks::detectedWords(state->result()), QStringLiteral("hello there"));
        EXPECT_EQ(state->result()->after.hookSession->kind, CreatorHook::bigWords);
        EXPECT_FALSE(state->pendingCopy().has_value());
    }
}

TEST_F(CreatorHookSheetStateTest, StoppingDuringTranscriptionShowsNothing)
{
    auto state = sheet(CreatorHook::bigWords, 2);
    state->speechAvailable = [] { return true; };
    state->setLanguages({QStringLiteral("en_US")});
    StandInSpeech speech;
    speech.words = {{0.1, 0.3, "hello"}};
    speech.waitForStop = true;
    state->transcribe = speech.transcriber();
    state->prepare();
    // Waiting for the question makes sure that the stop reaches a transcription already running
    // and not one that has yet to begin.
    ASSERT_TRUE(waitUntil([&] { return speech.asked.has_value(); }));
    EXPECT_TRUE(state->task());
    state->cancelTask();
    ASSERT_TRUE(finish(*state));
    EXPECT_FALSE(state->error().has_value());
    EXPECT_FALSE(state->result().has_value());
    EXPECT_FALSE(state->preview().has_value());
}

// Destroying the state in the middle of a run must not leave its copy behind. The test waits until
// a copy is pending, drops the state and then keeps the event loop going until the folder is
// empty.
TEST_F(CreatorHookSheetStateTest, ASheetGoneMidRunLeavesNoStagedCopy)
{
    auto state = sheet(CreatorHook::replaceBackground, 2);
    state->setBackground(sourceFile("backdrop.png"), copying());
    bool staged = false;
    QObject::connect(state.get(), &CreatorHookSheetState::changed, state.get(),
                     [&, raw = state.get()] { staged = staged || raw->pendingCopy().has_value(); });
    state->prepare();
    ASSERT_TRUE(waitUntil([&] { return staged; }));
    state.reset();
    EXPECT_TRUE(waitUntil([&] { return copies().isEmpty(); }));
}

// Speech made with espeak-ng at run time, in a movie with a video track, through the real
// transcription.
TEST_F(CreatorHookSheetStateTest, BigWordsFromRealSpeech)
{
    // The test depends on two tools of the machine it runs on and is skipped, not failed, when
    // either is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
        GTEST_SKIP() << "espeak-ng is not installed (tools/deps installs it)";
    if (!LocalClipCaptions::available())
        GTEST_SKIP() << "the English speech model is not installed (tools/deps installs it)";
    const QString spokenPath = root.filePath("Sources/phrase.wav");
    QProcess speaker;
    speaker.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en-us+m3"), QStringLiteral("-s"),
                                                QStringLiteral("130"), QStringLiteral("-w"), spokenPath,
                                                QStringLiteral("thank you for listening")});
    ASSERT_TRUE(speaker.waitForFinished(60000));
    ASSERT_EQ(speaker.exitCode(), 0);
    // Samples are counted at 48000 a second, so 24000 are half a second; the same rate gives the
    // one second of silence at the end and the total length.
    std::vector<float> samples(24000, 0.0f); // half a second of silence first
    {
        MediaAudioReader reader(spokenPath);
        ASSERT_TRUE(reader.selectTrack(0, 1));
        MediaAudioBuffer buffer;
        while (reader.read(buffer))
            samples.insert(samples.end(), buffer.samples.begin(), buffer.samples.end());
    }
    samples.insert(samples.end(), 48000, 0.0f);
    const double seconds = double(samples.size()) / 48000;
    const QString moviePath = root.filePath("Sources/speech.mov");
    // The picture track gets 30 frames for each second of sound, rounded down, so it may end up to
    // one frame earlier than the sound.
    MediaFixtures::writeMovie(moviePath, {MediaFixtures::pcmTrack(1, samples)}, int(seconds * 30));
    VideoClip speaking(VideoMediaReference(QUrl::fromLocalFile(moviePath)), seconds);
    speaking.trackID = design.tracks.first().id;
    // This must come before sheet(), which takes its clip from the design's first entry.
    design.clips = {speaking};

    auto state = sheet(CreatorHook::bigWords, 0);
    state->setLanguages(LocalClipCaptions::languages());
    state->setDuration(seconds);
    ASSERT_FALSE(state->requirement().has_value()) << state->requirement()->toStdString();
    state->prepare();
    ASSERT_TRUE(finish(*state));
    ASSERT_FALSE(state->error().has_value()) << state->error()->toStdString();
    ASSERT_TRUE(state->result().has_value());
    const QString words = CreatorHooks::detectedWords(state->result());
    // Either word is enough, as recognition of a synthetic voice need not be exact.
    EXPECT_TRUE(words.contains(QStringLiteral("thank")) || words.contains(QStringLiteral("listening")))
        << words.toStdString();
    // How many progress texts the real transcription reports is left open; only the last phase is
    // fixed.
    EXPECT_GE(phases.size(), 2);
    EXPECT_EQ(phases.last(), buildingPreview);
    EXPECT_TRUE(QFileInfo(root.filePath("Creation/Caption-cache")).isDir());
}

// A requested clip wins wherever the playhead is, provided it exists and is not a still. Otherwise
// the clip under the playhead is taken, but only if there is exactly one, with stills left out of
// the count.
TEST(CreatorHookSheetStateInitialClip, RequestedClipElseTheOneClipUnderThePlayhead)
{
    VideoDesign design;
    QTemporaryDir media;
    // Writes a one-byte file under the given name and adds a clip for it. The name's ending
    // decides whether it counts as a still.
    const auto clip = [&](const QString& name, double position, double duration) {
        QFile file(media.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        VideoClip made(VideoMediaReference(QUrl::fromLocalFile(media.filePath(name))), duration);
        made.trackID = design.tracks.first().id;
        made.position = position;
        design.clips << made;
        return made.id;
    };
    const QUuid a = clip("a.mp4", 0, 4);     // 0 ... 4
    const QUuid still = clip("b.png", 0, 10); // a still under every playhead
    const QUuid c = clip("c.mov", 4, 2);     // 4 ... 6
    const QUuid d = clip("d.mp4", 5, 3);     // 5 ... 8, overlapping c
    struct Row {
        const char* name;
        std::optional<QUuid> requested;
        double playhead;
        std::optional<QUuid> chosen;
    };
    // A clip covers its start but not its end: at 4 the first clip is over and c has begun, so c
    // is the only candidate. At 5.5 both c and d play and none is chosen.
    const Row rows[] = {
        {"the request's clip wherever the playhead is", c, 0.5, c},
        {"a requested still falls back to the playhead", still, 1, a},
        {"a requested id that names no clip falls back", QUuid::createUuid(), 2, a},
        {"a playhead at a clip's end does not count", std::nullopt, 4, c},
        {"two overlapping clips give none", std::nullopt, 5.5, std::nullopt},
        {"only a still under the playhead gives none", std::nullopt, 9, std::nullopt},
        {"a playhead at a clip's start counts", std::nullopt, 0, a},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CreatorHookRequest request{QUuid::createUuid(), CreatorHook::freeze, row.requested};
        EXPECT_EQ(CreatorHookSheetState::initialClip(request, design, row.playhead), row.chosen);
    }
    // The constructor applies the same rule by itself: the request names the still, so the clip
    // under playhead 1 is used.
    const CreatorHookSheetState state({QUuid::createUuid(), CreatorHook::freeze, still}, design, std::nullopt, 1,
                                      "/tmp/Creation", "Demo");
    EXPECT_EQ(state.clipID(), std::optional<QUuid>(a));
    // The picker offers every clip but the still, in stored order.
    QStringList labels;
    for (const CreatorHookSheetState::ClipChoice& choice : state.clipChoices())
        labels << choice.label;
    EXPECT_EQ(labels, (QStringList{QStringLiteral("a.mp4 \u00B7 0.00\u20134.00 s"),
                                   QStringLiteral("c.mov \u00B7 4.00\u20136.00 s"),
                                   QStringLiteral("d.mp4 \u00B7 5.00\u20138.00 s")}));
    (void)d;
}

TEST_F(CreatorHookSheetStateTest, LanguagesArriveOnceTheEventLoopRuns)
{
    struct Row {
        CreatorHook kind;
        QStringList listed;
        QStringList locales;
        QString locale;
    };
    // en_US is chosen when it is listed, otherwise the first language listed. With an empty list
    // the locale stays at en_US, and a kind that needs no speech does not ask for languages at
    // all.
    const Row rows[] = {
        {CreatorHook::bigWords, {"de_DE", "en_US", "fr_FR"}, {"de_DE", "en_US", "fr_FR"}, "en_US"},
        {CreatorHook::bigWords, {"de_DE", "fr_FR"}, {"de_DE", "fr_FR"}, "de_DE"},
        {CreatorHook::bigWords, {}, {}, "en_US"},
        {CreatorHook::freeze, {"de_DE"}, {}, "en_US"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.listed.join(",").toStdString() + " " + rawValue(row.kind).toStdString());
        auto state = sheet(row.kind);
        int asked = 0;
        // The function is replaced after the sheet exists. That works because the sheet waits for
        // the event loop before it asks, which is also why loadingLanguages() still holds just
        // below.
        state->listLanguages = [&] {
            ++asked;
            return row.listed;
        };
        EXPECT_TRUE(state->loadingLanguages());
        ASSERT_TRUE(waitUntil([&] { return !state->loadingLanguages(); }, 5));
        EXPECT_EQ(state->locales(), row.locales);
        EXPECT_EQ(state->locale(), row.locale);
        EXPECT_EQ(asked, row.kind == CreatorHook::bigWords ? 1 : 0);
        state->loadLanguages(); // asked once only
        EXPECT_EQ(asked, row.kind == CreatorHook::bigWords ? 1 : 0);
    }
}

// A prepared hook is only valid for the settings it was made from, so a change to any of the six
// here drops result and preview and blocks applying.
TEST_F(CreatorHookSheetStateTest, EverySettingChangeClearsThePreparedHook)
{
    struct Row {
        const char* name;
        std::function<void(CreatorHookSheetState&)> change;
    };
    const Row rows[] = {
        {"clip", [](CreatorHookSheetState& state) { state.setClipID(std::nullopt); }},
        {"length", [](CreatorHookSheetState& state) { state.setDuration(2.5); }},
        {"headline", [](CreatorHookSheetState& state) { state.setHeadline(QStringLiteral("Now")); }},
        {"start at playhead", [](CreatorHookSheetState& state) { state.setUsePlayhead(false); }},
        {"language", [](CreatorHookSheetState& state) { state.setLocale(QStringLiteral("de_DE")); }},
        {"background", [this](CreatorHookSheetState& state) {
             state.setBackground(sourceFile("long.mp4"), MediaImportPreferences());
         }},
    };
    // One state goes through all rows, so each pass has to put back what the previous one changed:
    // clip and background at the top of the loop, the other settings at its end.
    auto state = sheet(CreatorHook::replaceBackground, 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        state->setClipID(source().id);
        state->setBackground(sourceFile("backdrop.png"), MediaImportPreferences());
        state->prepare();
        ASSERT_TRUE(finish(*state));
        ASSERT_TRUE(state->result().has_value());
        ASSERT_TRUE(state->canApply());
        // Setting a value it already has is no change.
        state->setDuration(state->duration());
        state->setHeadline(state->headline());
        ASSERT_TRUE(state->result().has_value());
        row.change(*state);
        EXPECT_FALSE(state->result().has_value());
        EXPECT_FALSE(state->preview().has_value());
        EXPECT_FALSE(state->canApply());
        // Puts back the playhead, the length and the headline so that the next prepare() starts
        // from settings that work.
        state->setUsePlayhead(true);
        state->setDuration(3);
        state->setHeadline({});
    }
}

// sceneStart() gives the playhead as it is, even outside the clip, while thumbnailTime() keeps
// within it. For a clip from 1 to 5, a playhead at 9 shows the frame at 5 - 1/30; with a stored
// rate of 0 a frame lasts 1 s and the time is 4.
TEST_F(CreatorHookSheetStateTest, StartThumbnailTimeAndTexts)
{
    struct Row {
        const char* name;
        int fps;
        double playhead;
        bool usePlayhead;
        double start;
        double thumbnail;
    };
    // The clip plays 1 ... 5.
    const Row rows[] = {
        {"inside the clip", 30, 3, true, 3, 3},
        {"before the clip: its start", 30, 0.5, true, 0.5, 1},
        {"past the clip: one frame before its end", 30, 9, true, 9, 5 - 1.0 / 30},
        {"clip start", 30, 3, false, 1, 1},
        {"a stored frame rate of 0 counts as one frame a second", 0, 9, true, 9, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        design.timelineFPS = row.fps;
        auto state = sheet(CreatorHook::freeze, row.playhead);
        state->setUsePlayhead(row.usePlayhead);
        EXPECT_DOUBLE_EQ(state->sceneStart(), row.start);
        ASSERT_TRUE(state->thumbnailTime().has_value());
        EXPECT_DOUBLE_EQ(*state->thumbnailTime(), row.thumbnail);
    }
    auto state = sheet(CreatorHook::freeze, 2.5);
    EXPECT_EQ(state->startsText(), QStringLiteral("Starts at 2.50 s. Ends at this clip\u2019s end if less time remains."));
    // Without a clip there is no thumbnail, and the text falls back to 0.00 although the playhead
    // is at 2.5.
    state->setClipID(std::nullopt);
    EXPECT_FALSE(state->thumbnailTime().has_value());
    EXPECT_EQ(state->startsText(), QStringLiteral("Starts at 0.00 s. Ends at this clip\u2019s end if less time remains."));

    // Applies to: display names in the order of the raw values.
    design.destinations = {VideoDestination::youtube, VideoDestination::snapchat, VideoDestination::tikTok,
                           VideoDestination::instagramFeed};
    // The text follows the order of the raw values and not the order in which the destinations
    // were written above.
    EXPECT_EQ(sheet(CreatorHook::freeze)->appliesToText(),
              QStringLiteral("Applies to: ") + displayName(VideoDestination::instagramFeed) + ", " +
                  displayName(VideoDestination::snapchat) + ", " + displayName(VideoDestination::tikTok) + ", " +
                  displayName(VideoDestination::youtube));
    design.destinations.clear();
    EXPECT_EQ(sheet(CreatorHook::freeze)->appliesToText(), QStringLiteral("Applies to: "));
}

TEST_F(CreatorHookSheetStateTest, ReadinessAndButtonsPerKind)
{
    auto words = sheet(CreatorHook::bigWords);
    words->speechAvailable = [] { return true; };
    words->listLanguages = [] { return QStringList{"en_US"}; };
    // Called directly, so the languages are there at once and the next lines need not wait for the
    // event loop.
    words->loadLanguages();
    ASSERT_FALSE(words->requirement().has_value()) << words->requirement()->toStdString();
    EXPECT_EQ(words->readinessText(), QStringLiteral("Ready to transcribe. Preview the words before applying."));
    EXPECT_EQ(words->previewButtonTitle(), QStringLiteral("Transcribe & preview"));
    EXPECT_TRUE(words->canPreview());
    // Applying needs a prepared result, so being ready to preview is not enough.
    EXPECT_FALSE(words->canApply());

    auto scene = sheet(CreatorHook::replaceBackground);
    EXPECT_EQ(scene->previewButtonTitle(), QStringLiteral("Preview hook"));
    ASSERT_TRUE(scene->requirement().has_value()); // no background yet
    // The readiness text stays empty while a requirement is open, as the two would contradict each
    // other.
    EXPECT_TRUE(scene->readinessText().isEmpty());
    EXPECT_FALSE(scene->canPreview());
    scene->setBackground(sourceFile("backdrop.png"), MediaImportPreferences());
    EXPECT_EQ(scene->readinessText(), QStringLiteral("Ready to preview with your selected video and background."));
    scene->prepare();
    // While the run is going, neither button is available and the readiness text is gone. It stays
    // gone afterwards because a result is there.
    EXPECT_TRUE(scene->readinessText().isEmpty());
    EXPECT_FALSE(scene->canPreview());
    EXPECT_FALSE(scene->canApply());
    ASSERT_TRUE(finish(*scene));
    EXPECT_TRUE(scene->readinessText().isEmpty());
    EXPECT_TRUE(scene->canApply());
    // No headline was set, so the hook has no title whose words could be listed.
    EXPECT_EQ(scene->detectedWords(), QString());
}

TEST_F(CreatorHookSheetStateTest, ChoosingABackgroundAsksStorageThenOneFile)
{
    FakeMediaImportDialogs dialogs;
    auto state = sheet(CreatorHook::freeze);
    // A finished hook is needed first, so that the cancelled dialogs below have something they
    // could wrongly clear.
    state->setBackground(sourceFile("backdrop.png"), MediaImportPreferences());
    state->prepare();
    ASSERT_TRUE(finish(*state));
    ASSERT_TRUE(state->result().has_value());

    // Cancelling the storage choice asks no file and changes nothing.
    dialogs.storageAnswers.enqueue(std::nullopt);
    state->chooseBackground(nullptr, dialogs);
    // Storage is asked before the file, so cancelling the first question means that the file panel
    // does not open.
    EXPECT_TRUE(dialogs.panelRequests.isEmpty());
    EXPECT_EQ(state->background(), std::optional<QUrl>(sourceFile("backdrop.png")));
    EXPECT_TRUE(state->result().has_value());

    // Cancelling the panel keeps the earlier background, its result and preview.
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
    // An empty list of files stands for a cancelled panel.
    dialogs.fileAnswers.enqueue({});
    state->chooseBackground(nullptr, dialogs);
    ASSERT_EQ(dialogs.panelRequests.size(), 1);
    // This refers to an entry in the dialogs' own list, so it is read before the next
    // chooseBackground call can add to that list.
    const MediaImportPanelRequest& asked = dialogs.panelRequests.first();
    EXPECT_EQ(asked.title, QStringLiteral("Choose hook background"));
    EXPECT_EQ(asked.types, (QList<MediaContentType>{MediaContentType::png, MediaContentType::jpeg,
                                                    MediaContentType::tiff, MediaContentType::heic,
                                                    MediaContentType::movie}));
    EXPECT_FALSE(asked.multiple);
    EXPECT_FALSE(asked.fromAirDrop);
    EXPECT_EQ(asked.storageSummary, MediaImportPreferences().summary());
    EXPECT_TRUE(asked.extraExtensions.isEmpty());
    EXPECT_EQ(state->background(), std::optional<QUrl>(sourceFile("backdrop.png")));
    EXPECT_TRUE(state->result().has_value());
    EXPECT_TRUE(state->preview().has_value());

    // A chosen file replaces the background and clears the prepared hook.
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
    // Two files are answered although one was asked for; the first is taken.
    dialogs.fileAnswers.enqueue({sourceFile("long.mp4"), sourceFile("clip.mp4")});
    state->chooseBackground(nullptr, dialogs);
    EXPECT_EQ(state->background(), std::optional<QUrl>(sourceFile("long.mp4")));
    ASSERT_TRUE(state->preferences().has_value());
    EXPECT_EQ(state->preferences()->mode, MediaImportMode::leaveInPlace);
    EXPECT_FALSE(state->result().has_value());
    EXPECT_FALSE(state->preview().has_value());
}

TEST_F(CreatorHookSheetStateTest, ARefusedApplyKeepsEverythingAndClosingDiscardsTheCopy)
{
    bool refuse = true;
    QList<CreatorHookResult> handed;
    // The callback stands for the editor, which refuses a hook by throwing. applyHook() catches
    // that, returns false and shows the message as the sheet's error.
    auto state = sheet(CreatorHook::replaceBackground, 2, [&](const CreatorHookResult& result) {
        handed << result;
        if (refuse)
            throw VideoEditorError(
                QStringLiteral("The project changed while preparing this hook. Preview it again before applying."));
    });
    EXPECT_FALSE(state->applyHook()); // nothing prepared: the editor is not asked
    EXPECT_TRUE(handed.isEmpty());

    state->setBackground(sourceFile("backdrop.png"), copying());
    state->prepare();
    ASSERT_TRUE(finish(*state));
    ASSERT_TRUE(state->pendingCopy().has_value());
    const QString folder = *state->pendingCopy()->managedFolderPath();

    EXPECT_FALSE(state->applyHook());
    ASSERT_EQ(handed.size(), 1);
    // The editor is given the very result that was previewed, not one built again.
    EXPECT_EQ(handed.first(), *state->result());
    EXPECT_EQ(state->error(),
              QStringLiteral("The project changed while preparing this hook. Preview it again before applying."));
    EXPECT_TRUE(state->result().has_value());
    EXPECT_TRUE(state->preview().has_value());
    // The result still refers to the copied file, so the copy must last as long as the result can
    // be applied.
    EXPECT_TRUE(state->pendingCopy().has_value());
    EXPECT_TRUE(QFileInfo::exists(folder));
    EXPECT_FALSE(state->applied());

    // Closing after the refusal discards the copy, also once the state is gone.
    state.reset();
    // The folder may be deleted after the destructor has returned, so the test waits for it.
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(folder); }, 10));
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(CreatorHookSheetStateTest, AnAppliedHookKeepsItsCopy)
{
    int handed = 0;
    auto state = sheet(CreatorHook::replaceBackground, 2, [&](const CreatorHookResult&) { ++handed; });
    state->setBackground(sourceFile("backdrop.png"), copying());
    state->prepare();
    ASSERT_TRUE(finish(*state));
    const QString folder = *state->pendingCopy()->managedFolderPath();
    EXPECT_TRUE(state->applyHook());
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(state->applied());
    // After applying, the edited project uses the copied file. The sheet lets go of it, so that
    // neither close() nor the destructor deletes it.
    EXPECT_FALSE(state->pendingCopy().has_value());
    EXPECT_FALSE(state->error().has_value());
    state->close();
    EXPECT_FALSE(state->applyHook()); // a closed sheet applies nothing more
    EXPECT_EQ(handed, 1);
    state.reset();
    // The condition never holds, so this simply runs the event loop for 0.05 s. A deletion that
    // had been scheduled would get its chance before the folder is checked.
    waitUntil([] { return false; }, 0.05);
    EXPECT_TRUE(QFileInfo::exists(folder));
}

TEST_F(CreatorHookSheetStateTest, ClosingStopsTheRunningPreparation)
{
    StandInSpeech speech;
    speech.waitForStop = true;
    auto state = sheet(CreatorHook::bigWords);
    state->speechAvailable = [] { return true; };
    state->listLanguages = [] { return QStringList{"en_US"}; };
    state->loadLanguages();
    state->transcribe = speech.transcriber();
    state->prepare();
    ASSERT_TRUE(state->task());
    // Closing asks the run to stop but does not wait for its end, hence finish() below. The state
    // is kept alive meanwhile, unlike in the test that destroys it.
    state->close();
    ASSERT_TRUE(finish(*state));
    EXPECT_FALSE(state->error().has_value());
    EXPECT_FALSE(state->result().has_value());
}

TEST(CreatorHookSheetStateLanguageName, DisplayNameInTheUserLocaleElseTheIdentifier)
{
    // ICU's default locale belongs to the whole process, so it is remembered here and put back at
    // the end; otherwise tests that run later would see German names.
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    EXPECT_EQ(CreatorHookSheetState::languageName("en_US"), QStringLiteral("English (United States)"));
    EXPECT_EQ(CreatorHookSheetState::languageName("de_DE"), QStringLiteral("German (Germany)"));
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    EXPECT_EQ(CreatorHookSheetState::languageName("en_US"), QStringLiteral("Englisch (Vereinigte Staaten)"));
    // When ICU has no name to offer, as for an empty or made-up identifier, the identifier itself
    // is returned.
    for (const QString& unnamed : {QString(), QStringLiteral("qx_QX")})
        EXPECT_EQ(CreatorHookSheetState::languageName(unnamed), unnamed);
    icu::Locale::setDefault(before, status);
}
