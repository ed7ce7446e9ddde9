#pragma once

#include "base/Geometry.h"

#include <opencv2/core.hpp>

#include <optional>

// Where a tracker found its subject in one picture, normalised with the origin at the top left.
struct TrackedObject {
    Geometry::Rect box;
    Geometry::Point center;
    double confidence = 0; // 0 ... 1

    bool operator==(const TrackedObject&) const = default;
};

// Follows one subject from picture to picture, keeping its state between them. Pictures are
// CV_8UC4 RGBA, top row first, all of one size.
class ObjectTracker {
public:
    virtual ~ObjectTracker() = default;

    // Starts from the subject's box in the first picture. Throws VisionError.
    virtual void start(const cv::Mat& rgba, const Geometry::Rect& box) = 0;
    // The subject in the next picture; none when it is gone. Throws VisionError.
    virtual std::optional<TrackedObject> update(const cv::Mat& rgba) = 0;
};
