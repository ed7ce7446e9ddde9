/*
 * Keeps one mask panel matched to the pair of selected clip and edited output. sync() runs on
 * every session or design change: with the same pair it refreshes the panel, with another it
 * replaces it, and with none it leaves the pane empty. The pane has no layout, so it passes on the
 * panel's size hints and sets its geometry itself.
 */
#include "editor/ui/EditorMaskPane.h"

#include "editor/VideoTimelineEditorSession.h"
#include "effects/ui/CreatorMaskWorkspace.h"
#include "viewer/ViewerHost.h"

#include <QEvent>

#include <algorithm>

EditorMaskPane::EditorMaskPane(VideoTimelineEditorSession& session, ViewerHost& viewer, QWidget* parent)
    : QWidget(parent), m_session(session), m_viewer(viewer)
{
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorMaskPane::sync);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &EditorMaskPane::sync);
    sync();
}

QSize EditorMaskPane::sizeHint() const
{
    return m_workspace ? m_workspace->sizeHint() : QSize(0, 0);
}

QSize EditorMaskPane::minimumSizeHint() const
{
    return m_workspace ? m_workspace->minimumSizeHint() : QSize(0, 0);
}

bool EditorMaskPane::hasHeightForWidth() const
{
    return m_workspace && m_workspace->hasHeightForWidth();
}

// With a preferred width of 400, a pane 900 wide reports the height for 400. An empty pane needs
// none.
int EditorMaskPane::heightForWidth(int width) const
{
    return m_workspace ? m_workspace->heightForWidth(std::min(width, m_workspace->sizeHint().width())) : 0;
}

bool EditorMaskPane::event(QEvent* event)
{
    // The panel's layout changed: so do the pane's sizes.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void EditorMaskPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_workspace)
        m_workspace->setGeometry(rect());
}

void EditorMaskPane::sync()
{
    const std::optional<VideoClip> clip = m_session.selectedVideo();
    const std::optional<QString> profileID = m_session.editedProfileID();
    // Clip and output count only together; if either is missing, both ids become empty. A non-null
    // id therefore implies that clip holds a value further down.
    const QUuid clipID = clip && profileID ? clip->id : QUuid();
    const QString profile = clip && profileID ? *profileID : QString();
    if (m_workspace && clipID == m_clipID && profile == m_profileID) {
        m_workspace->refresh();
        return;
    }
    if (m_workspace) {
        // Later: the change may come from inside the old panel's own handler.
        m_workspace->hide();
        m_workspace->deleteLater();
        m_workspace = nullptr;
    }
    m_clipID = clipID;
    m_profileID = profile;
    if (clipID.isNull())
        return;
    VideoTimelineEditorSession* session = &m_session;
    m_workspace = new CreatorMaskWorkspace(
        m_viewer.maskBinding(clipID, profile),
        {[session] { return session->maskDrawing(); }, [session](const bool& on) { session->setMaskDrawing(on); }},
        clip->source.name(), [session](bool editing) { session->maskEditingChanged(editing); }, this);
    // No resize event need follow, so a new panel gets its place here.
    m_workspace->setGeometry(rect());
    m_workspace->show();
    updateGeometry();
}
