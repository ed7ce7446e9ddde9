#pragma once

#include "model/VideoDesign.h"

#include <QString>

#include <functional>

// Writing one destination's output settings into a design, and the size estimate shown for them.
namespace CreatorOutputChoice {

// The design with the destination's current settings changed by `change`, stored as that
// destination's override (also when equal to the derived settings), its output layouts remapped
// from the design before the change.
inline VideoDesign withSetting(const VideoDesign& design, VideoDestination destination,
                        const std::function<void(VideoProfileSettings&)>& change)
{
    VideoProfileSettings settings = design.settings(destination);
    change(settings);
    VideoDesign next = design;
    next.overrides.insert(rawValue(destination), settings);
    next.remapOutputLayouts(design);
    return next;
}

// Estimated size in whole megabytes as "%.0f" prints it: video plus 192 kbit/s of audio.
inline QString estimatedMegabytes(const VideoProfileSettings& settings, double duration)
{
    const double megabytes = duration * (double(settings.bitrate()) + 192000.0) * 0.125 / 1000000.0;
    return QString::asprintf("%.0f", megabytes);
}

// "1080 × 1920 · estimated 67 MB"
inline QString estimateLine(const VideoProfileSettings& settings, double duration)
{
    return QStringLiteral("%1 × %2 · estimated %3 MB")
        .arg(settings.width())
        .arg(settings.height())
        .arg(estimatedMegabytes(settings, duration));
}

} // namespace CreatorOutputChoice
