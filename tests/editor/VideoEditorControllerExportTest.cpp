/*
 * Checks a whole export run against fake planners and encoders but real files: which outputs are
 * rendered, reused or shared, where files and the index of records go, and what remains after a
 * failure or a stop. Each test calls start(), which empties the lists of phases, progress and
 * reported files, and then turns the event loop until the controller is idle. Fake encoders write
 * their targets to a temporary folder and can be held, failed or hooked at their end, so that a
 * cancel or a file change lands at a chosen moment. The last test swaps in an encoder that reports
 * from a pool thread.
 */
#include "editor/VideoEditorController.h"
#include "editor/VideoExportVersions.h"

#include "render/compositor/VideoFrameInstruction.h"

#include "support/FakeEditorSleep.h"
#include "support/FakeExportEncoders.h"
#include "support/FakeHostClock.h"
#include "support/FakeMediaPlayer.h"
#include "support/FakePreviewPlanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using D = VideoDestination;

// Owns a temporary root with one source clip and a controller wired to fakes. The fakes are shared
// pointers, so the test can steer the same objects the controller uses.
class VideoEditorControllerExportTest : public ::testing::Test {
protected:
    VideoEditorControllerExportTest()
    {
        // The clip must exist as a real file because an export checks whether its sources changed;
        // plain bytes are enough, as the fake encoder decodes nothing.
        clipPath = root.filePath("media/clip.mov");
        QDir().mkpath(root.filePath("media"));
        QFile clip(clipPath);
        EXPECT_TRUE(clip.open(QIODevice::WriteOnly));
        clip.write("clip bytes");
        clip.close();
        // Only the path is set. The folder is not created, so a test can tell whether an export
        // made it.
        creation = root.filePath("creation");

        VideoEditorSeams seams;
        seams.planner = planner;
        seams.clock = clock;
        // The sleep runs on the same fake clock as the controller, so both agree on the time.
        seams.sleep = std::make_shared<FakeEditorSleep>(clock);
        seams.makePlayer = [] { return std::make_shared<FakeMediaPlayer>(); };
        seams.makeEncoder = encoders->factory();
        controller = std::make_unique<VideoEditorController>(seams);
        QObject::connect(controller.get(), &VideoEditorController::phaseChanged,
                         [this] { phases.append(controller->phase()); });
        QObject::connect(controller.get(), &VideoEditorController::progressChanged,
                         [this] { progress.append(controller->progress()); });
    }

    ~VideoEditorControllerExportTest() override
    {
        // Cancel comes first, so that held work, once released, ends as abandoned instead of
        // carrying on with the export. The turns let it unwind before the controller goes.
        controller->cancel();
        planner->release();
        encoders->release();
        turns(5);
        // Reset by hand because the signal handlers write to lists declared after the controller,
        // which would otherwise be destroyed before it.
        controller.reset();
        turns(5);
    }

    // The default destinations give two profiles, 9:16 first and 16:9 second, which is why many
    // tests speak of position 1 as the second output.
    VideoDesign project(QList<D> destinations = {D::tikTok, D::youtube}) const
    {
        VideoDesign design;
        design.timelineShortEdge = 1080;
        design.timelineFPS = 30;
        design.destinations = std::move(destinations);
        VideoMediaReference source;
        source.path = clipPath;
        design.clips = {VideoClip(source, 10)};
        return design;
    }

    void start(const VideoDesign& design, bool saveNewVersion = false,
               std::optional<QString> exportDirectory = std::nullopt)
    {
        // Clears only what the fixture records. The targets and requests held by the fakes keep
        // growing over several starts, and tests count on that.
        phases.clear();
        progress.clear();
        reported.clear();
        controller->exportDesign(design, creation, exportDirectory, saveNewVersion,
                                 [this](const QUrl& url) { reported.append(url.toLocalFile()); });
    }
    bool finish()
    {
        return runUntil([this] { return !controller->busy(); });
    }

    void turns(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            QCoreApplication::processEvents();
    }
    // Runs the event loop until the condition holds; the bound only keeps a broken run from hanging.
    static bool runUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 60000); }

    // Read afresh from the creation folder, so it shows what was really written rather than what
    // the controller remembers.
    QMap<QString, VideoExportRecord> index() const { return VideoExportVersions::records(creation); }
    QByteArray indexBytes() const
    {
        QFile file(VideoExportVersions::indexURL(creation));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir root;
    QString clipPath;
    QString creation;
    std::shared_ptr<FakeHostClock> clock = std::make_shared<FakeHostClock>();
    std::shared_ptr<FakePreviewPlanner> planner = std::make_shared<FakePreviewPlanner>();
    std::shared_ptr<FakeExportEncoders> encoders = std::make_shared<FakeExportEncoders>();
    std::unique_ptr<VideoEditorController> controller;
    QStringList phases;
    QList<double> progress;
    QStringList reported;
};

} // namespace

