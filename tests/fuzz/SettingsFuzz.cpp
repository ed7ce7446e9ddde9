/*
 * Runs the readers of stored preferences over a settings.ini made of the fuzz input. The file sits
 * behind a SettingsUserDefaults that is installed as the standard store first, because some
 * readers take no store and the others are handed this one directly.
 */
#include "FuzzTarget.h"

#include "assets/CreatorFontCategory.h"
#include "base/UserDefaults.h"
#include "import/MediaImportPreferences.h"
#include "model/CreatorPreferences.h"
#include "model/CreatorStylePreset.h"
#include "model/TimelineSettings.h"
#include "timeline/TimelineViewSettings.h"

#include <QDir>

#include <memory>

// The preferences file as QSettings keeps it: read through the typed accessors and by every
// reader of a stored preference.
VT_FUZZ_TARGET(settings)
{
    const QString path = QDir(FuzzTarget::freshFolder(QStringLiteral("settings"))).filePath(QStringLiteral("settings.ini"));
    FuzzTarget::writeFile(path, data);
    const auto defaults = std::make_shared<SettingsUserDefaults>(path);
    UserDefaults::setStandard(defaults);

    CreatorPreferences::defaultPreviewShortEdge();
    TimelineSettings::defaultShortEdge();
    TimelineSettings::defaultFPS();
    TimelineViewSettings::readHeightRatios();
    CreatorStylePreset::saved(*defaults);
    MediaImportPreferences::load(*defaults);
    CreatorFontCategories::enabled(*defaults);
    // Each key is read as every type, whatever type its own reader expects, so values that don't
    // convert are tried too.
    for (const QString& key : {CreatorPreferences::previewQualityKey, TimelineViewSettings::thumbnailsKey,
                               TimelineViewSettings::trackHeightKey, TimelineViewSettings::trackHeaderWidthKey,
                               TimelineViewSettings::trackHeightRatiosKey, MediaImportPreferences::defaultsKey,
                               CreatorStylePreset::savedKey}) {
        defaults->boolValue(key);
        defaults->integer(key);
        defaults->doubleValue(key);
        defaults->string(key);
        defaults->data(key);
    }
    // Swaps in a store held in memory, so this input's file doesn't stay the standard store after
    // the run.
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}
