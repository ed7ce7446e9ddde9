#pragma once

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QScreen;
class QWidget;
class VideoEditorControllerInterface;

// The full-screen review of one output, played by a controller of its own until the artist returns
// to editing. At most one review is open; the controller lives exactly as long as the window.
class VideoReviewWindow : public QObject {
    Q_OBJECT
public:
    using ControllerFactory = std::function<VideoEditorControllerInterface*()>;

    // Without a factory each review gets a new VideoEditorController.
    explicit VideoReviewWindow(ControllerFactory factory = {}, QObject* parent = nullptr);
    ~VideoReviewWindow() override;

    // Opens the review of `profile`, replacing one still open; `audioOutput` is the preview sound
    // device's id, empty for the system output.
    void show(const VideoDesign& design, const VideoOutputProfile& profile, const QString& directory,
              const QString& audioOutput);
    // Ends the review; nothing when none is open.
    void close();

    QWidget* window() const { return m_window; }
    VideoEditorControllerInterface* player() const { return m_player; }

    // The review's frame: the available area of the active window's screen, else of the primary
    // screen, else (0, 0, 1100, 700).
    static QRect reviewFrame(const QScreen* active, const QScreen* primary);

private:
    void windowClosed();
    void fullScreenLeft();
    void dropPlayer();

    ControllerFactory m_factory;
    QPointer<QWidget> m_window;
    QPointer<VideoEditorControllerInterface> m_player;
};
