/*
 * Drives a VideoConversionSheetState from choosing a video to saving a conversion project, with
 * scripted dialogs and a scripted tracking run, but with a CreationStore and generated media files
 * in a temporary folder. A test queues its dialog answers first, then calls the state, which
 * starts a task and returns; finish() turns the event loop until that task is gone, and end
 * results are read after it. Callbacks and signals collect in opened, dismissals and messages,
 * while copies() shows which files a creation left on disk. Tests that look at a run in progress
 * skip the waiting helpers or block the pool.
 */
#include "reframe/VideoConversionSheetState.h"

#include "library/CreationStore.h"

#include "import/MediaImportDialogs.h"
#include "import/MediaImportStorage.h"

#include "model/VideoEditorError.h"
#include "model/VideoTimelineTrack.h"

#include "base/Cancellation.h"

#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"
#include "support/PoolHold.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

namespace {

const QString tracking = QStringLiteral("Tracking locally on this computer\u2026");
// Part of the scripted answer, so finding it in message() shows that the state passes on the
// sentence the analyzer returned.
const QString ready = QStringLiteral("Auto Reframe is ready.");

// Frames are counted at 30 per second, so 2 seconds gives 60. With sound, the movie carries a
// two-channel tone of 48000 samples per second; without it, the clip is silent, 64 × 48 and one
// flat colour.
void writeClip(const QString& path, double seconds, bool sound = false)
{
    const int frames = int(std::lround(seconds * 30));
    if (sound) {
        MediaFixtures::writeMovie(path, {MediaFixtures::pcmTrack(2, MediaFixtures::tone(qint64(seconds * 48000), 2))},
                                  frames);
        return;
    }
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = frames;
    // Pixel checks on the preview look for this red value of 150, with a tolerance of 3 because
    // video encoding shifts colours slightly.
    spec.paint = [](QImage& picture, int) { picture.fill(QColor(150, 120, 100)); };
    MediaFixtures::writeVideo(path, spec);
}

// Every call makes a new id, so tests compare saved keys with tracker.result.keys itself instead
// of building a matching list again.
ReframeKeyframe key(double time, double x)
{
    ReframeKeyframe made;
    made.id = QUuid::createUuid();
    made.time = time;
    made.x = x;
    made.y = 0.5;
    return made;
}

// What the scripted tracking run was asked, and how it answers.
struct ScriptedTracking {
    struct Call {
        QString path;
        double duration = 0;
        VideoAspect aspect = VideoAspect::portrait;
        std::optional<Geometry::Rect> subject;
    };
    std::mutex lock;
    QList<Call> calls;
    AutoReframeResult result{{key(0, 0.2), key(0.125, 0.3)}, ready};
    // When set, the run throws a VideoEditorError with this sentence instead of returning result.
    std::optional<QString> failure;
    // Set on the test's thread and read by the running analyzer, hence atomic. While true, a run
    // stays in its loop until a stop is requested, which lets a test cancel it midway.
    std::atomic<bool> holdUntilStopped = false;
    std::atomic<bool> offGuiThread = false;

