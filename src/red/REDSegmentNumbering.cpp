/*
 * Reads segment numbers from file stems and checks that a folder listing holds an unbroken run of
 * them. Both split and segmentOf rely on number for the three characters after the underscore, and
 * completeSegments collects, sorts and verifies the matches.
 */
#include "REDSegmentNumbering.h"

#include "base/PathText.h"

#include <QList>

#include <algorithm>

namespace REDSegmentNumbering {

std::optional<int> number(const QString& text)
{
    if (text.size() != 3)
        return std::nullopt;
    // A sign takes one of the three places: "-07" gives -7, "+02" gives 2, and "+-2" fails at its
    // second character.
    const bool sign = text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-');
    int value = 0;
    for (qsizetype i = sign ? 1 : 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = value * 10 + int(ch - u'0');
    }
    return text.front() == QLatin1Char('-') ? -value : value;
}

std::optional<Numbered> split(const QString& stem)
{
    // Only the last underscore separates the number, so a clip name may contain others.
    const qsizetype underscore = stem.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0)
        return std::nullopt;
    const std::optional<int> found = number(stem.mid(underscore + 1));
    if (!found)
        return std::nullopt;
    return Numbered{stem.left(underscore), *found};
}

std::optional<int> segmentOf(const QString& stem, const QString& clipName)
{
    // The 4 stands for "_" and three characters. The size test comes first and keeps at() within
    // the stem.
    if (stem.size() != clipName.size() + 4 || !stem.startsWith(clipName) || stem.at(clipName.size()) != QLatin1Char('_'))
        return std::nullopt;
    return number(stem.right(3));
}

std::optional<QStringList> completeSegments(const QStringList& names, const QString& clipName)
{
    struct Segment {
        int number;
        QString name;
    };
    QList<Segment> segments;
    for (const QString& name : names) {
        if (PathText::extension(name).toLower() != QLatin1String("r3d"))
            continue;
        if (const std::optional<int> found = segmentOf(PathText::stem(name), clipName))
            segments.append({*found, name});
    }
    std::stable_sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) { return a.number < b.number; });
    if (segments.isEmpty())
        return std::nullopt;
    QStringList ordered;
    for (const Segment& segment : segments) {
        // The expected number is one more than the names collected: 1, 2, 4 fails at 4, where 3 is
        // due. Equal numbers such as "001" and "+01" fail too, as the second comes where 2 is due.
        if (segment.number != ordered.size() + 1)
            return std::nullopt;
        ordered.append(segment.name);
    }
    return ordered;
}

} // namespace REDSegmentNumbering
