#include "AccessibilityAudit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include <functional>

namespace AccessibilityAudit {

namespace {

bool interactiveRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Tree:
    case QAccessible::Table: return true;
    default: return false;
    }
}

// The widget of an element, or of its nearest ancestor with one.
QWidget* widgetOf(QAccessibleInterface* element)
{
    for (QAccessibleInterface* at = element; at; at = at->parent())
        if (auto* widget = qobject_cast<QWidget*>(at->object()))
            return widget;
    return nullptr;
}

void collect(QAccessibleInterface* at, QList<Element>& found, int depth)
{
    if (!at || !at->isValid() || depth > 64)
        return;
    const QAccessible::State state = at->state();
    auto* own = qobject_cast<QWidget*>(at->object());
    // Hidden parts and their children are not met; nor are other windows (menus, popups).
    if (state.invisible || (own && !own->isVisible()))
        return;
    if (depth > 0 && own && own->isWindow())
        return;
    // A widget that hands its focus on (a view's viewport) is met as the widget it hands it to.
    const bool proxied = own && own->focusProxy();
    if (!proxied && (interactiveRole(at->role()) || state.focusable)) {
        Element element;
        element.element = at;
        element.widget = widgetOf(at);
        element.name = at->text(QAccessible::Name).trimmed();
        element.role = at->role();
        element.enabled = !state.disabled && (!element.widget || element.widget->isEnabled());
        element.ownWidget = own != nullptr;
        // Scroll bars and splitter handles are no controls of the screen's own.
        if (at->role() != QAccessible::ScrollBar && at->role() != QAccessible::Grip)
            found.append(element);
    }
    for (int index = 0; index < at->childCount(); ++index)
        collect(at->child(index), found, depth + 1);
}

bool keepsTab(QWidget* widget)
{
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return !text->tabChangesFocus();
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        return !text->tabChangesFocus();
    return false;
}

void note(Walk& walk, QWidget* focus)
{
    if (!focus)
        return;
    walk.widgets.insert(focus);
    if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(focus))
        if (QAccessibleInterface* part = element->focusChild(); part && part != element && !part->object())
            walk.parts.insert(part);
}

} // namespace

QString roleName(QAccessible::Role role)
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    const char* key = roles.valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(int(role));
}

QString describe(const Element& element)
{
    const QString name = element.name.isEmpty() ? QStringLiteral("unnamed") : QLatin1Char('"') + element.name + QLatin1Char('"');
    QString kind = element.widget ? QString::fromLatin1(element.widget->metaObject()->className()) : QStringLiteral("?");
    if (!element.ownWidget)
        kind = QStringLiteral("part of ") + kind;
    // A plain widget is told by what holds it.
    else if (element.widget && kind == QLatin1String("QWidget") && element.widget->parentWidget())
        kind += QStringLiteral(" in ") + QString::fromLatin1(element.widget->parentWidget()->metaObject()->className());
    return name + QLatin1Char(' ') + roleName(element.role) + QStringLiteral(" (") + kind + QLatin1Char(')');
}

QList<Element> interactive(QWidget* root)
{
    QList<Element> found;
    collect(QAccessible::queryAccessibleInterface(root), found, 0);
    return found;
}

QStringList unnamed(QWidget* root, const QString& screen)
{
    QStringList faults;
    for (const Element& element : interactive(root))
        if (element.name.isEmpty())
            faults.append(screen + QStringLiteral(": ") + describe(element));
    return faults;
}

QStringList missing(QWidget* root, const QString& screen, const QStringList& labels)
{
    QSet<QString> names;
    const QList<Element> elements = interactive(root);
    for (const Element& element : elements)
        names.insert(element.name);
    // Labels of elements that are not controls (the playhead, the timeline itself) count as well.
    std::function<void(QAccessibleInterface*, int)> all = [&](QAccessibleInterface* at, int depth) {
        if (!at || depth > 64)
            return;
        auto* own = qobject_cast<QWidget*>(at->object());
        if (at->state().invisible || (own && !own->isVisible()) || (depth > 0 && own && own->isWindow()))
            return;
        names.insert(at->text(QAccessible::Name).trimmed());
        for (int index = 0; index < at->childCount(); ++index)
            all(at->child(index), depth + 1);
    };
    all(QAccessible::queryAccessibleInterface(root), 0);
    QStringList faults;
    for (const QString& label : labels)
        if (!names.contains(label))
            faults.append(screen + QStringLiteral(": no element named \"") + label + QLatin1Char('"'));
    return faults;
}

