/*
 * Builds the row of three viewer buttons and keeps them in line with the host. Clicks act on the
 * host or on ViewerWorkspaceState and leave the buttons' look to sync(), which reads design and
 * state anew each time the host or its controller reports a change. The constructor ends with a
 * sync(), so the buttons are right before the first signal.
 */
#include "viewer/ui/ViewerActions.h"

#include "ui/AppStyle.h"
#include "ui/ArrowKeyGroup.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"
#include "base/EnumRaw.h"
#include "controller/VideoEditorControllerInterface.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ViewerHost.h"
#include "viewer/ViewerWorkspaceState.h"
#include "viewer/ui/VideoReviewWindow.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// Gives the expand and review buttons one fixed size, so swapping an icon in sync() does not move
// the row.
QToolButton* actionButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setFixedSize(34, 28);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    return button;
}

} // namespace

ViewerActions::ViewerActions(ViewerHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    m_workspace = new QToolButton(this);
    m_workspace->setAccessibleName(QStringLiteral("Editing workspace"));
    m_workspace->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_workspace->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_workspace);
    for (const CreatorEditingWorkspace workspace : allCases<CreatorEditingWorkspace>()) {
        QAction* action = m_menu->addAction(SymbolIcons::icon(symbol(workspace), 14), rawValue(workspace));
        // The workspace is captured by value, so each menu entry keeps its own after the loop has
        // moved on.
        connect(action, &QAction::triggered, this, [this, workspace] { m_host.openCreativeWorkspace(workspace); });
    }
    m_workspace->setMenu(m_menu);
    row->addWidget(m_workspace);

    m_expand = actionButton(this);
    m_expand->setCheckable(true);
    m_expand->setProperty("accentWell", true);
    // The click has already flipped the checkable button. sync() sets the check mark back to what
    // the state says, even if expand() changed nothing and no host signal came.
    connect(m_expand, &QToolButton::clicked, this, [this] {
        ViewerWorkspaceState::expand(m_host);
        sync();
    });
    row->addWidget(m_expand);

    m_review = actionButton(this);
    m_review->setIcon(SymbolIcons::icon(QStringLiteral("play.rectangle.fill"), 16));
    m_review->setAccessibleName(QStringLiteral("Full-screen review"));
    creatorHelp(m_review, QStringLiteral("Watch the selected format full screen · Escape to return"));
    connect(m_review, &QToolButton::clicked, this, &ViewerActions::openReview);
    row->addWidget(m_review);

    ArrowKeyGroup::make({m_workspace, m_expand, m_review});

    connect(&host, &ViewerHost::designChanged, this, &ViewerActions::sync);
    connect(&host, &ViewerHost::stateChanged, this, &ViewerActions::sync);
    // The host may have no controller; the buttons then follow the host's signals alone.
    if (VideoEditorControllerInterface* controller = host.controller())
        connect(controller, &VideoEditorControllerInterface::busyChanged, this, &ViewerActions::sync);
    sync();
}

void ViewerActions::sync()
{
    const CreatorEditingWorkspace workspace = m_host.state().creativeWorkspace;
    // Text and icon are set before the width is measured below, because the size hint depends on
    // both.
    m_workspace->setText(ViewerWorkspaceState::workspaceTitle(workspace));
    m_workspace->setIcon(SymbolIcons::icon(symbol(workspace), 14));
    // Room for the menu arrow, which the style draws over the label's end.
    m_workspace->setFixedWidth(m_workspace->sizeHint().width() + 14);

    // One flag decides the check mark, icon, colour, name and help text, so the button offers the
    // way back when a single viewer is shown and the expansion otherwise.
    const bool one = ViewerFormatGroups::oneViewer(m_host.design(), m_host.state());
    const AppStyle::Colors& colors = AppStyle::colors();
    m_expand->setChecked(one);
    m_expand->setIcon(SymbolIcons::icon(one ? QStringLiteral("arrow.down.right.and.arrow.up.left")
                                            : QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                        16, one ? colors.accent : colors.secondaryText));
    m_expand->setAccessibleName(one ? QStringLiteral("All formats") : QStringLiteral("Expand viewer"));
    creatorHelp(m_expand, one ? QStringLiteral("Return to all formats") : QStringLiteral("Expand selected format"));
    m_expand->setEnabled(ViewerWorkspaceState::expandEnabled(m_host));
    m_review->setEnabled(ViewerWorkspaceState::reviewEnabled(m_host));
}

void ViewerActions::openReview()
{
    // Runs before the design is read below, so the review gets the design as it stands after the
    // preparation. An empty result means there is nothing to review, and the click does nothing.
    const std::optional<VideoOutputProfile> profile = ViewerWorkspaceState::prepareReview(m_host);
    if (!profile)
        return;
    // A host without a review window ignores the click as well.
    if (VideoReviewWindow* review = m_host.reviewWindow())
        review->show(m_host.design(), *profile, m_host.outputDirectory(), m_host.previewAudioOutputUID());
}
