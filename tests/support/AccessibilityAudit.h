#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

// Checks of a screen as assistive technology and the keyboard meet it, through
// QAccessible::queryAccessibleInterface and real key presses. Every failure is one line naming the
// screen, the control's name (or "unnamed"), its role and its widget class.
namespace AccessibilityAudit {

// One visible interactive element of the accessible tree: a button, check box, radio button,
// picker, slider, spin box, text field, tab, link, list or list item, or any element that takes
// the keyboard focus.
struct Element {
    QAccessibleInterface* element = nullptr;
    QPointer<QWidget> widget; // the element's widget, or the widget that draws it
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    bool enabled = true;
    bool ownWidget = true; // false for a part drawn by its widget (a clip block)
};

// The visible interactive elements under `root`, in tree order.
QList<Element> interactive(QWidget* root);

// "<screen>: unnamed <role> (<class>)" for each element without a name.
QStringList unnamed(QWidget* root, const QString& screen);

// The labels of the table that no visible element of the tree carries as its name.
QStringList missing(QWidget* root, const QString& screen, const QStringList& labels);

// What the keyboard reached: the widgets that held the focus and the drawn parts that were their
// focused child.
struct Walk {
    QSet<QWidget*> widgets;
    QSet<QAccessibleInterface*> parts;
    QStringList faults; // a widget that kept Tab, a walk that did not come round
};

// Presses Tab from the window's focus (or its first stop) until it comes back to a stop, and at each
// stop that is a button the Right arrow until the focus leaves the stop's group or comes back.
Walk walk(QWidget* window, const QString& screen, int maximumStops = 500);

// "<screen>: <name> <role> (<class>) is not reached by Tab and the arrow keys" for every enabled
// interactive element under `root` that the walk did not reach. A canvas or selectable text that
// only a click focuses need not be reached.
QStringList unreached(QWidget* root, const Walk& walk, const QString& screen);

// Text of a role, for failure lines.
QString roleName(QAccessible::Role role);
// "<name> <role> (<class>)".
QString describe(const Element& element);

} // namespace AccessibilityAudit
