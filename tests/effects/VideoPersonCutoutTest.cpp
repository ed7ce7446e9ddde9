#include "effects/VideoBackgroundEffects.h"
#include "effects/VideoEffectRenderer.h"
#include "model/VideoEffectError.h"

#include "platform/image/ImageConversion.h"
#include "platform/vision/ModelPersonSegmenter.h"
#include "platform/vision/PersonSegmenter.h"
#include "platform/vision/VisionError.h"

#include "support/FailureMessage.h"
#include "support/FrameImageSamples.h"
#include "support/TestPhotographs.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QString sizeMessage = QStringLiteral("The person-cutout frame has an unsupported size.");

// Stands in for the segmentation: records the pictures it is handed and answers with `answer`.
class StandInSegmenter : public PersonSegmenter {
public:
    // Unless a test replaces it, the whole picture counts as person: a white mask of the picture's
    // own size.
    std::function<cv::Mat(const cv::Mat&)> answer = [](const cv::Mat& rgba) {
        return cv::Mat(rgba.size(), CV_8UC1, cv::Scalar(255));
    };
    std::vector<cv::Size> sizes;
    std::vector<cv::Vec4b> topLeftPixels;

    cv::Mat segment(const cv::Mat& rgba) override
    {
        // Recording comes before the answer, so a call whose answer throws is still counted.
        // Reading pixel (0, 0) requires a non-empty picture with four 8-bit channels.
        sizes.push_back(rgba.size());
        topLeftPixels.push_back(rgba.at<cv::Vec4b>(0, 0));
        return answer(rgba);
    }
};

// Installs a stand-in for one test and restores the built-in segmentation afterwards.
class PersonCutoutTest : public ::testing::Test {
protected:
    void SetUp() override { VideoBackgroundEffects::setPersonSegmenter(standIn); }
    void TearDown() override { VideoBackgroundEffects::setPersonSegmenter(nullptr); }

    // Shared ownership lets the fixture go on reading the records and swapping `answer` after the
    // segmenter has been installed.
    std::shared_ptr<StandInSegmenter> standIn = std::make_shared<StandInSegmenter>();
};

FrameImage grey(const PixelRect& extent)
{
    return FrameImage::filled(extent, opaque(0.5f, 0.5f, 0.5f));
}

} // namespace

TEST_F(PersonCutoutTest, FrameSizesOutsideOneTo8192FailBeforeSegmenting)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The frame itself is fine, so the refusal can only come from the render size. The height 0.5
    // is refused although rounding up would make it 1: the limit applies to the size as given.
    const FrameImage frame = grey({0, 0, 4, 4});
    for (const Geometry::Size size : {Geometry::Size{8193, 10}, Geometry::Size{10, 8193}, Geometry::Size{10, 0.5},
                                      Geometry::Size{0, 10}, Geometry::Size{-4, 4}, Geometry::Size{infinity, 10},
                                      Geometry::Size{10, nan}}) {
        EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoBackgroundEffects::personMask(frame, size); }), sizeMessage)
            << size.width << " x " << size.height;
        EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoBackgroundEffects::personCutout(frame, size); }),
                  sizeMessage);
    }
    // Not one of the bad sizes got as far as segmentation.
    EXPECT_TRUE(standIn->sizes.empty());
}

TEST_F(PersonCutoutTest, SegmentsAtMost1024PixelsAndReturnsTheFrameExtent)
{
    // `picture` is the size segmentation should see. When the longer side exceeds 1024, both sides
    // are divided by the same factor: 2048 × 16 has factor 2 and becomes 1024 × 8, while 3 × 8192
    // has factor 8, so its width of 0.375 rounds up to 1.
    struct Case {
        Geometry::Size size;
        cv::Size picture;
    };
    const Case cases[] = {
        {{1, 1}, {1, 1}},
        {{640, 360}, {640, 360}},     // scale factor 1
        {{1024, 30}, {1024, 30}},
        {{2048, 16}, {1024, 8}},
        {{8192, 4}, {1024, 1}},       // 4 / 8 rounds up to one row
        {{3, 8192}, {1, 1024}},
        {{100.5, 20}, {101, 20}},     // fractional sides: the extent holds the whole rectangle
    };
    const FrameImage frame = grey({0, 0, 16, 16});
    for (const Case& c : cases) {
        // The cutout call at the end of each round segments too, so the records are emptied before
        // the single call counted below.
        standIn->sizes.clear();
        const FrameImage mask = VideoBackgroundEffects::personMask(frame, c.size);
        ASSERT_EQ(standIn->sizes.size(), 1u);
        EXPECT_EQ(standIn->sizes[0], c.picture) << c.size.width << " x " << c.size.height;
        // The result covers the render size rounded up to whole pixels, not the 16 × 16 frame or
        // the reduced picture. For 8192 × 4 the mask is again 8192 wide, although segmentation saw
        // 1024 columns.
        const PixelRect expected{0, 0, static_cast<int>(std::ceil(c.size.width)), static_cast<int>(std::ceil(c.size.height))};
        EXPECT_EQ(mask.extent(), expected);
        EXPECT_EQ(VideoBackgroundEffects::personCutout(frame, c.size).extent(), expected);
    }
}

