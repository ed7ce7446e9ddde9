#pragma once

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"
#include "model/VideoPreviewGroup.h"
#include "viewer/ViewerHost.h"
#include "viewer/ViewerState.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <memory>

class CreatorSafeAreaGuide;
class FootagePanControl;
class PlatformTabs;
class PreviewCropGuides;
class PreviewOverlayFrame;
class QLabel;
class QToolButton;
class QVariantAnimation;
class TimelinePlayerSurface;

// The picture of one output at a fixed size, with the editing layers over it back to front. A layer
// that may not take the pointer now is transparent for mouse events. GUI thread.
class PreviewTile final : public QWidget {
    Q_OBJECT
public:
    PreviewTile(ViewerHost& host, VideoOutputProfile profile, QSize size, QWidget* parent = nullptr);
    ~PreviewTile() override;

    const VideoOutputProfile& profile() const { return m_profile; }
    TimelinePlayerSurface* surface() const { return m_surface; }
    // "Viewer hidden" or "Update previews" while no player shows the output.
    QLabel* placeholder() const { return m_placeholder; }
    QWidget* tapLayer() const { return m_tap; }
    PreviewOverlayFrame* overlay() const { return m_overlay; }
    PreviewCropGuides* cropGuides() const { return m_guides; }
    QToolButton* animationButton() const { return m_animation; }
    // The on-canvas framing control; none while framing is closed on this output.
    FootagePanControl* framing() const { return m_framing.get(); }
    // The movement framing control; none outside movement work on a selected clip.
    FootagePanControl* motionFraming() const { return m_motionFraming.get(); }
    // The movement path and mask layers the host made; none while not shown.
    QWidget* motionPath() const { return m_path.widget; }
    QWidget* mask() const { return m_mask.widget; }
    CreatorSafeAreaGuide* safeArea() const { return m_safeArea; }

    void sync();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncFraming(const VideoDesign& design, const ViewerState& state, bool layers, bool isPlaying);
    void syncMotionFraming(const ViewerState& state, bool layers, bool isPlaying);
    void syncPath(const ViewerState& state, bool isPlaying);
    void syncMask(const VideoDesign& design, const ViewerState& state, bool isPlaying);
    // Puts the layers back in their order after one was made.
    void restack();

    ViewerHost& m_host;
    VideoOutputProfile m_profile;
    TimelinePlayerSurface* m_surface = nullptr;
    QWidget* m_framingSurface = nullptr;
    QWidget* m_placeholderBox = nullptr;
    QLabel* m_placeholderIcon = nullptr;
    QLabel* m_placeholder = nullptr;
    QWidget* m_tap = nullptr;
    QWidget* m_framingFrame = nullptr;
    std::unique_ptr<FootagePanControl> m_framing;
    QWidget* m_motionFrame = nullptr;
    std::unique_ptr<FootagePanControl> m_motionFraming;
    PreviewOverlayFrame* m_overlay = nullptr;
    ViewerHost::MotionPathLayer m_path;
    ViewerHost::MaskLayer m_mask;
    // The clip and output the mask layer was made for.
    QString m_maskKey;
    PreviewCropGuides* m_guides = nullptr;
    QToolButton* m_animation = nullptr;
    CreatorSafeAreaGuide* m_safeArea = nullptr;
};

// One preview group's column: a strip while collapsed, else tabs, the tile on a dark area and the
// format bar. Takes dropped preview payloads.
class MosaicColumn final : public QWidget {
    Q_OBJECT
public:
    MosaicColumn(ViewerHost& host, VideoPreviewGroup group, QWidget* parent = nullptr);

    const VideoPreviewGroup& group() const { return m_group; }
    void setGroup(const VideoPreviewGroup& group);
    bool collapsed() const { return m_collapsed; }
    PreviewTile* tile() const { return m_tile; }
    QToolButton* restoreButton() const { return m_restore; }
    QToolButton* selectButton() const { return m_select; }
    // The width the format bar needs to show its whole label beside its buttons; 0 for a strip.
    int barWidthNeeded() const;
    QToolButton* expandButton() const { return m_expand; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* collapseButton() const { return m_collapse; }
    QWidget* previewArea() const { return m_area; }

    void refresh();
    // While true the tile keeps its size as the column's width changes; false sizes it anew.
    void setWidthAnimating(bool animating);

signals:
    // The format bar's whole label changed, and with it the width the bar needs.
    void barWidthChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void buildStrip();
    void buildExpanded();
    void placeTile();
    void refreshBar();
    std::optional<VideoOutputProfile> output() const;

    ViewerHost& m_host;
    VideoPreviewGroup m_group;
    bool m_collapsed = false;
    bool m_built = false;
    bool m_widthAnimating = false;
    QWidget* m_content = nullptr;
    QWidget* m_area = nullptr;
    QWidget* m_bar = nullptr;
    PreviewTile* m_tile = nullptr;
    QToolButton* m_restore = nullptr;
    QToolButton* m_select = nullptr;
    QString m_selectLabel; // the select button's whole label
    QToolButton* m_expand = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_collapse = nullptr;
};

// The viewer's row of preview columns, one per displayed group, side by side and scrolling
// sideways when they do not fit.
class ViewerMosaic final : public QScrollArea {
    Q_OBJECT
public:
    explicit ViewerMosaic(ViewerHost& host, QWidget* parent = nullptr);

    // The columns in display order.
    QList<MosaicColumn*> columns() const;

    // Re-reads the guide settings ("creator.platformCropGuides", "creator.safeAreas",
    // "creator.animationPathGuides") in every tile. Tiles also follow writes of these keys by
    // themselves; this is for a host that changes them another way.
    void refreshGuides();

    // How long a column takes to reach its new width after a group collapses or expands; 0 lays
    // the columns out at once.
    void setWidthAnimationDuration(int milliseconds);
    QVariantAnimation* widthAnimation() const { return m_widthAnimation; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // Lays the columns out at their widths, moving there over the animation when `animated`.
    void relayout(bool animated);
    void placeColumns(const QList<MosaicColumn*>& shown, const QList<int>& widths);
    void stepWidths(double progress);

    ViewerHost& m_host;
    QWidget* m_row = nullptr;
    QVariantAnimation* m_widthAnimation = nullptr;
    QList<QPointer<MosaicColumn>> m_animatedColumns;
    QList<int> m_animatedStarts;
    QList<int> m_animatedTargets;
    QHash<QString, QPointer<MosaicColumn>> m_columns;
    QStringList m_order;
};