TEST_F(VideoEditorControllerExportTest, AnUnchangedProjectIsServedFromItsEarlierFilesWithoutRendering)
{
    const VideoDesign design = project();
    const QString media = root.filePath("media");
    // An explicit export folder takes the videos, while the index of records stays under the
    // creation folder.
    start(design, false, media);
    ASSERT_TRUE(finish());
    ASSERT_EQ(controller->error(), std::nullopt);
    EXPECT_EQ(controller->phase(), "Export complete. Files are ready to attach to your posts.");
    EXPECT_EQ(controller->progress(), 1.0);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported, encoders->targets);
    const QList<VideoOutputProfile> profiles = design.profiles();
    for (qsizetype i = 0; i < 2; ++i) {
        const QString folder = media + "/Exports/" + rawValue(profiles[i].destinations.first());
        // The name is built from the settings key and eight uppercase hex digits, so versions with
        // the same settings can lie side by side.
        EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(folder + "/Video-" + profiles[i].settings.key())
                                       + "-[0-9A-F]{8}\\.mp4$")
                        .match(reported[i])
                        .hasMatch())
            << reported[i].toStdString();
        EXPECT_EQ(index().value(VideoExportVersions::key(profiles[i])).path, reported[i]);
    }
    ASSERT_EQ(planner->requests.size(), 2);
    EXPECT_TRUE(planner->requests[0].fullQuality && planner->requests[0].includeOverlays);
    // Phases before the first output are skipped here; the second run below checks the complete
    // list.
    EXPECT_EQ(phases.mid(phases.indexOf("Exporting 1 of 2 · 9:16")),
              (QStringList{"Exporting 1 of 2 · 9:16", "Exporting 2 of 2 · 16:9",
                           "Export complete. Files are ready to attach to your posts."}));

    const QStringList first = reported;
    const QByteArray written = indexBytes();
    // Taken together with the bytes, since rewriting the index with equal content would show only
    // in its time.
    const QDateTime writtenAt = QFileInfo(VideoExportVersions::indexURL(creation)).lastModified();
    start(design, false, media);
    ASSERT_TRUE(finish());
    EXPECT_EQ(reported, first);
    // The count covers both runs, so still two means the second run encoded nothing.
    EXPECT_EQ(encoders->targets.size(), 2);
    EXPECT_EQ(planner->requests.size(), 2);
    EXPECT_EQ(indexBytes(), written);
    EXPECT_EQ(QFileInfo(VideoExportVersions::indexURL(creation)).lastModified(), writtenAt);
    EXPECT_EQ(phases, (QStringList{"Canceled.", "Exporting 1 of 2 · 9:16", "Reusing unchanged video · 1 of 2",
                                   "Exporting 2 of 2 · 16:9", "Reusing unchanged video · 2 of 2",
                                   "Export complete. Files are ready to attach to your posts."}));
    // A reused output counts as a finished one: with two outputs each adds a half.
    EXPECT_EQ(progress, (QList<double>{0, 0.5, 1}));

    // A new version renders every output again.
    start(design, true, media);
    ASSERT_TRUE(finish());
    EXPECT_EQ(encoders->targets.size(), 4);
    // Targets 2 and 3 are the new files; the earlier two are no longer handed out.
    EXPECT_EQ(reported, encoders->targets.mid(2));
    EXPECT_EQ(index().value("TikTok").path, reported[0]);
}

// Three vertical destinations form one profile and so one file.
TEST_F(VideoEditorControllerExportTest, FilesGoUnderTheCreationFolderInAFolderNamedByTheDestinations)
{
    const VideoDesign design = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    start(design);
    ASSERT_TRUE(finish());
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(QFileInfo(reported[0]).absolutePath(),
              QDir(creation).filePath("Exports/TikTok + Instagram Reels + YouTube Shorts"));
    EXPECT_FALSE(QFileInfo(reported[0]).fileName().contains("shared"));
    // The record's key lists the destinations in alphabetical order, while the folder name keeps
    // the order of the project.
    EXPECT_EQ(index().keys(), QList<QString>{"Instagram Reels|TikTok|YouTube Shorts"});
}

