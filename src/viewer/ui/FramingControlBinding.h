#pragma once

#include "model/VideoFraming.h"

#include <functional>

// A framing read and written by a control; the owner decides where it lives.
struct FramingControlBinding {
    std::function<VideoFraming()> get;
    std::function<void(const VideoFraming&)> set;
};
