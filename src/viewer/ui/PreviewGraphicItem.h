#pragma once

#include "model/CreatorMotionPreview.h"
#include "model/VideoGraphic.h"
#include "render/overlays/OverlayRaster.h"
#include "viewer/PreviewGraphicGeometry.h"
#include "viewer/PreviewItemGeometry.h"
#include "viewer/PreviewRasterSource.h"
#include "viewer/ui/PreviewOverlayItem.h"

#include <QPointer>

#include <functional>
#include <optional>

// One graphic (an image, a rectangle or an ellipse) over a preview, drawn from a raster of the
// graphic centred and unrotated and placed by a transform. Click selects, a drag moves and the
// edges and corners resize; during a recording of this graphic, drags and corner drags record
// poses instead. Writes the project only through its layout binding.
class PreviewGraphicItem final : public PreviewOverlayItem {
    Q_OBJECT
public:
    struct Inputs {
        VideoGraphic item;
        std::optional<VideoVisualEffects> effects;
        double seconds = 0;
        EditorBinding<VideoGraphicLayout> layout;
        Geometry::Size size;
        bool selected = false;
        EditorBinding<bool> manipulating;
        std::optional<double> previewRotation;
        QPointer<CreatorMotionPreview> motionPreview;
        PreviewItemGeometry::PoseMap previewMotion;
        std::function<void(const CreatorMotionPose&)> recordMotion;
        std::function<void(bool)> motionTouch;
        bool rendersContent = true;
        std::function<void()> select;
    };

    explicit PreviewGraphicItem(Inputs inputs, PreviewRasterSource rasters = PreviewRasterSource::shared(),
                                QGraphicsItem* parent = nullptr);

    // Takes the host's newest inputs; a changed render input asks for a new raster.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }

    CreatorMotionPose pose() const;
    PreviewGraphicRenderInput renderInput() const;
    Geometry::Point center() const;
    // The shown size in points.
    Geometry::Size extent() const;
    double shownAngle() const;
    Frame frame() const override;

    const std::optional<OverlayRaster>& raster() const { return m_raster; }
    bool rasterError() const { return m_rasterError; }
    const VideoGraphicLayout& rasterLayout() const { return m_rasterLayout; }
    QString accessibleName() const;

    static inline const QString warningSymbol = QStringLiteral("exclamationmark.triangle");

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // A raster arrived or a request failed.
    void rasterChanged();

protected:
    Geometry::Size previewSize() const override { return m_inputs.size; }
    void clicked() override;
    void dragChanged(Geometry::Size translation) override;
    void dragEnded(Geometry::Size translation) override;
    void resizeChanged(Geometry::Size delta) override;
    void resizeEnded(Geometry::Size delta) override;
    void requestRender() override;
    void refresh() override;

private:
    CreatorMotionPose currentPose() const { return publishedPose(m_inputs.motionPreview, m_inputs.previewMotion); }
    VideoGraphicLayout layout() const;
    void recordResize(Geometry::Size delta);
    void setManipulating(bool value);
    void select();

    Inputs m_inputs;
    PreviewRasterSource m_rasters;
    PreviewRasterRequests m_requests;
    std::optional<PreviewGraphicRenderInput> m_requested;

    std::optional<OverlayRaster> m_raster;
    bool m_rasterError = false;
    VideoGraphicLayout m_rasterLayout;
    std::optional<CreatorMotionPose> m_recordedOrigin;
    std::optional<CreatorMotionPose> m_resizeOrigin;
    Geometry::Size m_translation;
    Geometry::Size m_resizing;
};
