/*
 * Cuts text only between whole graphemes, by count or by UTF-8 size, and parses UUIDs more
 * strictly than QUuid does alone.
 */
#include "ArtistText.h"

#include <QTextBoundaryFinder>

namespace ArtistText {

QString firstCharacters(const QString& text, int count)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (int taken = 0; taken < count; ++taken) {
        // A negative boundary means the text ended first, so a shorter text comes back whole.
        if (graphemes.toNextBoundary() < 0)
            return text;
    }
    return text.left(graphemes.position());
}

QString firstBytes(const QString& text, qsizetype bytes)
{
    if (text.toUtf8().size() <= bytes)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        // The whole prefix is measured each time: with a limit of 4 bytes, "aéé" measures 1, 3,
        // then 5, so "aé" is kept.
        if (QStringView(text).left(next).toUtf8().size() > bytes)
            break;
        fits = next;
    }
    return text.left(fits);
}

std::optional<QUuid> uuid(const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t character = text.at(index).unicode();
        const bool hyphen = index == 8 || index == 13 || index == 18 || index == 23;
        const bool hex = (character >= u'0' && character <= u'9') || (character >= u'a' && character <= u'f') ||
                         (character >= u'A' && character <= u'F');
        if (hyphen ? character != u'-' : !hex)
            return std::nullopt;
    }
    const QUuid parsed = QUuid::fromString(text);
    // fromString gives the null UUID on failure too, so only the text tells a real all-zero UUID
    // from an error.
    if (parsed.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return parsed;
}

} // namespace ArtistText
