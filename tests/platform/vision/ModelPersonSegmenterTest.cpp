/*
 * Exercises the network-based segmenter from the raw ONNX graphs, compared with stored reference
 * outputs, up to complete masks for photographs and drawn scenes. The mask arrives at the size of
 * the chosen model, so maskOf scales it to the picture before personShare measures boxes given in
 * picture pixels. Further tests pin when a probability map counts as a person, and how bad model
 * files and unsuitable pictures fail. The last one counts the threads of the process around two
 * runs. Reference tensors and photographs are read from disk and must be in place beforehand.
 */
#include "platform/vision/ModelPersonSegmenter.h"
#include "platform/vision/VisionError.h"

#include "support/FailureMessage.h"
#include "support/TestPhotographs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Reads a raw dump of floats in the machine's own byte order. A file that cannot be opened gives
// an empty vector, which the callers' size checks turn into a failure. Bytes left over after the
// last whole float are dropped.
std::vector<float> readFloats(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> values(static_cast<size_t>(bytes.size()) / sizeof(float));
    // Copying avoids reading floats through a char pointer, which would depend on alignment and
    // break the aliasing rules.
    std::memcpy(values.data(), bytes.constData(), values.size() * sizeof(float));
    return values;
}

// The segmenter's mask scaled to the picture it was given.
cv::Mat maskOf(ModelPersonSegmenter& segmenter, const cv::Mat& picture)
{
    // The boxes in the tests are in picture pixels, while segment answers in model pixels: a 512 ×
    // 512 photograph comes back as 256 × 256.
    const cv::Mat mask = segmenter.segment(picture);
    cv::Mat scaled;
    cv::resize(mask, scaled, picture.size(), 0, 0, cv::INTER_LINEAR);
    return scaled;
}

// Takes the count from the kernel's status file, so threads started by any library are included.
// Without that file or its Threads line the answer is -1.
int threadCount()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

} // namespace

// The converted network against a direct evaluation of the original graph, on the astronaut
// photograph scaled to each model's input.
TEST(ModelPersonSegmenter, ConvertedNetworksMatchTheOriginalGraphs)
{
    // The size is width by height, and both files must match it: 256 × 144 means 110592 input
    // floats for three channels and 36864 output floats for one.
    struct Case {
        const char* model;
        const char* reference;
        cv::Size size;
    };
    const Case cases[] = {
        {ModelPersonSegmenter::squareModelName(), "selfie_segmentation", {256, 256}},
        {ModelPersonSegmenter::landscapeModelName(), "selfie_segmentation_landscape", {256, 144}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const QString prefix = QStringLiteral(VT_SEGMENTATION_REFERENCE_DIR "/") + QString::fromLatin1(c.reference);
        const std::vector<float> input = readFloats(prefix + QStringLiteral(".input.f32"));
        const std::vector<float> expected = readFloats(prefix + QStringLiteral(".output.f32"));
        // These checks come before the raw pointers are used. A missing reference file shows up
        // here as a size of 0 instead of a read past the end of the vector.
        ASSERT_EQ(input.size(), static_cast<size_t>(c.size.area() * 3));
        ASSERT_EQ(expected.size(), static_cast<size_t>(c.size.area()));

        // The reference input is NHWC; the network reads NCHW.
        const cv::Mat nhwc(c.size, CV_32FC3, const_cast<float*>(input.data()));
        // The graph is loaded directly, past the segmenter, so a difference can come from the
        // network alone and not from scaling or thresholds.
        cv::dnn::Net net = cv::dnn::readNetFromONNX(
            QDir(ModelPersonSegmenter::defaultModelFolder()).filePath(QString::fromLatin1(c.model)).toStdString());
        // With its default arguments blobFromImage neither scales nor shifts the values; it just
        // splits the interleaved channels into planes. The matrix it reads is a view of input,
        // which therefore has to outlive this call.
        net.setInput(cv::dnn::blobFromImage(nhwc));
        const cv::Mat output = net.forward();
        // The loop below indexes both buffers with one counter, so their lengths must agree first.
        ASSERT_EQ(output.total(), expected.size());

        double largest = 0, low = 1, high = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            // The worst single pixel counts, not an average that could hide a local error.
            largest = std::max(largest, static_cast<double>(std::abs(output.ptr<float>()[i] - expected[i])));
            low = std::min(low, static_cast<double>(expected[i]));
            high = std::max(high, static_cast<double>(expected[i]));
        }
        EXPECT_LE(largest, 1e-4);
        // A meaningful comparison: the picture holds both a person and background.
        EXPECT_LT(low, 0.01);
        EXPECT_GT(high, 0.99);
    }
}

