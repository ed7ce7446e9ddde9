/*
 * Reads the starting size and rate from the user defaults and accepts a stored number only when it
 * is in the allowed list.
 */
#include "TimelineSettings.h"

#include "base/UserDefaults.h"

#include <algorithm>

namespace TimelineSettings {

namespace {

int allowedOr(const std::array<int, 3>& allowed, const char* key, int fallback)
{
    const qint64 stored = UserDefaults::standard().integer(QString::fromLatin1(key));
    // The search compares the 64-bit value, so the cast to int follows a match and cannot
    // truncate.
    return std::find(allowed.begin(), allowed.end(), stored) != allowed.end() ? int(stored) : fallback;
}

} // namespace

int defaultShortEdge()
{
    return allowedOr(resolutions, "creator.timelineShortEdge", 1080);
}

int defaultFPS()
{
    return allowedOr(rates, "creator.timelineFPS", 30);
}

} // namespace TimelineSettings
