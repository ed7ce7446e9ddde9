/*
 * Names the symbol for each workspace; the switch has no default, and a value outside the three
 * enumerators gives a null string.
 */
#include "CreatorEditingWorkspace.h"

QString symbol(CreatorEditingWorkspace workspace)
{
    switch (workspace) {
    case CreatorEditingWorkspace::edit: return QStringLiteral("timeline.selection");
    case CreatorEditingWorkspace::animation: return QStringLiteral("point.topleft.down.curvedto.point.bottomright.up");
    case CreatorEditingWorkspace::mask: return QStringLiteral("person.crop.rectangle");
    }
    return {};
}
