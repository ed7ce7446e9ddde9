#pragma once

#include "audio/AudioCacheFile.h"

#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <stop_token>

class AudioFileWriter;

// Pitch-preserving speed change of one span of a source's audio, cached as a 48 kHz stereo float
// WAV file ("Speed-<digest>.wav" in the render directory's "RetimeCache"). Every call blocks; run
// it off the GUI thread. A requested stop ends the work with CancellationError and leaves no
// temporary file.
namespace VideoAudioRetime {

inline const QString cacheFolderName = QStringLiteral("RetimeCache");
inline constexpr qint64 blockFrames = 4096;
// Render calls in a row that may add no frames before the render gives up.
inline constexpr int stalledCallLimit = 101;

// The span as VideoPanProcessor renders it plainly (no balance, gain or stages), played at `speed`
// with its pitch kept. Speed 1 returns that plain file. The speed is checked first: outside
// 0.1 ... 8 or not finite throws VideoEditorError before any file work. Errors of the plain
// render pass on unchanged.
QUrl prepare(const QUrl& url, double sourceStart, double duration, double speed, const QString& directory,
             std::stop_token stop = {});

// The retime behind prepare(): `pcm` is a 48 kHz stereo float file holding exactly the span.
// Returns the cached result when a valid one is in place.
QUrl render(const QUrl& pcm, double duration, double speed, const QString& directory, std::stop_token stop = {});

// The key text of a render.
QString cacheKey(const QString& inputPath, const AudioCacheFile::Stamp& input, double duration, double speed);

// duration ÷ speed at 48 kHz, rounded half away from zero.
qint64 expectedFrames(double duration, double speed);

enum class RenderStatus { success, insufficientInput, cannotRenderNow, error };

struct RenderResult {
    RenderStatus status = RenderStatus::success;
    qint64 frames = 0;
};

// One render call: up to `frames` frames into the two channel arrays.
using RenderCall = std::function<RenderResult(float* left, float* right, qint64 frames)>;

// Asks `call` for at most blockFrames frames at a time until exactly `expected` frames are
// written. Throws VideoEditorError on an error or unknown status and when stalledCallLimit
// calls in a row add no frames; CancellationError when a stop is requested before a call.
void writeFrames(AudioFileWriter& writer, qint64 expected, const RenderCall& call, const std::stop_token& stop);

} // namespace VideoAudioRetime
