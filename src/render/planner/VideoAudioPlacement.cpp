/*
 * Puts one span of a sound file on the timeline as its own composition audio track, with a volume
 * curve made of linear ramps. addAudio has the span rendered to a new file first when
 * needsProcessing calls for it, inserts the result and takes the ramp boundaries from
 * envelopeTimes. The composition, parameter list and segment list belong to the caller and are
 * only appended to; segments are filled just for an offline mixdown.
 */
#include "VideoRenderWork.h"
#include "VideoRenderer.h"

#include "audio/VideoPanProcessor.h"

#include "model/VideoEditorError.h"

#include "platform/media/MediaAsset.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace VideoRenderer {

namespace {

constexpr double duckAttack = 0.15;
constexpr double duckRelease = 0.25;

QString addFailure()
{
    return QStringLiteral("Could not add audio to the timeline.");
}

// A span needs its own render for a balance (NaN included), gain above 1, an active stage or an
// offline mixdown.
bool needsProcessing(double gain, double pan, const QList<VideoAudioEffects>& effects, bool renderOffline)
{
    return renderOffline || pan != 0 || gain > 1 ||
           std::any_of(effects.cbegin(), effects.cend(), [](const VideoAudioEffects& stage) { return stage.isActive(); });
}

} // namespace

// Gives the sorted, distinct times that bound the volume ramps, all within the span. The corners
// of the fades and voice spans come first; the fades, the 0.15 s before a voice and the 0.25 s
// after it are then sampled more finely.
QList<double> envelopeTimes(double start, double length, double fadeIn, double fadeOut,
                            const QList<std::pair<double, double>>& voices)
{
    const double end = start + length;
    const double fadeInEnd = start + std::min(fadeIn, length);
    const double fadeOutStart = end - std::min(fadeOut, length);
    QList<double> times{start, end, fadeInEnd, fadeOutStart};
    QList<std::pair<double, double>> ranges{{start, fadeInEnd}, {fadeOutStart, end}};
    for (const auto& [voiceStart, voiceEnd] : voices) {
        times << voiceStart - duckAttack << voiceStart << voiceEnd << voiceEnd + duckRelease;
        ranges << std::pair{voiceStart - duckAttack, voiceStart} << std::pair{voiceEnd, voiceEnd + duckRelease};
    }
    // Spans up to 100 s are sampled every 0.01 s; longer ones get a wider step, 0.02 s for 200 s,
    // so that one range adds about 10000 times at most.
    const double step = std::max(length / 10000, 0.01);
    for (const auto& [low, high] : std::as_const(ranges)) {
        const double from = std::max(low, start);
        const double to = std::min(high, end);
        // Skips a fade of zero length and a duck that lies wholly outside the span.
        if (!(from < to))
            continue;
        for (double k = 0;; ++k) {
            // Each time is computed from the range start instead of by repeated addition, so
            // rounding errors do not build up.
            const double t = std::fma(k, step, from);
            if (!(t < to))
                break;
            times.append(t);
        }
    }
    // Corners of voices beyond the span collapse onto its ends here, and the duplicates go after
    // sorting.
    for (double& t : times)
        t = std::min(std::max(t, start), end);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

void addAudio(const QUrl& url, double sourceStart, double length, double position, double gain, double pan,
              double fadeIn, double fadeOut, const QList<std::pair<double, double>>& voices,
              const QList<VideoAudioEffects>& effects, MediaComposition& composition,
              QList<MediaAudioMixInputParameters>& parameters, QList<VideoAudioRenderSegment>& segments,
              bool renderOffline, const QString& directory, std::stop_token stop)
{
    if (!(length > 0))
        return;
    QUrl file = url;
    double fileStart = sourceStart;
    if (needsProcessing(gain, pan, effects, renderOffline)) {
        const QString folder = QDir(directory).filePath(audioCacheFolderName);
        // Only the part of the gain above 1 is rendered into the file; the rest is left to the
        // ramps. A gain of 1.5 gives 1.5 here and a level of 1, a gain of 0.5 gives 1 here and a
        // level of 0.5.
        file = VideoPanProcessor::prepare(file, sourceStart, length, pan, folder, std::max(gain, 1.0), effects, stop);
        // The rendered file holds just the span, so it is read from its beginning.
        fileStart = 0;
    }
    const double level = std::min(gain, 1.0);
    if (renderOffline)
        segments.append({file, fileStart, length, position, level, fadeIn, fadeOut, voices});

    const QString path = file.toLocalFile();
    if (MediaAsset::probe(path).audioTracks().isEmpty())
        throw VideoEditorError(addFailure());
    MediaCompositionTrack* track = composition.addTrack(MediaTrackKind::audio);
    if (!track)
        throw VideoEditorError(addFailure());
    track->insertTimeRange({time(fileStart), time(length)}, path, 0, time(position));

    MediaAudioMixInputParameters mix(track->trackID());
    const QList<double> times = envelopeTimes(position, length, fadeIn, fadeOut, voices);
    const auto levelAt = [&](double t) {
        return float(audioLevel(t, position, length, level, fadeIn, fadeOut, voices));
    };
    for (qsizetype i = 1; i < times.size(); ++i) {
        const double a = times[i - 1];
        const double b = times[i];
        mix.setVolumeRamp(levelAt(a), levelAt(b), {time(a), time(b - a)});
    }
    parameters.append(std::move(mix));
}

} // namespace VideoRenderer
