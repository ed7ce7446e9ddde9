/*
 * Turns an import mode into its wording for the user; a value outside the three enumerators
 * matches no case and gives a null string.
 */
#include "MediaImportMode.h"

QString label(MediaImportMode mode)
{
    switch (mode) {
    case MediaImportMode::leaveInPlace:
        return QStringLiteral("Leave files in place");
    case MediaImportMode::copyToMac:
        return QStringLiteral("Copy to a folder on this computer");
    case MediaImportMode::copyToExternal:
        return QStringLiteral("Copy to an external drive");
    }
    return {};
}
