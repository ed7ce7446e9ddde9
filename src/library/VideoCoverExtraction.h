#pragma once

#include "model/VideoClip.h"
#include "model/VideoDesign.h"

#include <QImage>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

class NativeREDSource;

// The still frame that stands for a video creation in the library: the first frame of the used
// range of the clip that starts earliest on the timeline. Every failure gives no frame.
namespace VideoCoverExtraction {

// Ordinary footage is fitted inside this size; RED footage is at most this wide.
constexpr int maximumWidth = 480;
constexpr int maximumHeight = 300;
// RED footage is decoded at the reduction that still covers this short edge.
constexpr int redShortEdge = 240;

// The clip with the smallest position; of clips at the same position, the one stored first.
std::optional<VideoClip> coverClip(const VideoDesign& design);

// The frame of an ordinary file at `inPoint` seconds (on a 1/600 s grid), upright as the track's
// transform says and fitted inside 480 x 300 without enlarging. Blocks; any thread.
std::optional<QImage> fileFrame(const QUrl& file, double inPoint);

// The frame of an open RED clip at `inPoint` seconds, developed with the raw settings at the
// reduction for a 240-pixel short edge, then scaled to at most 480 pixels wide. Blocks; any thread.
std::optional<QImage> redFrame(const NativeREDSource& source, double inPoint, const REDRawSettings& raw);

// The cover frame of the clip: its media resolved and decoded off the calling thread (RED clips
// opened through the shared clip cache). The caller resumes on its own thread.
QCoro::Task<std::optional<QImage>> frame(VideoClip clip);

} // namespace VideoCoverExtraction
