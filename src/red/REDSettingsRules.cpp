/*
 * Decides which raw settings controls are shown and converts numbers between the editor and the
 * settings, without keeping any state.
 */
#include "red/REDSettingsRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace REDSettingsRules {

bool manualWhiteBalanceShown(const REDRawSettings& settings)
{
    return !settings.useCameraWhiteBalance;
}

bool outputWarningShown(const REDRawSettings& settings)
{
    return settings.output != REDOutputSpace::rec709;
}

bool pickersShown(const REDRawSettings& settings)
{
    return settings.output != REDOutputSpace::wideGamutLog;
}

REDRawSettings usingRec709(REDRawSettings settings)
{
    settings.output = REDOutputSpace::rec709;
    return settings;
}

QString readout(double value, const QLocale& locale)
{
    double shown = std::round(value * 10) / 10;
    // -0.04 rounds to negative zero, which compares equal to 0 and is replaced here.
    if (shown == 0)
        shown = 0; // no "-0.0"
    return locale.toString(shown, 'f', 1);
}

int typedInteger(double typed)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (std::isnan(typed))
        return 0;
    // Clamping comes before rounding because llround has no defined result for values beyond its
    // range: 1e12 becomes 2147483647, and 2.5 becomes 3.
    return int(std::llround(std::clamp(typed, lowest, highest)));
}

} // namespace REDSettingsRules
