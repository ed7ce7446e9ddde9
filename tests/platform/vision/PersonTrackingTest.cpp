/*
 * Tests how people are found in a probability map and how a subject is followed from frame to
 * frame. ModelPersonDetector's conversion is fed hand-made maps, then the whole detector is run on
 * a photograph. DetectedPersonTracker gets a scripted detector, so its choice between candidates
 * is tested without a network. CsrtObjectTracker follows a photograph's crop pasted into a plain
 * scene. Boxes and centres are fractions of the picture's width and height, not pixels.
 */
#include "platform/vision/CsrtObjectTracker.h"
#include "platform/vision/DetectedPersonTracker.h"
#include "platform/vision/ModelPersonDetector.h"
#include "platform/vision/ModelPersonSegmenter.h"

#include "support/TestPhotographs.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

namespace {

// A 100 × 50 probability map with blobs of the given value.
cv::Mat mapWith(const std::vector<std::pair<cv::Rect, float>>& blobs)
{
    // OpenCV takes rows before columns here. Blobs are painted in order, so a later one overwrites
    // an earlier one where they meet.
    cv::Mat map = cv::Mat::zeros(50, 100, CV_32FC1);
    for (const auto& [rect, value] : blobs)
        map(rect).setTo(value);
    return map;
}

// Ignores the picture and hands out the prepared answers one per call. Once they are used up it
// reports nobody.
class ScriptedDetector final : public PersonDetector {
public:
    std::vector<std::vector<DetectedPerson>> answers;
    size_t next = 0;
    std::vector<DetectedPerson> detect(const cv::Mat&) override
    {
        return next < answers.size() ? answers[next++] : std::vector<DetectedPerson>{};
    }
};

// The centre is simply the middle of the box, unlike the weighted centre that ModelPersonDetector
// computes.
DetectedPerson personIn(Geometry::Rect box, double confidence = 0.9)
{
    return {confidence, box, {box.midX(), box.midY()}};
}

// A textured subject (a crop of a photograph) over a plain grey 320 × 180 scene at `left`, `top`.
cv::Mat sceneWith(const cv::Mat& subject, int left, int top)
{
    cv::Mat scene(180, 320, CV_8UC4, cv::Scalar(90, 110, 100, 255));
    // Clips the subject to the scene, because a region outside a matrix throws. With left at -10
    // the visible part starts at scene column 0 and is read from subject column 10; a subject
    // wholly outside leaves the scene plain.
    const cv::Rect inside = cv::Rect(left, top, subject.cols, subject.rows) & cv::Rect(0, 0, 320, 180);
    if (inside.area() > 0)
        subject(cv::Rect(inside.x - left, inside.y - top, inside.width, inside.height)).copyTo(scene(inside));
    return scene;
}

} // namespace

TEST(ModelPersonDetector, PeopleAreLargeEnoughPartsOfTheMapAtEvenOdds)
{
    // 1 % of 5000 is 50 pixels: 10 × 5 is a person, 7 × 7 (49) is not; 0.49 is never counted.
    const cv::Mat map = mapWith({{cv::Rect(10, 10, 10, 5), 0.8f},
                                 {cv::Rect(60, 20, 20, 20), 0.6f},
                                 {cv::Rect(40, 40, 7, 7), 0.95f},
                                 {cv::Rect(85, 0, 15, 15), 0.49f}});
    const std::vector<DetectedPerson> people = ModelPersonDetector::people(map);
    ASSERT_EQ(people.size(), 2u);
    // Largest first.
    EXPECT_FLOAT_EQ(float(people[0].confidence), 0.6f);
    // Pixels are divided by the map's size: the 400-pixel blob starts at column 60 of 100 and row
    // 20 of 50, giving 0.6 and 0.4. Half its extent further on lies the centre, at 0.7 and 0.6.
    EXPECT_DOUBLE_EQ(people[0].box.origin.x, 0.6);
    EXPECT_DOUBLE_EQ(people[0].box.origin.y, 0.4);
    EXPECT_DOUBLE_EQ(people[0].box.size.width, 0.2);
    EXPECT_DOUBLE_EQ(people[0].box.size.height, 0.4);
    EXPECT_NEAR(people[0].center.x, 0.7, 1e-9);
    EXPECT_NEAR(people[0].center.y, 0.6, 1e-9);
    EXPECT_FLOAT_EQ(float(people[1].confidence), 0.8f);

    // A map without anything in it and a map without pixels both mean nobody, not an error.
    EXPECT_TRUE(ModelPersonDetector::people(cv::Mat::zeros(50, 100, CV_32FC1)).empty());
    EXPECT_TRUE(ModelPersonDetector::people(cv::Mat()).empty());
}

TEST(ModelPersonDetector, CentreIsWeightedByProbabilityAndPeakIsTheConfidence)
{
    // One part: a left half at 0.6 and a right half at 0.9 pulls the centre right of the box's.
    cv::Mat map = mapWith({{cv::Rect(20, 10, 10, 20), 0.6f}, {cv::Rect(30, 10, 10, 20), 0.9f}});
    const std::vector<DetectedPerson> people = ModelPersonDetector::people(map);
    ASSERT_EQ(people.size(), 1u);
    EXPECT_FLOAT_EQ(float(people[0].confidence), 0.9f);
    // The box ignores the weights: columns 20 to 40 have their middle at 30 of 100.
    EXPECT_NEAR(people[0].box.midX(), 0.3, 1e-9);
    // (0.6 × 25 + 0.9 × 35) / 1.5 = 31 pixels.
    EXPECT_NEAR(people[0].center.x, 0.31, 1e-6);
    EXPECT_NEAR(people[0].center.y, 0.4, 1e-9);
}

