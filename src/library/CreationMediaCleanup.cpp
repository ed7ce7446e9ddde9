#include "CreationMediaCleanup.h"

#include <QDir>
#include <QFileInfo>

namespace CreationMediaCleanup {

QList<VideoMediaReference> references(const CreationProject& project)
{
    const VideoDesign& video = project.video;
    QList<VideoMediaReference> result;
    for (const VideoClip& clip : video.clips)
        result.append(clip.source);
    for (const VideoAudioClip& clip : video.audio)
        result.append(clip.source);
    for (const VideoGraphic& graphic : video.graphics) {
        if (graphic.source)
            result.append(*graphic.source);
        if (!graphic.variants)
            continue;
        for (const VideoGraphic& variant : *graphic.variants) {
            if (variant.source)
                result.append(*variant.source);
        }
    }
    return result;
}

QStringList sourcePaths(const CreationProject& project)
{
    QStringList paths;
    for (const VideoMediaReference& reference : references(project))
        paths.append(reference.path);
    for (const GraphicLayer& layer : project.graphic.layers) {
        if (layer.asset)
            paths.append(layer.asset->originalPath);
    }
    return paths;
}

QString normalisedPath(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Resolve the longest part of the path that exists and keep the rest as written.
    QString existing = absolute;
    QString rest;
    while (true) {
        const QString resolved = QFileInfo(existing).canonicalFilePath();
        if (!resolved.isEmpty()) {
            const QString joined = rest.isEmpty() ? resolved : QDir::cleanPath(resolved + QLatin1Char('/') + rest);
            return joined.normalized(QString::NormalizationForm_C);
        }
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return absolute.normalized(QString::NormalizationForm_C);
        const QString component = existing.mid(slash + 1);
        rest = rest.isEmpty() ? component : component + QLatin1Char('/') + rest;
        existing.truncate(slash);
    }
}

QString normalisedPath(const QUrl& location)
{
    return normalisedPath(location.toLocalFile());
}

QString standardizedPath(const QUrl& location)
{
    return QDir::cleanPath(QFileInfo(location.toLocalFile()).absoluteFilePath());
}

} // namespace CreationMediaCleanup
