/*
 * Offers the ways into an account while the session is not ready. The constructor builds a centred
 * column and wires the buttons to the session or the root state; the panel itself decides nothing.
 * What can vary, namely the message, the sign-in title and the Account button, is written by
 * refresh, which runs once at the end of construction and again at each change the root state
 * reports.
 */
#include "ArtistWelcomePanel.h"

#include "app/ArtistRootState.h"
#include "app/ui/shell/ArtistShellViews.h"
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"
#include "session/ArtistSession.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ArtistWelcomePanel::ArtistWelcomePanel(ArtistRootState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(18);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->addStretch(1);

    auto* symbol = new QLabel(this);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("music.note.house"), 42, brand()).pixmap(42, 42));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);

    QLabel* title = ArtistShellViews::plainLabel(QStringLiteral("Vellumtide Content Manager"), this);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::largeTitle);
    // Turns off the wrapping plainLabel sets, so the centred title asks for the width of its whole
    // line.
    title->setWordWrap(false);
    layout->addWidget(title, 0, Qt::AlignHCenter);

    QLabel* lead = ArtistShellViews::plainLabel(QStringLiteral("Create videos, plan posts and manage your music."), this);
    lead->setWordWrap(false);
    layout->addWidget(lead, 0, Qt::AlignHCenter);

    m_message = ArtistShellViews::plainLabel({}, this);
    m_message->setAlignment(Qt::AlignHCenter);
    // Centred lines within the message's width.
    m_message->setFixedWidth(messageWidth);
    AppStyle::setSecondary(m_message);
    layout->addWidget(m_message, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(AppStyle::Spacing::small);
    row->addStretch(1);
    m_signIn = new QPushButton(this);
    m_signIn->setProperty("accent", true);
    m_signIn->setDefault(true);
    m_account = new QPushButton(QStringLiteral("Account"), this);
    auto* retry = new QPushButton(QStringLiteral("Retry"), this);
    row->addWidget(m_signIn);
    row->addWidget(m_account);
    row->addWidget(retry);
    row->addStretch(1);
    layout->addLayout(row);

    // A doubled ampersand shows as one; a single one would be taken as the mark of a keyboard
    // shortcut.
    auto* terms = new QPushButton(QStringLiteral("Terms && privacy"), this);
    terms->setFlat(true);
    layout->addWidget(terms, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    ArtistSession& session = state.session();
    // The session is captured by reference, so it must outlive the panel; the connection itself
    // ends with the panel.
    connect(m_signIn, &QPushButton::clicked, this, [&session] { session.beginSignIn(); });
    connect(m_account, &QPushButton::clicked, this,
            [&state] { state.showAccountPage(QString::fromLatin1(ArtistRootState::accountPath)); });
    connect(retry, &QPushButton::clicked, &state, &ArtistRootState::establishIdentity);
    connect(terms, &QPushButton::clicked, this, [&state] { state.setShowLegal(true); });
    connect(&state, &ArtistRootState::changed, this, &ArtistWelcomePanel::refresh);
    // The signal reports only later changes. Without this call the sign-in button would have no
    // title and Account would show even when signed out.
    refresh();
}

void ArtistWelcomePanel::refresh()
{
    const ArtistSession& session = m_state.session();
    m_message->setText(session.message());
    m_signIn->setText(session.signedIn() ? QStringLiteral("Switch account") : QStringLiteral("Sign in"));
    m_account->setVisible(session.signedIn());
}
