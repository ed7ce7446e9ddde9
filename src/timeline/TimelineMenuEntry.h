#pragma once

#include <QList>
#include <QString>

#include <functional>

// One line of a timeline context menu, built fresh each time the menu opens; the view turns the
// list into a menu as it is.
struct TimelineMenuEntry {
    enum class Role { action, submenu, divider };

    Role role = Role::action;
    QString label;
    bool enabled = true;
    bool destructive = false;
    std::function<void()> action;
    QList<TimelineMenuEntry> entries; // of a submenu

    static TimelineMenuEntry button(QString label, std::function<void()> action, bool enabled = true)
    {
        return {Role::action, std::move(label), enabled, false, std::move(action), {}};
    }
    static TimelineMenuEntry submenu(QString label, QList<TimelineMenuEntry> entries)
    {
        return {Role::submenu, std::move(label), true, false, {}, std::move(entries)};
    }
    static TimelineMenuEntry divider() { return {Role::divider, {}, true, false, {}, {}}; }
};
