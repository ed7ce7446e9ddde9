#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QString>
#include <QtEndian>

#include <libheif/heif.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

// Small picture files that declare far more pixels than they hold, or that are damaged: each must
// be refused before its decoder allocates for it.
namespace HostilePictures {

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// The CRC of PNG and MNG chunks.
inline quint32 chunkCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return crc ^ 0xFFFFFFFF;
}

inline QByteArray chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian32(quint32(data.size())) + typed + bigEndian32(chunkCrc(typed));
}

// A PNG of one IHDR (8-bit RGBA), image data (transparent rows, at most 4 KB of them) and the end.
inline QByteArray png(quint32 width, quint32 height)
{
    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header.append("\x08\x06\x00\x00\x00", 5);
    const quint64 rows = quint64(height) * (1 + 4 * quint64(width));
    // qCompress puts the length before a zlib stream.
    const QByteArray data = qCompress(QByteArray(qsizetype(std::min<quint64>(rows, 4096)), '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) + chunk("IEND", {});
}

// A baseline JPEG header of one 8-bit component, and a few bytes of scan.
inline QByteArray jpeg(quint16 width, quint16 height)
{
    QByteArray out("\xFF\xD8", 2);
    out.append("\xFF\xDB\x00\x43\x00", 5);
    out.append(QByteArray(64, '\x01'));
    out.append("\xFF\xC0\x00\x0B\x08", 5);
    out.append(char(height >> 8)).append(char(height & 0xFF)).append(char(width >> 8)).append(char(width & 0xFF));
    out.append("\x01\x01\x11\x00", 4);
    out.append("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    out.append(QByteArray(32, '\x55'));
    out.append("\xFF\xD9", 2);
    return out;
}

// An MNG of its MHDR (the canvas) and MEND.
inline QByteArray mng(quint32 width, quint32 height)
{
    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header.append(bigEndian32(1000)).append(bigEndian32(0)).append(bigEndian32(0)).append(bigEndian32(0));
    header.append(bigEndian32(1));
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + chunk("MHDR", header) + chunk("MEND", {});
}

// A GIF whose logical screen is width × height, holding one 1 × 1 image.
inline QByteArray gif(quint16 width, quint16 height)
{
    QByteArray out("GIF89a");
    out.append(littleEndian(width, 2)).append(littleEndian(height, 2));
    out.append("\x80\x00\x00", 3); // a global table of two colours
    out.append("\x00\x00\x00\xFF\xFF\xFF", 6);
    out.append(',').append(littleEndian(0, 4)).append(littleEndian(1, 2)).append(littleEndian(1, 2)).append('\0');
    // Codes of 3 bits: clear, colour 0, end.
    out.append("\x02\x02\x44\x01\x00", 5);
    out.append(';');
    return out;
}

// An animated WebP whose canvas is width × height, holding one 1 × 1 frame.
inline QByteArray webp(quint32 width, quint32 height)
{
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QByteArray still;
    QBuffer buffer(&still);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "webp").write(dot))
        throw std::runtime_error("no WebP writer");
    // The still's one image chunk ("VP8 " or "VP8L"), after "RIFF", its size and "WEBP".
    const QByteArray frame = still.mid(12);
    const auto riffChunk = [](const char* type, const QByteArray& data) {
        QByteArray out = QByteArray(type) + littleEndian(quint32(data.size()), 4) + data;
        if (data.size() % 2)
            out.append('\0');
        return out;
    };
    QByteArray extended("\x02\x00\x00\x00", 4); // animation
    extended.append(littleEndian(width - 1, 3)).append(littleEndian(height - 1, 3));
    QByteArray animation = littleEndian(0, 4) + littleEndian(0, 2);
    QByteArray framed = littleEndian(0, 3) + littleEndian(0, 3) + littleEndian(0, 3) + littleEndian(0, 3)
                        + littleEndian(100, 3) + QByteArray(1, '\0') + frame;
    const QByteArray body =
        QByteArray("WEBP") + riffChunk("VP8X", extended) + riffChunk("ANIM", animation) + riffChunk("ANMF", framed);
    return QByteArray("RIFF") + littleEndian(quint32(body.size()), 4) + body;
}

// A HEIC of width × height in one colour, with an alpha plane (opaque on the left half) when
// asked; empty when libheif has no HEVC encoder here.
inline QByteArray heic(int width, int height, bool alpha = false)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(context);
        return {};
    }
    heif_encoder_set_lossy_quality(encoder, 50);
    const int channels = alpha ? 4 : 3;
    heif_image* picture = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB,
                      alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    uint8_t* pixels = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < channels * width; ++x)
            pixels[y * stride + x] = uint8_t(x % channels == 3 ? (x < 2 * width ? 255 : 0) : x % channels == 0 ? 200 : 40);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->save_alpha_channel = alpha ? 1 : 0;
    QByteArray out;
    heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* target) {
                           static_cast<QByteArray*>(target)->append(static_cast<const char*>(data), qsizetype(size));
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    const bool written = heif_context_encode_image(context, picture, encoder, options, nullptr).code == heif_error_Ok
                         && heif_context_write(context, &writer, &out).code == heif_error_Ok;
    heif_encoding_options_free(options);
    heif_image_release(picture);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return written ? out : QByteArray();
}

// The HEIC with its container's size (the "ispe" property) changed to width × height: the stream
// inside still codes the picture it was made of.
inline QByteArray withContainerSize(QByteArray heic, quint32 width, quint32 height)
{
    const qsizetype at = heic.indexOf("ispe");
    if (at < 0)
        return {};
    heic.replace(at + 8, 4, bigEndian32(width));
    heic.replace(at + 12, 4, bigEndian32(height));
    return heic;
}

} // namespace HostilePictures
