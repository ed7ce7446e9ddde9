#pragma once

#include "library/CreationProject.h"
#include "library/CreatorSignatureStyles.h"
#include "library/CreatorVideoTemplate.h"

#include "graphics/GraphicColor.h"

#include <QString>

// What the Templates tab makes of its cards, without widgets.
namespace CreatorTemplateChoices {

inline constexpr quint32 fallbackText = 0xFFFFFF;
inline constexpr quint32 fallbackBackground = 0x141414;

// A new, unsaved video creation titled after the template (or style) holding its design.
CreationProject creation(const CreatorVideoTemplate& source, const Clock& clock = Clock::system(),
                         UuidSource& uuids = UuidSource::system());
CreationProject creation(const CreatorSignatureStyles::SignatureStyle& style, const Clock& clock = Clock::system(),
                         UuidSource& uuids = UuidSource::system());

// A card colour: the text as an unsigned 32-bit hexadecimal number, its low 24 bits as red, green
// and blue; `fallback` when the text does not read as one (a leading "#", for example).
GraphicColor cardColor(const QString& text, quint32 fallback);

} // namespace CreatorTemplateChoices