// Footage larger than an output draws it reaches the export's compositors reduced once to what the
// output needs of its clips at most: 2160p filling 1080 × 1920 needs 1920 of its 2160 rows (720p
// there, 640), filling 1920 × 1080, 1080 (720p there, 1080).
TEST_F(VideoEditorControllerExportTest, FootageLargerThanAnOutputDrawsItIsReducedOnceForIt)
{
    planner->plan = [](const VideoDesign& design, const VideoOutputProfile& profile) {
        VideoRenderPlan plan = FakePreviewPlanner::defaultPlan(design, profile);
        const bool portrait = profile.settings.aspect == VideoAspect::portrait;
        const Geometry::Size canvas = portrait ? Geometry::Size{1080, 1920} : Geometry::Size{1920, 1080};
        // Copies the composition before adding to it, so the plan gets its own object.
        auto video = std::make_shared<MediaVideoComposition>(*plan.videoComposition);
        QList<VideoFrameLayer> layers;
        for (const Geometry::Size source : {Geometry::Size{3840, 2160}, Geometry::Size{1280, 720}}) {
            VideoFrameLayer layer;
            layer.trackID = int(layers.size()) + 1;
            layer.sourceSize = source;
            layers = {layer};
            // Each instruction starts at the second given by the number already present and lasts
            // one second, so the two sources follow one another instead of overlapping.
            video->instructions.append(std::make_shared<VideoFrameInstruction>(
                MediaTimeRange{MediaTime::fromSeconds(video->instructions.size()), MediaTime::fromSeconds(1)}, layers,
                design, canvas, QStringLiteral("p"), false, QList<VideoRenderedTitle>{}));
        }
        plan.videoComposition = video;
        return plan;
    };
    start(project({D::tikTok, D::youtube}));
    ASSERT_TRUE(finish());
    ASSERT_EQ(encoders->sourceShortEdgeLimits.size(), 2);
    // One limit per output, in export order. The largest need among the clips decides, so the
    // small clip does not lower the limit of the large one.
    EXPECT_EQ(encoders->sourceShortEdgeLimits, (QList<int>{1920, 1080}));
}

TEST_F(VideoEditorControllerExportTest, AnOutputEqualToOneAlreadyExportedSharesItsFileAndGetsItsOwnRecord)
{
    VideoDesign design = project({D::tikTok, D::instagramReels});
    // Keeps the two destinations apart although their settings are equal, which gives two profiles
    // that need the same video.
    design.separateDestinations = {D::tikTok, D::instagramReels};
    ASSERT_EQ(design.profiles().size(), 2);
    // The second pass asks for a new version, and even then the twin output shares the file made
    // in the same run.
    for (const bool saveNewVersion : {false, true}) {
        start(design, saveNewVersion);
        ASSERT_TRUE(finish());
        ASSERT_EQ(controller->error(), std::nullopt);
        ASSERT_EQ(reported.size(), 2);
        EXPECT_EQ(reported[0], reported[1]);
        EXPECT_EQ(reported[0], encoders->targets.last());
        EXPECT_TRUE(phases.contains("Preparing identical platform video · 2 of 2"));
        EXPECT_EQ(index().value("TikTok").path, reported[0]);
        EXPECT_EQ(index().value("Instagram Reels").path, reported[0]);
        // The shared file lies in the folder of the first destination; no copy is made for the
        // second.
        EXPECT_TRUE(QDir(creation + "/Exports/Instagram Reels").entryList(QDir::Files).isEmpty());
        start(design);
        ASSERT_TRUE(finish());
    }
    // Four runs, two encodes: one per pass. The plain run at the end of each pass is served from
    // the records.
    EXPECT_EQ(encoders->targets.size(), 2);
}

