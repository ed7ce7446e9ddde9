/*
 * Opens a black full-screen window that plays one output through a controller of its own, and
 * takes both down again. show() first closes what is open, then makes the controller, the frame
 * and its content, and asks for playback last. A review ends through close(), through the window
 * being closed or through it leaving full screen; each of these drops the player first and frees
 * the window later.
 */
#include "viewer/ui/VideoReviewWindow.h"

#include "viewer/ui/VideoReviewContent.h"

#include "editor/VideoEditorController.h"

#include "base/EnumRaw.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace {

// The review's top-level window: reports the artist closing it and leaving full screen.
class ReviewFrame final : public QWidget {
public:
    ReviewFrame(std::function<void()> closed, std::function<void()> leftFullScreen)
        : m_closed(std::move(closed)), m_leftFullScreen(std::move(leftFullScreen))
    {
    }
    // Clears both callbacks, so that hiding or freeing the frame from VideoReviewWindow::close()
    // is not reported back as the artist's doing.
    void detach()
    {
        m_closed = nullptr;
        m_leftFullScreen = nullptr;
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        // The callback is moved out before it runs, so it fires once, and clearing the member does
        // not destroy the function being called. The other callback is dropped too, since one
        // ending is enough.
        if (auto closed = std::exchange(m_closed, nullptr)) {
            m_leftFullScreen = nullptr;
            closed();
        }
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange || windowState().testFlag(Qt::WindowFullScreen))
            return;
        // Only a window that was full screen leaves it.
        if (!static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowFullScreen))
            return;
        if (auto left = std::exchange(m_leftFullScreen, nullptr)) {
            m_closed = nullptr;
            left();
        }
    }

private:
    std::function<void()> m_closed;
    std::function<void()> m_leftFullScreen;
};

} // namespace

VideoReviewWindow::VideoReviewWindow(ControllerFactory factory, QObject* parent)
    : QObject(parent), m_factory(std::move(factory))
{
    // The factory has to return a controller, as show() uses the result without a check; this
    // class owns and deletes it.
    if (!m_factory)
        m_factory = [] { return new VideoEditorController(); };
}

VideoReviewWindow::~VideoReviewWindow()
{
    close();
}

QRect VideoReviewWindow::reviewFrame(const QScreen* active, const QScreen* primary)
{
    if (active)
        return active->availableGeometry();
    if (primary)
        return primary->availableGeometry();
    return {0, 0, 1100, 700};
}

void VideoReviewWindow::show(const VideoDesign& design, const VideoOutputProfile& profile, const QString& directory,
                             const QString& audioOutput)
{
    close();
    m_player = m_factory();
    m_player->setPreviewAudioOutput(audioOutput.isEmpty() ? std::nullopt : std::optional<QString>(audioOutput));

    // The callbacks check a QPointer, because the frame has no parent and its deferred deletion
    // can come after this object is gone.
    QPointer<VideoReviewWindow> self(this);
    auto* frame = new ReviewFrame([self] { if (self) self->windowClosed(); },
                                  [self] { if (self) self->fullScreenLeft(); });
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->setWindowTitle(tr("Review · %1").arg(rawValue(profile.settings.aspect)));
    QPalette black = frame->palette();
    black.setColor(QPalette::Window, Qt::black);
    frame->setPalette(black);
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new VideoReviewContent(m_player, profile, [self] { if (self) self->close(); }, frame));

    // Read before the frame is shown, since the frame then becomes the active window itself.
    const QWidget* active = QApplication::activeWindow();
    frame->setGeometry(reviewFrame(active ? active->screen() : nullptr, QGuiApplication::primaryScreen()));
    m_window = frame;
    frame->showFullScreen();
    frame->raise();
    frame->activateWindow();

    m_player->focusPreview(profile.id(), design, directory, std::nullopt);
}

void VideoReviewWindow::close()
{
    dropPlayer();
    if (QWidget* window = m_window) {
        m_window = nullptr;
        static_cast<ReviewFrame*>(window)->detach();
        window->hide();
        // Deferred, because close() can be called from the frame's own event handler or from its
        // content.
        window->deleteLater();
    }
}

void VideoReviewWindow::windowClosed()
{
    dropPlayer();
    if (QWidget* window = m_window) {
        m_window = nullptr;
        window->deleteLater();
    }
}

void VideoReviewWindow::fullScreenLeft()
{
    close();
}

void VideoReviewWindow::dropPlayer()
{
    if (VideoEditorControllerInterface* player = m_player) {
        // Cleared before the calls below, so anything that comes back here during cancel() finds
        // no player and cannot delete it twice.
        m_player = nullptr;
        player->cancel();
        delete player;
    }
}
