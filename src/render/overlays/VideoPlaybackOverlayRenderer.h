#pragma once

#include "render/overlays/OverlayRaster.h"
#include "render/overlays/VideoRenderedTitle.h"

#include "model/VideoDesign.h"
#include "model/VideoGraphic.h"

#include "platform/image/FrameImage.h"

#include "base/Geometry.h"
#include "base/LruCache.h"

#include <QList>
#include <QString>

// Draws the graphics, then the titles, of one project and output over frames while the editor
// plays. Titles are drawn on first use through the rendered titles' cache; still graphics are
// drawn once and kept, moving ones are drawn at every frame. Built and used on one queue.
class VideoPlaybackOverlayRenderer {
public:
    static constexpr qint64 graphicsCostLimit = 33554432;

    // Prepares the visible titles without drawing them; throws a rendered title's errors.
    VideoPlaybackOverlayRenderer(VideoDesign design, QString profileID, Geometry::Size size);
    VideoPlaybackOverlayRenderer(const VideoPlaybackOverlayRenderer&) = delete;
    VideoPlaybackOverlayRenderer& operator=(const VideoPlaybackOverlayRenderer&) = delete;

    // A GIF image (by its file extension, in any letter case) or a graphic with active motion keys.
    static bool isMoving(const VideoGraphic& graphic);

    // The frame with the graphics and titles shown at `seconds` composited over it, cropped to the
    // canvas. Throws the graphics', effects' and titles' errors, and VideoEditorError
    // "The overlay effect could not be rendered." when the graphics track effects give no picture.
    FrameImage frame(const FrameImage& over, double seconds);
    // The graphics and titles shown at `seconds`, in drawing order, as frame composites them; the
    // same errors.
    QList<FrameImage> pictures(double seconds);

    Geometry::Size size() const { return m_size; }
    const VideoDesign& design() const { return m_design; }
    const QString& profileID() const { return m_profileID; }
    const QList<VideoRenderedTitle>& titles() const { return m_titles; }

private:
    // The graphic's picture at `seconds` with the graphics track effects: a still one from the
    // cache once drawn. Nothing when it draws nothing.
    std::optional<OverlayRaster> graphic(const VideoGraphic& graphic, double seconds);

    const Geometry::Size m_size;
    const VideoDesign m_design;
    const QString m_profileID;
    const QList<VideoGraphic> m_graphics;
    const QList<VideoRenderedTitle> m_titles;
    LruCache<QString, OverlayRaster> m_stills{0, graphicsCostLimit};
};
