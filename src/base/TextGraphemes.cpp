#include "base/TextGraphemes.h"

#include <QTextBoundaryFinder>

namespace TextGraphemes {

qsizetype count(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace TextGraphemes
