/*
 * Opens, raises and tears down a single top-level window that edits a live document made from the
 * editor's design binding. open() creates the document, then the state and workspace as children
 * of the frame. The title bar, close() and the state's close callback all end in the frame's
 * closeEvent, which has windowWillClose() pause playback, clear the members and schedule deletion.
 * The document has no parent, so this class has to delete it itself.
 */
#include "captions/ui/CaptionTimingWindow.h"

#include "captions/CaptionTimingDocument.h"
#include "captions/CaptionTimingWorkspaceState.h"
#include "captions/ui/CaptionTimingControls.h"
#include "captions/ui/CaptionTimingWorkspace.h"
#include "captions/ui/CaptionWordTimeline.h"
#include "captions/ui/CaptionWordTimingHeader.h"
#include "editor/VideoDesignBinding.h"
#include "controller/VideoEditorControllerInterface.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

// The top-level window; its close, however it comes, tears the open state down.
class CaptionTimingWindow::Frame final : public QWidget {
public:
    Frame(CaptionTimingWindow& owner) : QWidget(nullptr, Qt::Window), m_owner(&owner) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        if (m_owner)
            m_owner->windowWillClose();
    }

private:
    // Becomes null with the owner, since the frame can still be waiting for its deferred deletion
    // when the owner goes.
    QPointer<CaptionTimingWindow> m_owner;
};

CaptionTimingWindow::CaptionTimingWindow(QObject* parent) : CaptionTimingWindowInterface(parent) {}

// The window goes first because its state object was built on a reference to the document. After a
// normal close both pointers are null and the deletes do nothing.
CaptionTimingWindow::~CaptionTimingWindow()
{
    delete m_window.data();
    delete m_document.data();
}

std::optional<VideoDesign> CaptionTimingWindow::documentDesign() const
{
    if (!m_document)
        return std::nullopt;
    return m_document->design();
}

void CaptionTimingWindow::setDocumentDesign(const VideoDesign& design)
{
    if (m_document)
        m_document->setDesign(design);
}

void CaptionTimingWindow::open(VideoDesignBinding& design, VideoEditorControllerInterface& controller,
                               const QString& profileID, const std::optional<QUuid>& selected,
                               std::function<void(bool)> onHistory)
{
    // While a window is open the new arguments are ignored, including profileID and onHistory.
    if (m_window) {
        raise();
        return;
    }
    // The document's write callback may run after the editor's binding has gone; the write is then
    // dropped.
    const QPointer<VideoDesignBinding> binding(&design);
    m_document = new CaptionTimingDocument(design.value(), [binding](const VideoDesign& next) {
        if (binding)
            binding->write(next);
    });
    m_controller = &controller;
    auto* frame = new Frame(*this);
    frame->setWindowTitle(QStringLiteral("Caption Timing"));
    frame->setMinimumSize(960, 720);
    frame->resize(1280, 900);
    const QPointer<CaptionTimingWindow> self(this);
    CaptionTimingWorkspaceState::Inputs inputs{profileID, selected, std::move(onHistory), [self] {
                                                   if (self && self->m_window)
                                                       self->m_window->close();
                                               }};
    m_state = new CaptionTimingWorkspaceState(*m_document, controller, std::move(inputs), frame);
    m_workspace = new CaptionTimingWorkspace(*m_state, frame);
    // The parts are created without a parent; adding them to the workspace's layouts gives them
    // one.
    m_workspace->setControls(new CaptionTimingControls(*m_state));
    m_workspace->setWordTiming(new CaptionWordTimingHeader(*m_state), new CaptionWordTimeline(*m_state));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_workspace);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), frame->size());
        // On an available area of 1920 by 1040 at the origin, a 1280 by 900 frame lands at (320,
        // 70).
        placed.moveCenter(screen->availableGeometry().center());
        frame->move(placed.topLeft());
    }
    // Both members are set before the signal, so a listener already finds the window open.
    m_window = frame;
    m_visible = true;
    emit visibleChanged(true);
    frame->show();
    raise();
}

void CaptionTimingWindow::close()
{
    if (m_window)
        m_window->close();
}

void CaptionTimingWindow::raise()
{
    if (!m_window)
        return;
    m_window->raise();
    m_window->activateWindow();
}

// Clearing m_window first makes a repeated close event return at the check above the teardown.
void CaptionTimingWindow::windowWillClose()
{
    if (!m_window)
        return;
    if (m_controller)
        m_controller->pause(true);
    QWidget* window = m_window.data();
    CaptionTimingDocument* document = m_document.data();
    m_window = nullptr;
    m_workspace = nullptr;
    m_state = nullptr;
    m_document = nullptr;
    m_controller = nullptr;
    // The frame is still inside its own closeEvent, so it cannot be deleted at once. It is queued
    // before the document, so it goes before the document its children refer to.
    window->deleteLater();
    if (document)
        document->deleteLater();
    m_visible = false;
    // Sent last, with the members already cleared, so a listener that calls open() gets a new
    // window.
    emit visibleChanged(false);
}
