/*
 * Offers grouping actions for the selected title in a tool button's drop-down menu. Changes of
 * session or design run sync(), which derives the group from the design and selections and updates
 * label and visibility. Opening the menu runs buildMenu(), which fills it from that same group.
 */
#include "editor/ui/EditorTitleGroupMenu.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/SymbolIcons.h"

#include <QMenu>

EditorTitleGroupMenu::EditorTitleGroupMenu(VideoTimelineEditorSession& session, QWidget* parent)
    : QToolButton(parent), m_session(session)
{
    setIcon(SymbolIcons::icon(QStringLiteral("link"), 14));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(this);
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &EditorTitleGroupMenu::buildMenu);
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorTitleGroupMenu::sync);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &EditorTitleGroupMenu::sync);
    sync();
}

void EditorTitleGroupMenu::sync()
{
    std::optional<EditorWorkspaceElements::TitleGroup> group = EditorWorkspaceElements::titleGroup(
        m_session.design(), m_session.selection(), m_session.timelineSelection());
    // The flag makes the first call count as a change. With no title selected, the new and the
    // stored group are both empty and compare equal, and the button would never be hidden.
    if (!m_synced || group != m_group) {
        m_synced = true;
        m_group = std::move(group);
        setText(m_group ? m_group->label : QString());
        setVisible(m_group.has_value());
    }
    // Stands outside the comparison because the session can become busy while the group stays the
    // same.
    setEnabled(!m_session.motionSessionBusy());
}

void EditorTitleGroupMenu::buildMenu()
{
    m_menu->clear();
    // Brings the group up to date before the entries are chosen from it; with no group the menu
    // stays empty.
    sync();
    if (!m_group)
        return;
    QAction* line = m_menu->addAction(m_group->line);
    // Disabled because it serves as a heading, not as a command.
    line->setEnabled(false);
    VideoTimelineEditorSession* session = &m_session;
    if (!m_group->grouped) {
        QAction* group = m_menu->addAction(QStringLiteral("Group selected titles"));
        group->setEnabled(m_group->canGroup);
        connect(group, &QAction::triggered, this, [session] { session->groupSelectedTitles(); });
    } else {
        connect(m_menu->addAction(QStringLiteral("Remove this title from group")), &QAction::triggered, this,
                [session] { session->removeTitleFromGroup(); });
        connect(m_menu->addAction(QStringLiteral("Ungroup title pieces")), &QAction::triggered, this,
                [session] { session->ungroupTitlePieces(); });
    }
}
