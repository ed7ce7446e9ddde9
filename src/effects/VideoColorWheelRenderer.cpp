/*
 * Turns a checked colour grade into a pixel stage and can apply it alone.
 */
#include "VideoColorWheelRenderer.h"

#include "effects/VideoColorWheelKernel.h"

namespace VideoColorWheelRenderer {

PixelPass::StagePtr stage(const VideoColorWheels& wheels)
{
    // Comes first, so an inactive grade with bad values throws too.
    wheels.validated();
    if (!wheels.isActive())
        return nullptr;
    return VideoColorWheelKernel(wheels).stage();
}

FrameImage apply(FrameImage image, const VideoColorWheels& wheels)
{
    return PixelPass::apply(std::move(image), stage(wheels));
}

} // namespace VideoColorWheelRenderer
