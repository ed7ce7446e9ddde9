#include "VideoBackgroundEffects.h"

namespace VideoBackgroundEffects {

FrameImage chromaKey(FrameImage image, VideoChromaKeyColor, double, double, double)
{
    return image;
}

FrameImage personCutout(FrameImage image, Geometry::Size)
{
    return image;
}

} // namespace VideoBackgroundEffects
