#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class CaptionTimingWorkspaceState;
class TimelinePlayerSurface;
class VideoPreviewOverlay;
class ViewerHost;

// The output's preview on black: its player at the output's shape, fitted and centred, with the
// titles drawn over it, for display only, while the player does not draw them itself.
class CaptionTimingPreview final : public QWidget {
    Q_OBJECT
public:
    explicit CaptionTimingPreview(CaptionTimingWorkspaceState& state, QWidget* parent = nullptr);
    ~CaptionTimingPreview() override;

    TimelinePlayerSurface* surface() const { return m_surface; }
    VideoPreviewOverlay* overlay() const { return m_overlay; }
    // Where the picture is drawn.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void update();
    void place();

    CaptionTimingWorkspaceState& m_state;
    std::unique_ptr<ViewerHost> m_host;
    TimelinePlayerSurface* m_surface;
    VideoPreviewOverlay* m_overlay;
};
