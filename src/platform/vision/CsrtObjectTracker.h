#pragma once

#include "platform/vision/ObjectTracker.h"

#include <opencv2/core.hpp>

namespace cv {
class Tracker;
}

// Follows any boxed subject with OpenCV's CSRT tracker. The confidence is the normalised
// cross-correlation of the tracked patch with the first picture's patch, both grey at 16 × 16 (the
// better of the tracked box and a box of the seed's size at the tracked centre): a subject in plain
// view stays above 0.6, a covered or departed one falls towards 0; 0 when the tracker gives up.
class CsrtObjectTracker final : public ObjectTracker {
public:
    static constexpr int patchSide = 16;

    CsrtObjectTracker();
    ~CsrtObjectTracker() override;

    void start(const cv::Mat& rgba, const Geometry::Rect& box) override;
    std::optional<TrackedObject> update(const cv::Mat& rgba) override;

    // The correlation of two grey patches of one size, clamped to 0 ... 1; 0 when either is flat.
    static double correlation(const cv::Mat& a, const cv::Mat& b);

private:
    cv::Mat patch(const cv::Mat& grey, const cv::Rect& box) const;

    cv::Ptr<cv::Tracker> m_tracker;
    cv::Mat m_seed;
    cv::Size m_seedSize;
};
