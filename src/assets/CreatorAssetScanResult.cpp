/*
 * Builds the status text from the scan's counters. The number of added assets is stated even when
 * it is 0, while each skip reason adds its sentence only when it occurred.
 */
#include "CreatorAssetScanResult.h"

QString CreatorAssetScanResult::summary() const
{
    // Two new assets and one duplicate give "2 assets added. 1 already in your library."
    QStringList sentences;
    sentences << QStringLiteral("%1 %2 added.").arg(assets.size()).arg(assets.size() == 1 ? u"asset" : u"assets");
    if (duplicates > 0)
        sentences << QStringLiteral("%1 already in your library.").arg(duplicates);
    if (templateItems > 0)
        sentences << QStringLiteral("Skipped %1 Final Cut/Motion templates or preview folders; export the finished effect first.")
                         .arg(templateItems);
    if (unsupported > 0)
        sentences << QStringLiteral("%1 other files skipped. Choose video overlays or images.").arg(unsupported);
    if (unreadable > 0)
        sentences << QStringLiteral("%1 files or folders could not be read.").arg(unreadable);
    if (reachedLimit)
        sentences << QStringLiteral("Import limit reached. Add a smaller folder to continue.");
    return sentences.join(QLatin1Char(' '));
}
