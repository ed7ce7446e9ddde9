/*
 * Holds the placement controls of one overlay item for one output at a time. The owner calls
 * clearFor and, when that returns true and there is an output, calls build. The sliders work
 * through bindings the owner supplies, while the reset buttons edit the session's design directly.
 */
#include "inspector/ui/OverlayPlacementRows.h"

#include "inspector/ui/ClipInspectorParts.h"
#include "inspector/ui/InspectorFields.h"

#include "editor/VideoTimelineEditorSession.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

OverlayPlacementRows::OverlayPlacementRows(VideoTimelineEditorSession& session, const VideoTimelineSelection& item,
                                           int spacing, QWidget* parent)
    : QWidget(parent), m_session(session), m_item(item), m_stack(ClipInspectorParts::column(this, spacing))
{
}

bool OverlayPlacementRows::clearFor(const std::optional<QString>& profileID)
{
    // m_built tells "never filled" from "filled for no output": without it, a first call with no
    // profile would equal the empty m_profile and report nothing to do.
    if (m_built && m_profile == profileID)
        return false;
    m_built = true;
    m_profile = profileID;
    while (QLayoutItem* item = m_stack->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so a widget whose own signal led here stays valid
            // until then; hiding it clears the screen at once.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_sliders.clear();
    m_resetPosition = m_resetRotation = nullptr;
    return true;
}

void OverlayPlacementRows::build(const QString& profileID, const QList<Slider>& sliders)
{
    for (const Slider& slider : sliders) {
        InspectorAdjustable* made
            = InspectorFields::adjustable(slider.label, slider.value, slider.minimum, slider.maximum, this);
        m_stack->addWidget(made);
        m_sliders.append(made);
    }
    std::tie(m_resetPosition, m_resetRotation)
        = ClipInspectorParts::buttonPair(QStringLiteral("Reset position"), QStringLiteral("Reset rotation"), this);
    for (QPushButton* button : {m_resetPosition, m_resetRotation}) {
        const bool rotationOnly = button == m_resetRotation;
        connect(button, &QPushButton::clicked, this, [this, profileID, rotationOnly] {
            VideoDesign next = m_session.design();
            next.resetOverlayPlacement(m_item, profileID, rotationOnly);
            m_session.setDesign(next);
        });
    }
    m_stack->addWidget(m_resetPosition->parentWidget());
    for (InspectorAdjustable* slider : m_sliders)
        slider->refresh();
}
