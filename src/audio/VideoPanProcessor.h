#pragma once

#include "audio/AudioCacheFile.h"
#include "model/VideoAudioEffects.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <stop_token>

// Pre-renders one span of a source's audio, with its effect stages, balance and gain, into a
// cached 48 kHz stereo float WAV file of exactly the span's length ("Balance-<digest>.wav" in the
// render directory's "AudioCache"). Every call blocks; run it off the GUI thread. A requested stop
// ends the work with CancellationError and leaves no temporary file.
namespace VideoPanProcessor {

inline const QString cacheFolderName = QStringLiteral("AudioCache");
inline constexpr qint64 blockFrames = 4096;
// Filtered before the span so that the filters have settled when it begins.
inline constexpr double preRollSeconds = 0.5;
// How far a span may reach past the end of the source's audio; that part is silence.
inline constexpr double endTolerance = 0.05;
inline constexpr double maximumGain = 9;

// The result file for the span. Stages apply in order: each enabled stage's filters, then its
// enabled plug-in slots one by one through AudioPluginHost; balance and gain come last. Every
// stage is validated first (VideoPanError, or the first invalid slot's AudioPluginError).
// Throws VideoPanError, and passes on the errors of files, decoding and plug-in jobs.
QUrl prepare(const QUrl& url, double sourceStart, double duration, double pan, const QString& directory,
             double gain, const QList<VideoAudioEffects>& effects, std::stop_token stop = {});

// The in-process render behind prepare(): the filters of the active stages, balance and gain.
// Plug-in slots are ignored here.
QUrl render(const QUrl& url, double sourceStart, double duration, double pan, const QString& directory,
            double gain, const QList<VideoAudioEffects>& effects, std::stop_token stop = {});

// Where reading starts: half a second of pre-roll before the span when a stage is active, but
// never before the source's start.
double readStart(double sourceStart, bool hasActiveStage);

// The key text of a render; `activeStages` are kept whole and written as compact JSON with sorted
// keys ("[]" for none).
QString cacheKey(const QString& sourcePath, const AudioCacheFile::Stamp& source, double sourceStart, double duration,
                 double pan, double gain, const QList<VideoAudioEffects>& activeStages);

} // namespace VideoPanProcessor
