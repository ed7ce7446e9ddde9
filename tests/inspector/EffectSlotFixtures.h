#pragma once

#include "model/VideoEffectSlot.h"

#include <QString>
#include <QUuid>

// Slot ids that read as their number: 00000000-0000-0000-0000-000000000007 for 7.
inline QUuid uid(int number)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(number, 12, 10, QLatin1Char('0')));
}

inline VideoEffectSlot slotOf(VideoEffectKind kind, int number)
{
    VideoEffectSlot slot(kind);
    slot.id = uid(number);
    return slot;
}
