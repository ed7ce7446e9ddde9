/*
 * Plans the style's design for one output, encodes it under a temporary name beside its final
 * place, renames the finished movie and then takes the still out of that movie. The still comes
 * last because it is read from the saved file. Each failure leaves as an exception.
 */
#include "CreatorStyleRender.h"

#include "render/export/VideoEncodeJob.h"
#include "render/planner/VideoRenderer.h"

#include "platform/media/MediaImageGenerator.h"

#include "base/UserFacingError.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryDir>

namespace CreatorStyleRender {

void render(const CreatorSignatureStyles::SignatureStyle& style, const QString& folder)
{
    const VideoDesign design = style.design();
    const QList<VideoOutputProfile> profiles = design.profiles();
    // A design without profiles falls back to a default profile. This is a copy, so the size set
    // next leaves the design unchanged.
    VideoOutputProfile profile = profiles.isEmpty() ? VideoOutputProfile() : profiles.first();
    profile.settings.shortEdge = shortEdge;

    // Must outlive the encode, since the plan was prepared with this path; the folder is deleted
    // on return.
    QTemporaryDir caches;
    if (!caches.isValid() || !QDir().mkpath(folder))
        throw UserFacingError(QStringLiteral("Could not prepare the style previews' folders."));
    const VideoRenderPlan plan = VideoRenderer::prepare(design, profile, caches.path(), true, true);

    // Written under another name, so a half-written movie never stands as the preview.
    const QString movie = QDir(folder).filePath(style.id + QStringLiteral(".mp4"));
    const QString partial = movie + QStringLiteral(".part.mp4");
    QFile::remove(partial);
    try {
        VideoEncodeJob job;
        job.run(plan, QUrl::fromLocalFile(partial), [](double) {});
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    // QFile::rename does not replace an existing file, so the earlier movie has to go first.
    QFile::remove(movie);
    if (!QFile::rename(partial, movie)) {
        QFile::remove(partial);
        throw UserFacingError(QStringLiteral("Could not save the style preview ") + movie + QStringLiteral("."));
    }

    MediaImageGenerator generator(movie);
    const QImage still = generator.copyQImage(MediaTime::fromSeconds(style.previewTime));
    const QString stillPath = QDir(folder).filePath(style.id + QStringLiteral(".png"));
    // QSaveFile puts the still in place only at commit, so a failed write leaves an earlier still
    // as it was.
    QSaveFile file(stillPath);
    if (still.isNull() || !file.open(QIODevice::WriteOnly) || !QImageWriter(&file, "png").write(still)
        || !file.commit())
        throw UserFacingError(QStringLiteral("Could not save the style still ") + stillPath + QStringLiteral("."));
}

} // namespace CreatorStyleRender