TEST(ModelPersonSegmenter, MasksPeopleInPhotographsAndNotTheirBackground)
{
    struct Case {
        const char* photograph;
        cv::Rect crop; // empty: the whole photograph
        cv::Size modelSize;
        // Both lists are in pixels of the picture after cropping. The boxes stay clear of the
        // outline, where the mask may be soft or slightly displaced.
        std::vector<cv::Rect> person;
        std::vector<cv::Rect> background;
    };
    const Case cases[] = {
        // Head and shoulders, in colour.
        {"astronaut.png", {}, {256, 256}, {{190, 50, 70, 70}, {60, 250, 240, 250}},
         {{0, 0, 60, 60}, {450, 0, 62, 60}, {400, 40, 40, 160}}},
        // Greyscale, bent over a camera close to the lens: the case a whole-body detector misses.
        {"camera.png", {}, {256, 256}, {{190, 80, 60, 60}, {40, 200, 100, 280}},
         {{350, 0, 162, 120}, {380, 380, 132, 132}, {0, 0, 100, 60}}},
        // A landscape crop of the same photograph goes to the landscape model.
        {"camera.png", {0, 40, 512, 288}, {256, 144}, {{190, 40, 60, 60}, {40, 160, 100, 120}},
         {{350, 0, 162, 80}, {0, 0, 100, 20}}},
    };
    ModelPersonSegmenter segmenter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photograph);
        cv::Mat picture = testPhotograph(c.photograph);
        ASSERT_FALSE(picture.empty()) << "python3-skimage's photographs are missing; run tools/deps";
        // A crop is a view that keeps the photograph's row stride; clone gives it continuous
        // pixels of its own. The 512 × 288 crop has the same 16:9 shape as the 256 × 144 model.
        if (!c.crop.empty())
            picture = picture(c.crop).clone();
        EXPECT_EQ(segmenter.segment(picture).size(), c.modelSize);
        const cv::Mat mask = maskOf(segmenter, picture);
        for (const cv::Rect& box : c.person)
            EXPECT_GT(personShare(mask, box), 0.9) << box;
        for (const cv::Rect& box : c.background)
            EXPECT_LT(personShare(mask, box), 0.05) << box;
    }
}

TEST(ModelPersonSegmenter, ScenesWithoutPeopleGiveAnAllBackgroundMask)
{
    ModelPersonSegmenter segmenter;
    std::vector<cv::Mat> scenes;
    scenes.push_back(testPhotograph("rocket.jpg")); // a launch pad at dusk
    scenes.push_back(testPhotograph("brick.png"));
    ASSERT_FALSE(scenes[0].empty()) << "python3-skimage's photographs are missing; run tools/deps";
    // A single pixel, a tall strip and a wide strip stretch the scaling to the model's input as
    // far as it goes; the last size is an ordinary picture.
    for (const cv::Size size : {cv::Size(1, 1), cv::Size(7, 300), cv::Size(1024, 20), cv::Size(240, 180)}) {
        cv::Mat picture(size, CV_8UC4, cv::Scalar(90, 140, 200, 255));
        cv::rectangle(picture, {size.width / 4, size.height / 4}, {size.width / 2, size.height / 2},
                      cv::Scalar(20, 20, 20, 255), cv::FILLED);
        scenes.push_back(picture);
    }
    for (const cv::Mat& scene : scenes) {
        const cv::Mat mask = segmenter.segment(scene);
        ASSERT_EQ(mask.type(), CV_8UC1);
        EXPECT_EQ(cv::countNonZero(mask), 0) << scene.size();
    }
}

