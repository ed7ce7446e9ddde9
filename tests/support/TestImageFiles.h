#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QList>
#include <QString>

// Image files that tests write at run time.
namespace TestImageFiles {

// One frame of a GIF: a solid colour and its delay in hundredths of a second.
struct GifFrame {
    QColor color;
    int delayCentiseconds = 10;
};

// A GIF of width × height whose frames each fill the canvas with one colour. The image data uses
// a clear code before every pixel, so no LZW table is ever built (valid, if large).
inline QByteArray gif(int width, int height, const QList<GifFrame>& frames)
{
    QByteArray out("GIF89a");
    const auto word = [&out](int value) {
        out.append(static_cast<char>(value & 0xFF));
        out.append(static_cast<char>((value >> 8) & 0xFF));
    };
    word(width);
    word(height);
    out.append(static_cast<char>(0x80 | 0x70 | 0x01)); // global table of 4 colours, 8-bit depth
    out.append('\0');                                  // background index
    out.append('\0');                                  // aspect
    for (int i = 0; i < 4; ++i) {
        const QColor c = i < frames.size() ? frames[i].color : QColor(Qt::black);
        out.append(static_cast<char>(c.red()));
        out.append(static_cast<char>(c.green()));
        out.append(static_cast<char>(c.blue()));
    }
    // Loop forever.
    out.append(QByteArray::fromHex("21FF0B4E45545343415045322E300301000000"));
    for (int f = 0; f < frames.size() && f < 4; ++f) {
        out.append(QByteArray::fromHex("21F904")); // graphic control: disposal none
        out.append('\0');
        word(frames[f].delayCentiseconds);
        out.append('\0');
        out.append('\0');
        out.append(',');
        word(0);
        word(0);
        word(width);
        word(height);
        out.append('\0');
        out.append('\x02'); // minimum code size: codes of 3 bits, clear = 4, end = 5
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        const auto code = [&](int value) {
            bits |= static_cast<quint32>(value) << count;
            count += 3;
            while (count >= 8) {
                data.append(static_cast<char>(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        for (int p = 0; p < width * height; ++p) {
            code(4);
            code(f);
        }
        code(5);
        if (count > 0)
            data.append(static_cast<char>(bits & 0xFF));
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(static_cast<char>(block.size()));
            out.append(block);
        }
        out.append('\0');
    }
    out.append(';');
    return out;
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace TestImageFiles
