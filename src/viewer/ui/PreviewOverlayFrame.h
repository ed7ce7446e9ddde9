#pragma once

#include "model/VideoOutputProfile.h"
#include "viewer/PreviewHitTesting.h"
#include "viewer/PreviewRasterSource.h"

#include <QPointer>
#include <QWidget>

class VideoEditorControllerInterface;
class VideoPreviewOverlay;
class ViewerHost;

// One output's overlay over a tile, fed from the host as the editor changes: laid out at the
// overlay size, centred on the tile and clipped to it; it takes the pointer only while the editor
// lets it. GUI thread.
class PreviewOverlayFrame final : public QWidget {
    Q_OBJECT
public:
    PreviewOverlayFrame(ViewerHost& host, VideoOutputProfile profile, QSize tile,
                        PreviewRasterSource rasters = PreviewRasterSource::shared(), QWidget* parent = nullptr);

    VideoPreviewOverlay* overlay() const { return m_overlay; }
    bool takesPointer() const { return !testAttribute(Qt::WA_TransparentForMouseEvents) && isEnabled(); }
    // The editor state the pointer gate reads.
    PreviewHitTesting::PointerState pointerState() const;

private:
    void sync();
    void followController();
    // Limits the frame's pointer area to the overlay's items.
    void updatePointerArea();

    ViewerHost& m_host;
    VideoOutputProfile m_profile;
    QSize m_tile;
    VideoPreviewOverlay* m_overlay = nullptr;
    QPointer<VideoEditorControllerInterface> m_controller;
};

// The overlay of the profile over a tile of `size`.
PreviewOverlayFrame* previewOverlay(ViewerHost& host, const VideoOutputProfile& profile, QSize size,
                                    QWidget* parent = nullptr);

// The crop rectangles of the platform outputs cut from the guided canvas, over a tile of the
// profile; shown only over the reference canvas with the guides on. Never takes the pointer.
class PreviewCropGuides final : public QWidget {
    Q_OBJECT
public:
    PreviewCropGuides(ViewerHost& host, VideoOutputProfile profile, QSize tile, QWidget* parent = nullptr);

    const QList<PreviewHitTesting::CropGuide>& guides() const { return m_guides; }
    // Takes the project, the view state and the guide setting anew.
    void sync();

protected:
    void paintEvent(QPaintEvent* event) override;

private:

    ViewerHost& m_host;
    VideoOutputProfile m_profile;
    QList<PreviewHitTesting::CropGuide> m_guides;
};

PreviewCropGuides* cropGuides(ViewerHost& host, const VideoOutputProfile& profile, QSize size,
                              QWidget* parent = nullptr);
