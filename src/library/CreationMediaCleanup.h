#pragma once

#include "library/CreationProject.h"

#include "planner/ContentAttachment.h"
#include "planner/ContentPost.h"

#include "model/VideoMediaReference.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// How the library tells which files a creation uses.
namespace CreationMediaCleanup {

// The media references of the creation's video: clip sources, then audio clip sources, then for
// each graphic its source followed by the sources of its per-destination variants.
QList<VideoMediaReference> references(const CreationProject& project);

// The stored paths of those references (not resolved), then the original paths of the image
// assets of the graphic design's layers.
QStringList sourcePaths(const CreationProject& project);

// A path made standard and absolute, with symbolic links resolved as far as the path exists, in
// Unicode normalisation form C so that equal paths compare equal as text.
QString normalisedPath(const QString& path);
QString normalisedPath(const QUrl& location);

// The standard absolute path of a location; symbolic links are kept.
QString standardizedPath(const QUrl& location);

// The normalised path of the file behind the reference, or nothing when it is unavailable.
std::optional<QString> resolvedPath(const ContentAttachment& file);

// The files of a post: its attachments, then its video variants.
QList<ContentAttachment> postFiles(const ContentPost& post);

// The managed copy folders of the creation's media that nothing else uses, ascending by path.
// A folder counts only when it is no symbolic link, is not reached through one, holds no path used
// by the other creations, the posts or the saved exports, by this creation's own exports or by
// its media outside copy folders, and is an intact managed copy.
QList<QUrl> folders(const CreationProject& project, const QList<CreationProject>& others,
                    const QList<ContentPost>& posts, const QList<CreationExport>& savedExports = {});

} // namespace CreationMediaCleanup
