#pragma once

#include "library/CreationActions.h"
#include "library/CreationProject.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>

class ContentStore;
class CreationEditor;
class CreationEditorSurfaces;
class CreationStore;
class DesktopServices;

// A window of its own holding one detached creation editor; it is deleted when it closes, after
// its editor has left. Used on the GUI thread.
class CreatorEditorWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 1200;
    static constexpr int height = 850;
    static constexpr int minimumWidth = 1000;
    static constexpr int minimumHeight = 650;

    // Opens a new window on the creation (its kept unsaved edit, when the store holds one), centred,
    // raised and active. Every call opens another window. The stores, desktop and surfaces must
    // outlive the window.
    static CreatorEditorWindow* open(CreationStore& store, ContentStore& content, const CreationProject& project,
                                     std::function<void(const QUuid&)> openPost,
                                     std::shared_ptr<DesktopServices> desktop, CreationEditorSurfaces& surfaces);

    // Closes every window on the library (its editor leaves first), before the library goes.
    static void closeAll(const CreationStore& store);

    // The windows opened, pruned of closed and hidden ones at each open; order kept.
    static QList<QPointer<CreatorEditorWindow>>& controllers();

    CreationEditor& editor() const { return *m_editor; }
    // Open another creation here, or start a new one (saved at once) and open it here; both
    // replace this window.
    const CreationActions& actions() const { return m_actions; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CreatorEditorWindow(CreationStore& store, ContentStore& content, const CreationProject& project,
                        std::function<void(const QUuid&)> openPost, std::shared_ptr<DesktopServices> desktop,
                        CreationEditorSurfaces& surfaces);

    void openCreation(const QUuid& id);
    void startCreation(CreationKind kind, const std::optional<QUuid>& postID);

    CreationStore& m_store;
    ContentStore& m_content;
    std::function<void(const QUuid&)> m_openPost;
    std::shared_ptr<DesktopServices> m_desktop;
    CreationEditorSurfaces& m_surfaces;
    CreationEditor* m_editor = nullptr;
    CreationActions m_actions;
};
