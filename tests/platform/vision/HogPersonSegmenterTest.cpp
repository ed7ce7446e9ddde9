/*
 * Checks the segmenter against pictures drawn in memory, so the true outline is known pixel by
 * pixel. One test compares detection and mask with a figure on a plain backdrop, and another
 * demands a blank mask for scenes that hold just a dark box. The last pins the size and format
 * limits together with the message they give.
 */
#include "platform/vision/HogPersonSegmenter.h"
#include "platform/vision/VisionError.h"

#include "support/FailureMessage.h"
#include "support/PersonFigure.h"

#include <gtest/gtest.h>

namespace {

// The figure's pixels: everything that differs from the backdrop.
cv::Mat figurePixels(const cv::Mat& picture)
{
    cv::Mat backdrop;
    // Equal lower and upper bounds select exactly the backdrop's colour; comparing the result with
    // 0 then inverts it, giving 255 on the figure.
    cv::inRange(picture, cv::Scalar(220, 210, 200, 255), cv::Scalar(220, 210, 200, 255), backdrop);
    return backdrop == 0;
}

} // namespace

TEST(HogPersonSegmenter, FindsAStandingFigureAndMasksIt)
{
    const cv::Mat picture = personFigurePicture(320, 320, 192);
    HogPersonSegmenter segmenter;

    const std::vector<cv::Rect> people = segmenter.detectPeople(picture);
    ASSERT_EQ(people.size(), 1u);
    EXPECT_TRUE(people[0].contains({160, 160})) << people[0];

    const cv::Mat mask = segmenter.segment(picture);
    ASSERT_EQ(mask.type(), CV_8UC1);
    ASSERT_EQ(mask.size(), picture.size());
    const cv::Mat figure = figurePixels(picture);
    const int figureArea = cv::countNonZero(figure);
    // Thresholding at 127 turns a soft mask into 0 or 255, so it can be combined bitwise with the
    // figure. More than 80 % of the figure must be covered, and the spill outside must stay below
    // a fifth of its area.
    const int covered = cv::countNonZero(figure & (mask > 127));
    const int spilled = cv::countNonZero(~figure & (mask > 127));
    EXPECT_GT(covered, figureArea * 8 / 10);
    EXPECT_LT(spilled, figureArea / 5);
    EXPECT_EQ(mask.at<uchar>(120, 160), 255); // chest
    EXPECT_EQ(mask.at<uchar>(0, 0), 0);
    EXPECT_EQ(mask.at<uchar>(319, 319), 0);
}

TEST(HogPersonSegmenter, EmptyScenesGiveAnAllBackgroundMaskOfTheirOwnSize)
{
    HogPersonSegmenter segmenter;
    // At 1 × 1 both corners of the box round down to (0, 0), so the whole scene is dark.
    for (const cv::Size size : {cv::Size(1, 1), cv::Size(7, 300), cv::Size(1024, 20), cv::Size(240, 180)}) {
        cv::Mat picture(size, CV_8UC4, cv::Scalar(90, 140, 200, 255));
        cv::rectangle(picture, {size.width / 4, size.height / 4}, {size.width / 2, size.height / 2},
                      cv::Scalar(20, 20, 20, 255), cv::FILLED);
        const cv::Mat mask = segmenter.segment(picture);
        ASSERT_EQ(mask.type(), CV_8UC1);
        EXPECT_EQ(mask.size(), size);
        EXPECT_EQ(cv::countNonZero(mask), 0) << size;
    }
}

TEST(HogPersonSegmenter, RefusesPicturesItWasNotMadeFor)
{
    HogPersonSegmenter segmenter;
    const QString message = QStringLiteral("the picture is not an 8-bit RGBA image of at most 1024 pixels");
    const cv::Mat wide(4, 1025, CV_8UC4, cv::Scalar::all(0));
    const cv::Mat tall(1025, 4, CV_8UC4, cv::Scalar::all(0));
    const cv::Mat threeChannels(32, 32, CV_8UC3, cv::Scalar::all(0));
    for (const cv::Mat& picture : {wide, tall, threeChannels, cv::Mat()})
        EXPECT_EQ(failureMessage<VisionError>([&] { segmenter.segment(picture); }), message);
    // The limit is inclusive: 1024 on both sides passes.
    EXPECT_EQ(failureMessage<VisionError>([&] { segmenter.segment(cv::Mat(1024, 1024, CV_8UC4, cv::Scalar::all(0))); }),
              QStringLiteral("<no failure>"));
}
