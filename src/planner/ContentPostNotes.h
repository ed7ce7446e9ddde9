#pragma once

#include "planner/ContentPost.h"

#include <QString>

#include <optional>

class UuidSource;

// The copy-and-notes export of one post: its captions, script and posting notes as plain-text
// files in a new folder. Media files are never copied; the notes only list their names.
namespace ContentPostNotes {

QString chooserTitle();
QString exportedMessage();
QString failedPrefix();

// "Vellumtide-post-" and the first 8 upper-case hex digits of the identifier.
QString folderName(const QUuid& id);

// The text of "Posting-notes.txt": LF line breaks, no final one.
QString postingNotes(const ContentPost& post);

struct Outcome {
    std::optional<QString> folder; // the export folder, when every file was written
    QString message;               // the sentence for the detail's status line
};

// Creates the export folder directly inside `parent` (no missing parents) and writes
// "Caption.txt", one "<Label> Caption.txt" per platform, "Script.txt" and "Posting-notes.txt",
// each atomically as UTF-8 without a byte-order mark. The first failure stops the export and
// leaves what was written.
Outcome exportTo(const ContentPost& post, const QString& parent, UuidSource& uuids);

} // namespace ContentPostNotes
