#include "VideoCubeLUTRenderer.h"

#include "platform/image/ColorCube.h"

namespace VideoCubeLUTRenderer {

FrameImage apply(FrameImage image, const VideoCubeLUT& lut, double mix)
{
    if (mix == 0)
        return image;
    // The cube reads the table's bytes in place (the byte array is shared, not copied).
    return ColorCube(lut.dimension(), lut.cubeData()).apply(std::move(image), mix);
}

} // namespace VideoCubeLUTRenderer
