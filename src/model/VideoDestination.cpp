/*
 * Picks the on-screen name and starting aspect of a destination; each switch names just the
 * exceptions and leaves the others to its default branch.
 */
#include "VideoDestination.h"

QString displayName(VideoDestination destination)
{
    switch (destination) {
    case VideoDestination::sharedVertical: return QStringLiteral("Social vertical · one shared video");
    case VideoDestination::instagramFeed: return QStringLiteral("Instagram 4:5 crop (optional)");
    case VideoDestination::facebookFeed: return QStringLiteral("Facebook square crop (optional)");
    default: return rawValue(destination);
    }
}

VideoAspect defaultAspect(VideoDestination destination)
{
    switch (destination) {
    case VideoDestination::youtube: return VideoAspect::landscape;
    case VideoDestination::instagramFeed: return VideoAspect::feed;
    case VideoDestination::facebookFeed: return VideoAspect::square;
    // A newly added destination lands here too, so one that isn't portrait needs its own case.
    default: return VideoAspect::portrait;
    }
}
