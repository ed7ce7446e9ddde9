#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

class QWidget;

// What assistive technology reads and does on a control that shows a value: the value's text, a
// hint, and increment and decrement actions with fixed steps. Attaching replaces the widget's own
// accessible value text and actions; the description lives as long as the widget.
struct AccessibleValue {
    std::function<QString()> text;
    QString hint;
    std::function<void()> increment; // may be empty
    std::function<void()> decrement; // may be empty
    QAccessible::Role role = QAccessible::Client; // what the control is announced as

    static void attach(QWidget* widget, AccessibleValue value);
    // The description attached to the widget, if any.
    static const AccessibleValue* of(const QWidget* widget);
};
