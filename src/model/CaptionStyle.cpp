/*
 * Gives the description of each caption style from fixed text, with no state.
 */
#include "CaptionStyle.h"

QString detail(CaptionStyle style)
{
    switch (style) {
    case CaptionStyle::clean: return QStringLiteral("Whole phrase, no motion");
    case CaptionStyle::wordPop: return QStringLiteral("One timed word with a small pop");
    case CaptionStyle::highlight: return QStringLiteral("Whole phrase, active word in orange");
    case CaptionStyle::wordShake: return QStringLiteral("One timed word with a quick, settling shake");
    case CaptionStyle::wordRise: return QStringLiteral("Each timed word rises into place");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return {};
}
