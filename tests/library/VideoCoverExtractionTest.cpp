/*
 * Checks which clip supplies a project's cover, which frame is taken from it and at what size, and
 * how the loader replaces one cover with the next. The frame tests decode small movies made on the
 * spot whose frames carry their index, so a wrong frame shows up as a wrong number.
 * VideoCoverExtraction picks the clip and reads the frame in a task; ProjectVideoCoverLoader runs
 * that in the background, so its tests must let events through before they look at the result.
 */
#include "CoverClipFixtures.h"

#include "library/ProjectVideoCoverLoader.h"
#include "library/VideoCoverExtraction.h"

#include "red/VTREDSource.h"
#include "support/REDTestSupport.h"

#include "support/AwaitedTask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

using MediaFixtures::readIndex;

namespace {

class VideoCoverTest : public ::testing::Test {
protected:
    // RED clips decode through the stand-in SDK; the first start of a process wins.
    static void SetUpTestSuite() { VTREDSource::startSDK(REDTest::standinFolder()); }

    // The folder is resolved to its canonical path, because a temporary folder may be reached
    // through a symbolic link and paths would then differ for the same file.
    QString file(const QString& name) const { return QDir(QFileInfo(m_dir.path()).canonicalFilePath()).filePath(name); }

    // Ten frames a second for 13 s: frame i shows its index.
    QString counting()
    {
        // Written on first use and then reused within the test. Once the path is stored, the file
        // is not written again, even if a test has deleted it.
        if (m_counting.isEmpty())
            m_counting = CoverClips::write(file(QStringLiteral("counting.mp4")), 64, 48, 10, 130);
        return m_counting;
    }

    // A stand-in RED clip of the size, 24 frames a second for 2 s; frame f carries f in red.
    QString redClip(int width, int height)
    {
        REDTest::ClipSpec spec;
        spec.width = width;
        spec.height = height;
        spec.frames = 48;
        spec.fps = 24;
        // The clip's file name is fixed, so clips of different widths get their own folders. Two
        // clips of equal width in one test would share a file.
        const QString folder = file(QStringLiteral("red-%1").arg(width));
        QDir().mkpath(folder);
        return REDTest::writeClip(folder, QStringLiteral("A001_C001_0101AB_001.R3D"), spec);
    }

    // There are two layers of optional: the outer one is empty when the task failed, the inner one
    // when there is no frame. A failed task is reported here, so a test that expects no frame does
    // not pass because of an error.
    static std::optional<QImage> cover(const VideoClip& clip)
    {
        const auto result = TestTasks::await(VideoCoverExtraction::frame(clip));
        EXPECT_TRUE(result.value.has_value()) << result.failure.toStdString();
        return result.value ? *result.value : std::nullopt;
    }

    QTemporaryDir m_dir;
    QString m_counting;
};

// Until no background work is left and its results have come back.
void settle()
{
    // Delivering a result may start new work, so one idle moment proves little. Three idle rounds
    // in a row are needed, and any active thread sets the count back to 0.
    for (int quiet = 0; quiet < 3;) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        quiet = QThreadPool::globalInstance()->activeThreadCount() == 0 ? quiet + 1 : 0;
    }
}

bool waitForRun(const ProjectVideoCoverLoader& loader)
{
    // qWaitFor handles events while it waits, which lets the finished run reach the loader. It
    // gives up after 30 s and returns false.
    return QTest::qWaitFor([&] { return !loader.running(); }, 30'000);
}

} // namespace

TEST_F(VideoCoverTest, TheCoverClipIsTheEarliestOnTheTimelineAndTheFirstStoredOnATie)
{
    VideoDesign design;
    EXPECT_EQ(VideoCoverExtraction::coverClip(design), std::nullopt);

    const VideoClip late = CoverClips::clip(counting(), 1, 5);
    const VideoClip early = CoverClips::clip(counting(), 2, 0);
    const VideoClip alsoEarly = CoverClips::clip(counting(), 3, 0);
    // The late clip is stored first, so taking the first stored clip would be wrong here. The two
    // at 0 tie, and swapping them below swaps the answer.
    design.clips = {late, early, alsoEarly};
    EXPECT_EQ(VideoCoverExtraction::coverClip(design), early);
    design.clips = {late, alsoEarly, early};
    EXPECT_EQ(VideoCoverExtraction::coverClip(design), alsoEarly);
}