Walk walk(QWidget* window, const QString& screen, int maximumStops)
{
    Walk walk;
    const auto press = [](int key) {
        QWidget* focus = QApplication::focusWidget();
        if (focus)
            QTest::keyClick(focus, Qt::Key(key));
    };
    if (!QApplication::focusWidget())
        QTest::keyClick(window, Qt::Key_Tab);
    QWidget* first = QApplication::focusWidget();
    if (!first) {
        walk.faults.append(screen + QStringLiteral(": Tab reaches no control"));
        return walk;
    }
    note(walk, first);
    QWidget* stop = first;
    // The stops Tab made, with the drawn part each held: meeting one again is coming round.
    QSet<std::pair<QWidget*, QAccessibleInterface*>> stops;
    {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(first);
        stops.insert({first, element ? element->focusChild() : nullptr});
    }
    for (int step = 0; step < maximumStops; ++step) {
        // Within a group: the Right arrow from a button until the focus stays, leaves or comes round.
        if (qobject_cast<QAbstractButton*>(stop)) {
            QSet<QWidget*> group{stop};
            for (int arrow = 0; arrow < 64; ++arrow) {
                press(Qt::Key_Right);
                QWidget* now = QApplication::focusWidget();
                if (!now || group.contains(now))
                    break;
                group.insert(now);
                note(walk, now);
                if (!qobject_cast<QAbstractButton*>(now))
                    break;
            }
            if (QApplication::focusWidget() != stop && stop->isVisible())
                stop->setFocus(Qt::TabFocusReason);
        }
        QWidget* before = QApplication::focusWidget();
        QAccessibleInterface* partBefore = nullptr;
        if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(before))
            partBefore = element->focusChild();
        if (keepsTab(before)) {
            walk.faults.append(screen + QStringLiteral(": Tab is typed into ") +
                               QString::fromLatin1(before->metaObject()->className()) + QStringLiteral(" \"") +
                               before->accessibleName() + QLatin1Char('"'));
            QWidget* next = before->nextInFocusChain();
            while (next && next != before && !((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()))
                next = next->nextInFocusChain();
            if (!next || next == before)
                break;
            next->setFocus(Qt::TabFocusReason);
        } else {
            press(Qt::Key_Tab);
        }
        QWidget* now = QApplication::focusWidget();
        QAccessibleInterface* partNow = nullptr;
        if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(now))
            partNow = element->focusChild();
        if (!now || (now == before && partNow == partBefore)) {
            walk.faults.append(screen + QStringLiteral(": Tab does not leave ") +
                               (now ? QString::fromLatin1(now->metaObject()->className()) : QStringLiteral("nothing")));
            break;
        }
        note(walk, now);
        if (stops.contains({now, partNow}))
            return walk;
        stops.insert({now, partNow});
        stop = now;
    }
    walk.faults.append(screen + QStringLiteral(": the Tab chain did not come round"));
    return walk;
}

QStringList unreached(QWidget* root, const Walk& walk, const QString& screen)
{
    QStringList faults;
    for (const Element& element : interactive(root)) {
        if (!element.enabled)
            continue;
        // A canvas or a selectable text that a click focuses is no stop of the Tab chain.
        if (!interactiveRole(element.role) && element.ownWidget && element.widget
            && !(element.widget->focusPolicy() & Qt::TabFocus))
            continue;
        const bool reached = element.ownWidget ? walk.widgets.contains(element.widget.data())
                                               : walk.parts.contains(element.element);
        // A control made of parts (a spin box's field) is reached through its focus proxy.
        const bool proxied = element.ownWidget && element.widget && element.widget->focusProxy()
                             && walk.widgets.contains(element.widget->focusProxy());
        if (!reached && !proxied)
            faults.append(screen + QStringLiteral(": ") + describe(element) +
                          QStringLiteral(" is not reached by Tab and the arrow keys"));
    }
    return faults;
}

} // namespace AccessibilityAudit
