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
// Throws VideoEditorError with a sentence naming the first fault.
QList<CaptionCue> parse(const QByteArray& data);

// The cues of the SubRip file at the path, reading no more than one byte past the size limit.
// Throws VideoEditorError when the file cannot be read or parsed.
QList<CaptionCue> readFile(const QString& path);

// The cues as a SubRip file: sorted by start, numbered from 1, times rounded to whole milliseconds.
QString encode(const QList<CaptionCue>& cues);

} // namespace CaptionSRT
