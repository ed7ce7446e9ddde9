#include "REDDecoder.h"

#include "red/REDFileSystem.h"

#include "model/REDMediaError.h"

#include "base/PathText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace REDDecoder {

namespace {

// A segment number: exactly three characters that read as a base-10 integer, digits
// optionally after one sign ("003", "+01", "-07").
std::optional<int> segmentNumber(const QString& suffix)
{
    if (suffix.size() != 3)
        return std::nullopt;
    qsizetype start = 0;
    if (suffix.front() == QLatin1Char('+') || suffix.front() == QLatin1Char('-'))
        start = 1;
    int value = 0;
    for (qsizetype i = start; i < suffix.size(); ++i) {
        const char16_t ch = suffix.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = value * 10 + int(ch - u'0');
    }
    return suffix.front() == QLatin1Char('-') ? -value : value;
}

bool isR3D(const QString& path)
{
    return PathText::extension(path).toLower() == QLatin1String("r3d");
}

struct Segment {
    int number = 0;
    QString path;
};

} // namespace

QList<QUrl> sourceSegments(const QUrl& file)
{
    if (!file.isLocalFile() || !isR3D(file.toLocalFile()))
        throw REDMediaError(QStringLiteral("Choose an original .R3D camera file."));

    const QString missingFile = QStringLiteral("The original RED file is missing or empty. Relink it before decoding.");
    const QString canonical = QFileInfo(QDir::cleanPath(file.toLocalFile())).canonicalFilePath();
    if (canonical.isEmpty())
        throw REDMediaError(missingFile);
    const REDFileSystem::Attributes chosen = REDFileSystem::attributes(canonical);
    if (!chosen.isRegularFile || chosen.size <= 0)
        throw REDMediaError(missingFile);

    const QString stem = PathText::stem(canonical);
    const qsizetype underscore = stem.lastIndexOf(QLatin1Char('_'));
    const std::optional<int> ownNumber = underscore < 0 ? std::nullopt : segmentNumber(stem.mid(underscore + 1));
    if (!ownNumber)
        return {QUrl::fromLocalFile(canonical)};
    const QString base = stem.left(underscore + 1);

    QList<Segment> segments;
    const QString folder = QFileInfo(canonical).absolutePath();
    for (const QString& name : REDFileSystem::entries(folder)) {
        const QString entryStem = PathText::stem(name);
        if (!isR3D(name) || entryStem.size() != base.size() + 3 || !entryStem.startsWith(base))
            continue;
        if (const std::optional<int> number = segmentNumber(entryStem.right(3)))
            segments.append({*number, QDir(folder).filePath(name)});
    }
    std::stable_sort(segments.begin(), segments.end(),
                     [](const Segment& a, const Segment& b) { return a.number < b.number; });

    bool complete = !segments.isEmpty()
        && std::any_of(segments.cbegin(), segments.cend(), [&](const Segment& s) { return s.number == *ownNumber; });
    for (qsizetype i = 0; complete && i < segments.size(); ++i)
        complete = segments[i].number == i + 1;
    if (!complete)
        throw REDMediaError(
            QStringLiteral("This RED clip has missing segments. Relink the complete .RDC folder, beginning with _001.R3D."));

    QList<QUrl> urls;
    for (const Segment& segment : segments) {
        const REDFileSystem::Attributes attributes = REDFileSystem::attributes(segment.path);
        if (!attributes.isRegularFile || attributes.size < 1)
            throw REDMediaError(QStringLiteral("A RED clip segment is missing or empty."));
        urls.append(QUrl::fromLocalFile(segment.path));
    }
    return urls;
}

} // namespace REDDecoder
