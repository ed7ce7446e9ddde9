#pragma once

#include "VideoRenderPlan.h"

#include "base/MediaTime.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <stop_token>
#include <utility>

struct REDRawSettings;
struct VideoDesign;
struct VideoMediaReference;
struct VideoOutputProfile;

// The render planner's operations.
namespace VideoRenderer {

// Seconds as media time at timescale 60000, rounded to the nearest tick.
MediaTime time(double seconds);

// The linear level of a sound span at timeline time `at`: the span starts at `start` and lasts
// `length` seconds; `gain` scaled by linear fades at both ends (0 means none) and ducked to 0.28
// under each (start, end) voice span, ramping down over 0.15 s before it and back up over 0.25 s
// after it; the lowest duck of overlapping voices wins. Limited to 0 … 3.
double audioLevel(double at, double start, double length, double gain, double fadeIn, double fadeOut,
                  const QList<std::pair<double, double>>& voices);

// The plan of one output of the project, made from the directory's render caches. Blocks; run it
// on a pool thread. Every failure is thrown unchanged; a requested stop throws CancellationError.
// Runs the entry's checks, the clip pass, the audio passes and the finishing stretch: every frame
// of the plan's video composition is drawn by VideoFrameCompositor.
VideoRenderPlan prepare(const VideoDesign& design, const VideoOutputProfile& profile, const QString& directory,
                        bool fullQuality, bool includeOverlays, std::stop_token stop = {});

// The paths of the project's media references (clips, audio clips, graphics and their variants)
// that cannot be resolved.
QSet<QString> offlineSources(const VideoDesign& design);

// The file an audio clip's sound is read from: the resolved media, or for an R3D file the camera
// audio extracted into `directory` (Rec.709 output only). Blocks.
QUrl sourceURL(const VideoMediaReference& reference, const REDRawSettings& raw, const QString& directory,
               bool fullQuality, std::stop_token stop = {});

// The media file's duration in seconds; throws VideoEditorError when it is not a positive number.
double duration(const QUrl& file);

// The timeline times at which a span's level is sampled for its volume ramps: its ends, the fade
// and duck ramp bounds, and steps of max(length / 10000, 10 ms) inside the fades and duck ramps;
// ascending, distinct and within the span.
QList<double> envelopeTimes(double start, double length, double fadeIn, double fadeOut,
                            const QList<std::pair<double, double>>& voices);

} // namespace VideoRenderer
