#pragma once

#include <QImage>

// The pictures an auto reframe run analyses, asked for at ascending source times, each upright and
// at most 640 × 640 pixels.
class ReframeFrameSource {
public:
    static constexpr int maximumSide = 640;

    virtual ~ReframeFrameSource() = default;

    // The picture at the next sample time. Throws the media layer's error when it cannot be read.
    virtual QImage next(double time) = 0;
};
