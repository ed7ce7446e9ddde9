/*
 * Shows a header and, below it, either the mask controls for the session's current target or a
 * prompt to select a video. The controls come from a factory passed in by the caller, which
 * returns a widget and a refresh function. sync() runs on session and design changes: an unchanged
 * target only calls that function, a changed one discards the old controls and asks the factory
 * for new ones.
 */
#include "editor/ui/EditorMaskWorkspace.h"

#include "editor/ui/EditorWorkspaceSelection.h"

#include "viewer/ViewerHost.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EditorMaskWorkspace::EditorMaskWorkspace(VideoTimelineEditorSession& session, ViewerHost& host,
                                         EditorViewerLayers::MaskWorkspaceFactory controls, QWidget* parent)
    : QWidget(parent), m_session(session), m_host(host), m_factory(std::move(controls))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(AppStyle::Spacing::small);
    auto* symbolLabel = new QLabel(this);
    symbolLabel->setPixmap(SymbolIcons::icon(symbol(CreatorEditingWorkspace::mask), 16).pixmap(16, 16));
    header->addWidget(symbolLabel, 0, Qt::AlignVCenter);
    auto* title = new QLabel(QStringLiteral("Mask"), this);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::headline);
    header->addWidget(title, 0, Qt::AlignVCenter);
    m_selection = new EditorWorkspaceSelection(session, this);
    header->addWidget(m_selection, 1, Qt::AlignVCenter);
    header->addStretch(1);
    m_back = new QPushButton(QStringLiteral("Back to timeline"), this);
    header->addWidget(m_back, 0, Qt::AlignVCenter);
    m_column->addLayout(header);

    m_prompt = new QLabel(QStringLiteral("Select the video you want to mask in the preview or the element menu."), this);
    m_prompt->setWordWrap(true);
    AppStyle::setSecondary(m_prompt);
    m_column->addWidget(m_prompt);
    m_column->addStretch(1);

    VideoTimelineEditorSession* target = &session;
    connect(m_back, &QPushButton::clicked, this,
            [target] { target->openCreativeWorkspace(CreatorEditingWorkspace::edit); });
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorMaskWorkspace::sync);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &EditorMaskWorkspace::sync);
    sync();
}

void EditorMaskWorkspace::sync()
{
    std::optional<VideoTimelineEditorSession::MaskTarget> target = m_session.maskTarget();
    // Before the first pass m_target is empty, which equals having no target. The flag makes that
    // pass run through anyway, so that the prompt's visibility is set.
    if (m_synced && target == m_target) {
        if (m_refresh)
            m_refresh();
        return;
    }
    m_synced = true;
    m_target = std::move(target);
    if (m_controls) {
        // The old controls may be reporting right now.
        m_controls->hide();
        // Leaving the parent takes the old widget out of the column at once, though its deletion
        // waits for the event loop.
        m_controls->setParent(nullptr);
        m_controls->deleteLater();
        m_controls = nullptr;
    }
    // Dropped along with the controls it served, so no later sync() can call it for a widget that
    // is gone.
    m_refresh = {};
    // The factory may be unset; then a target shows neither controls nor prompt.
    if (m_target && m_factory) {
        VideoTimelineEditorSession* session = &m_session;
        const EditorBinding<bool> drawing{[session] { return session->maskDrawing(); },
                                          [session](bool on) { session->setMaskDrawing(on); }};
        EditorViewerLayers::MaskWorkspaceContent content =
            m_factory(m_host.maskBinding(m_target->clipID, m_target->profileID), drawing, m_target->targetName,
                      [session](bool editing) { session->maskEditingChanged(editing); }, this);
        m_controls = content.widget;
        m_refresh = std::move(content.refresh);
        // Index 1 is directly below the header and pushes the prompt down. A factory may also
        // return no widget.
        if (m_controls)
            m_column->insertWidget(1, m_controls);
    }
    // Depends on the target alone, not on whether controls were made.
    m_prompt->setVisible(!m_target);
}
