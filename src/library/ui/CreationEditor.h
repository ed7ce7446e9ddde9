/*
 * Declares the widget that holds one creation's editor together. It owns the CreationEditorHost,
 * while buttons, labels and panels are plain or guarded pointers that the accessors hand out
 * without passing ownership. Header widgets are bare pointers, but the dialogs, panels and post
 * editor are QPointers, since they can be deleted while this widget lives on. The optional values
 * remember what was last given to the post draft editor.
 */
#pragma once

#include "library/ui/CreationAttachSheet.h"
#include "library/ui/CreationEditorSurfaces.h"
#include "library/ui/CreationExportLibrary.h"
#include "library/ui/CreationLinkedPosts.h"
#include "library/ui/CreationPostCalendar.h"

#include "library/CreationProject.h"

#include "planner/ContentPost.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ContentStore;
class CreationEditorHost;
class CreationEditorSurfaces;
class CreationStore;
class DesktopServices;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
#include <QMessageBox>
class QPushButton;
class QToolButton;


// The screen that edits one creation: the header with the name, save status and actions, the
// error row, a divider and the embedded editor, over a CreationEditorHost. Whoever removes it
// calls host().leave() first; destroying it leaves as well.
class CreationEditor final : public QWidget {
    Q_OBJECT
public:
    // The surfaces end up in a reference member, which can't be rebound later, so that object has
    // to outlive this widget.
    CreationEditor(CreationStore& store, ContentStore& content, const CreationProject& project, bool detached,
                   std::shared_ptr<DesktopServices> desktop, CreationEditorSurfaces& surfaces,
                   QWidget* parent = nullptr);
    // Has to be defined where CreationEditorHost is a complete type: it is only forward-declared
    // here, and the unique_ptr can't delete an incomplete class.
    ~CreationEditor() override;

    // Dereferences without a check, and the reference is good only as long as this widget exists.
    CreationEditorHost& host() const { return *m_host; }

    QPushButton* backButton() const { return m_back; }
    QLineEdit* nameField() const { return m_name; }
    QLabel* saveStatus() const { return m_status; }
    QPushButton* openPostButton() const { return m_openPost; }
    // Absent in a separate window.
    QPushButton* windowButton() const { return m_window; }
    QPushButton* linksButton() const { return m_links; }
    QPushButton* exportsButton() const { return m_exports; }
    QToolButton* actionsButton() const { return m_actions; }
    QMenu* actionsMenu() const { return m_menu; }
    QWidget* errorRow() const { return m_errorRow; }
    QLabel* errorMessage() const { return m_errorMessage; }
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* saveAsNewButton() const { return m_saveAsNew; }
    QPushButton* revealExportButton() const { return m_revealExport; }
    QWidget* editorArea() const { return m_editorArea; }
    // This and the other accessors over a QPointer return null once the object is deleted, so test
    // the result on each use instead of storing it.
    QMessageBox* deleteDialog() const { return m_deleteDialog; }
    QMessageBox* noteAlert() const { return m_noteAlert; }
    CreationExportLibrary* exportLibrary() const { return m_exportLibrary; }
    CreationLinkedPosts* linkedPosts() const { return m_linkedPosts; }
    CreationAttachSheet* attachSheet() const { return m_attachSheet; }
    PostDraftEditor* postEditor() const { return m_postEditor; }
    CreationPostCalendar* postCalendar() const { return m_postCalendar; }

private:
    void refresh();
    void fillMenu();
    void presentDialogs();
    void presentPanels();
    void presentPostSheets();

    // Members are destroyed before the QWidget base deletes the remaining child widgets. A child
    // that still needs the host in its own destructor must therefore be gone before this member
    // is.
    std::unique_ptr<CreationEditorHost> m_host;
    // The bare pointers start as null, so a widget that is not made, such as the window button in
    // a separate window, reads as null and not as garbage.
    QPushButton* m_back = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_openPost = nullptr;
    QPushButton* m_window = nullptr;
    QPushButton* m_links = nullptr;
    QPushButton* m_exports = nullptr;
    QToolButton* m_actions = nullptr;
    QMenu* m_menu = nullptr;
    QWidget* m_errorRow = nullptr;
    QLabel* m_errorMessage = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_saveAsNew = nullptr;
    QPushButton* m_revealExport = nullptr;
    QWidget* m_editorArea = nullptr;
    // QPointer casts from QObject to the class it guards, so the inline accessors need complete
    // types; a forward declaration would not do for these classes.
    QPointer<QMessageBox> m_deleteDialog;
    QPointer<QMessageBox> m_noteAlert;
    QPointer<CreationExportLibrary> m_exportLibrary;
    QPointer<CreationLinkedPosts> m_linkedPosts;
    QPointer<CreationAttachSheet> m_attachSheet;

    // The post draft editor of an export, the post it was opened on and the values pushed to it.
    CreationEditorSurfaces& m_surfaces;
    QPointer<PostDraftEditor> m_postEditor;
    std::optional<ContentPost> m_postEditorPost;
    std::optional<ContentPost> m_pushedMedia;
    // An empty optional means that no status is recorded, which differs from a recorded status
    // with empty text.
    std::optional<QString> m_pushedStatus;
    QPointer<CreationPostCalendar> m_postCalendar;
};
