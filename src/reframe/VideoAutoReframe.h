#pragma once

#include "reframe/AutoReframeResult.h"

#include "model/VideoAspect.h"

#include "base/Geometry.h"
#include "base/UuidSource.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class ObjectTracker;
class PersonDetector;
class ReframeFrameSource;

// Follows one subject through a video and turns its path into framing keys, one per 0.125 s.
namespace VideoAutoReframe {

inline constexpr double sampleInterval = 0.125;
inline constexpr double minimumConfidence = 0.6;
inline constexpr double seedConfidence = 0.5;
inline constexpr double cutDistance = 0.3;
inline constexpr double deadBand = 0.006;

// The framing position (x, y) that centres a subject at `center` (normalised, origin top left) of a
// source of `source` pixels in an output of `aspect`, as far as the source reaches.
Geometry::Point anchor(Geometry::Point center, Geometry::Size source, VideoAspect aspect);

// The source times analysed for a video of `duration` seconds: ceil(8 × duration), at least one,
// every 0.125 s and never later than 1/60 s before the end.
QList<double> sampleTimes(double duration);

// What a run works with; the file-based analyze() makes the real ones.
struct Parts {
    std::function<std::unique_ptr<ReframeFrameSource>(const QList<double>& times)> frames;
    std::function<PersonDetector&()> detector;                      // asked for only without a box
    std::function<std::unique_ptr<ObjectTracker>()> personTracker; // follows a detected person
    std::function<std::unique_ptr<ObjectTracker>()> boxTracker;    // follows a drawn box
    UuidSource* uuids = &UuidSource::system();
};

// Analyses the video at `path` for `aspect`. `subject` is the box of the subject in the first
// frame, normalised with the origin at the lower left; without one, the only clearly visible person
// is followed. `progress` gets the fraction done after each sample, on the calling thread. Blocks;
// checks `stop` before each sample and throws CancellationError then. Throws VideoEditorError
// when no subject can be chosen, and the media or vision layer's error when reading or tracking
// fails. Losing the subject or a cut ends the run early with the keys so far and its notice.
AutoReframeResult analyze(const QString& path, double duration, VideoAspect aspect,
                          const std::optional<Geometry::Rect>& subject,
                          const std::function<void(double)>& progress, std::stop_token stop = {});
AutoReframeResult analyze(const Parts& parts, double duration, VideoAspect aspect,
                          const std::optional<Geometry::Rect>& subject,
                          const std::function<void(double)>& progress, std::stop_token stop = {});

// The parts of a run over a file: its pictures read ahead, the person model and OpenCV's trackers.
Parts fileParts(const QString& path);

} // namespace VideoAutoReframe
