/*
 * Supplies the sentence that explains each recording mode; the switch has no default, so a value
 * outside the three enumerators passes it and gives a null string.
 */
#include "CreatorMotionRecordingMode.h"

QString detail(CreatorMotionRecordingMode mode)
{
    switch (mode) {
    case CreatorMotionRecordingMode::overwrite:
        return QStringLiteral("Replace movement during this take; preserve movement before and after it.");
    case CreatorMotionRecordingMode::add:
        return QStringLiteral("Layer position and rotation offsets and scale changes onto existing movement.");
    case CreatorMotionRecordingMode::touch:
        return QStringLiteral("Write movement only while dragging or adjusting a control.");
    }
    return {};
}
