#include "VideoProfileSettings.h"

#include "model/VideoEditorError.h"

#include "base/Numeric.h"

#include <algorithm>
#include <limits>

namespace {

// Stored settings are not checked on read, so sides saturate within [0, largest int] instead of
// wrapping; validated() refuses such settings before a render.
int side(double pixels, int largest = std::numeric_limits<int>::max())
{
    return pixels > 0 ? int(std::min(pixels, double(largest))) : 0;
}

// 2 × N(value × 0.5): both sides come out even where they are computed.
int evenSide(double value)
{
    return side(2 * Numeric::roundHalfAwayFromZero(value * 0.5), std::numeric_limits<int>::max() - 1);
}

} // namespace

int VideoProfileSettings::width() const
{
    switch (aspect) {
    case VideoAspect::portrait:
    case VideoAspect::feed: return side(shortEdge);
    default: return evenSide(double(shortEdge) * ratio(aspect));
    }
}

int VideoProfileSettings::height() const
{
    switch (aspect) {
    case VideoAspect::portrait:
    case VideoAspect::feed: return evenSide(double(shortEdge) / ratio(aspect));
    default: return side(shortEdge);
    }
}

QString VideoProfileSettings::key() const
{
    return QStringLiteral("%1x%2-%3-%4-h264").arg(width()).arg(height()).arg(fps).arg(rawValue(quality));
}

qint64 VideoProfileSettings::bitrate() const
{
    const double factor = quality == VideoQuality::high ? 0.14 : 0.07;
    const double bits = double(width()) * double(height()) * double(fps) * factor;
    // Saturates like the sides; 2^63 itself is already out of range.
    if (!(bits > 0))
        return 0;
    return bits < 0x1p63 ? qint64(bits) : std::numeric_limits<qint64>::max();
}

void VideoProfileSettings::validated() const
{
    const bool edgeSupported = shortEdge == 720 || shortEdge == 1080 || shortEdge == 2160;
    const bool rateSupported = fps == 24 || fps == 30 || fps == 60;
    if (!edgeSupported || !rateSupported || width() < 1 || height() < 1)
        throw VideoEditorError(QStringLiteral("Choose a supported resolution and frame rate."));
}

VideoProfileSettings VideoProfileSettings::fromJson(const JsonReader& reader)
{
    return {reader.read<VideoAspect>("aspect"), reader.read<int>("shortEdge"), reader.read<int>("fps"),
            reader.read<VideoQuality>("quality")};
}

Json VideoProfileSettings::toJson() const
{
    JsonWriter writer;
    writer.put("aspect", aspect).put("shortEdge", shortEdge).put("fps", fps).put("quality", quality);
    return writer.take();
}
