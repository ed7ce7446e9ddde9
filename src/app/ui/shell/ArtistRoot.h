#pragma once

#include "app/ui/shell/ArtistAccountSheet.h"
#include "app/ui/shell/ArtistWorkspace.h"

#include "base/UserDefaults.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ArtistRootState;
class ArtistSession;
class ArtistWelcomePanel;
class DesktopServices;
class QDialog;

// The window's content. Its layers, back to front: the account's workspace (mounted while a
// library exists, shown and usable only while allowed), the terms gate and the welcome panel,
// each filling the root. Hosts the read-only terms sheet and the account sheet.
class ArtistRoot final : public QWidget {
    Q_OBJECT
public:
    ArtistRoot(ArtistSession& session, std::shared_ptr<DesktopServices> desktop,
               UserDefaults& defaults = UserDefaults::standard(), QWidget* parent = nullptr);
    ~ArtistRoot() override;

    ArtistRootState& state() const { return *m_state; }
    ArtistWorkspace* workspace() const { return m_workspace; }
    QWidget& gate() const { return *m_gate; }
    ArtistWelcomePanel& welcome() const { return *m_welcome; }
    ArtistAccountSheet* accountSheet() const { return m_accountSheet; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeGate();
    void rebuildWorkspace();
    void refresh();
    void presentAccountSheet();
    void accountSheetClosed();

    std::unique_ptr<ArtistRootState> m_state;
    std::shared_ptr<DesktopServices> m_desktop;
    QPointer<ArtistWorkspace> m_workspace;
    QWidget* m_gate = nullptr;
    ArtistWelcomePanel* m_welcome = nullptr;
    QPointer<ArtistAccountSheet> m_accountSheet;
    QPointer<QDialog> m_legalSheet;
    bool m_started = false;
};
