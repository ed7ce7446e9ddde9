#include "editor/ui/EditorMaskPane.h"

#include "editor/VideoTimelineEditorSession.h"
#include "effects/ui/CreatorMaskWorkspace.h"
#include "viewer/ViewerHost.h"

#include <QVBoxLayout>

EditorMaskPane::EditorMaskPane(VideoTimelineEditorSession& session, ViewerHost& viewer, QWidget* parent)
    : QWidget(parent), m_session(session), m_viewer(viewer)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorMaskPane::sync);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &EditorMaskPane::sync);
    sync();
}

void EditorMaskPane::sync()
{
    const std::optional<VideoClip> clip = m_session.selectedVideo();
    const std::optional<QString> profileID = m_session.editedProfileID();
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
    layout()->addWidget(m_workspace);
    m_workspace->show();
}
