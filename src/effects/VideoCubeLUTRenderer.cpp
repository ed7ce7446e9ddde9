#include "VideoCubeLUTRenderer.h"

#include "platform/image/ColorCube.h"

namespace VideoCubeLUTRenderer {

PixelPass::StagePtr stage(const VideoCubeLUT& lut, double mix)
{
    if (mix == 0)
        return nullptr;
    // The cube reads the table's bytes in place (the byte array is shared, not copied).
    return ColorCube(lut.dimension(), lut.cubeData()).stage(mix);
}

FrameImage apply(FrameImage image, const VideoCubeLUT& lut, double mix)
{
    return PixelPass::apply(std::move(image), stage(lut, mix));
}

} // namespace VideoCubeLUTRenderer