    // The returned function captures this object, so the tracker has to outlive every run started
    // with it.
    VideoConversionSheetState::Analyzer analyzer()
    {
        return [this](const QString& path, double duration, VideoAspect aspect,
                      const std::optional<Geometry::Rect>& subject, const std::function<void(double)>& progress,
                      std::stop_token stop) {
            {
                const std::scoped_lock guard(lock);
                calls.append({path, duration, aspect, subject});
            }
            // Recorded here because only code inside the run can tell which thread it was given;
            // the test reads the flag after the run ends.
            offGuiThread = QThread::currentThread() != QCoreApplication::instance()->thread();
            // Reported before the hold and the failure, so every run that gets this far leaves one
            // progress value.
            progress(0.5);
            while (holdUntilStopped && !stop.stop_requested())
                QThread::msleep(2);
            // Checked before failure and result, so a stop request takes precedence over the
            // scripted answer.
            Cancellation::check(stop);
            if (failure)
                throw VideoEditorError(*failure);
            return result;
        };
    }
};

class VideoConversionSheetStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Library holds the store, Sources the input files and Homes the copies. Keeping them
        // apart means that anything copies() finds under Homes was put there by a creation.
        for (const char* folder : {"Library", "Sources", "Homes"})
            ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        writeClip(source("clip.mp4"), 2);
        QImage still(40, 30, QImage::Format_RGB32);
        // PNG is lossless, so tests can compare this colour exactly, unlike the colours of the
        // encoded clip.
        still.fill(QColor(20, 200, 40));
        ASSERT_TRUE(still.save(source("backdrop.png")));
        store = std::make_unique<CreationStore>(QUrl::fromLocalFile(root.filePath("Library")));
        // Comes after the store, because make() dereferences it.
        state = make();
    }

    // Work the state stopped ends on the next turns of the event loop; no test leaves it suspended.
    void TearDown() override
    {
        state.reset();
        // The predicate is never true, so this turns the event loop for the whole limit, and the
        // result is of no interest.
        waitUntil([] { return false; }, 0.3);
    }

    // Builds a state on the current store and swaps in the scripted tracking run. The probe and
    // still loader stay the state's own unless a test replaces them.
    std::unique_ptr<VideoConversionSheetState> make()
    {
        auto made = std::make_unique<VideoConversionSheetState>(
            *store, [this](const QUuid& id) { opened.append(id); }, dialogs);
        made->analyze = tracker.analyzer();
        // The state is sender and context of both connections, so they end with it and a later
        // make() does not count twice.
        QObject::connect(made.get(), &VideoConversionSheetState::dismissRequested, made.get(),
                         [this] { ++dismissals; });
        // The raw pointer is needed because made is moved out on return. A message is recorded
        // only if it differs from the last one, so several changed signals during one run, for
        // example for progress, still give just {tracking, ready}.
        QObject::connect(made.get(), &VideoConversionSheetState::changed, made.get(), [this, raw = made.get()] {
            if (raw->message() && (messages.isEmpty() || messages.last() != *raw->message()))
                messages << *raw->message();
        });
        return made;
    }

    QString source(const QString& name) const { return root.filePath("Sources/" + name); }

    // Covers task() only. Loading a review still is tracked by previewTask() and needs its own
    // wait.
    bool finish() { return waitUntil([&] { return !state->task(); }, 60); }

    // Chooses the file and waits for its probe and first frame.
    void choose(const QString& name)
    {
        // The answer has to be queued before the call, since the panel is asked inside
        // chooseSource(); with an empty queue it counts as cancelled.
        dialogs.fileAnswers.enqueue({QUrl::fromLocalFile(source(name))});
        state->chooseSource(nullptr);
        // ASSERT_TRUE returns from the function it stands in, which is why this helper and track()
        // return void.
        ASSERT_TRUE(finish());
    }

    void track()
    {
        state->autoReframe();
        ASSERT_TRUE(finish());
    }

    // A copy into a project folder under Homes.
    void answerCopy()
    {
        // Creation asks two questions here, first the kind of storage and then the folder, so both
        // answers must be queued before create(). Leaving files in place needs just the first.
        dialogs.storageAnswers.enqueue(MediaImportStorageItem::chooseFolder);
        dialogs.folderAnswers.enqueue(QUrl::fromLocalFile(root.filePath("Homes")));
    }

    // Every file below Homes.
    QStringList copies() const
    {
        QStringList found;
        // QDir::Files alone skips hidden files; with QDir::Hidden a leftover hidden file also
        // makes the "no copies" checks fail.
        QDirIterator it(root.filePath("Homes"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(root.filePath("Homes")).relativeFilePath(it.next());
        return found;
    }

    // Declared first and so destroyed last: the folder is removed after the store and the state
    // that work in it.
    QTemporaryDir root;
    FakeMediaImportDialogs dialogs;
    ScriptedTracking tracker;
    std::unique_ptr<CreationStore> store;
    QList<QUuid> opened;
    int dismissals = 0;
    QStringList messages;
    // Declared after the dialogs, tracker and store it was built on, so it is destroyed before
    // them even if TearDown() has not reset it.
    std::unique_ptr<VideoConversionSheetState> state;
};

} // namespace