TEST(ModelPersonDetector, FindsTheAstronaut)
{
    const cv::Mat photo = testPhotograph("astronaut.png");
    ASSERT_FALSE(photo.empty());
    ModelPersonDetector detector;
    const std::vector<DetectedPerson> people = detector.detect(photo);
    ASSERT_FALSE(people.empty());
    EXPECT_GE(people[0].confidence, 0.9);
    // She stands left of the middle, her head in the upper half.
    EXPECT_GT(people[0].center.x, 0.2);
    EXPECT_LT(people[0].center.x, 0.6);
    EXPECT_GT(people[0].box.size.height, 0.5);
}

TEST(DetectedPersonTracker, FollowsThePersonOverlappingThePreviousBoxMost)
{
    ScriptedDetector detector;
    // The start box spans 0.1 to 0.3 horizontally. The near box shares 0.15 of that width and the
    // touching one just 0.01, while the far box begins at 0.7 and shares nothing.
    const Geometry::Rect start{{0.1, 0.2}, {0.2, 0.5}};
    const Geometry::Rect near{{0.15, 0.2}, {0.2, 0.5}};
    const Geometry::Rect touching{{0.29, 0.2}, {0.2, 0.5}};
    const Geometry::Rect far{{0.7, 0.2}, {0.2, 0.5}};
    detector.answers = {
        {personIn(touching, 0.95), personIn(near, 0.7)}, // the larger overlap wins, not the higher confidence
        {personIn(far)},                                  // nobody overlapping: gone
    };
    DetectedPersonTracker tracker(detector);
    const cv::Mat picture(10, 10, CV_8UC4);
    // start must not ask the detector: it would use up the first answer, and the first update
    // would then see just the far person.
    tracker.start(picture, start);
    const std::optional<TrackedObject> first = tracker.update(picture);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->box, near);
    EXPECT_DOUBLE_EQ(first->confidence, 0.7);
    EXPECT_FALSE(tracker.update(picture));
}

TEST(CsrtObjectTracker, CorrelationOfPatches)
{
    cv::Mat a(32, 32, CV_8UC1);
    cv::randu(a, 0, 255);
    // Halving and adding 60 keeps the values between 60 and 187, so nothing saturates. Rounding to
    // whole numbers is why the result is allowed to miss 1 by 0.01.
    cv::Mat brighter = a * 0.5 + 60;
    cv::Mat inverted = 255 - a;
    const cv::Mat flat(32, 32, CV_8UC1, cv::Scalar(128));
    EXPECT_NEAR(CsrtObjectTracker::correlation(a, a), 1, 1e-9);
    EXPECT_NEAR(CsrtObjectTracker::correlation(a, brighter), 1, 0.01);
    // Opposite patterns correlate at -1, which is reported as 0. A flat patch has no variation to
    // compare and an empty one has no pixels, and both give 0 as well.
    EXPECT_EQ(CsrtObjectTracker::correlation(a, inverted), 0);
    EXPECT_EQ(CsrtObjectTracker::correlation(a, flat), 0);
    EXPECT_EQ(CsrtObjectTracker::correlation(a, cv::Mat()), 0);
}

TEST(CsrtObjectTracker, FollowsAMovingSubjectAndLosesItWhenCovered)
{
    const cv::Mat photo = testPhotograph("chelsea.png");
    ASSERT_FALSE(photo.empty());
    cv::Mat subject;
    // INTER_AREA averages the pixels it merges, so shrinking 200 to 48 keeps the texture free of
    // aliasing.
    cv::resize(photo(cv::Rect(100, 50, 200, 200)), subject, cv::Size(48, 48), 0, 0, cv::INTER_AREA);

    CsrtObjectTracker tracker;
    tracker.start(sceneWith(subject, 40, 60), {{40 / 320.0, 60 / 180.0}, {48 / 320.0, 48 / 180.0}});
    for (int step = 1; step <= 10; ++step) {
        // The subject moves 8 pixels a frame, from 48 to 120. Its centre lies 24 pixels, half its
        // size, right of left and below row 60, hence 84.
        const int left = 40 + 8 * step;
        const std::optional<TrackedObject> found = tracker.update(sceneWith(subject, left, 60));
        ASSERT_TRUE(found) << step;
        EXPECT_GE(found->confidence, 0.6) << step;
        EXPECT_NEAR(found->center.x, (left + 24) / 320.0, 0.03) << step;
        EXPECT_NEAR(found->center.y, 84 / 180.0, 0.04) << step;
    }
    // A plain panel over the subject: the likeness is gone.
    cv::Mat covered = sceneWith(subject, 120, 60);
    // The subject was last seen at columns 120 to 167 and rows 60 to 107. The panel covers it with
    // a margin of at least 20 pixels.
    covered(cv::Rect(100, 40, 100, 100)).setTo(cv::Scalar(200, 200, 200, 255));
    const std::optional<TrackedObject> lost = tracker.update(covered);
    // The tracker may report nothing or report a doubtful find; the limit is the same 0.6 that
    // each followed frame had to reach.
    EXPECT_TRUE(!lost || lost->confidence < 0.6);
}
