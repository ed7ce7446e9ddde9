#pragma once

#include "model/VideoAspect.h"

#include "base/EnumRaw.h"

#include <QString>

// The platform destinations, in the fixed destination order. The raw value is the stored form,
// the id and the key of every per-destination map.
enum class VideoDestination {
    sharedVertical,
    tikTok,
    instagramReels,
    youtubeShorts,
    youtube,
    facebookReels,
    instagramFeed,
    facebookFeed,
    snapchat,
};

template <>
struct EnumTable<VideoDestination> {
    static constexpr std::array<EnumEntry<VideoDestination>, 9> entries{{
        {VideoDestination::sharedVertical, "Shared vertical video"},
        {VideoDestination::tikTok, "TikTok"},
        {VideoDestination::instagramReels, "Instagram Reels"},
        {VideoDestination::youtubeShorts, "YouTube Shorts"},
        {VideoDestination::youtube, "YouTube"},
        {VideoDestination::facebookReels, "Facebook Reels"},
        {VideoDestination::instagramFeed, "Instagram Feed"},
        {VideoDestination::facebookFeed, "Facebook Feed"},
        {VideoDestination::snapchat, "Snapchat Spotlight"},
    }};
};

// The text shown to the user, which differs from the raw value for some destinations.
QString displayName(VideoDestination destination);
VideoAspect defaultAspect(VideoDestination destination);