TEST_F(VideoConversionSheetStateTest, OpensEmptyAndAsksForAVideoFirst)
{
    EXPECT_EQ(state->aspect(), VideoAspect::portrait);
    EXPECT_EQ(state->fill(), VideoConversionFill::crop);
    EXPECT_EQ(state->x(), 0.5);
    EXPECT_TRUE(state->followSubject());
    EXPECT_FALSE(state->canCreate());
    EXPECT_EQ(state->sourceButtonTitle(), "Choose video\u2026");
    EXPECT_EQ(state->subjectButtonTitle(), "Choose subject\u2026");
    // Portrait is 9:16 at a height of 260, so the width is 260 × 9 / 16 = 146.25. The drawn
    // picture has whole pixels and is 146 wide.
    EXPECT_EQ(state->previewSize(), (Geometry::Size{146.25, 260}));
    EXPECT_EQ(state->preview().size(), QSize(146, 260));
    EXPECT_FALSE(state->previewShowsFrame());

    state->chooseSubject();
    EXPECT_EQ(state->message(), "Choose a video first.");
    EXPECT_FALSE(state->selectingSubject());
    state->autoReframe();
    EXPECT_EQ(state->message(), "Choose a video first, then run Auto Reframe.");
    EXPECT_FALSE(state->busy());
    EXPECT_TRUE(tracker.calls.isEmpty());

    // A cancelled panel changes nothing.
    state->chooseSource(nullptr);
    EXPECT_FALSE(state->source());
    EXPECT_FALSE(state->busy());
    // The cancelled panel is still recorded. A count of one also shows that chooseSubject() and
    // autoReframe() gave their messages without opening a panel.
    ASSERT_EQ(dialogs.panelRequests.size(), 1);
    EXPECT_EQ(dialogs.panelRequests[0].title, "Choose a video to convert");
    EXPECT_EQ(dialogs.panelRequests[0].types, QList<MediaContentType>{MediaContentType::movie});
    EXPECT_FALSE(dialogs.panelRequests[0].multiple);
    EXPECT_FALSE(dialogs.panelRequests[0].fromAirDrop);
}

TEST_F(VideoConversionSheetStateTest, AChosenVideoStartsOverAndEnablesCreationOnceProbed)
{
    choose("clip.mp4");
    tracker.result.keys = {key(0, 0.1)};
    track();
    // Subject, message and position get values other than their defaults, so the checks after the
    // second choice can see them cleared.
    state->useSubject({{0.1, 0.1}, {0.3, 0.5}});
    state->setX(0.2);

    // The steps of choose() are written out because choose() would wait for the probe, and the
    // next checks concern the time before it ends.
    dialogs.fileAnswers.enqueue({QUrl::fromLocalFile(source("clip.mp4"))});
    state->chooseSource(nullptr);
    EXPECT_TRUE(state->busy());
    EXPECT_FALSE(state->canCreate());
    EXPECT_FALSE(state->info());
    EXPECT_FALSE(state->subject());
    EXPECT_FALSE(state->message());
    EXPECT_TRUE(state->reframeKeys().isEmpty());
    EXPECT_EQ(state->x(), 0.5);
    // The title comes from the file name alone, so it is there before the probe has answered.
    EXPECT_EQ(state->title(), "clip \u00B7 converted");
    ASSERT_TRUE(finish());

    ASSERT_TRUE(state->info());
    EXPECT_NEAR(state->info()->duration, 2, 0.05);
    EXPECT_FALSE(state->info()->hasAudio);
    ASSERT_TRUE(state->firstImage());
    EXPECT_EQ(state->firstImage()->size(), QSize(64, 48));
    EXPECT_EQ(state->thumbnail(), state->firstImage());
    EXPECT_TRUE(state->canCreate());
    EXPECT_TRUE(state->previewShowsFrame());
    EXPECT_EQ(state->sourceButtonTitle(), "Choose another video\u2026");
    EXPECT_EQ(state->sourceName(), "clip.mp4");
    // The crop fills the whole preview with the frame.
    EXPECT_NEAR(state->preview().pixelColor(73, 130).red(), 150, 3);
}

