/*
 * Shows one output's picture fitted inside the widget, with a title overlay laid on exactly the
 * same rectangle. A private host object answers the overlay from the timing document and ignores
 * its selection and movement requests. Player, position, playing and design signals all lead to
 * update(), which picks the player, feeds the overlay if it is to be seen, and then places both
 * children. A resize takes the same path.
 */
#include "captions/ui/CaptionTimingPreview.h"

#include "captions/CaptionTimingWorkspaceState.h"
#include "controller/VideoEditorControllerInterface.h"
#include "motion/CreatorMotionRecorder.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/TimelinePlayerSurface.h"
#include "viewer/ui/VideoPreviewOverlay.h"

#include <QPainter>

#include <cmath>

namespace {

// What the display-only title overlay reads: the timing document's project, no selection, no
// movement, nothing locked.
class TimingViewerHost final : public ViewerHost {
public:
    explicit TimingViewerHost(CaptionTimingWorkspaceState& state) : m_state(state) {}

    VideoDesign design() const override { return m_state.document().design(); }
    // Unlike the empty hooks below, this one is live: a write made through the host changes the
    // timing document.
    void writeDesign(const VideoDesign& design) override { m_state.document().write(design); }
    ViewerState state() const override { return m_view; }
    // The change runs at once on the host's own view state, so it stays inside this preview.
    void updateState(const std::function<void(ViewerState&)>& change) override { change(m_view); }
    bool motionSessionBusy() const override { return false; }
    VideoEditorControllerInterface* controller() const override { return &m_state.controller(); }
    bool locked() const override { return false; }
    bool canMovePreview(const QString&, int) const override { return false; }
    void movePreviewStep(const QString&, int) override {}
    void setDestinationEnabled(VideoDestination, bool) override {}
    void setPlatformLinked(VideoDestination, bool) override {}
    void useSelectedPlatforms() override {}
    void linkSelectedPlatforms() override {}
    EditorBinding<Selection> overlaySelection(const QString&) override
    {
        // Reading gives a default selection and writing is dropped, so the binding can be called
        // but holds nothing.
        return {[] { return Selection(); }, [](const Selection&) {}};
    }
    void overlaySelect(const QString&) override {}
    void setRegionSelection(const Selection&) override {}

private:
    CaptionTimingWorkspaceState& m_state;
    ViewerState m_view;
};

} // namespace

// The overlay is built from *m_host, so m_host must stay declared before m_overlay. It is also
// created after the surface, which stacks it above its sibling.
CaptionTimingPreview::CaptionTimingPreview(CaptionTimingWorkspaceState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_host(std::make_unique<TimingViewerHost>(state)),
      m_surface(new TimelinePlayerSurface(this)), m_overlay(new VideoPreviewOverlay(*m_host, {}, PreviewRasterSource::shared(), this))
{
    setMinimumHeight(220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The overlay covers the whole picture, so clicks have to pass through it and the keyboard
    // focus must stay elsewhere.
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->setFocusPolicy(Qt::NoFocus);
    VideoEditorControllerInterface& controller = state.controller();
    connect(&controller, &VideoEditorControllerInterface::playersChanged, this, &CaptionTimingPreview::update);
    connect(&controller, &VideoEditorControllerInterface::positionChanged, this, &CaptionTimingPreview::update);
    connect(&controller, &VideoEditorControllerInterface::playingChanged, this, &CaptionTimingPreview::update);
    connect(&state.document(), &CaptionTimingDocument::designChanged, this, &CaptionTimingPreview::update);
    update();
}

// Members are destroyed before the QWidget base deletes its children, so an overlay left to the
// base would outlive m_host. Deleting it here also takes it off the child list, so it is not
// deleted twice.
CaptionTimingPreview::~CaptionTimingPreview()
{
    // The overlay reads the host while it goes.
    delete m_overlay;
}

// Rounds down to whole pixels, then centres. If pictureSize() gives 281.25 by 500 in an 800 by 500
// widget, the picture is 281 by 500 at x = (800 - 281) / 2 = 259, y = 0.
QRect CaptionTimingPreview::pictureRect() const
{
    const QSizeF picture = CaptionTimingWorkspaceState::pictureSize(m_state.aspectRatio(), size());
    const QSize whole(int(std::floor(picture.width())), int(std::floor(picture.height())));
    return {QPoint((width() - whole.width()) / 2, (height() - whole.height()) / 2), whole};
}

// Hides QWidget::update(), so a call on this class refreshes player and overlay. A plain repaint
// request has to name QWidget::update().
void CaptionTimingPreview::update()
{
    VideoEditorControllerInterface& controller = m_state.controller();
    m_surface->setPlayer(controller.players().value(m_state.profileID()));
    const VideoDesign& design = m_state.document().design();
    // The players draw the titles themselves while they play a project that has them composited.
    const bool drawn = controller.playing() && controller.compositesOverlays(design);
    // While paused the overlay is always shown. While hidden it keeps its old inputs, and the
    // playingChanged signal on pause brings fresh ones.
    m_overlay->setVisible(!drawn);
    if (!drawn) {
        const QRect picture = pictureRect();
        VideoPreviewOverlay::Inputs inputs;
        inputs.profileID = m_state.profileID();
        // The same whole-pixel size that place() gives the overlay, so titles are laid out for the
        // area they cover.
        inputs.size = {double(picture.width()), double(picture.height())};
        inputs.position = controller.position();
        inputs.selection = {[] { return ViewerHost::Selection(); }, [](const ViewerHost::Selection&) {}};
        inputs.manipulating = {[] { return false; }, [](const bool&) {}};
        inputs.captionWholeSequence = true;
        inputs.isPlaying = false;
        inputs.compositedContent = false;
        inputs.frameMotionPreview = CreatorMotionRecorder::inactivePreview();
        inputs.onSelect = [] {};
        m_overlay->setInputs(std::move(inputs));
    }
    // Needed with the overlay hidden too, because the surface takes its rectangle from here.
    place();
}

void CaptionTimingPreview::place()
{
    const QRect picture = pictureRect();
    m_surface->setGeometry(picture);
    m_overlay->setGeometry(picture);
}

// Goes through update() and not just place(), because the overlay's inputs carry the picture size
// as well.
void CaptionTimingPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void CaptionTimingPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}
