#pragma once

#include <QList>
#include <QUrl>

// The segment files of multi-part R3D clips.
namespace REDDecoder {

// Every segment of the clip that the chosen R3D file belongs to, first segment first, with
// symbolic links in the chosen path resolved. A file whose stem does not end in "_" and a
// three-character number is a clip of its own. Throws REDMediaError for a file that is not an
// R3D file, is missing or empty, or whose clip has missing or empty segments, and
// UserFacingError when the file or its folder cannot be read. Reads the disk on every call.
QList<QUrl> sourceSegments(const QUrl& file);

} // namespace REDDecoder
