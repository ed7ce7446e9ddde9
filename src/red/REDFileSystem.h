#pragma once

#include <QString>
#include <QStringList>

// The file attributes and folder listings that RED clip handling reads, straight from the disk.
namespace REDFileSystem {

struct Attributes {
    bool exists = false;
    bool isRegularFile = false;
    qint64 size = 0;       // bytes; 0 unless a regular file
    double modified = 0;   // content modification time, seconds since 1970 (nanosecond precision)
};

// The attributes of a path, following symbolic links. A path that does not exist gives
// `exists` false; any other failure throws UserFacingError naming the file.
Attributes attributes(const QString& path);

// The names of every entry of a folder (hidden entries included, no "." or ".."), in no
// particular order. Throws UserFacingError naming the folder when it cannot be listed.
QStringList entries(const QString& folder);

} // namespace REDFileSystem
