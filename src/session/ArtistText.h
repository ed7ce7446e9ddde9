#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// Text rules of the session's service answers and file names.
namespace ArtistText {

// The first count user-perceived characters of the text.
QString firstCharacters(const QString& text, int count);

// The longest start of the text, cut between user-perceived characters, whose UTF-8 form has at
// most the given number of bytes.
QString firstBytes(const QString& text, qsizetype bytes);

// A UUID written in the 36-character 8-4-4-4-12 hexadecimal form (either case, no braces).
std::optional<QUuid> uuid(const QString& text);

} // namespace ArtistText
