#include "VideoProfileSettings.h"

#include "model/VideoEditorError.h"

#include "base/Numeric.h"

namespace {

// 2 × N(value × 0.5): both sides come out even where they are computed.
int evenSide(double value)
{
    return 2 * int(Numeric::roundHalfAwayFromZero(value * 0.5));
}

} // namespace

int VideoProfileSettings::width() const
{
    switch (aspect) {
    case VideoAspect::portrait:
    case VideoAspect::feed: return shortEdge;
    default: return evenSide(double(shortEdge) * ratio(aspect));
    }
}

int VideoProfileSettings::height() const
{
    switch (aspect) {
    case VideoAspect::portrait:
    case VideoAspect::feed: return evenSide(double(shortEdge) / ratio(aspect));
    default: return shortEdge;
    }
}

QString VideoProfileSettings::key() const
{
    return QStringLiteral("%1x%2-%3-%4-h264").arg(width()).arg(height()).arg(fps).arg(rawValue(quality));
}

qint64 VideoProfileSettings::bitrate() const
{
    const double factor = quality == VideoQuality::high ? 0.14 : 0.07;
    return qint64(double(width()) * double(height()) * double(fps) * factor);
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
