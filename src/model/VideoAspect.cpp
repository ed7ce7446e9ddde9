/*
 * Maps a frame shape to its numeric ratio; a value outside the five cases counts as square.
 */
#include "VideoAspect.h"

double ratio(VideoAspect aspect)
{
    switch (aspect) {
    case VideoAspect::portrait: return 0.5625;
    case VideoAspect::landscape: return 16.0 / 9.0;
    case VideoAspect::square: return 1.0;
    case VideoAspect::feed: return 0.8;
    case VideoAspect::classic: return 4.0 / 3.0;
    }
    return 1.0;
}
