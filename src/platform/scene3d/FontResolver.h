#pragma once

#include <QFont>
#include <QString>

#include <optional>

// Fonts by the names titles store: a family name, or a family and style as "Family Style" or
// "Family-Style" (spaces optional, any case), as the font database knows them.
namespace FontResolver {

// The matching font at its default size; none when nothing matches or there is no GUI
// application (the font database needs one).
std::optional<QFont> resolve(const QString& name);

} // namespace FontResolver
