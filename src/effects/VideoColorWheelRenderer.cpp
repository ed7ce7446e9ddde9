#include "VideoColorWheelRenderer.h"

#include "effects/VideoColorWheelKernel.h"

namespace VideoColorWheelRenderer {

FrameImage apply(FrameImage image, const VideoColorWheels& wheels)
{
    wheels.validated();
    if (!wheels.isActive())
        return image;
    return VideoColorWheelKernel(wheels).apply(std::move(image));
}

} // namespace VideoColorWheelRenderer
