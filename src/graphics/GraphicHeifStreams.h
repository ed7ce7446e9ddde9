#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// The coded pictures behind a HEIF file's primary image, as the sequence parameter sets of its
// HEVC streams declare them: the pictures the decoder would allocate, which the container's own
// size need not match. Read without decoding a picture.
namespace GraphicHeifStreams {

// The size of every HEVC picture that decoding the primary image of `path` would decode (each
// tile and the alpha plane included), in decoding order; none when the file or a stream cannot be
// read that far. Thread-safe.
std::optional<QList<QSize>> primaryCodedSizes(const QString& path);

} // namespace GraphicHeifStreams
