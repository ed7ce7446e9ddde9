#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The kinds of file the import panels offer, over the desktop's MIME database.
enum class MediaContentType { movie, audio, image, png, jpeg, tiff, heic, gif, webp, data };

namespace MediaContentTypes {

// The MIME type of a local file from its name and content; empty when neither tells (a file
// without extension whose content is unknown, or one that cannot be read).
QString typeOf(const QString& path);
// The MIME type its extension gives; empty when the extension tells none.
QString typeOfExtension(const QString& path);
// Whether a MIME type is of the kind (a subtype counts).
bool conforms(const QString& mimeType, MediaContentType type);
// Name filters of a file dialog for the kinds: one line listing the patterns of them all.
QStringList nameFilters(const QList<MediaContentType>& types);

} // namespace MediaContentTypes
