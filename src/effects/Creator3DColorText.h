#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Colour text of titles and graphics: six hexadecimal digits RRGGBB without "#".
namespace Creator3DColorText {

// Every "#" dropped, the rest read as an unsigned 32-bit hexadecimal number (0xFFFFFF when it
// does not read); bits 16…23 red, 8…15 green, 0…7 blue, opaque.
QColor color(const QString& text);

// The colour's sRGB red, green and blue × 255, rounded half away from zero, as "%02X%02X%02X";
// none for a colour that has no sRGB form.
std::optional<QString> text(const QColor& color);

} // namespace Creator3DColorText
