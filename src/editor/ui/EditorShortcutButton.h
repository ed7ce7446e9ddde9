#pragma once

#include "editor/EditorShortcut.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>

#include <functional>

class QMenu;
class VideoTimelineEditorSession;

// The label and control of one editor shortcut in the sidebar form or the toolbar form: the
// symbol, the text (the sidebar form hides it while collapsed), the chevron of the menus, and the
// accent look while the shortcut is active. Menu shortcuts open their menu below the control.
class EditorShortcutButton final : public QAbstractButton {
    Q_OBJECT
public:
    EditorShortcutButton(EditorShortcut shortcut, bool sidebar, QWidget* parent = nullptr);

    EditorShortcut shortcut() const { return m_shortcut; }
    bool sidebarForm() const { return m_sidebar; }
    // The menu behind a menu shortcut; null for a button.
    QMenu* menu() const { return m_menu; }
    void setMenu(QMenu* menu) { m_menu = menu; }

    void setActive(bool active);
    bool active() const { return m_active; }
    // Icon only: the sidebar form while the sidebar is collapsed.
    void setCompact(bool compact);
    bool compact() const { return m_compact; }
    QString visibleText() const { return m_compact ? QString() : text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorShortcut m_shortcut;
    bool m_sidebar;
    bool m_active = false;
    bool m_compact = false;
    QMenu* m_menu = nullptr;
};

// A popover beside a control: a popup frame that closes on a press outside. A press outside that
// lands on a control `pressedOutside` takes over closes it quietly; any other dismissal calls
// `onDismissed`.
class EditorPopover final : public QFrame {
    Q_OBJECT
public:
    EditorPopover(QWidget* content, std::function<bool(QPoint globalPosition)> pressedOutside,
                  std::function<void()> onDismissed, QWidget* parent = nullptr);

    // Shows the popover to the right of `anchor` (trailing) or below it.
    void showBeside(QWidget* anchor, bool trailing);
    // Closes without calling onDismissed.
    void dismiss();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::function<bool(QPoint)> m_pressedOutside;
    std::function<void()> m_onDismissed;
    bool m_quiet = false;
};

// Makes the shortcut controls of one editor and keeps them, their menus and their popovers in step
// with the session.
class EditorShortcutControls final : public QObject {
    Q_OBJECT
public:
    // The content of the captions and hooks popovers; empty makes an empty area.
    using PopoverContent = std::function<QWidget*(EditorShortcut shortcut, QWidget* parent)>;
    // "Import music or audio…" and "Import audio…".
    using ChooseAudio = std::function<void()>;

    EditorShortcutControls(VideoTimelineEditorSession& session, PopoverContent popoverContent, ChooseAudio chooseAudio,
                           QObject* parent = nullptr);

    EditorShortcutButton* make(EditorShortcut shortcut, bool sidebar, QWidget* parent);
    // The control of that form, when it was made.
    EditorShortcutButton* control(EditorShortcut shortcut, bool sidebar) const;
    // The popover shown beside that control, if any.
    EditorPopover* popover(EditorShortcut shortcut, bool sidebar) const;

    void sync();

private:
    QMenu* makeMenu(EditorShortcut shortcut, QWidget* parent);
    bool pressedOutside(EditorShortcut shortcut, QPoint globalPosition);

    struct Made {
        QPointer<EditorShortcutButton> button;
        QPointer<EditorPopover> popover;
    };
    VideoTimelineEditorSession& m_session;
    PopoverContent m_popoverContent;
    ChooseAudio m_chooseAudio;
    QList<Made> m_made;
    QList<QPointer<QAction>> m_voiceoverActions;
};
