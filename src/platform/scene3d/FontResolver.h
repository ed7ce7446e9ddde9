#pragma once

#include <QFont>
#include <QString>

#include <optional>

// Fonts by the names titles and graphic layers store: a PostScript name as the font registry knows
// it (aliases included), else a family name, or a family and style as "Family Style" or
// "Family-Style" (spaces optional, any case), as the font database knows them.
namespace FontResolver {

// The matching font; none when nothing matches or there is no GUI application (the font database
// needs one).
std::optional<QFont> resolve(const QString& name);

} // namespace FontResolver
