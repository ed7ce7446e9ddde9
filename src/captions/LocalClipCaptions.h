#pragma once

#include "captions/CaptionCue.h"
#include "captions/ClipCaptionSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <stop_token>

class SpeechModule;

// Turns the speech of one clip into timed words on this computer: the clip's enabled source
// audio for exactly its span, a transcription pass, a word-timing pass, and the two merged by
// CaptionWordAlignment.
namespace LocalClipCaptions {

using Progress = std::function<void(const QString&)>;

// True when the installed speech model is complete.
bool available();

// The locales transcription offers, sorted; empty without the model.
QStringList languages();

// Timed words in seconds from the clip's in point. Call on the GUI thread: the work runs on the
// thread pool and each progress sentence is delivered on the GUI thread, in order. Throws
// VideoEditorError with a sentence, passes on the failures of media and audio preparation, and
// ends with CancellationError once `stop` is requested. Prepared audio stays in `directory`.
QCoro::Task<QList<CaptionCue>> generate(ClipCaptionSource source, QString locale, QString directory,
                                        Progress progress, std::stop_token stop = {});

// The first pass over an audio file: the words of the transcriber's final results. Never empty:
// throws VideoEditorError when no word was recognised. Blocks.
QList<CaptionCue> transcribe(const QUrl& audio, SpeechModule& transcriber, std::stop_token stop = {});

// The same with a word-timing transcriber; may be empty.
QList<CaptionCue> transcribeTiming(const QUrl& audio, SpeechModule& transcriber, std::stop_token stop = {});

} // namespace LocalClipCaptions
