#pragma once

#include "render/compositor/VideoFrameLayer.h"
#include "render/overlays/OverlayRaster.h"
#include "render/overlays/VideoRenderedTitle.h"

#include "model/VideoDesign.h"

#include "platform/media/VideoCompositionInstruction.h"

#include "base/Geometry.h"

#include <QList>
#include <QString>

#include <optional>

// What the frame compositor draws for every frame of one time slice: the layers bottom first, the
// project as it stood, the canvas and output sizes, the output profile, and the slice's titles and
// graphics. Shared as a const pointer; only its builder sets rendersAnimatedGraphics, before the
// video composition is used.
class VideoFrameInstruction final : public VideoCompositionInstruction {
public:
    // A pre-drawn graphic, drawn while start <= t < end (timeline seconds).
    struct GraphicImage {
        double start = 0;
        double end = 0;
        OverlayRaster image;
    };

    // Renders the titles itself when `titleImages` is not given, with an empty list when that fails.
    // `outputSize` defaults to `size`.
    VideoFrameInstruction(MediaTimeRange range, QList<VideoFrameLayer> layers, VideoDesign design,
                          Geometry::Size size, QString profileID, bool cacheForInteraction = false,
                          std::optional<QList<VideoRenderedTitle>> titleImages = std::nullopt,
                          QList<GraphicImage> graphicImages = {}, std::optional<qint32> clockTrackID = std::nullopt,
                          std::optional<Geometry::Size> outputSize = std::nullopt);

    // The rendered titles of the project for one output and canvas size, in drawing order. Throws
    // the first title's error.
    static QList<VideoRenderedTitle> renderTitles(const VideoDesign& design, Geometry::Size size,
                                                  const QString& profileID);

    MediaTimeRange timeRange() const override { return m_timeRange; }
    // The tracks of the layers that read the composition, in layer order with repeats, then the
    // clock track.
    QList<qint32> requiredSourceTrackIDs() const override { return m_requiredSourceTrackIDs; }
    qint32 passthroughTrackID() const override { return 0; }
    bool enablePostProcessing() const override { return true; }
    bool containsTweening() const override { return true; }

    // When set, the project's graphics visible in the output are drawn live at every frame.
    bool rendersAnimatedGraphics() const { return m_rendersAnimatedGraphics; }
    void setRendersAnimatedGraphics(bool value) { m_rendersAnimatedGraphics = value; }

    const std::optional<qint32>& clockTrackID() const { return m_clockTrackID; }
    const QList<VideoFrameLayer>& layers() const { return m_layers; }
    const VideoDesign& design() const { return m_design; }
    Geometry::Size size() const { return m_size; }
    Geometry::Size outputSize() const { return m_outputSize; }
    const QString& profileID() const { return m_profileID; }
    bool cacheForInteraction() const { return m_cacheForInteraction; }
    const QList<VideoRenderedTitle>& titleImages() const { return m_titleImages; }
    const QList<GraphicImage>& graphicImages() const { return m_graphicImages; }

private:
    bool m_rendersAnimatedGraphics = false;
    MediaTimeRange m_timeRange;
    QList<qint32> m_requiredSourceTrackIDs;
    std::optional<qint32> m_clockTrackID;
    QList<VideoFrameLayer> m_layers;
    VideoDesign m_design;
    Geometry::Size m_size;
    Geometry::Size m_outputSize;
    QString m_profileID;
    bool m_cacheForInteraction = false;
    QList<VideoRenderedTitle> m_titleImages;
    QList<GraphicImage> m_graphicImages;
};
