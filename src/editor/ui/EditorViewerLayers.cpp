/*
 * Builds the layers that the viewer places over a preview, and the mask panel. Each function
 * returns a factory; when called, the factory makes a widget under the given parent and connects
 * the widget's reports to the callbacks or bindings it was handed. Except for the orientation
 * control, the widget comes back together with a function that pushes new inputs into it. That
 * function holds the widget through a QPointer, so a call after the widget's deletion does
 * nothing.
 */
#include "editor/ui/EditorViewerLayers.h"

#include "effects/ui/CreatorMaskWorkspace.h"

#include "effects/ui/Creator3DOrientationControl.h"
#include "effects/ui/CreatorMaskOverlay.h"
#include "motion/ui/CreatorMotionPathOverlay.h"

#include <QFrame>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace EditorViewerLayers {

ViewerHost::MotionPathOverlayFactory motionPath()
{
    return [](std::function<void(qsizetype)> select,
              std::function<void(qsizetype, const CreatorMotionPose&, bool)> changed, QWidget* parent) {
        auto* overlay = new CreatorMotionPathOverlay(parent);
        // The overlay is sender and context at once, so this connection and the callback moved
        // into it end with the overlay. The callback is called without a test: an empty
        // std::function would throw here.
        QObject::connect(overlay, &CreatorMotionPathOverlay::select, overlay,
                         [select = std::move(select)](int index) { select(index); });
        QObject::connect(overlay, &CreatorMotionPathOverlay::changed, overlay,
                         [changed = std::move(changed)](int index, const CreatorMotionPose& pose, bool finished) {
                             changed(index, pose, finished);
                         });
        QPointer<CreatorMotionPathOverlay> view = overlay;
        return ViewerHost::MotionPathLayer{overlay, [view](const ViewerHost::MotionPathInputs& inputs) {
                                               if (!view)
                                                   return;
                                               view->setKeys(inputs.keys);
                                               view->setOrigin({inputs.origin.x, inputs.origin.y});
                                               view->setActiveFraction(inputs.activeFraction);
                                           }};
    };
}

ViewerHost::MaskOverlayFactory mask()
{
    return [](QWidget* parent) {
        auto* overlay = new CreatorMaskOverlay(parent);
        // The latest inputs: the overlay's reports go to the bindings the tile handed last.
        auto current = std::make_shared<ViewerHost::MaskInputs>();
        // `current` is shared by these three connections and the update function below. Until the
        // first update it holds default inputs, which is why each handler tests its binding or
        // callback before using it.
        QObject::connect(overlay, &CreatorMaskOverlay::changed, overlay,
                         [current](const std::optional<CreatorMaskConfiguration>& configuration) {
                             if (current->configuration)
                                 current->configuration.set(configuration);
                         });
        QObject::connect(overlay, &CreatorMaskOverlay::drawingChanged, overlay, [current](bool drawing) {
            if (current->drawing)
                current->drawing.set(drawing);
        });
        QObject::connect(overlay, &CreatorMaskOverlay::editingChanged, overlay, [current](bool editing) {
            if (current->editingChanged)
                current->editingChanged(editing);
        });
        QPointer<CreatorMaskOverlay> view = overlay;
        return ViewerHost::MaskLayer{overlay, [view, current](const ViewerHost::MaskInputs& inputs) {
                                         if (!view)
                                             return;
                                         *current = inputs;
                                         // The inputs are stored before the setters run, so a
                                         // report raised by one of the setters already goes to the
                                         // new bindings and not to those of the update before.
                                         view->setGeometry(inputs.geometry);
                                         view->setConfiguration(inputs.configuration.get());
                                         view->setDrawing(inputs.drawing.get());
                                     }};
    };
}

ViewerHost::OrientationControlFactory orientation(const ViewerHost* host)
{
    return [host](EditorBinding<Creator3DTextConfiguration> configuration, double diameter,
                  std::function<void(bool)> editingChanged, QWidget* parent) -> QWidget* {
        auto* control = new Creator3DOrientationControl(std::move(configuration), std::move(editingChanged), parent);
        // A finite diameter is rounded and kept at 1 or more: 119.6 gives 120, while 0.2 and
        // negative values give 1. NaN or infinity has no usable rounding, so the control's own
        // hint is taken.
        const int side = std::isfinite(diameter) ? std::max(int(std::lround(diameter)), 1) : control->sizeHint().width();
        control->resize(side, side);
        // With a null host the control is still made, but nothing here reloads it after a project
        // change. The connection ends when either the host or the control is deleted.
        if (host)
            QObject::connect(host, &ViewerHost::designChanged, control, &Creator3DOrientationControl::reload);
        return control;
    };
}

MaskWorkspaceFactory maskWorkspace()
{
    return [](ViewerHost::MaskBinding configuration, EditorBinding<bool> isDrawing, const QString& targetName,
              std::function<void(bool)> onEditingChanged, QWidget* parent) {
        auto* panel = new CreatorMaskWorkspace(std::move(configuration), std::move(isDrawing), targetName,
                                               std::move(onEditingChanged), parent);
        // The init-capture turns the raw pointer into a QPointer, so `refresh` may be kept longer
        // than the panel lives.
        return MaskWorkspaceContent{panel, [panel = QPointer<CreatorMaskWorkspace>(panel)] {
                                        if (panel)
                                            panel->refresh();
                                    }};
    };
}

} // namespace EditorViewerLayers
