#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

// What a screen reader meets on a screen, read through QAccessible::queryAccessibleInterface as
// the platform's bridge reads it, and what the keyboard reaches with real key presses. Every fault
// is one line naming the screen, the control (its name, or "unnamed"), its role and its widget class.
namespace AccessibilityAudit {

// One element of the accessible tree.
struct Element {
    QAccessibleInterface* face = nullptr;
    QPointer<QWidget> widget; // the element's widget, or the widget that draws it
    QString name;
    QString label; // the name of the first element it is labelled by
    QAccessible::Role role = QAccessible::NoRole;
    bool visible = false;
    bool enabled = false;
    bool ownWidget = false; // false for a part drawn by its widget (a clip block, a list row, web content)
    QString where;          // the path of the widget's classes and names, for a failure
};

// Every element below the root's interface, depth first, hidden ones too (a bounded depth and
// count; web content included; other windows left out).
QList<Element> elements(QWidget& root);

// The names of the element's ancestors up to the application, as a walker reads them going up.
QStringList ancestorNames(QAccessibleInterface* face);

// The roles a user acts on: buttons, choices, fields, pickers, sliders, tabs, links, lists and
// their items, trees and tables.
bool interactiveRole(QAccessible::Role role);

// The visible elements a user acts on, in tree order: those of an interactive role, and any other
// that takes the keyboard focus. Scroll bars and splitter handles are left out, and so is a widget
// that hands its focus on (a view's viewport), which is met as the widget it hands it to.
QList<Element> interactive(QWidget& root);

// The name a screen reader says: its name, or for a combo box its label with its value; without
// a name, its label.
QString spoken(const Element& element);

// "<screen>: unnamed <role> (<class>) at <where>" for each visible interactive element that a
// screen reader would say nothing for.
QStringList unnamed(QWidget& root, const QString& screen);

// "<screen>: no control named "<label>"" for each label of the table that no visible element of
// the tree carries as its name or its label (the playhead and the timeline itself count too).
QStringList missingLabels(QWidget& root, const QString& screen, const QStringList& labels);

// What the keyboard reached.
struct Walk {
    QSet<QWidget*> widgets;           // every widget that held the focus
    QSet<QAccessibleInterface*> parts; // the drawn parts that were their widget's focused child
    QList<QWidget*> stops;            // the stops of the Tab chain, in order, each once
    QStringList faults;               // a widget that kept Tab, a walk that did not come round
};

// Presses Tab from the focus (when it is under the root, else from the root's first control that
// Tab can reach) round the window until it comes back to a stop. At each stop that is a button it
// presses each arrow key until the focus stays, leaves the buttons or comes round, and from each
// control an arrow reached it presses Tab while the focus stays within that control's parent (a
// day of the month grid: its number, its posts, "Add post"), then goes back. At a list, tree or
// table it walks the rows with Down and Right. The keys are real key presses: a choice moved by
// the arrows stays moved.
Walk walk(QWidget& root, const QString& screen, int maximumStops = 500);

// "<screen>: <control> is not reached by Tab and the arrow keys" for every visible, enabled
// control under the root that the walk did not reach: the interactive elements and every button,
// field, picker, slider, list and tab bar widget. A control's inner parts (a field's clear button,
// a tab bar's scroll arrows, a spin box's field), scroll bars, web content and a canvas or
// selectable text that only a click focuses need not be reached.
QStringList unreached(QWidget& root, const Walk& walk, const QString& screen);

// The walk's faults and what it did not reach.
QStringList unreachable(QWidget& root, const QString& screen);

// The three checks of a screen, in this order (the keys pressed last may change the screen):
// names, the labels of the table, the keyboard.
QStringList audit(QWidget& root, const QString& screen, const QStringList& labels);

// Text of a role, for failure lines.
QString roleName(QAccessible::Role role);
// "<name> <role> (<class>)", the name quoted or "unnamed".
QString describe(const Element& element);
// A widget for a failure: class, object name and its name, text or help.
QString describe(const QWidget* widget);

} // namespace AccessibilityAudit