// Presence takes both conditions at once. Of the 10000 pixels, 50 at 1.0 are too few and 5000 at
// 0.6 are too unsure, while 100 at 0.95 are enough.
TEST(ModelPersonSegmenter, PresenceNeedsAnAreaAndAClearPeak)
{
    struct Case {
        const char* name;
        double share;  // of the map at `level`
        float level;
        bool present;
    };
    const Case cases[] = {
        {"nothing", 0, 0, false},
        {"a sure speck", 0.005, 1.0f, false},
        {"a sure one per cent", 0.01, 0.95f, true},
        {"a large but unsure area", 0.5, 0.6f, false},
        {"a large sure area", 0.5, 0.99f, true},
    };
    for (const Case& c : cases) {
        cv::Mat map(100, 100, CV_32FC1, cv::Scalar(0.1));
        // Adding 0.5 rounds to the nearest pixel. Plain truncation could lose one when a product
        // such as 0.01 × 10000 lands just below 100, and that case sits close to the area limit.
        const int pixels = static_cast<int>(c.share * map.total() + 0.5);
        // reshape gives a view of the map as one row of 10000 pixels, so the first ones can be set
        // as a single range and the values land in map itself. A count of 0 selects an empty range
        // and changes nothing.
        map.reshape(1, 1).colRange(0, pixels).setTo(c.level);
        EXPECT_EQ(ModelPersonSegmenter::personPresent(map), c.present) << c.name;
    }
    EXPECT_FALSE(ModelPersonSegmenter::personPresent(cv::Mat()));
}

TEST(ModelPersonSegmenter, MissingOrDamagedModelsFailWithASentence)
{
    const QString message = QStringLiteral("the person-segmentation model could not be loaded");
    const cv::Mat picture(64, 64, CV_8UC4, cv::Scalar::all(128));

    QTemporaryDir empty;
    // The folder is never created. Construction stands outside the checked call, so it has to
    // succeed; the failure belongs to segment.
    ModelPersonSegmenter missing(empty.filePath(QStringLiteral("models")));
    EXPECT_EQ(failureMessage<VisionError>([&] { missing.segment(picture); }), message);

    // An empty file, plain text and 4096 equal bytes can fail at different points of loading, yet
    // each must end in the same sentence.
    for (const QByteArray& content : {QByteArray(), QByteArray("not a network"), QByteArray(4096, '\x08')}) {
        QTemporaryDir folder;
        // The picture is square, so the square model is the one that has to be damaged.
        QFile file(folder.filePath(QString::fromLatin1(ModelPersonSegmenter::squareModelName())));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content to disk before the segmenter opens the file by its path.
        file.close();
        ModelPersonSegmenter damaged(folder.path());
        EXPECT_EQ(failureMessage<VisionError>([&] { damaged.segment(picture); }), message) << content.size();
    }
}

TEST(ModelPersonSegmenter, RefusesPicturesItWasNotMadeFor)
{
    ModelPersonSegmenter segmenter;
    const QString message = QStringLiteral("the picture is not an 8-bit RGBA image of at most 1024 pixels");
    const cv::Mat wide(4, 1025, CV_8UC4, cv::Scalar::all(0));
    const cv::Mat tall(1025, 4, CV_8UC4, cv::Scalar::all(0));
    const cv::Mat threeChannels(32, 32, CV_8UC3, cv::Scalar::all(0));
    // One pixel too many in either direction, a missing alpha channel and no picture at all share
    // one message.
    for (const cv::Mat& picture : {wide, tall, threeChannels, cv::Mat()})
        EXPECT_EQ(failureMessage<VisionError>([&] { segmenter.segment(picture); }), message);
    EXPECT_EQ(failureMessage<VisionError>([&] { segmenter.segment(cv::Mat(1024, 1024, CV_8UC4, cv::Scalar::all(0))); }),
              QStringLiteral("<no failure>"));
}

// The network runs on OpenCV's pool: with OpenCV, and so the image layer, limited to one thread it
// starts no threads of its own.
TEST(ModelPersonSegmenter, RunsOnTheThreadsOfTheImageLayer)
{
    // Read first: Qt converts large pictures on its own pool.
    const cv::Mat picture = testPhotograph("astronaut.png");
    ASSERT_FALSE(picture.empty());
    // The thread limit is global to the process, so it is kept here and put back at the end for
    // the tests that follow.
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    // Counted after the limit is set and before the segmenter exists, so threads that loading or
    // running a network starts and keeps would raise the second count.
    const int before = threadCount();
    ModelPersonSegmenter segmenter;
    segmenter.segment(picture);
    segmenter.segment(picture(cv::Rect(0, 0, 512, 300)).clone());
    EXPECT_EQ(threadCount(), before);
    cv::setNumThreads(threads);
}
