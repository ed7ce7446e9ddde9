#pragma once

#include "support/MediaFixtures.h"

#include "model/VideoClip.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>

// Footage for covers, written at run time with the project's own writer.
namespace CoverClips {

// A movie of `frames` frames at `frameRate`; frame i is painted by `paint` (its index as stripes
// unless told otherwise). `rotation` is the turn a player applies for display, clockwise.
inline QString write(const QString& path, int width, int height, int frameRate, int frames, double rotation = 0,
                     const std::function<void(QImage&, int)>& paint = MediaFixtures::paintIndex)
{
    MediaWriter writer(path);
    MediaVideoTrackSettings settings;
    settings.width = width;
    settings.height = height;
    settings.frameRate = frameRate;
    settings.rotation = rotation;
    settings.preset = QStringLiteral("ultrafast");
    const int track = writer.addVideoTrack(settings);
    writer.start();
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int index = 0; index < frames; ++index) {
        paint(picture, index);
        writer.appendVideoFrame(track, picture.constBits(), int(picture.bytesPerLine()));
    }
    writer.finish();
    return path;
}

// The upper half of the picture as stored is white, the lower half black.
inline void paintUpperHalf(QImage& picture, int)
{
    picture.fill(Qt::black);
    for (int y = 0; y < picture.height() / 2; ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, 0xffffffffu);
}

// Whether the picture is light at a point given as fractions of its size.
inline bool lightAt(const QImage& picture, double x, double y)
{
    return qGreen(picture.pixel(int(x * picture.width()), int(y * picture.height()))) > 128;
}

// A clip of the file placed at `position`, its used range starting `inPoint` seconds into it.
inline VideoClip clip(const QString& file, double inPoint = 0, double position = 0)
{
    VideoClip made;
    made.source = VideoMediaReference(QUrl::fromLocalFile(file));
    made.inPoint = inPoint;
    made.position = position;
    return made;
}

} // namespace CoverClips
