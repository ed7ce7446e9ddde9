/*
 * Answers what kind of media a file is by asking Qt's MIME database and comparing type names.
 * Paths become MIME names first, and conforms then tests a name against a kind, directly or
 * through its ancestors. The file dialog patterns come from running that same test over the whole
 * database, so panel and check agree on the types.
 */
#include "MediaContentType.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace MediaContentTypes {
namespace {

// The default type, application/octet-stream, is the database's way of saying it found no match,
// so it counts as no answer.
bool isUnknown(const QMimeType& type)
{
    return !type.isValid() || type.isDefault();
}

// Whether the named type itself is of the kind.
bool matches(const QString& name, MediaContentType type)
{
    switch (type) {
    case MediaContentType::movie:
        return name.startsWith(QLatin1String("video/"));
    case MediaContentType::audio:
        return name.startsWith(QLatin1String("audio/"));
    case MediaContentType::image:
        return name.startsWith(QLatin1String("image/"));
    case MediaContentType::png:
        return name == QLatin1String("image/png");
    case MediaContentType::jpeg:
        return name == QLatin1String("image/jpeg");
    case MediaContentType::tiff:
        return name == QLatin1String("image/tiff");
    case MediaContentType::heic:
        return name == QLatin1String("image/heic") || name == QLatin1String("image/heif");
    case MediaContentType::gif:
        return name == QLatin1String("image/gif");
    case MediaContentType::webp:
        return name == QLatin1String("image/webp");
    case MediaContentType::data:
        return name != QLatin1String("inode/directory");
    }
    return false;
}

} // namespace

QString typeOf(const QString& path)
{
    // Looks at name and content. If that tells nothing, the name alone may still do.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchDefault);
    return isUnknown(type) ? typeOfExtension(path) : type.name();
}

QString typeOfExtension(const QString& path)
{
    // The database also has patterns for whole names such as "makefile", which would match without
    // any extension; this guard keeps them out.
    if (QFileInfo(path).suffix().isEmpty())
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return isUnknown(type) ? QString() : type.name();
}

bool conforms(const QString& mimeType, MediaContentType type)
{
    if (mimeType.isEmpty())
        return false;
    // The name is tried before the database is asked, so "video/" followed by a subtype the
    // database does not know still counts as a movie.
    if (matches(mimeType, type))
        return true;
    const QMimeType known = QMimeDatabase().mimeTypeForName(mimeType);
    if (!known.isValid())
        return false;
    for (const QString& ancestor : known.allAncestors()) {
        if (matches(ancestor, type))
            return true;
    }
    return false;
}

QStringList nameFilters(const QList<MediaContentType>& types)
{
    // This kind admits any file, so a list of patterns would only narrow the choice.
    if (types.contains(MediaContentType::data))
        return {QStringLiteral("All files (*)")};
    QStringList patterns;
    for (const QMimeType& known : QMimeDatabase().allMimeTypes()) {
        for (MediaContentType type : types) {
            if (conforms(known.name(), type)) {
                for (const QString& pattern : known.globPatterns()) {
                    // Different types can share a pattern, and the list should name it once.
                    if (!patterns.contains(pattern))
                        patterns.append(pattern);
                }
                // One matching kind is enough: with image and png both asked for, image/png is
                // taken at image and not tested again.
                break;
            }
        }
    }
    // Sorting makes the filter text independent of the database's order.
    patterns.sort();
    return {QStringLiteral("Media files (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

} // namespace MediaContentTypes
