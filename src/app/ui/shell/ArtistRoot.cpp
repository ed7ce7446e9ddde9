/*
 * Stacks the workspace, the terms gate and the welcome panel over the same rectangle and shows
 * them as ArtistRootState directs. Its changed signal leads to refresh, libraryChanged to a fresh
 * workspace, and the session's showAccountChanged to opening or closing the account sheet. The
 * identity step runs on the first show and after the account sheet closes.
 */
#include "ArtistRoot.h"

#include "app/ArtistLegal.h"
#include "app/ArtistRootState.h"
#include "app/ui/shell/ArtistAccountSheet.h"
#include "app/ui/shell/ArtistLegalView.h"
#include "app/ui/shell/ArtistWelcomePanel.h"
#include "app/ui/shell/ArtistWorkspace.h"
#include "session/ArtistSession.h"
#include "session/ArtistSessionBrowser.h"
#include "session/ui/ArtistWebView.h"

#include <QPushButton>
#include <QVBoxLayout>

ArtistRoot::ArtistRoot(ArtistSession& session, std::shared_ptr<DesktopServices> desktop, UserDefaults& defaults,
                       QWidget* parent)
    : QWidget(parent)
    , m_state(std::make_unique<ArtistRootState>(session, defaults))
    , m_desktop(std::move(desktop))
{
    setAutoFillBackground(true);
    // Each web page gets its one view while it first loads, before any sheet shows it.
    for (ArtistSessionBrowser* each : {&session.browser(), &session.musicBrowser()}) {
        if (ArtistBrowser* web = each->webBrowser())
            ArtistWebView::of(*web);
    }
    m_gate = makeGate();
    m_welcome = new ArtistWelcomePanel(*m_state, this);

    connect(m_state.get(), &ArtistRootState::libraryChanged, this, &ArtistRoot::rebuildWorkspace);
    connect(m_state.get(), &ArtistRootState::changed, this, &ArtistRoot::refresh);
    connect(&session, &ArtistSession::showAccountChanged, this, &ArtistRoot::presentAccountSheet);
    // The signals report only later changes, so the layers need this first call to match the
    // state.
    refresh();
}

ArtistRoot::~ArtistRoot()
{
    // The sheet belongs to the window and can outlive this widget; a late finished signal must not
    // reach accountSheetClosed while the members are being destroyed.
    if (m_accountSheet)
        m_accountSheet->disconnect(this);
    if (m_legalSheet)
        m_legalSheet->disconnect(this);
}

QWidget* ArtistRoot::makeGate()
{
    auto* gate = new QWidget(this);
    gate->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(gate);
    layout->addStretch(1);
    auto* terms = new ArtistLegalView(ArtistLegal::document(), m_state->session().service().origin, m_desktop,
                                      [this] { m_state->acceptTerms(); }, gate);
    layout->addWidget(terms, 0, Qt::AlignHCenter);
    auto* signOut = new QPushButton(QStringLiteral("Not now · Sign out"), gate);
    signOut->setFlat(true);
    connect(signOut, &QPushButton::clicked, m_state.get(), &ArtistRootState::signOut);
    layout->addWidget(signOut, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addStretch(1);
    return gate;
}

void ArtistRoot::rebuildWorkspace()
{
    // The previous account's workspace goes with its library; the new one starts afresh.
    if (m_workspace)
        delete m_workspace.data();
    m_workspace = new ArtistWorkspace(m_state->session(), m_state->library(), m_desktop, this);
    // No layout manages the layers, and resizeEvent comes only with the next change of size.
    m_workspace->setGeometry(rect());
    // A new child starts on top of its siblings and would cover the gate and the welcome panel.
    m_workspace->lower();
    refresh();
}

void ArtistRoot::refresh()
{
    const bool allowed = m_state->workspaceAllowed();
    // The workspace is hidden, not deleted, so it keeps its state until it is allowed again.
    if (m_workspace) {
        m_workspace->setEnabled(allowed);
        m_workspace->setVisible(allowed);
    }
    const ArtistRootState::Layer layer = m_state->layer();
    // In the background layer neither panel shows, leaving just this widget's filled background.
    m_gate->setVisible(layer == ArtistRootState::Layer::gate);
    m_welcome->setVisible(layer == ArtistRootState::Layer::welcome);

    // This runs on every change, so the pointer check prevents a second sheet; clearing the flag
    // on finished keeps the next refresh from opening the sheet again.
    if (m_state->showLegal() && !m_legalSheet) {
        m_legalSheet = ArtistLegalView::showSheet(window(), ArtistLegal::document(), m_state->session().service().origin,
                                                  m_desktop);
        connect(m_legalSheet, &QDialog::finished, m_state.get(), [state = m_state.get()] { state->setShowLegal(false); });
    }
}

void ArtistRoot::presentAccountSheet()
{
    ArtistSession& session = m_state->session();
    if (session.showAccount() && !m_accountSheet) {
        m_accountSheet = new ArtistAccountSheet(session, window());
        m_accountSheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_accountSheet, &QDialog::finished, this, &ArtistRoot::accountSheetClosed);
        m_accountSheet->open();
    } else if (!session.showAccount() && m_accountSheet) {
        m_accountSheet->close();
    }
}

// Reached both when the session's flag closes the sheet and when the user closes the dialog
// directly, in which case the flag is still set.
void ArtistRoot::accountSheetClosed()
{
    // Cleared first, because resetting the flag can lead back into presentAccountSheet, which
    // would otherwise close the same sheet again.
    m_accountSheet = nullptr;
    m_state->session().setShowAccount(false);
    m_state->establishIdentity();
}

void ArtistRoot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again after the widget was hidden; only the first starts the identity step.
    if (m_started)
        return;
    m_started = true;
    m_state->establishIdentity();
}

void ArtistRoot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Hidden layers are resized too, so they fit when shown; the workspace is null until a library
    // opens.
    for (QWidget* layer : {static_cast<QWidget*>(m_workspace.data()), m_gate, static_cast<QWidget*>(m_welcome)}) {
        if (layer)
            layer->setGeometry(rect());
    }
}