TEST_F(VideoEditorControllerExportTest, AFailedOutputStopsTheRunAndKeepsEarlierFilesRecorded)
{
    // secondFileKept tells whether the second output's file is still on disk afterwards. It never
    // gets a record in any of the cases.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString error;
        bool secondFileKept;
    };
    const QList<Case> cases{
        {"planning fails",
         [this] {
             planner->failures.insert(project().profiles()[1].id(), "The clip could not be planned.");
         },
         "The clip could not be planned.", false},
        {"encoding fails",
         [this] { encoders->failures.insert(1, "The encoder stopped."); },
         "The encoder stopped.", false},
        {"an empty file", [this] { encoders->empty.insert(1); }, "The export was empty.",
         true},
        {"a source changed while encoding",
         [this] {
             // Changes the clip after the second encode has written its file but before the run
             // compares the sources, so the finished video no longer matches them.
             encoders->finished = [this](qsizetype position) {
                 if (position != 1)
                     return;
                 QFile clip(clipPath);
                 ASSERT_TRUE(clip.open(QIODevice::Append));
                 clip.write(" and more");
             };
         },
         "Source media changed during export. Export again before updating your post.", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Undoes what the previous case arranged. Removing the creation folder also drops the
        // index, so each case starts without records.
        planner->failures.clear();
        encoders->failures.clear();
        encoders->empty.clear();
        encoders->finished = nullptr;
        encoders->targets.clear();
        QDir(creation).removeRecursively();
        test.arrange();

        start(project(), true);
        ASSERT_TRUE(finish());
        EXPECT_EQ(controller->error(), test.error);
        EXPECT_EQ(controller->phase(), "Export stopped. Completed files are kept.");
        ASSERT_FALSE(encoders->targets.isEmpty());
        EXPECT_EQ(reported, QStringList{encoders->targets[0]});
        EXPECT_EQ(index().keys(), QList<QString>{"TikTok"});
        EXPECT_TRUE(QFile::exists(encoders->targets[0]));
        // When planning fails, the second encoder is never reached and there is only one target.
        if (encoders->targets.size() > 1) {
            EXPECT_EQ(QFile::exists(encoders->targets[1]), test.secondFileKept);
        }
        const QDir youtube(QDir(creation).filePath("Exports/YouTube"));
        // A failed encode takes its file with it, whereas a file rejected by the later checks
        // stays on disk without a record.
        EXPECT_EQ(youtube.entryList(QDir::Files).size(), test.secondFileKept ? 1 : 0);
    }
}

TEST_F(VideoEditorControllerExportTest, AProjectWithoutDestinationsCreatesNothing)
{
    start(project({}));
    ASSERT_TRUE(finish());
    EXPECT_EQ(controller->error(), "Select at least one destination.");
    EXPECT_EQ(controller->phase(), "Export stopped. Completed files are kept.");
    // The check for destinations comes before any folder is made.
    EXPECT_FALSE(QFileInfo::exists(creation));
    EXPECT_TRUE(encoders->targets.isEmpty());
}

TEST_F(VideoEditorControllerExportTest, StoppingDuringAnEncodeRemovesItsPartialFileAndKeepsEarlierFiles)
{
    start(project());
    encoders->hold = true;
    ASSERT_TRUE(runUntil([this] { return encoders->heldCount() == 1; }));
    // Lets the first encode finish; hold is still set, so the second one stops in its turn.
    encoders->release();
    // The held count is 1 for either encoder, so the number of targets is needed to tell that the
    // second is the one waiting.
    ASSERT_TRUE(runUntil([this] { return encoders->heldCount() == 1 && encoders->targets.size() == 2; }));
    turns(3);
    // The first output is done and the second is half way: (1 + 0.5) / 2 = 0.75.
    EXPECT_EQ(controller->progress(), 0.75);
    const QString partial = encoders->targets[1];
    EXPECT_TRUE(QFile::exists(partial));

    controller->cancel();
    EXPECT_FALSE(controller->busy());
    EXPECT_EQ(controller->phase(), "Canceled.");
    EXPECT_EQ(encoders->cancels, 1);
    // The controller is idle at once, but the canceled encoder returns only now, and the partial
    // file is removed after that.
    encoders->release();
    turns(5);
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_EQ(controller->phase(), "Canceled.");
    EXPECT_EQ(controller->error(), std::nullopt);
    EXPECT_EQ(reported, QStringList{encoders->targets[0]});
    EXPECT_EQ(index().keys(), QList<QString>{"TikTok"});
}

// A stop that comes as the encoder finishes the file, before the run has checked and recorded it:
// the file goes like a partial one, and the earlier output stays.
TEST_F(VideoEditorControllerExportTest, StoppingAsAnEncodeFinishesRemovesItsUnrecordedFile)
{
    // Cancels from inside the encoder's last step of the second output, when the file is complete
    // but has no record yet.
    encoders->finished = [this](qsizetype position) {
        if (position == 1)
            controller->cancel();
    };
    start(project());
    ASSERT_TRUE(runUntil([this] { return encoders->targets.size() == 2 && !controller->busy(); }));
    turns(5);
    EXPECT_FALSE(QFile::exists(encoders->targets[1]));
    EXPECT_TRUE(QFile::exists(encoders->targets[0]));
    EXPECT_EQ(reported, QStringList{encoders->targets[0]});
    EXPECT_EQ(index().keys(), QList<QString>{"TikTok"});
    EXPECT_EQ(controller->phase(), "Canceled.");
}

