#pragma once

#include "model/VideoDesign.h"
#include "viewer/ViewerState.h"

#include <QObject>

#include <functional>

// What the viewer needs of the editor screen that hosts it: the project, written whole, and the
// viewer's view state. Used on the GUI thread.
class ViewerHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ViewerHost() override;

    virtual VideoDesign design() const = 0;
    // Replaces the project through the editor's change pipeline; returns after the pipeline ran.
    virtual void writeDesign(const VideoDesign& design) = 0;

    virtual ViewerState state() const = 0;
    // Applies the change to the view state.
    virtual void updateState(const std::function<void(ViewerState&)>& change) = 0;

    // True while a movement take is active, being prepared or waiting to start.
    virtual bool motionSessionBusy() const = 0;

signals:
    void designChanged();
    void stateChanged();
    void motionSessionBusyChanged();
};
