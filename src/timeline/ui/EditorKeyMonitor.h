#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;

// An application-wide key monitor tied to one widget: while the widget is shown in a window, an
// event filter on the application sees key presses (and, when asked, mouse presses) before they are
// dispatched, so the editor's keys work without any view holding the focus. An event is passed on
// unchanged when the widget is gone or not in the event's window, when that window is not active,
// or when a modal dialog is open. Key presses are also passed on while a text input has the focus,
// and single keys (no Ctrl, Alt or Meta) while a control that takes them has it: a focused button
// is pressed with Space, a picker is opened with it and steered with letters.
// A key the monitor acts on is swallowed, and its shortcut override is accepted so that no window
// shortcut takes it first. The monitor is a child of the widget.
class EditorKeyMonitor : public QObject {
    Q_OBJECT
public:
    ~EditorKeyMonitor() override;

    QWidget* widget() const { return m_widget; }
    // Whether the application filter is installed (the widget is shown in a window).
    bool isInstalled() const { return m_installed; }

    // Whether the focus widget takes typing: a line edit, text edit, spin box or editable combo box.
    static bool typing();
    // Whether the key moves the focused slider or combo box (arrows, Home, End, Page Up and Down
    // without Ctrl or Alt): the control keeps it.
    static bool steersFocusedControl(const QKeyEvent& key);
    // Whether the focus widget is a control that takes single keys: a button, a picker, a tab bar,
    // or any widget announced as one of those.
    static bool controlFocused();
    // Whether the key press is a single key: no Ctrl, Alt or Meta held.
    static bool singleKey(const QKeyEvent& key);

protected:
    EditorKeyMonitor(QWidget* widget, bool watchesMouse);

    // Whether a key press (after the common checks) is one the monitor acts on.
    virtual bool wants(const QKeyEvent& event) const = 0;
    // Acts on a wanted key press; true swallows it.
    virtual bool keyPressed(const QKeyEvent& event) = 0;
    // A left or right press in the widget's window; it always passes on.
    virtual void mousePressed(const QMouseEvent& event);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Watcher;

    // Installs or removes the application filter as the widget is shown or hidden.
    void follow();
    // The common checks: true when the event on `watched` may be acted on.
    bool reaches(QObject* watched) const;

    QPointer<QWidget> m_widget;
    bool m_watchesMouse = false;
    bool m_installed = false;
    // The last key press passed on and the widget it reaches next (compared, never followed).
    const QEvent* m_passedOn = nullptr;
    QPointer<QWidget> m_passedTo;
};
