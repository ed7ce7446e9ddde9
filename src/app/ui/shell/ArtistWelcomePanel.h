#pragma once

#include <QWidget>

class ArtistRootState;
class QLabel;
class QPushButton;

// The panel shown while the session is not ready: sign in or switch account, the account page,
// "Retry" and the terms. Follows the session's message and sign-in state.
class ArtistWelcomePanel final : public QWidget {
    Q_OBJECT
public:
    explicit ArtistWelcomePanel(ArtistRootState& state, QWidget* parent = nullptr);

    static constexpr int messageWidth = 520;

private:
    void refresh();

    ArtistRootState& m_state;
    QLabel* m_message;
    QPushButton* m_signIn;
    QPushButton* m_account;
};
