#pragma once

#include <QString>

namespace TextGraphemes {

// The number of user-perceived characters (grapheme clusters) in the text.
qsizetype count(const QString& text);

// The text cut to its first `limit` grapheme clusters.
QString prefix(const QString& text, qsizetype limit);

} // namespace TextGraphemes