TEST_F(VideoConversionSheetStateTest, AProbeFailureShowsItsSentenceAndKeepsCreationDisabled)
{
    QFile broken(source("broken.mov"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a movie at all");
    broken.close();
    // A failed probe ends the task too, so the wait inside choose() succeeds and the failure shows
    // only in the state.
    choose("broken.mov");
    EXPECT_FALSE(state->busy());
    EXPECT_FALSE(state->info());
    ASSERT_TRUE(state->message());
    // Only the presence of a sentence is checked here, not its wording.
    EXPECT_FALSE(state->message()->isEmpty());
    EXPECT_FALSE(state->canCreate());
}

TEST_F(VideoConversionSheetStateTest, TrackingRunsOffTheGuiThreadAndKeepsTheKeys)
{
    choose("clip.mp4");
    state->setAspect(VideoAspect::square);
    state->useSubject({{0.25, 0.5}, {0.5, 0.5}});
    // Selecting the subject has already set a message; clearing the list leaves only those of the
    // run that follows.
    messages.clear();
    {
        // The inner block frees the pool before finish() is called, which would otherwise wait for
        // a run that cannot proceed.
        const PoolHold hold; // the run cannot end inside the call
        state->autoReframe();
        EXPECT_TRUE(state->busy());
        EXPECT_EQ(state->message(), tracking);
    }
    ASSERT_TRUE(finish());
    EXPECT_EQ(state->progress(), 0.5); // reported on the pool, shown on the GUI thread

    ASSERT_EQ(tracker.calls.size(), 1);
    EXPECT_EQ(tracker.calls[0].path, source("clip.mp4"));
    EXPECT_NEAR(tracker.calls[0].duration, 2, 0.05);
    EXPECT_EQ(tracker.calls[0].aspect, VideoAspect::square);
    // The rectangle reaches the analyzer exactly as useSubject() received it.
    EXPECT_EQ(tracker.calls[0].subject, (Geometry::Rect{{0.25, 0.5}, {0.5, 0.5}}));
    EXPECT_TRUE(tracker.offGuiThread);
    EXPECT_EQ(state->reframeKeys(), tracker.result.keys);
    EXPECT_EQ(state->message(), ready);
    EXPECT_EQ(messages, (QStringList{tracking, ready}));
    EXPECT_FALSE(state->busy());
    EXPECT_TRUE(state->showsReview());
    EXPECT_EQ(state->keyframesText(), "2 editable keyframes");

    // A failed run shows its sentence and keeps the earlier keys.
    tracker.failure = QStringLiteral("Several people are visible. Draw a box around the person to follow.");
    // Format and subject are unchanged since the first run, so nothing but this failure could have
    // removed the two keys.
    track();
    EXPECT_EQ(state->message(), *tracker.failure);
    EXPECT_EQ(state->reframeKeys().size(), 2);
}

TEST_F(VideoConversionSheetStateTest, TracksUpToTwoHours)
{
    choose("clip.mp4");
    // The limit is inclusive: 7200 seconds still runs, 7200.5 is refused with a message.
    for (const double duration : {7200.0, 7200.5}) {
        // The replaced probe reports the wanted length for the same two-second clip, so no long
        // file is needed. It takes effect with the next choose().
        state->probe = [duration](QUrl, std::stop_token) -> QCoro::Task<MediaImportInfo> {
            co_return MediaImportInfo{duration, false};
        };
        choose("clip.mp4");
        tracker.calls.clear();
        bool started = false;
        {
            const PoolHold hold; // the run cannot end inside the call
            state->autoReframe();
            // Read while the pool is held, since a quick run might otherwise be over before busy()
            // is asked. The refused run starts no task, so finish() then returns at once.
            started = state->busy();
        }
        ASSERT_TRUE(finish());
        if (duration == 7200) {
            EXPECT_TRUE(started);
            EXPECT_EQ(tracker.calls.size(), 1);
        } else {
            EXPECT_FALSE(started);
            EXPECT_TRUE(tracker.calls.isEmpty());
            EXPECT_EQ(state->message(),
                      "Auto Reframe currently supports videos up to two hours. Trim a shorter section first.");
        }
    }
}

TEST_F(VideoConversionSheetStateTest, AFormatChangeOrANewSubjectDropsTheKeys)
{
    choose("clip.mp4");
    track();
    // A review time other than 0 makes the reset by the format change visible.
    state->setReviewTime(1);
    ASSERT_FALSE(state->reframeKeys().isEmpty());
    state->setAspect(VideoAspect::landscape);
    EXPECT_TRUE(state->reframeKeys().isEmpty());
    EXPECT_EQ(state->reviewTime(), 0);
    EXPECT_FALSE(state->showsReview());
    EXPECT_EQ(state->message(), "Format changed. Run Auto Reframe again for this screen size.");
    // The height stays 260 and the width follows the format: 260 × 16 / 9 is about 462.2.
    EXPECT_DOUBLE_EQ(state->previewSize().width, 260.0 * 16 / 9);

    // The format change removed the keys, so a second run supplies new ones for the subject change
    // to drop.
    track();
    state->chooseSubject();
    EXPECT_TRUE(state->selectingSubject());
    state->useSubject({{0, 0.5}, {0.5, 0.5}});
    EXPECT_FALSE(state->selectingSubject());
    EXPECT_TRUE(state->reframeKeys().isEmpty());
    EXPECT_EQ(state->subject(), (Geometry::Rect{{0, 0.5}, {0.5, 0.5}}));
    EXPECT_EQ(state->subjectButtonTitle(), "Change subject\u2026");
    EXPECT_EQ(state->message(), "Subject selected. Run Auto Reframe to follow it.");
}

TEST_F(VideoConversionSheetStateTest, TheReviewFrameLoadsWhereTheSliderRests)
{
    choose("clip.mp4");
    QList<double> loads;
    state->loadStill = [&loads](QUrl, double at, std::stop_token) -> QCoro::Task<QImage> {
        loads.append(at);
        QImage frame(64, 48, QImage::Format_ARGB32_Premultiplied);
        // Red sets the loaded still apart from the clip's own first frame.
        frame.fill(Qt::red);
        co_return frame;
    };
    track();
    // The four times are set without returning to the event loop, as when a slider is dragged.
    // Only the last may be loaded, so loads ends up as {1.25}.
    for (double t : {0.2, 0.4, 0.6, 1.25})
        state->setReviewTime(t);
    EXPECT_EQ(state->reviewText(), "Review 1.25s");
    EXPECT_TRUE(state->previewTask());
    ASSERT_TRUE(waitUntil([&] { return !state->previewTask(); }));
    EXPECT_EQ(loads, QList<double>{1.25});
    EXPECT_EQ(state->thumbnail()->pixelColor(0, 0), QColor(Qt::red));
    // The slider ends one frame before the end of the clip: 2 − 1/30 is about 1.967.
    EXPECT_NEAR(state->reviewMaximum(), 2 - 1.0 / 30, 0.05);

    // A new run shows the first frame again.
    track();
    EXPECT_EQ(state->reviewTime(), 0);
    EXPECT_EQ(state->thumbnail(), state->firstImage());

    // One frame less than 0.02 seconds would be negative (0.02 − 0.033), so this length shows the
    // lower bound of 0.01.
    state->probe = [](QUrl, std::stop_token) -> QCoro::Task<MediaImportInfo> { co_return MediaImportInfo{0.02, false}; };
    choose("clip.mp4");
    EXPECT_EQ(state->reviewMaximum(), 0.01);
}

TEST_F(VideoConversionSheetStateTest, TheReviewStillIsTheFrameOfTheReviewTime)
{
    // Each frame of a 30 fps movie carries its index; key frames every tenth frame.
    MediaFixtures::VideoSpec spec;
    spec.frames = 150;
    spec.preset = "ultrafast";
    MediaFixtures::writeVideo(source("counted.mp4"), spec);
    choose("counted.mp4");
    ASSERT_TRUE(state->thumbnail());
    EXPECT_EQ(MediaFixtures::readIndex(*state->thumbnail()), 0);
    track();
    // The expected index is the time × 30, rounded down: 3.2 gives 96, 1.0 gives 30 and 4.41 gives
    // 132 from 132.3. Frames 96 and 132 lie between key frames, and the step from 3.2 to 1.0 goes
    // backwards.
    for (const auto& [time, frame] : {std::pair{3.2, 96}, std::pair{1.0, 30}, std::pair{4.41, 132}}) {
        state->setReviewTime(time);
        ASSERT_TRUE(waitUntil([&] { return !state->previewTask(); }, 20)) << time;
        ASSERT_TRUE(state->thumbnail()) << time;
        EXPECT_EQ(MediaFixtures::readIndex(*state->thumbnail()), frame) << time;
    }
}

TEST_F(VideoConversionSheetStateTest, CancellingTrackingDropsTheRunQuietly)
{
    choose("clip.mp4");
    tracker.holdUntilStopped = true;
    state->autoReframe();
    // Waits until the analyzer has recorded its call, so the cancellation meets a run in progress
    // and not one still queued.
    ASSERT_TRUE(waitUntil([&] { return !tracker.calls.isEmpty(); }));
    state->cancelTasks();
    ASSERT_TRUE(finish());
    EXPECT_TRUE(state->reframeKeys().isEmpty());
    // Cancelling sets no message of its own; the sentence from the start of the run stays.
    EXPECT_EQ(state->message(), tracking);
    EXPECT_FALSE(state->busy());
}

TEST_F(VideoConversionSheetStateTest, ABackgroundThatCannotBeOpenedKeepsTheEarlierOne)
{
    choose("clip.mp4");
    state->setFill(VideoConversionFill::image);
    // The image fill needs a background before anything can be created.
    EXPECT_FALSE(state->canCreate());
    EXPECT_EQ(state->backgroundButtonTitle(), "Choose background image\u2026");

    dialogs.fileAnswers.enqueue({QUrl::fromLocalFile(source("backdrop.png"))});
    state->chooseBackground(nullptr);
    ASSERT_EQ(dialogs.panelRequests.last().title, "Choose a background image");
    EXPECT_EQ(dialogs.panelRequests.last().types, QList<MediaContentType>{MediaContentType::image});
    EXPECT_EQ(state->background(), QUrl::fromLocalFile(source("backdrop.png")));
    // The background is loaded inside chooseBackground(), so there is no task to wait for.
    ASSERT_TRUE(state->backgroundImage());
    EXPECT_TRUE(state->canCreate());
    EXPECT_EQ(state->backgroundButtonTitle(), "Change background image\u2026");
    // The still fills the preview behind the fitted frame: above and below the 64 × 48 frame.
    EXPECT_EQ(state->preview().pixelColor(73, 5), QColor(20, 200, 40));
    // Fitted to a width of 146, the frame is about 109.5 high and spans roughly y 75 to 185. So y
    // 5 shows the backdrop and y 130 the video.
    EXPECT_NEAR(state->preview().pixelColor(73, 130).red(), 150, 3);

    // The name ends in .png but the content is text, so the file can be chosen and fails only when
    // it is read as an image.
    QFile text(source("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain words");
    text.close();
    dialogs.fileAnswers.enqueue({QUrl::fromLocalFile(source("notes.png"))});
    state->chooseBackground(nullptr);
    EXPECT_EQ(state->message(), "This image could not be opened.");
    EXPECT_EQ(state->background(), QUrl::fromLocalFile(source("backdrop.png")));
}

TEST_F(VideoConversionSheetStateTest, TheBlurredFillDrawsTheFrameBlurredBehindIt)
{
    choose("clip.mp4");
    state->setFill(VideoConversionFill::black);
    EXPECT_EQ(state->preview().pixelColor(73, 5), QColor(Qt::black));
    state->setFill(VideoConversionFill::blur);
    // At y 60 the pixel lies above the fitted frame, which starts near y 75, so its colour comes
    // from the fill.
    const QColor behind = state->preview().pixelColor(73, 60);
    EXPECT_GT(behind.red(), 100); // the blurred frame, not black
    EXPECT_NEAR(state->preview().pixelColor(73, 130).red(), 150, 3);
}

TEST_F(VideoConversionSheetStateTest, CreatesACopiedConversionWithTheFollowedKeysAndOpensIt)
{
    choose("clip.mp4");
    tracker.result.keys = {key(0, 0.2), key(0.125, 0.3)};
    track();
    // A title of spaces counts as none, and the saved project gets the one made from the file
    // name.
    state->setTitle(QStringLiteral("   "));
    answerCopy();
    state->create(nullptr);
    EXPECT_EQ(state->message(), "Preparing conversion\u2026");
    EXPECT_TRUE(state->busy());
    ASSERT_TRUE(finish());

    // Asserted before first(), which needs a list that is not empty. On failure the state's
    // message is printed as the likely reason.
    ASSERT_EQ(store->projects().size(), 1) << state->message().value_or("").toStdString();
    const CreationProject& saved = store->projects().first();
    EXPECT_EQ(saved.title, "clip \u00B7 converted");
    EXPECT_EQ(saved.kind, CreationKind::video);
    EXPECT_EQ(opened, QList<QUuid>{saved.id});
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(state->busy());

    // The storage choice got the id as upper-case text: the project folder carries its first 8.
    const QString folderTag = saved.id.toString(QUuid::WithoutBraces).toUpper().left(8);
    ASSERT_EQ(copies().size(), 2) << copies().join(", ").toStdString(); // the clip and its marker
    EXPECT_TRUE(copies().first().contains("-" + folderTag + "/")) << copies().first().toStdString();

    ASSERT_EQ(saved.video.clips.size(), 1);
    const VideoClip& clip = saved.video.clips.first();
    EXPECT_TRUE(clip.source.path.startsWith(root.filePath("Homes")));
    EXPECT_TRUE(clip.source.managedCopyFolder.has_value());
    // A silent video stores an empty list, which differs from an optional without a value.
    EXPECT_EQ(clip.source.audioTracks, QList<EmbeddedAudioTrack>{});
    // Framings are kept per format, and "9:16" is the portrait one the state starts with.
    const VideoFraming framing = clip.frames.value("9:16");
    EXPECT_EQ(framing.reframeKeys, tracker.result.keys);
    EXPECT_EQ(framing.reframeEnabled, true);
    EXPECT_EQ(saved.video.destinations.size(), 5);
}

TEST_F(VideoConversionSheetStateTest, CreatesInPlaceWithTheSoundLinkedAndNoKeysUnlessFollowed)
{
    writeClip(source("sound.mov"), 1, true);
    choose("sound.mov");
    ASSERT_TRUE(state->info() && state->info()->hasAudio);
    track();
    // The run above did produce keys. Turning following off keeps them out of the saved clip,
    // where the optional stays unset and reframeEnabled is false.
    state->setFollowSubject(false);
    state->setTitle(QStringLiteral("  Tour opener "));
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
    state->create(nullptr);
    ASSERT_TRUE(finish());

    ASSERT_EQ(store->projects().size(), 1) << state->message().value_or("").toStdString();
    const CreationProject& saved = store->projects().first();
    EXPECT_EQ(saved.title, "Tour opener"); // trimmed by the store
    EXPECT_TRUE(copies().isEmpty());
    const VideoClip& clip = saved.video.clips.first();
    EXPECT_EQ(clip.source.path, source("sound.mov"));
    EXPECT_FALSE(clip.source.managedCopyFolder);
    ASSERT_TRUE(clip.source.audioTracks);
    EXPECT_EQ(clip.source.audioTracks->size(), 1);
    EXPECT_FALSE(clip.frames.value("9:16").reframeKeys);
    EXPECT_EQ(clip.frames.value("9:16").reframeEnabled, false);
    ASSERT_EQ(saved.video.audio.size(), 1);
    // The sound becomes an audio item of its own, tied to its video by the clip's id.
    EXPECT_EQ(saved.video.audio[0].companionVideoID, clip.id);
}

TEST_F(VideoConversionSheetStateTest, AFitGetsNoKeysAndTheImageFillStagesItsBackground)
{
    choose("clip.mp4");
    track();
    // The keys from the run belong to a crop; with the image fill the frame is fitted, so the
    // saved clip has none.
    state->setFill(VideoConversionFill::image);
    dialogs.fileAnswers.enqueue({QUrl::fromLocalFile(source("backdrop.png"))});
    state->chooseBackground(nullptr);
    answerCopy();
    state->create(nullptr);
    ASSERT_TRUE(finish());

    ASSERT_EQ(store->projects().size(), 1) << state->message().value_or("").toStdString();
    const VideoDesign& project = store->projects().first().video;
    // The background comes first and the converted video second.
    ASSERT_EQ(project.clips.size(), 2);
    EXPECT_TRUE(project.clips[0].source.path.endsWith("backdrop.png"));
    EXPECT_TRUE(project.clips[0].source.managedCopyFolder.has_value());
    EXPECT_FALSE(project.clips[1].frames.value("9:16").reframeKeys);
    // Two files for each copied item, the medium and its marker: 2 × 2 = 4.
    EXPECT_EQ(copies().size(), 4);
}

TEST_F(VideoConversionSheetStateTest, ACancelledStorageChoiceStagesNothing)
{
    choose("clip.mp4");
    // An explicit empty answer stands for a cancelled choice. create() then returns without
    // starting a task, so the checks follow without finish().
    dialogs.storageAnswers.enqueue(std::nullopt);
    state->create(nullptr);
    EXPECT_FALSE(state->busy());
    EXPECT_FALSE(state->task());
    EXPECT_FALSE(state->message());
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_TRUE(store->projects().isEmpty());
}

TEST_F(VideoConversionSheetStateTest, AFailedBackgroundStagingDiscardsTheVideoCopy)
{
    choose("clip.mp4");
    state->setFill(VideoConversionFill::image);
    dialogs.fileAnswers.enqueue({QUrl::fromLocalFile(source("backdrop.png"))});
    state->chooseBackground(nullptr);
    // Removed after it was chosen, so the state still holds the loaded image and allows creation;
    // the missing file matters only when it has to be copied.
    ASSERT_TRUE(QFile::remove(source("backdrop.png")));
    answerCopy();
    state->create(nullptr);
    ASSERT_TRUE(finish());

    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dismissals, 0);
    // Neither the video copy nor its marker may remain.
    EXPECT_TRUE(copies().isEmpty()) << copies().join(", ").toStdString();
    ASSERT_TRUE(state->message());
    EXPECT_NE(state->message(), "Preparing conversion\u2026");
    EXPECT_FALSE(state->busy());
    EXPECT_TRUE(state->canCreate()); // every choice kept
    EXPECT_EQ(state->fill(), VideoConversionFill::image);
}

TEST_F(VideoConversionSheetStateTest, ASavingFailureDiscardsTheCopiesAndShowsTheStoreSentence)
{
    // An index that cannot be read leaves the library read-only.
    QFile index(store->indexURL().toLocalFile());
    // The folder of the index may not exist yet, and QFile::open() does not create folders.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(index).path()));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("{ broken");
    index.close();
    store = std::make_unique<CreationStore>(QUrl::fromLocalFile(root.filePath("Library")));
    ASSERT_TRUE(store->readOnly());
    // The state from SetUp() was built on the store just replaced, so a new one is needed before
    // anything else is called.
    state = make();

    choose("clip.mp4");
    answerCopy();
    state->create(nullptr);
    ASSERT_TRUE(finish());
    EXPECT_EQ(state->message(), "The creation library needs recovery before saving.");
    EXPECT_TRUE(copies().isEmpty()) << copies().join(", ").toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(VideoConversionSheetStateTest, ACancelledCreationSavesNothingAndDiscardsItsCopies)
{
    choose("clip.mp4");
    answerCopy();
    state->create(nullptr);
    // Shows that the creation is still under way, so cancelTasks() has something to stop.
    ASSERT_TRUE(state->busy());
    state->cancelTasks();
    ASSERT_TRUE(finish());
    // The discarding may still run after the state let go of the task.
    ASSERT_TRUE(waitUntil([&] { return copies().isEmpty(); }));
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(VideoConversionSheetStateTest, ASheetClosedWhileCreatingLeavesNoCopy)
{
    choose("clip.mp4");
    answerCopy();
    state->create(nullptr);
    // finish() reads the state and cannot be used from here on. The wait below is a fixed one,
    // because copies() may also be empty before copying has begun, and waiting for that would
    // prove nothing.
    state.reset();
    // The stopped creation ends on its own: give it time to copy and take the copy back.
    waitUntil([] { return false; }, 1);
    EXPECT_TRUE(copies().isEmpty()) << copies().join(", ").toStdString();
    EXPECT_TRUE(store->projects().isEmpty());
}
