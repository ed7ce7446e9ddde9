#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"

#include "hooks/CreatorHookSheetState.h"
#include "hooks/CreatorHooks.h"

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

namespace {

const QString preparingBackground = QStringLiteral("Preparing background\u2026");
const QString buildingPreview = QStringLiteral("Building the scene preview\u2026");
const QString shortBackground =
    QStringLiteral("Choose a background video at least as long as the hook, or shorten the hook.");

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

class CreatorHookSheetStateTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { GraphicFonts::registerBundled(); }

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
    std::unique_ptr<CreatorHookSheetState> sheet(CreatorHook kind, double position = 2)
    {
        auto state = std::make_unique<CreatorHookSheetState>(CreatorHookRequest{QUuid::createUuid(), kind, source().id},
                                                             design, std::nullopt, position,
                                                             root.filePath("Creation"), QStringLiteral("Demo"));
        state->setClipID(source().id);
        QObject::connect(state.get(), &CreatorHookSheetState::changed, state.get(), [this, raw = state.get()] {
            if (!raw->phase().isEmpty() && (phases.isEmpty() || phases.last() != raw->phase()))
                phases << raw->phase();
        });
        return state;
    }

    MediaImportPreferences copying() const
    {
        return {MediaImportMode::copyToExternal, std::nullopt,
                MediaImportFolder(QUrl::fromLocalFile(root.filePath("Copies")))};
    }

    QUrl sourceFile(const QString& name) const { return QUrl::fromLocalFile(root.filePath("Sources/" + name)); }

    // The staged copies on disk.
    QStringList copies() const
    {
        return QDir(root.filePath("Copies")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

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
    bool waitForStop = false;

    CreatorHookSheetState::Transcriber transcriber()
    {
        return [this](ClipCaptionSource source, QString locale, QString directory, LocalClipCaptions::Progress progress,
                      std::stop_token stop) -> QCoro::Task<QList<CaptionCue>> {
            asked = source;
            this->locale = locale;
            this->directory = directory;
            progress(QStringLiteral("Transcribing on this computer\u2026"));
            while (waitForStop && !stop.stop_requested()) {
                QTimer timer;
                timer.start(5);
                co_await timer;
            }
            Cancellation::check(stop);
            co_return words;
        };
    }
};

} // namespace

TEST(CreatorHookSheetStatePreviewTime, MiddleOfAShortHookElseThreeTenthsIn)
{
    struct Row {
        double start, length, time;
    };
    const Row rows[] = {{4, 1, 4.3}, {2, 0.5, 2.25}, {0, 3, 0.3}, {1, 0.6, 1.3}};
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(CreatorHookSheetState::previewTime(row.start, row.length), row.time) << row.start << " " << row.length;
}

TEST_F(CreatorHookSheetStateTest, NothingStartsWithoutAClipOrWithARequirement)
{
    auto state = sheet(CreatorHook::replaceBackground);
    state->setClipID(std::nullopt);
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
    EXPECT_TRUE(state->task());
    // Later edits do not reach the running preparation.
    state->setHeadline(QStringLiteral("Changed"));
    state->setDuration(0.5);
    ASSERT_TRUE(finish(*state));

    ASSERT_FALSE(state->error().has_value()) << state->error()->toStdString();
    ASSERT_TRUE(state->result().has_value());
    ASSERT_TRUE(state->preview().has_value());
    EXPECT_EQ(state->preview()->size(), QSize(360, 640));
    EXPECT_EQ(phases, (QStringList{preparingBackground, buildingPreview}));
    ASSERT_TRUE(state->pendingCopy().has_value());
    const std::optional<QString> folder = state->pendingCopy()->managedFolderPath();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(QFileInfo(*folder).isDir());
    EXPECT_EQ(copies().size(), 1);

    const VideoDesign& after = state->result()->after;
    const VideoClip& background = after.clips.at(after.clips.size() - 2);
    EXPECT_EQ(background.source.managedCopyFolder, folder);
    EXPECT_EQ(background.freezeDuration, std::optional<double>(1.0));
    EXPECT_EQ(background.position, 4);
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
    EXPECT_NEAR(background.sourceDuration, 5, 0.05);
    EXPECT_DOUBLE_EQ(background.outPoint, 3);
    ASSERT_TRUE(state->pendingCopy().has_value());
    EXPECT_FALSE(state->pendingCopy()->managedFolderPath().has_value());
    EXPECT_TRUE(copies().isEmpty());
}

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
             for (int i = 0; i < VideoVisualEffects::maximumSlots; ++i)
                 design.clips.first().videoEffects.effectSlots << VideoEffectSlot(VideoEffectKind::colorControls);
         },
         std::nullopt, QStringLiteral("Check the video effect settings (up to 16 distinct slots per clip or track).")},
        {"stopped while staging", "long.mp4", [](VideoDesign&) {}, preparingBackground, std::nullopt},
        {"stopped while the preview is built", "backdrop.png", [](VideoDesign&) {}, buildingPreview, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        row.change(design);
        phases.clear();
        auto state = sheet(CreatorHook::replaceBackground, 2);
        state->setBackground(sourceFile(row.background), copying());
        if (row.stopAtPhase) {
            QObject::connect(state.get(), &CreatorHookSheetState::changed, state.get(), [&, raw = state.get()] {
                if (raw->phase() == *row.stopAtPhase)
                    raw->cancelTask();
            });
        }
        state->prepare();
        ASSERT_TRUE(finish(*state));
        EXPECT_EQ(state->error(), row.error);
        EXPECT_FALSE(state->task());
        EXPECT_FALSE(state->result().has_value());
        EXPECT_FALSE(state->preview().has_value());
        EXPECT_FALSE(state->pendingCopy().has_value());
        EXPECT_TRUE(copies().isEmpty()) << copies().join(", ").toStdString();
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
        if (raw->phase() == preparingBackground && raw->task() && !firstGoneWhenStaging)
            firstGoneWhenStaging = !QFileInfo::exists(first) && !raw->pendingCopy();
    });
    phases.clear();
    state->prepare();
    ASSERT_TRUE(finish(*state));
    ASSERT_FALSE(state->error().has_value()) << state->error()->toStdString();
    EXPECT_EQ(firstGoneWhenStaging, true);
    ASSERT_TRUE(state->pendingCopy().has_value());
    EXPECT_NE(*state->pendingCopy()->managedFolderPath(), first);
    EXPECT_EQ(copies().size(), 1);
}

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
        state->speechAvailable = [] { return true; };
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
    ASSERT_TRUE(waitUntil([&] { return speech.asked.has_value(); }));
    EXPECT_TRUE(state->task());
    state->cancelTask();
    ASSERT_TRUE(finish(*state));
    EXPECT_FALSE(state->error().has_value());
    EXPECT_FALSE(state->result().has_value());
    EXPECT_FALSE(state->preview().has_value());
}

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
    MediaFixtures::writeMovie(moviePath, {MediaFixtures::pcmTrack(1, samples)}, int(seconds * 30));
    VideoClip speaking(VideoMediaReference(QUrl::fromLocalFile(moviePath)), seconds);
    speaking.trackID = design.tracks.first().id;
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
    EXPECT_TRUE(words.contains(QStringLiteral("thank")) || words.contains(QStringLiteral("listening")))
        << words.toStdString();
    EXPECT_GE(phases.size(), 2);
    EXPECT_EQ(phases.last(), buildingPreview);
    EXPECT_TRUE(QFileInfo(root.filePath("Creation/Caption-cache")).isDir());
}