TEST_F(PersonCutoutTest, MaskIsScaledPerAxisAndKeepsItsOrientation)
{
    // Segmentation answers at its own 2 × 2 resolution, top row first: people top left and bottom right.
    standIn->answer = [](const cv::Mat&) { return cv::Mat((cv::Mat_<uchar>(2, 2) << 255, 0, 0, 255)); };
    // The picture handed over is top row first too: a frame white at the top reaches it as white row 0.
    const FrameImage frame = makeImage({0, 0, 40, 20}, [](int, int y) { return y >= 10 ? opaque(1, 1, 1) : opaque(0, 0, 0); });
    // Each mask pixel has to cover 20 × 10 result pixels, a different factor per axis. The points
    // checked below lie near the corners, further out than the centres of the mask pixels, so
    // blending between neighbours does not affect them.
    const FrameImage mask = VideoBackgroundEffects::personMask(frame, {40, 20});
    EXPECT_EQ(standIn->topLeftPixels.at(0), cv::Vec4b(255, 255, 255, 255));
    ASSERT_EQ(mask.extent(), (PixelRect{0, 0, 40, 20}));
    EXPECT_PIXEL_NEAR(mask.pixel(2, 18), opaque(1, 1, 1), 1e-6f); // top left
    EXPECT_PIXEL_NEAR(mask.pixel(38, 1), opaque(1, 1, 1), 1e-6f); // bottom right
    EXPECT_PIXEL_NEAR(mask.pixel(38, 18), opaque(0, 0, 0), 1e-6f);
    EXPECT_PIXEL_NEAR(mask.pixel(2, 1), opaque(0, 0, 0), 1e-6f);
}

TEST_F(PersonCutoutTest, CutoutKeepsTheFrameWhereTheMaskIsWhite)
{
    // People on the left half of the picture.
    standIn->answer = [](const cv::Mat& rgba) {
        // The mask is built from the size of the picture handed over. With 30 columns the white
        // part is columns 0 to 14, so x = 3 is kept and x = 27 is cleared.
        cv::Mat mask(rgba.size(), CV_8UC1, cv::Scalar(0));
        mask.colRange(0, rgba.cols / 2).setTo(255);
        return mask;
    };
    // An alpha of 0.5 shows that a kept pixel retains the frame's own transparency and does not
    // take the mask's opacity.
    const Rgba colour{0.3f, 0.2f, 0.1f, 0.5f};
    // The frame's content covers only part of the rectangle; the rest of the result is clear.
    const FrameImage frame = FrameImage::filled({0, 4, 30, 12}, colour);
    // The frame fills y = 4 to 15. The points (3, 1) and (3, 18) lie in the white half of the mask
    // but below and above that band, so they come out clear because the frame has nothing there.
    const FrameImage cutout = VideoBackgroundEffects::personCutout(frame, {30, 20});
    ASSERT_EQ(cutout.extent(), (PixelRect{0, 0, 30, 20}));
    EXPECT_PIXEL_NEAR(cutout.pixel(3, 8), colour, 1e-6f);
    EXPECT_PIXEL_NEAR(cutout.pixel(27, 8), Rgba{}, 1e-6f);
    EXPECT_PIXEL_NEAR(cutout.pixel(3, 1), Rgba{}, 1e-6f);
    EXPECT_PIXEL_NEAR(cutout.pixel(3, 18), Rgba{}, 1e-6f);

    // The slot passes the render size through.
    VideoEffectSlot slot(VideoEffectKind::personCutout);
    const FrameImage viaSlot = VideoEffectRenderer::apply(slot, frame, {30, 20}, 0);
    EXPECT_EQ(viaSlot.extent(), cutout.extent());
    EXPECT_PIXEL_NEAR(viaSlot.pixel(3, 8), colour, 1e-6f);
}

TEST_F(PersonCutoutTest, SegmentationFailuresReachTheCallerAndReleaseTheLock)
{
    const FrameImage frame = grey({0, 0, 8, 8});
    // The error's text is embedded in the effect's own sentence, which supplies the full stop
    // after it.
    standIn->answer = [](const cv::Mat&) -> cv::Mat { throw VisionError(QStringLiteral("the detector ran out of memory")); };
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoBackgroundEffects::personCutout(frame, {8, 8}); }),
              QStringLiteral("Person cutout could not run on this computer: the detector ran out of memory. Bypass this "
                             "effect to continue."));

    // An empty matrix and one of the right size but with float pixels are both treated as no mask.
    for (const cv::Mat& noMask : {cv::Mat(), cv::Mat(8, 8, CV_32FC1, cv::Scalar(1))}) {
        // The lambda refers to the loop variable and is valid for this round alone; it is replaced
        // before segmentation is called again.
        standIn->answer = [&](const cv::Mat&) { return noMask; };
        EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoBackgroundEffects::personMask(frame, {8, 8}); }),
                  QStringLiteral("Person cutout returned no mask. Bypass this effect to continue."));
    }

    standIn->answer = [](const cv::Mat& rgba) { return cv::Mat(rgba.size(), CV_8UC1, cv::Scalar(255)); };
    // If a failed call had kept the lock, this one would hang instead of returning the grey pixel.
    EXPECT_PIXEL_NEAR(VideoBackgroundEffects::personCutout(frame, {8, 8}).pixel(4, 4), opaque(0.5f, 0.5f, 0.5f), 1e-6f);
}