TEST_F(VideoCoverTest, TheCoverIsTheFrameAtTheClipsInPoint)
{
    // At ten frames a second the index is the in point times ten: 12.5 s gives 125 and 3.1 s gives
    // 31. The clip's place on the timeline, 40, must have no influence.
    const struct {
        double inPoint;
        int index;
    } cases[] = {{0, 0}, {12.5, 125}, {3.1, 31}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.inPoint);
        const auto image = cover(CoverClips::clip(counting(), each.inPoint, 40));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), QSize(64, 48));
        EXPECT_EQ(readIndex(*image), each.index);
    }
    // Past the end of the file, or not a number: no frame.
    EXPECT_EQ(cover(CoverClips::clip(counting(), 13)), std::nullopt);
    // NaN compares false with every number, so a plain check against the end of the file would not
    // catch it.
    EXPECT_EQ(cover(CoverClips::clip(counting(), std::nan(""))), std::nullopt);
}

TEST_F(VideoCoverTest, CoversAreUprightAndFitInsideTheCoverSizeWithoutEnlarging)
{
    // The cover must fit into 480 by 300. 960 x 540 is halved by its width and 400 x 600 by its
    // height. The phone movie is 360 x 640 once upright; scaled by 300 / 640 its width is 168.75,
    // rounded to 169. 320 x 200 already fits and stays as it is.
    const struct {
        QString name;
        int width;
        int height;
        double rotation;
        QSize cover;
    } cases[] = {
        {QStringLiteral("small.mp4"), 320, 200, 0, {320, 200}},
        {QStringLiteral("wide.mp4"), 960, 540, 0, {480, 270}},
        {QStringLiteral("tall.mp4"), 400, 600, 0, {200, 300}},
        {QStringLiteral("phone.mp4"), 640, 360, 90, {169, 300}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name.toStdString());
        // Only the upper half is light, so a picture that has the right size but is turned the
        // wrong way is still caught.
        const QString path =
            CoverClips::write(file(each.name), each.width, each.height, 30, 2, each.rotation, CoverClips::paintUpperHalf);
        const auto image = cover(CoverClips::clip(path));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), each.cover);
        if (each.rotation == 90) {
            // The stored top turns to the right.
            EXPECT_TRUE(CoverClips::lightAt(*image, 0.75, 0.5));
            EXPECT_FALSE(CoverClips::lightAt(*image, 0.25, 0.5));
        } else {
            EXPECT_TRUE(CoverClips::lightAt(*image, 0.5, 0.25));
            EXPECT_FALSE(CoverClips::lightAt(*image, 0.5, 0.75));
        }
    }
}

TEST_F(VideoCoverTest, MissingOrUnreadableMediaGivesNoFrame)
{
    VideoClip missing = CoverClips::clip(counting());
    missing.source.path = file(QStringLiteral("gone.mp4"));
    // With the path changed and the bookmark cleared, nothing in the source refers to the existing
    // movie any more.
    missing.source.bookmark.clear();
    EXPECT_EQ(cover(missing), std::nullopt);

    QFile text(file(QStringLiteral("notes.mp4")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie");
    // Closing writes the text out before the extraction opens the file.
    text.close();
    EXPECT_EQ(cover(CoverClips::clip(text.fileName())), std::nullopt);
}

TEST_F(VideoCoverTest, REDClipsAreDecodedSmallAndScaledToAtMost480Wide)
{
    // 8192 wide becomes 480, and 4320 * 480 / 8192 = 253.125 gives a height of 253. The small clip
    // is not enlarged.
    const struct {
        int width;
        int height;
        QSize cover;
    } cases[] = {{8192, 4320, {480, 253}}, {320, 160, {320, 160}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.width);
        VideoClip clip = CoverClips::clip(redClip(each.width, each.height), 1.0);
        // Makes sure that the clip takes the RED path, as an ordinary movie would not test it.
        ASSERT_TRUE(clip.source.isRED());
        const auto image = cover(clip);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), each.cover);
        // Frame 24, the one at 1 s.
        EXPECT_EQ(qRed(image->pixel(image->width() / 2, image->height() / 2)), 24);
    }
}

