/*
 * Counts and cuts text at grapheme boundaries, so a combined character counts once and is not
 * split.
 */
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

QString prefix(const QString& text, qsizetype limit)
{
    if (limit <= 0)
        return QString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype end = 0;
    while (kept < limit && (end = graphemes.toNextBoundary()) > 0)
        ++kept;
    // When boundaries run out, end is -1, so the whole text is returned instead of using it.
    return kept < limit ? text : text.left(end);
}

} // namespace TextGraphemes
