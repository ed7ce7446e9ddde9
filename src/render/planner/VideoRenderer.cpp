#include "VideoRenderer.h"

namespace VideoRenderer {

MediaTime time(double seconds)
{
    return MediaTime::fromSeconds(seconds);
}

} // namespace VideoRenderer
