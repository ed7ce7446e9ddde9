#pragma once

#include <QString>

namespace TextGraphemes {

// The number of user-perceived characters (grapheme clusters) in the text.
qsizetype count(const QString& text);

} // namespace TextGraphemes
