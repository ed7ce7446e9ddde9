#pragma once

#include "platform/vision/PersonSegmenter.h"

#include <opencv2/objdetect.hpp>

#include <vector>

// Person segmentation from what OpenCV carries, with no trained model to load: the built-in HOG
// people detector finds upright people, and GrabCut separates each one from the background
// around it. People the detector misses (sitting, seen from above, cut off at the chest) are not
// found, and the outline follows colour edges, so it is coarser than a learned segmentation.
class HogPersonSegmenter : public PersonSegmenter {
public:
    HogPersonSegmenter();

    // The people found in `rgba` (CV_8UC4, top row first), in its pixels, clipped to the picture.
    std::vector<cv::Rect> detectPeople(const cv::Mat& rgba) const;

    // A mask of the picture's own size; all background when nobody is found.
    cv::Mat segment(const cv::Mat& rgba) override;

private:
    std::vector<cv::Rect> detect(const cv::Mat& bgr) const;
    cv::Mat cutOut(const cv::Mat& bgr, const std::vector<cv::Rect>& people) const;

    cv::HOGDescriptor m_detector;
};
