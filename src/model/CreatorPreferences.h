#pragma once

#include <QString>

// Editor preferences that the model reads from the standard user defaults.
namespace CreatorPreferences {

inline const QString previewQualityKey = QStringLiteral("creator.defaultPreviewShortEdge");

// The stored preview short edge when it is 360 or 720; anything else, a missing value included,
// gives 540.
int defaultPreviewShortEdge();

} // namespace CreatorPreferences
