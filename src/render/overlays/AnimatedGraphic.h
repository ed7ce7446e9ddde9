#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The picture of an image file at a time: a frame of an animated file (GIF and other multi-image
// files) or a still's only frame, decoded upright at a bounded size. Two process-wide caches (open
// files with their frame timing, decoded frames) sit behind one lock held for the whole of every
// call, so one file is opened or decoded at a time.
namespace AnimatedGraphic {

inline constexpr qsizetype entryCountLimit = 24;
inline constexpr qint64 frameCostLimit = 0x6000000; // 96 MiB of bytes per row × height
inline constexpr int maximumPixelBound = 4096;

// The frame shown `seconds` after the graphic's start, its longer side at most `maxPixels`
// (clamped to 1 ... 4096); nothing when the file gives no picture.
std::optional<QImage> image(const QUrl& url, double seconds, int maxPixels);

// The display time of a frame from the delay its file stores: below 0.02 s counts as 0.1 s.
double frameDuration(double storedDelay);
// The frame index at `seconds` in a loop of frames lasting `durations`.
int frameIndex(const QList<double>& durations, double seconds);
// The file key: path, ":", the modification time in seconds since 1970 ("0.0" when unknown).
QString fileKey(const QString& path);

} // namespace AnimatedGraphic
