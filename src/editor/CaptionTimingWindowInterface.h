#pragma once

#include "editor/VideoDesignBinding.h"

#include "model/VideoDesign.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class VideoEditorControllerInterface;

// What the editor screen sees of the separate caption timing window: whether it is open, the
// project of its timing document, and opening, closing and raising it. GUI thread.
class CaptionTimingWindowInterface : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The window is open.
    virtual bool isVisible() const { return false; }
    // The project its timing document holds; none without a document.
    virtual std::optional<VideoDesign> documentDesign() const { return std::nullopt; }
    virtual void setDocumentDesign(const VideoDesign& /*design*/) {}

    // Opens the window on `profileID`; `onHistory` takes true for redo and false for undo.
    virtual void open(VideoDesignBinding& /*design*/, VideoEditorControllerInterface& /*controller*/,
                      const QString& /*profileID*/, const std::optional<QUuid>& /*selected*/,
                      std::function<void(bool)> /*onHistory*/)
    {
    }
    virtual void close() {}
    // Brings the window to the front and gives it the keyboard.
    virtual void raise() {}

signals:
    void visibleChanged(bool visible);
};
