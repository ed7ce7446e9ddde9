#pragma once

// The benches' graded project: one clip with a "Color adjustments" slot (saturation 2, a tint on
// the midtones wheel) and a LUT imported from a generated 33³ .cube file at full intensity, a PNG
// logo graphic and a text title, both over the whole clip.
#include "ExportBenchSupport.h"

#include "model/VideoCubeLUT.h"
#include "model/VideoDesign.h"
#include "model/VideoEffectSlot.h"

#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace GradedProjectSupport {

constexpr int logoWidth = 400;
constexpr int logoHeight = 160;
inline const VideoGraphicLayout logoLayout{0.25, 0.12, 0.3, 0.1, 0};
// The midtones wheel's tint.
constexpr double tintX = 0.3;
constexpr double tintY = 0.1;

// A warm grade with a gentle S-curve, 33 points a side, red fastest.
inline void writeCube(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error("the .cube file could not be written");
    QByteArray text = "TITLE \"Warm\"\nLUT_3D_SIZE 33\n";
    const auto curve = [](double v) { return std::clamp(v + 0.08 * std::sin(2 * M_PI * v), 0.0, 1.0); };
    for (int b = 0; b < 33; ++b)
        for (int g = 0; g < 33; ++g)
            for (int r = 0; r < 33; ++r) {
                const double rr = curve(r / 32.0), gg = curve(g / 32.0), bb = curve(b / 32.0);
                text += QByteArray::number(std::min(1.0, rr * 1.05 + 0.01), 'f', 6) + ' '
                        + QByteArray::number(gg, 'f', 6) + ' ' + QByteArray::number(bb * 0.92, 'f', 6) + '\n';
            }
    file.write(text);
}

// A rounded badge with lettering on a clear ground.
inline void writeLogo(const QString& path)
{
    QImage logo(logoWidth, logoHeight, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(230, 40, 90, 220));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, logoWidth - 8, logoHeight - 8), 30, 30);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(70);
    painter.setFont(font);
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("VT"));
    painter.end();
    if (!logo.save(path, "PNG"))
        throw std::runtime_error("the logo could not be written");
}

// The project over `clip` for `destinations`; the graphic and the title last as long as the clip.
inline VideoDesign project(VideoClip clip, const QString& cube, const QString& logo,
                           const QList<VideoDestination>& destinations)
{
    const double end = clip.position + clip.outPoint - clip.inPoint;
    VideoDesign design;
    design.destinations = destinations;
    design.clips.clear();
    design.audio.clear();
    design.graphics.clear();
    VideoEffectSlot grade(VideoEffectKind::colorWheels);
    grade.wheels.master.saturation = 2;
    grade.wheels.midtones.setTint(tintX, tintY);
    VideoEffectSlot lut(VideoCubeLUT::importFile(QUrl::fromLocalFile(cube)));
    lut.amount = 1;
    clip.videoEffects.effectSlots = {grade, lut};
    design.clips = {clip};

    VideoGraphic graphic;
    graphic.kind = VideoGraphicKind::image;
    graphic.source = VideoMediaReference(QUrl::fromLocalFile(logo));
    graphic.start = 0;
    graphic.end = end;
    graphic.layouts.insert(QStringLiteral("shared"), logoLayout);
    design.graphics = {graphic};

    VideoTitle title = ExportBenchSupport::wholeClipTitle();
    title.end = end;
    design.titles = {title};
    return design;
}

// ffmpeg's filters for the project's grade, in the order the clip applies them: saturation 2,
// the midtones tint as a colour balance of the midtones, the LUT.
inline QString ffmpegGrade(const QString& cube)
{
    return QStringLiteral("eq=saturation=2,colorbalance=rm=%1:gm=%2:bm=%3,lut3d=file=%4")
        .arg(0.3 * tintX)
        .arg(-0.15 * tintX + 0.1 * tintY)
        .arg(-0.3 * tintY)
        .arg(cube);
}

// ffmpeg's filters that lay the logo (input [l<index>]) over [g<index>] on a canvas of the size,
// as the graphic lays it out.
inline QString ffmpegLogoOverlay(int width, int height, int index)
{
    const double boxW = width * logoLayout.width, boxH = height * logoLayout.height;
    const double factor = std::min(boxW / logoWidth, boxH / logoHeight);
    const int w = int(std::lround(logoWidth * factor)), h = int(std::lround(logoHeight * factor));
    const int x = int(std::lround(width * logoLayout.x - w / 2.0)), y = int(std::lround(height * logoLayout.y - h / 2.0));
    return QStringLiteral("[l%1]scale=%2:%3[s%1];[g%1][s%1]overlay=%4:%5").arg(index).arg(w).arg(h).arg(x).arg(y);
}

// ffmpeg's filter for the title, in the middle (72 points on a 1080 canvas).
inline QString ffmpegTitle(int fontSize = 72)
{
    return QStringLiteral("drawtext=fontfile=%1:text='%2':fontsize=%3:fontcolor=white:x=(w-text_w)/2:y=(h-text_h)/2")
        .arg(ExportBenchSupport::titleFontFile, ExportBenchSupport::titleText)
        .arg(fontSize);
}

} // namespace GradedProjectSupport
