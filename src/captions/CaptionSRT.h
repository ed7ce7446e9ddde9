#pragma once

#include "captions/CaptionCue.h"

#include <QByteArray>
#include <QList>
#include <QString>

// SubRip caption files.
namespace CaptionSRT {

// Files larger than this are refused.
inline constexpr qsizetype maximumBytes = 2'000'000;

// The cues of one SubRip file, sorted by start (equal starts keep their file order); never empty.
// A cue's text keeps only the lines that hold more than spaces and tabs once tags are removed
// (all of them when none does). A cue shorter than `frameDuration` (one frame of the project) is
// lengthened to end that long after its start. Throws VideoEditorError with a sentence naming the
// first fault.
QList<CaptionCue> parse(const QByteArray& data, double frameDuration = 0);

// The cues of the SubRip file at the path, reading no more than one byte past the size limit, as
// parse reads them. Throws VideoEditorError when the file cannot be read or parsed.
QList<CaptionCue> readFile(const QString& path, double frameDuration = 0);

// The cues as a SubRip file that parse reads back: sorted by start, numbered from 1, times rounded
// to whole milliseconds below 24 hours (an end that would not come after its start one millisecond
// after it), tags and blank lines left out of the text and cues without text left out.
QString encode(const QList<CaptionCue>& cues);

} // namespace CaptionSRT
