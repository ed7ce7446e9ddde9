/*
 * Turns a blend mode into its English display name; a value outside the enum gives a null string.
 */
#include "VideoBlendMode.h"

QString title(VideoBlendMode mode)
{
    switch (mode) {
    case VideoBlendMode::normal: return QStringLiteral("Normal");
    case VideoBlendMode::screen: return QStringLiteral("Screen");
    case VideoBlendMode::multiply: return QStringLiteral("Multiply");
    case VideoBlendMode::softLight: return QStringLiteral("Soft light");
    }
    return {};
}
