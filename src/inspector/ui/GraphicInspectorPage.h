#pragma once

#include "inspector/ui/InspectorFields.h"
#include "inspector/ui/InspectorPanel.h"
#include "inspector/ui/OverlayPlacementRows.h"

#include <QUuid>

#include <optional>

struct VideoDesign;
struct VideoGraphic;
struct VideoGraphicLayout;
class Creator3DColorWell;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The page of a selected graphic: heading, timing, opacity, the image or fill, placement in the
// output being edited and the stacking order among graphics.
class GraphicInspectorPage final : public InspectorControl {
    Q_OBJECT
public:
    GraphicInspectorPage(VideoTimelineEditorSession& session, const QUuid& graphicID, QWidget* parent = nullptr);

    // Adds the page to the table under the graphic kind.
    static void registerPage(InspectorPageTable& pages);

    // The source's file name, else "Image", "Rectangle" or "Ellipse".
    static QString heading(const VideoGraphic& graphic);
    // Every layout replaced by the shared one given; false when the id names no graphic.
    static bool usePlacementForAllOutputs(VideoDesign& design, const QUuid& graphicID, const VideoGraphicLayout& layout);
    // Swaps the graphic with its neighbour below (-1) or above (+1); false at either end.
    static bool moveInStack(VideoDesign& design, const QUuid& graphicID, int step);

    void refresh() override;

    // ---- parts, for tests ----
    QLabel* headingLabel() const { return m_heading; }
    InspectorSecondsField* startField() const { return m_start; }
    InspectorSecondsField* endField() const { return m_end; }
    InspectorAdjustable* opacitySlider() const { return m_opacity; }
    QPushButton* replaceButton() const { return m_replace; }
    Creator3DColorWell* fillWell() const { return m_fill; }
    InspectorOutputSelector* outputSelector() const { return m_output; }
    // "Across", "Down", "Width", "Height", "Rotation °"; empty without a current output.
    QList<InspectorAdjustable*> placementSliders() const { return m_placementRows->sliders(); }
    QPushButton* resetPositionButton() const { return m_placementRows->resetPositionButton(); }
    QPushButton* resetRotationButton() const { return m_placementRows->resetRotationButton(); }
    QPushButton* allOutputsButton() const { return m_allOutputs; }
    QPushButton* sendBackwardButton() const { return m_backward; }
    QPushButton* bringForwardButton() const { return m_forward; }

private:
    void rebuildPlacement(const std::optional<QString>& profileID);

    VideoTimelineEditorSession& m_session;
    const QUuid m_id;
    QLabel* m_heading = nullptr;
    InspectorSecondsField* m_start = nullptr;
    InspectorSecondsField* m_end = nullptr;
    InspectorAdjustable* m_opacity = nullptr;
    QPushButton* m_replace = nullptr;
    Creator3DColorWell* m_fill = nullptr;
    InspectorOutputSelector* m_output = nullptr;
    OverlayPlacementRows* m_placementRows = nullptr;
    QPushButton* m_allOutputs = nullptr;
    QPushButton* m_backward = nullptr;
    QPushButton* m_forward = nullptr;
};
