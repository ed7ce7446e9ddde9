#pragma once

#include "editor/VoiceoverInput.h"

#include <QList>
#include <QUrl>

#include <qcoro/qcorotask.h>

// Inputs, take files and their checks for voiceover recording.
namespace VoiceoverFiles {

// The microphones of this computer, in the system's order (the listing the mixer offers too).
QList<VoiceoverInput> audioDevices();

// A new take file in the folder "Voiceovers" of `directory`, created with its parents:
// "Voiceover-" + an upper-case UUID + ".wav". Throws VoiceoverError "Choose a local recording
// folder." when `directory` is not a local file URL, and the folder's creation failure as its sentence.
QUrl newRecording(const QUrl& directory);

// Whether the take holds audio: a file larger than 0 bytes whose probe gives a finite positive
// duration and at least one audio track. Runs off the GUI thread; never throws.
QCoro::Task<bool> validate(QUrl file);

// The meter's 0…1 reading of a level in dBFS: (dB + 60) / 60 within 0…1, computed in single
// precision; 0 for a level that is not finite.
double normalizedLevel(float decibels);

} // namespace VoiceoverFiles
