/*
 * Gives a key colour's English display name, or a null string outside the enum.
 */
#include "VideoChromaKeyColor.h"

QString title(VideoChromaKeyColor color)
{
    switch (color) {
    case VideoChromaKeyColor::green: return QStringLiteral("Green");
    case VideoChromaKeyColor::blue: return QStringLiteral("Blue");
    }
    return {};
}
