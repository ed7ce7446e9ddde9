#pragma once

#include "base/Geometry.h"
#include "model/Creator3DTextConfiguration.h"
#include "platform/image/FrameImage.h"

#include <QImage>
#include <QString>

// Draws title text as extruded, chamfered, lit 3D lettering on a transparent background, with the
// software scene renderer. All state (image cache, mesh cache, the one reusable scene) lives on
// the serial queue "com.vellumtide.native-3d-titles"; every operation waits for it there, and
// calling one from that queue is refused. Errors are Creator3DTextError sentences.
namespace Creator3DTextRenderer {

inline constexpr char queueLabel[] = "com.vellumtide.native-3d-titles";

// Cache limits.
inline constexpr int maximumImages = 24;
inline constexpr qint64 maximumImageBytes = 32 * 1024 * 1024;
inline constexpr int maximumMeshes = 12;

struct CacheStatistics {
    qint64 images = 0;         // images held in the image cache
    qint64 bytes = 0;          // their cost: bytes per line × height, summed
    qint64 meshes = 0;         // meshes held in the mesh cache
    qint64 renderedImages = 0; // images rendered since launch
    qint64 imageHits = 0;      // requests answered from the image cache since launch
    qint64 sceneBuilds = 0;    // times the scene was built since launch

    bool operator==(const CacheStatistics&) const = default;
};

// The lettering of `text` (lines split at line breaks, centred) in the font named `fontName`,
// framed to fill `size` (pixels, rounded half away from zero) with a 14 % margin. The image is
// premultiplied ARGB32 in sRGB; a repeated request returns the cached image.
QImage render(const QString& text, const QString& fontName, const Creator3DTextConfiguration& configuration,
              const Geometry::Size& size);

// The same as a frame (linear light, extent at the origin).
FrameImage image(const QString& text, const QString& fontName, const Creator3DTextConfiguration& configuration,
                 const Geometry::Size& size);

// Empties the image and mesh caches and drops the scene; the counters stay.
void clearCaches();

CacheStatistics cacheStatistics();

} // namespace Creator3DTextRenderer