TEST_F(VideoEditorControllerExportTest, ASecondExportReplacesARunningOneSilently)
{
    const VideoDesign design = project();
    encoders->hold = true;
    start(design);
    ASSERT_TRUE(runUntil([this] { return encoders->heldCount() == 1; }));
    const QString abandoned = encoders->targets[0];
    // Cleared before the second start, so that only the first run's encoder is still waiting when
    // release() is called.
    encoders->hold = false;
    start(design);
    encoders->release();
    ASSERT_TRUE(finish());
    turns(5);
    EXPECT_FALSE(QFile::exists(abandoned));
    EXPECT_EQ(controller->phase(), "Export complete. Files are ready to attach to your posts.");
    // The replaced run must not put its own closing text over the phases of the new one.
    EXPECT_FALSE(phases.contains("Export canceled. Completed files are kept."));
    EXPECT_EQ(reported.size(), 2);
    EXPECT_FALSE(reported.contains(abandoned));
}

// A run replaced while the fingerprint of its finished file is computed records that file but no
// longer hands it on.
TEST_F(VideoEditorControllerExportTest, ARunReplacedDuringItsPostCheckRecordsTheFileWithoutReportingIt)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    // The global pool serves the whole process, so its size is saved above and restored once the
    // blocked check has run.
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    bool blocked = false;
    // The pool's only thread waits, so the post-check queued behind it cannot finish yet.
    encoders->finished = [&](qsizetype) {
        blocked = true;
        // Queued while the encoder is finishing, and therefore ahead of the fingerprint work that
        // follows it.
        pool.start([&gate] { gate.acquire(); });
    };
    start(project());
    ASSERT_TRUE(runUntil([&] { return blocked; }));
    // Gives the run time to queue its check behind the gate, so that the cancel below falls in the
    // middle of it.
    turns(3);
    controller->cancel();
    gate.release();
    pool.waitForDone();
    pool.setMaxThreadCount(threads);
    // The record appears although the run was canceled: the file is complete and its check passed,
    // so a later export can reuse it.
    ASSERT_TRUE(runUntil([this] { return index().contains("TikTok"); }));
    turns(5);
    EXPECT_EQ(index().value("TikTok").path, encoders->targets[0]);
    EXPECT_TRUE(reported.isEmpty());
    // The canceled run ends after this record and does not start on the second output.
    EXPECT_EQ(encoders->targets.size(), 1);
    EXPECT_EQ(controller->phase(), "Canceled.");
    EXPECT_FALSE(controller->busy());
}

namespace {

// Writes its file, then reports every thousandth of it from a pool thread as fast as it can.
class ChattyEncoder final : public VideoExportEncoder {
public:
    QCoro::Task<> run(VideoRenderPlan, QUrl url, std::function<void(double)> progress, std::stop_token) override
    {
        QFile file(url.toLocalFile());
        if (file.open(QIODevice::WriteOnly))
            file.write("whole movie");
        file.close();
        // The callback runs off the main thread here, so the receiver has to bring the values over
        // itself.
        const QFuture<void> reporting = QtConcurrent::run([progress] {
            for (int i = 0; i < 1000; ++i)
                progress(std::min(i / 1000.0, 0.99));
        });
        // Waits for the pool thread without blocking the event loop; the final report therefore
        // cannot overtake an earlier one.
        co_await reporting;
        progress(1);
    }
    void cancel() override {}
};

} // namespace

// An encoder reports once a frame; the bar moves at a pace a person can see, and each output's
// last report reaches it.
TEST_F(VideoEditorControllerExportTest, ProgressReportsAreCoalescedToWhatTheBarShows)
{
    VideoEditorSeams seams;
    seams.planner = planner;
    seams.clock = clock;
    seams.sleep = std::make_shared<FakeEditorSleep>(clock);
    seams.makePlayer = [] { return std::make_shared<FakeMediaPlayer>(); };
    seams.makeEncoder = [] { return std::make_shared<ChattyEncoder>(); };
    // Takes the place of the fixture's controller. Its connections go with it, so the progress
    // handler is connected again.
    controller = std::make_unique<VideoEditorController>(seams);
    QObject::connect(controller.get(), &VideoEditorController::progressChanged,
                     [this] { progress.append(controller->progress()); });
    start(project());
    ASSERT_TRUE(finish());
    ASSERT_EQ(controller->error(), std::nullopt);
    ASSERT_EQ(reported.size(), 2);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1);
    // Exactly 0.5 is the first output's final report, 1 of 2. Dropping it while merging reports
    // would leave the bar short between the outputs.
    EXPECT_TRUE(progress.contains(0.5));
    // Merged reports from another thread must still arrive in order, so that the bar never moves
    // back.
    EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend()));
    // Two outputs of 1001 reports each.
    EXPECT_LT(progress.size(), 100);
}
