/*
 * Converts between poses and motion keyframes, copying values unchanged, and tests a pose against
 * fixed bounds; neither conversion calls valid.
 */
#include "CreatorMotionPose.h"

#include <cmath>

CreatorMotionPose::CreatorMotionPose(const std::optional<TitleMotionKeyframe>& key)
{
    // Without a key the member defaults remain: no offset, scale 1, no rotation.
    if (key)
        *this = CreatorMotionPose(key->x, key->y, key->scale, key->rotation);
}

TitleMotionKeyframe CreatorMotionPose::key(double fraction) const
{
    return {fraction, x, y, scale, rotation};
}

bool CreatorMotionPose::valid() const
{
    const auto within = [](double value, double magnitude) { return std::isfinite(value) && std::abs(value) <= magnitude; };
    // Scale needs its own lower bound, since a magnitude test alone would admit 0 and negative
    // sizes.
    return within(x, 2) && within(y, 2) && std::isfinite(scale) && scale >= 0.1 && scale <= 5 && within(rotation, 360);
}