TEST_F(VideoCoverTest, ARedClipOutsideRec709OrUnreadableGivesNoFrame)
{
    // The clip itself can be read, so the output space set next is the one reason for getting no
    // frame.
    VideoClip clip = CoverClips::clip(redClip(640, 320));
    clip.raw.output = REDOutputSpace::srgb;
    EXPECT_EQ(cover(clip), std::nullopt);

    clip.raw.output = REDOutputSpace::rec709;
    clip.inPoint = 10; // past the clip's 2 s
    EXPECT_EQ(cover(clip), std::nullopt);

    QFile broken(clip.source.path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a clip");
    broken.close();
    // Back inside the clip, so the in point no longer explains the missing frame and the
    // overwritten file must.
    clip.inPoint = 0;
    EXPECT_EQ(cover(clip), std::nullopt);
}

TEST_F(VideoCoverTest, ALoaderClearsAtOnceWithoutClipsAndKeepsOnlyTheLatestRun)
{
    ProjectVideoCoverLoader loader;
    QSignalSpy changes(&loader, &ProjectVideoCoverLoader::imageChanged);
    CreationProject project(QStringLiteral("Teaser"), CreationKind::video);
    project.revision = QUuid::createUuid();
    loader.load(project);
    // Nothing to decode means no background run: the loader is done when load() returns, and it
    // still takes over the project's revision.
    EXPECT_FALSE(loader.running());
    EXPECT_EQ(loader.image(), std::nullopt);
    EXPECT_EQ(loader.revision(), project.revision);

    // Two saves in quick succession: only the second one's frame reaches the cover.
    project.video.clips = {CoverClips::clip(counting(), 1)};
    project.revision = QUuid::createUuid();
    loader.load(project);
    project.video.clips = {CoverClips::clip(counting(), 2)};
    project.revision = QUuid::createUuid();
    loader.load(project);
    ASSERT_TRUE(waitForRun(loader));
    ASSERT_TRUE(loader.image());
    // In point 2 at ten frames a second is frame 20. The superseded run would have given 10.
    EXPECT_EQ(readIndex(*loader.image()), 20);
    // A single change for three loads: the first went from no image to no image, and the second
    // was superseded.
    EXPECT_EQ(changes.size(), 1);
    // The superseded run is still dropped when it ends later.
    settle();
    EXPECT_EQ(readIndex(*loader.image()), 20);
    EXPECT_EQ(changes.size(), 1);

    // The source file deleted, then a save: the symbol again. The frame stays until the run ends.
    ASSERT_TRUE(QFile::remove(counting()));
    project.revision = QUuid::createUuid();
    loader.load(project);
    // The old cover stays visible during the run, so a save does not make it flicker.
    EXPECT_TRUE(loader.image());
    ASSERT_TRUE(waitForRun(loader));
    EXPECT_EQ(loader.image(), std::nullopt);

    // All clips removed: cleared at once.
    project.video.clips = {CoverClips::clip(CoverClips::write(file(QStringLiteral("other.mp4")), 64, 48, 10, 2))};
    // The revision is the same as in the load before, yet the new clip is read: load() does not
    // skip a project because its revision is known.
    loader.load(project);
    ASSERT_TRUE(waitForRun(loader));
    ASSERT_TRUE(loader.image());
    project.video.clips.clear();
    loader.load(project);
    // Read without waiting, since removing the clips must clear the cover inside load() itself.
    EXPECT_EQ(loader.image(), std::nullopt);
}
