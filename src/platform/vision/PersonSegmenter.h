#pragma once

#include <opencv2/core.hpp>

// Finds the people in one picture. Implementations need not be thread-safe; callers serialise them.
class PersonSegmenter {
public:
    // The longest side segment() accepts.
    static constexpr int maximumSide = 1024;

    virtual ~PersonSegmenter() = default;

    // `rgba`: CV_8UC4 in sRGB, top row first, each side 1 to maximumSide. Returns a CV_8UC1 mask,
    // people 255 and background 0, of any size (callers scale it to the picture); an empty matrix
    // when no mask came out. Throws VisionError when the segmentation cannot run.
    virtual cv::Mat segment(const cv::Mat& rgba) = 0;
};
