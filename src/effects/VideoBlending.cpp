/*
 * Turns a track's blend mode into a compositing function and lays the layer over the background
 * with it.
 */
#include "VideoBlending.h"

#include "platform/image/Compositing.h"

namespace VideoBlending {

FrameImage composite(VideoBlendMode mode, const FrameImage& layer, const FrameImage& background)
{
    using Compositing::BlendFunction;
    // Stands for normal, and for a value that matches no case.
    BlendFunction function = BlendFunction::sourceOver;
    switch (mode) {
    case VideoBlendMode::screen: function = BlendFunction::screen; break;
    case VideoBlendMode::multiply: function = BlendFunction::multiply; break;
    case VideoBlendMode::softLight: function = BlendFunction::softLight; break;
    case VideoBlendMode::normal: break;
    }
    return Compositing::composite(function, layer, background);
}

} // namespace VideoBlending
