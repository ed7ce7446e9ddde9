/*
 * Narrows the stored 64-bit number only once it equals 360 or 720; a stored 1080 gives 540.
 */
#include "CreatorPreferences.h"

#include "base/UserDefaults.h"

namespace CreatorPreferences {

int defaultPreviewShortEdge()
{
    const qint64 stored = UserDefaults::standard().integer(previewQualityKey);
    return stored == 360 || stored == 720 ? int(stored) : 540;
}

} // namespace CreatorPreferences
