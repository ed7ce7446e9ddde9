#pragma once

#include "base/Geometry.h"

#include <opencv2/core.hpp>

#include <vector>

// One person found in a picture. Coordinates are normalised to 0 ... 1 with the origin at the top
// left of the picture.
struct DetectedPerson {
    double confidence = 0;
    Geometry::Rect box;
    Geometry::Point center; // the subject's centre, which need not be the box's

    bool operator==(const DetectedPerson&) const = default;
};

// Finds the people in one picture. Implementations need not be thread-safe; callers serialise them.
class PersonDetector {
public:
    virtual ~PersonDetector() = default;

    // `rgba`: CV_8UC4 in sRGB, top row first. Throws VisionError when the detection cannot run.
    virtual std::vector<DetectedPerson> detect(const cv::Mat& rgba) = 0;
};
