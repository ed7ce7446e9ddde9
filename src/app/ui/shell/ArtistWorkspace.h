#pragma once

#include "app/ArtistArea.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <QUuid>

#include <memory>
#include <optional>

class ArtistLibrary;
class FileDialogs;
class ArtistSession;
class ArtistWorkspaceState;
class ContentPlannerView;
class CreationWorkspace;
class DesktopServices;
class QDialog;
class QLabel;
class QMessageBox;
class QPushButton;
class QSplitter;
class QStackedWidget;

// The signed-in workspace of one account: the sidebar of areas and account actions beside the
// selected area. Posts shows the planner (made anew for each post it is asked to show), Create the
// creation library (made anew each time the area is shown); My music and My albums show the
// session's music web view.
class ArtistWorkspace final : public QWidget {
    Q_OBJECT
public:
    ArtistWorkspace(ArtistSession& session, std::shared_ptr<ArtistLibrary> library,
                    std::shared_ptr<DesktopServices> desktop, QWidget* parent = nullptr);
    ~ArtistWorkspace() override;

    ArtistWorkspaceState& state() const { return *m_state; }
    QSplitter& splitter() const { return *m_splitter; }
    ContentPlannerView* planner() const;

    static constexpr int sidebarMinimumWidth = 210;
    static constexpr int sidebarIdealWidth = 230;
    static constexpr int sidebarMaximumWidth = 280;
    static constexpr int logoSize = 38;
    // "Marketing/Brand/Vellumtide-official-logo.png" among the installed resources.
    static QString logoPath();

private:
    QWidget* makeSidebar();
    QWidget* makeWebArea();
    void refresh();
    void presentSheets();
    // The Create area while it is selected; leaving the area lets its editor leave.
    void showCreateArea();
    // The planner on the workspace's post and plan targets; a new post target builds a new one.
    void showPlanner();

    std::unique_ptr<ArtistWorkspaceState> m_state;
    std::shared_ptr<DesktopServices> m_desktop;
    std::shared_ptr<ArtistLibrary> m_library; // kept by the song sheets while they are open
    std::shared_ptr<FileDialogs> m_fileDialogs;
    QSplitter* m_splitter = nullptr;
    QStackedWidget* m_detail = nullptr;
    QPointer<ContentPlannerView> m_planner;
    std::optional<QUuid> m_plannerPostID;
    QWidget* m_web = nullptr;
    QLabel* m_webTitle = nullptr;
    QMap<ArtistArea, QPushButton*> m_rows;
    QPointer<QDialog> m_legalSheet;
    QPointer<QDialog> m_songPlanSheet;
    QPointer<QDialog> m_musicPickerSheet;
    QPointer<QMessageBox> m_alert;
    QPointer<CreationWorkspace> m_creations;
};
