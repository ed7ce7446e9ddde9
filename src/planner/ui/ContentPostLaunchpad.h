#pragma once

#include "planner/ContentDestination.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class ContentPostDetailState;
class ContentPostMediaRow;
class DesktopServices;
class LineLimitedLabel;
class QCheckBox;
class QLabel;
class QMessageBox;
class QPushButton;
class QVBoxLayout;

// The sheet in which the artist confirms each platform's account before posting: one card per
// platform with its sign-in page, a confirmation tick, its media rows and its caption, then "Post…"
// and the confirmation that starts the run. It reads and writes the detail's shared state and is
// shown while that state says so.
class ContentPostLaunchpad final : public QDialog {
    Q_OBJECT
public:
    using Prepare = std::function<void(const QList<ContentDestination>&)>;

    // The service's posting-instructions page.
    static QUrl postingInstructionsURL();

    ContentPostLaunchpad(std::shared_ptr<ContentPostDetailState> state, std::shared_ptr<DesktopServices> desktop,
                         Prepare prepare, QWidget* parent = nullptr);
    ~ContentPostLaunchpad() override;

    QPushButton* postButton() const { return m_post; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* instructionsButton() const { return m_instructions; }
    QLabel* counterLabel() const { return m_counter; }
    QCheckBox* accountBox(ContentDestination destination) const;
    QPushButton* signInButton(ContentDestination destination) const;
    QList<ContentPostMediaRow*> mediaRows(ContentDestination destination) const;
    // "Start posting to these platforms?" while shown.
    QMessageBox* confirmation() const { return m_confirmation; }

    // Draws the current state now.
    void refresh();

protected:
    void reject() override;

private:
    struct PlatformCard {
        ContentDestination destination;
        QCheckBox* account = nullptr;
        QPushButton* signIn = nullptr;
        QVBoxLayout* media = nullptr;
        QList<ContentPostMediaRow*> rows{};
        LineLimitedLabel* caption = nullptr;
    };

    QWidget* makeCard(PlatformCard& card, QWidget* parent);
    void refreshCard(PlatformCard& card);
    void presentConfirmation();

    std::shared_ptr<ContentPostDetailState> m_state;
    std::shared_ptr<DesktopServices> m_desktop;
    Prepare m_prepare;
    QList<PlatformCard> m_cards;
    QLabel* m_title = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_instructions = nullptr;
    QLabel* m_counter = nullptr;
    QPushButton* m_post = nullptr;
    QPointer<QMessageBox> m_confirmation;
};
