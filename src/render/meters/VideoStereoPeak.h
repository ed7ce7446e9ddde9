#pragma once

#include <algorithm>

// The sample peak of a stereo span: the largest magnitude per channel, linear (1 is full scale;
// larger values are kept as they are).
struct VideoStereoPeak {
    float left = 0;
    float right = 0;

    bool operator==(const VideoStereoPeak&) const = default;

    float maximum() const { return std::max(left, right); }
    VideoStereoPeak scaled(double gain) const
    {
        const float factor = float(gain);
        return {left * factor, right * factor};
    }
};
