/*
 * Turns a timeline moment into a pose along the graphic's path and applies that pose to a base
 * placement.
 */
#include "VideoGraphicMotion.h"

namespace VideoGraphicMotion {

CreatorMotionPose pose(const VideoGraphic& graphic, double time)
{
    // The negated comparison also catches NaN times and guards the division below.
    if (graphic.motionEnabled == false || !(graphic.end > graphic.start))
        return {};
    // A span from 2 to 6 at time 3 gives 0.25; times outside the span give fractions below 0 or
    // above 1.
    const double fraction = (time - graphic.start) / (graphic.end - graphic.start);
    return CreatorMotionPose(TitleMotionKeyframe::sample(graphic.motionPath, fraction));
}

VideoGraphicLayout layout(const VideoGraphic& graphic, const VideoGraphicLayout& base, double time)
{
    const CreatorMotionPose p = pose(graphic, time);
    return {base.x + p.x, base.y + p.y, base.width * p.scale, base.height * p.scale, base.rotation + p.rotation};
}

} // namespace VideoGraphicMotion
