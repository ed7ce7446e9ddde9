#pragma once

#include "library/CreationProject.h"

#include "model/VideoMediaReference.h"

#include <QList>
#include <QString>
#include <QUrl>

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

} // namespace CreationMediaCleanup
