#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// What a screen reader meets on a screen, read through QAccessible as the platform's bridge reads
// it, and what the keyboard reaches. Faults name the control, the screen and the widget class.
namespace AccessibleTreeWalk {

struct Element {
    QAccessibleInterface* face = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString label;       // the text of the first element it is labelled by
    QString widgetClass; // the class of the widget behind it, or of its nearest widget ancestor
    QString where;       // the path of object names and classes, for a failure
    bool visible = false;
    bool enabled = false;
};

// Every element below the widget's interface, depth first (a bounded depth; web content included).
QList<Element> elements(QWidget& root);

// The names of the element's ancestors up to the application, as a walker reads them going up.
QStringList ancestorNames(QAccessibleInterface* face);

// The roles a user acts on: buttons, choices, fields, pickers, sliders, tabs, links.
bool interactive(QAccessible::Role role);

// The name a screen reader says: its name, or for a combo box its label with its value.
QString spoken(const Element& element);

// "<screen>: <class> <where> has no name" for each visible interactive element without one.
QStringList unnamed(QWidget& root, const QString& screen);

// The labels of `expected` that no visible element is named or labelled by ("<screen>: no control
// named "<label>"").
QStringList missingLabels(QWidget& root, const QString& screen, const QStringList& expected);

// The visible, enabled controls (buttons, fields, pickers, sliders, lists) below the root that
// the keyboard cannot reach: Tab (and Shift+Tab) from the first control around the window, then
// the arrow keys from each button reached, as a user presses them. Each fault names the control,
// the screen and the class. The keys are real key presses: choices moved by arrows stay moved.
QStringList unreachable(QWidget& root, const QString& screen);

// The three checks of a screen, in order: names, the labels expected, the keyboard.
QStringList audit(QWidget& root, const QString& screen, const QStringList& labels);

// A short description of a widget for a failure: class, object name or text.
QString describe(const QWidget* widget);

} // namespace AccessibleTreeWalk
