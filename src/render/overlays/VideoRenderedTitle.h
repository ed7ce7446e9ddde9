#pragma once

#include "render/overlays/OverlayRaster.h"

#include "model/VideoDesign.h"
#include "model/VideoTextLayout.h"
#include "model/VideoTitle.h"
#include "model/VideoVisualEffects.h"

#include "platform/image/FrameImage.h"

#include "base/Geometry.h"
#include "base/LruCache.h"

#include <QList>
#include <QString>

#include <optional>

// One title of one output, placed with its layout there and finished with its title track's
// effects. A title that never changes is drawn once into `still`; a moving or word-animated title
// is drawn once per word through the shared cache and then only transformed per frame. Immutable;
// copies are shared freely between threads.
class VideoRenderedTitle {
public:
    // A title's picture at one instant: the raster as drawn at its layout and the transform that
    // places it in the frame (bottom-left origin, y up), kept apart so that a consumer can fold it
    // into its own resample instead of drawing again.
    struct Image {
        OverlayRaster raster;
        Geometry::AffineTransform transform;
        // The untransformed raster already in frame coordinates, when the title converted it once
        // (a still).
        FrameImage placed;

        // The picture in frame coordinates (bottom-left origin) over the frame pixels it covers;
        // null when it covers none.
        FrameImage frame() const;
    };

    // Stores the values and computes `key`; draws the still unless the title is animated or
    // `lazyRaster` is set. Throws the JSON encoding's, the title raster's and the effects' errors.
    VideoRenderedTitle(VideoTitle title, Geometry::Size size, VideoTextLayout layout,
                       std::optional<VideoVisualEffects> effects, bool lazyRaster = false);

    // The rendered titles that the output shows in a frame of `size`, in drawing order; the first
    // error ends the list and is thrown.
    static QList<VideoRenderedTitle> titles(const VideoDesign& design, Geometry::Size size, const QString& profileID,
                                            bool lazyRaster);

    // Per-frame rasters of every rendered title, by `key`, "-" and the active word index.
    static LruCache<QString, OverlayRaster>& cache();
    static constexpr qsizetype cacheCountLimit = 64;
    static constexpr qint64 cacheCostLimit = 0x3000000;
    // What a raster for a frame of `size` costs a cache: 4 × the whole part of width × height.
    static qint64 cost(Geometry::Size size);

    // Moving along a path or animated word by word: no still.
    static bool isAnimated(const VideoTitle& title);

    const VideoTitle& title() const { return m_title; }
    Geometry::Size size() const { return m_size; }
    const VideoTextLayout& layout() const { return m_layout; }
    const std::optional<VideoVisualEffects>& effects() const { return m_effects; }
    const std::optional<OverlayRaster>& still() const { return m_still; }
    const QString& key() const { return m_key; }

    // The title at timeline time `seconds`: the still at any time; otherwise nothing outside
    // start ..< end, else the cached (or newly drawn) raster of the active word with the
    // presentation's transform. Nothing when the title draws nothing. Throws the raster's and
    // the effects' errors.
    std::optional<Image> frame(double seconds) const;

private:
    VideoTitle m_title;
    Geometry::Size m_size;
    VideoTextLayout m_layout;
    std::optional<VideoVisualEffects> m_effects;
    std::optional<OverlayRaster> m_still;
    // The still in linear light, converted once; copies share its buffer, which nobody writes.
    FrameImage m_stillFrame;
    QString m_key;
};
