#include "FuzzTarget.h"

#include "base/FileBookmark.h"

// Bookmark data kept in documents and preferences: decoded, then resolved against the file system.
VT_FUZZ_TARGET(bookmarks)
{
    if (const std::optional<FileBookmark> bookmark = FileBookmark::decode(data)) {
        bookmark->resolve();
        bookmark->encode();
    }
    FileBookmark::resolveData(data);
}
