/*
 * Each apply overload loads one chain or one slot into a new VideoEffectPipeline and runs the
 * frame through it, so no state carries over between calls.
 */
#include "VideoEffectRenderer.h"

#include "effects/VideoEffectPipeline.h"

#include <algorithm>

namespace VideoEffectRenderer {

double shortEdge(Geometry::Size size)
{
    return std::min(size.width, size.height);
}

double blurRadius(Geometry::Size size, double value)
{
    // At 3840 by 2160 a value of 10 gives 2160 * 10 / 1080 = 20 pixels.
    return shortEdge(size) * value / 1080;
}

FrameImage apply(const VideoVisualEffects& effects, FrameImage image, Geometry::Size size, double seconds)
{
    VideoEffectPipeline pipeline;
    pipeline.append(effects, size, seconds);
    return pipeline.run(std::move(image));
}

FrameImage apply(const VideoEffectSlot& slot, FrameImage image, Geometry::Size size, double seconds)
{
    VideoEffectPipeline pipeline;
    pipeline.append(slot, size, seconds);
    return pipeline.run(std::move(image));
}

} // namespace VideoEffectRenderer
