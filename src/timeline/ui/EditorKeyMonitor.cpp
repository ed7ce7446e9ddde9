/*
 * Keeps an application event filter installed for as long as one widget is visible, and decides
 * which key and mouse presses a subclass gets to act on. A Watcher on the widget calls follow(),
 * the one place that sets m_installed after construction. A key goes through reaches(), typing(),
 * wants() and the two focus checks before keyPressed() sees it. These checks run alike for the
 * shortcut override and for the press, so a key claimed in the first stage is handled in the
 * second.
 */
#include "EditorKeyMonitor.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

// Sees the widget's own show, hide and parent changes (a separate object, so the application
// filter never sees an event twice).
class EditorKeyMonitor::Watcher final : public QObject {
public:
    // The monitor is the parent, so the plain back pointer stays valid for the watcher's whole
    // life.
    explicit Watcher(EditorKeyMonitor* monitor) : QObject(monitor), m_monitor(monitor) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange: m_monitor->follow(); break;
        default: break;
        }
        // The event goes on to the widget, which still has to process its own show or hide.
        return false;
    }

private:
    EditorKeyMonitor* m_monitor;
};

EditorKeyMonitor::EditorKeyMonitor(QWidget* widget, bool watchesMouse)
    : QObject(widget), m_widget(widget), m_watchesMouse(watchesMouse)
{
    if (widget)
        widget->installEventFilter(new Watcher(this));
    // A widget that is already visible sends no further Show, so the state is read once here.
    follow();
}

EditorKeyMonitor::~EditorKeyMonitor()
{
    // The application object may already be gone at shutdown, hence the qApp test.
    if (m_installed && qApp)
        qApp->removeEventFilter(this);
}

void EditorKeyMonitor::mousePressed(const QMouseEvent&) {}

bool EditorKeyMonitor::typing()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    // A combo box that is not editable is no text input; controlFocused() and
    // steersFocusedControl() deal with it.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->isEditable();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)
           || qobject_cast<QAbstractSpinBox*>(focus);
}

void EditorKeyMonitor::follow()
{
    const bool shown = m_widget && m_widget->isVisible();
    // Acts only on a real change, so a repeated Show does not install the filter again.
    if (shown == m_installed || !qApp)
        return;
    if (shown)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    m_installed = shown;
}

bool EditorKeyMonitor::steersFocusedControl(const QKeyEvent& key)
{
    QWidget* focus = QApplication::focusWidget();
    if (!qobject_cast<QAbstractSlider*>(focus) && !qobject_cast<QComboBox*>(focus))
        return false;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    // Shift is not in the mask: Shift+Left stays with the slider, while Ctrl+Left may go to the
    // monitor.
    case Qt::Key_PageDown: return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    default: return false;
    }
}

bool EditorKeyMonitor::controlFocused()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (qobject_cast<QAbstractButton*>(focus) || qobject_cast<QComboBox*>(focus) || qobject_cast<QTabBar*>(focus))
        return true;
    // Widgets that derive from none of the classes above are judged by their accessible role.
    const QAccessibleInterface* control = QAccessible::queryAccessibleInterface(focus);
    if (!control)
        return false;
    switch (control->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::ComboBox:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Link: return true;
    default: return false;
    }
}

bool EditorKeyMonitor::singleKey(const QKeyEvent& key)
{
    return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool EditorKeyMonitor::reaches(QObject* watched) const
{
    // Qt also sends input to the QWindow behind a widget window. Skipping what is no widget also
    // makes the casts to QWidget valid, here and in eventFilter().
    if (!m_widget || !watched->isWidgetType())
        return false;
    QWidget* window = m_widget->window();
    return static_cast<QWidget*>(watched)->window() == window && window->isActiveWindow()
           && !QApplication::activeModalWidget();
}

bool EditorKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (!reaches(watched) || typing())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!wants(*key) || steersFocusedControl(*key) || (singleKey(*key) && controlFocused()))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt deliver the key as a normal press, and keyPressed()
            // runs only for that press.
            event->accept();
            return true;
        }
        // A press passed on travels from its receiver up to the window: it is acted on once.
        if (event == m_passedOn && m_passedTo && watched == m_passedTo) {
            // For a button in a panel, the unused press comes by again at the panel and then at
            // its parent. The expected receiver moves up one level each time and turns null above
            // the top widget.
            m_passedTo = m_passedTo->parentWidget();
            return false;
        }
        if (keyPressed(*key)) {
            m_passedOn = nullptr;
            return true;
        }
        m_passedOn = event;
        m_passedTo = static_cast<QWidget*>(watched)->parentWidget();
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The focus plays no part for the mouse, so typing() is not asked.
        if (m_watchesMouse && (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)
            && reaches(watched))
            mousePressed(*mouse);
        return false;
    }
    default: return false;
    }
}