TEST_F(PersonCutoutTest, ConcurrentRequestsAreServedOneAfterTheOther)
{
    std::atomic<int> inside = 0, mostInside = 0, served = 0;
    standIn->answer = [&](const cv::Mat& rgba) {
        // `++inside` returns the count including this call, so any overlap gives at least 2. The
        // loop below raises the maximum without losing another thread's update: a failed exchange
        // reloads `most`, and the loop ends once the stored maximum is no longer smaller.
        const int now = ++inside;
        int most = mostInside.load();
        while (now > most && !mostInside.compare_exchange_weak(most, now)) {
        }
        // Staying inside for a few milliseconds gives the other threads time to enter, so missing
        // serialisation would show up in `mostInside`.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --inside;
        ++served;
        return cv::Mat(rgba.size(), CV_8UC1, cv::Scalar(255));
    };
    // The stand-in's own records are not thread-safe; the lock around segmentation makes them safe.
    const FrameImage frame = grey({0, 0, 16, 16});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 3; ++i)
                VideoBackgroundEffects::personMask(frame, {16, 16});
        });
    for (std::thread& thread : threads)
        thread.join();
    // Four threads with three requests each make 12. The records can be read without a lock here
    // because all threads have been joined.
    EXPECT_EQ(served, 12);
    EXPECT_EQ(mostInside, 1);
    EXPECT_EQ(standIn->sizes.size(), 12u);
}

namespace {

// Returns a null frame when the photograph cannot be read; callers must assert on that before
// using it.
FrameImage photographFrame(const char* fileName)
{
    const cv::Mat pixels = testPhotograph(fileName);
    if (pixels.empty())
        return {};
    // This QImage borrows the matrix's memory, so `pixels` has to outlive it. The row length is
    // passed explicitly because matrix rows may be padded.
    const QImage picture(pixels.data, pixels.cols, pixels.rows, static_cast<qsizetype>(pixels.step),
                         QImage::Format_RGBA8888);
    return ImageConversion::fromQImage(picture);
}

} // namespace

// A man bent over a camera close to the lens, which a whole-body detector does not find.
TEST(PersonCutout, BuiltInSegmentationCutsOutAPersonCloseToTheCamera)
{
    const FrameImage frame = photographFrame("camera.png");
    ASSERT_FALSE(frame.isNull()) << "python3-skimage's photographs are missing; run tools/deps";
    const FrameImage cutout = VideoBackgroundEffects::personCutout(frame, {512, 512});
    ASSERT_EQ(cutout.extent(), (PixelRect{0, 0, 512, 512}));
    // Rows count from the bottom: the head and the coat are kept, sky and grass cleared.
    for (const auto& [x, y] : {std::pair{220, 400}, std::pair{90, 200}, std::pair{60, 100}})
        EXPECT_PIXEL_NEAR(cutout.pixel(x, y), frame.pixel(x, y), 2e-2f) << x << ", " << y;
    // The model's mask need not be exactly black or white, hence a small allowance here and the
    // wide colour tolerance above.
    for (const auto& [x, y] : {std::pair{450, 480}, std::pair{460, 60}, std::pair{20, 500}})
        EXPECT_LT(cutout.pixel(x, y).a, 0.05f) << x << ", " << y;
}

TEST(PersonCutout, BuiltInSegmentationClearsAFrameWithoutPeople)
{
    const FrameImage frame = photographFrame("rocket.jpg");
    ASSERT_FALSE(frame.isNull()) << "python3-skimage's photographs are missing; run tools/deps";
    const FrameImage mask = VideoBackgroundEffects::personMask(frame, {640, 427});
    ASSERT_EQ(mask.extent(), (PixelRect{0, 0, 640, 427}));
    // `countNonZero` accepts a single channel, so one is extracted from the mask first. The count
    // must be exactly 0: even a faint trace of a person in an empty scene fails.
    cv::Mat grey;
    cv::extractChannel(mask.mat(), grey, 0);
    EXPECT_EQ(cv::countNonZero(grey), 0);
}

TEST_F(PersonCutoutTest, AMissingModelGivesTheEffectsFailureSentence)
{
    // Installing happens outside the checked call, so the test also requires that the missing
    // model is reported when a cutout is requested and not while the segmenter is being set up.
    VideoBackgroundEffects::setPersonSegmenter(std::make_shared<ModelPersonSegmenter>(QStringLiteral("/nonexistent/models")));
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoBackgroundEffects::personCutout(grey({0, 0, 8, 8}), {8, 8}); }),
              QStringLiteral("Person cutout could not run on this computer: the person-segmentation model could not be "
                             "loaded. Bypass this effect to continue."));
}
