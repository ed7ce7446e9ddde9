/*
 * Keeps one table from widgets to their descriptions and lets Qt's accessibility layer read it.
 * attach() stores the entry and, on its first call, installs a factory that answers only for
 * widgets in the table. The interface made by the factory looks the entry up on each query instead
 * of holding it, so a description attached later in its place is used from then on.
 */
#include "ui/AccessibleValue.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

// Keys serve as addresses only, which lets an entry be removed while its widget is already being
// destroyed.
QHash<const QObject*, AccessibleValue>& descriptions()
{
    static QHash<const QObject*, AccessibleValue> table;
    return table;
}

class AccessibleValueInterface final : public QAccessibleWidget {
public:
    explicit AccessibleValueInterface(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override
    {
        const AccessibleValue* value = AccessibleValue::of(widget());
        return value ? value->role : QAccessibleWidget::role();
    }

    QString text(QAccessible::Text kind) const override
    {
        const AccessibleValue* value = AccessibleValue::of(widget());
        if (value && kind == QAccessible::Value && value->text)
            return value->text();
        // An empty hint leaves the help text to QAccessibleWidget.
        if (value && kind == QAccessible::Help && !value->hint.isEmpty())
            return value->hint;
        return QAccessibleWidget::text(kind);
    }

    // A button stays one: its checked state and its press (or toggle) action, which clicks it.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const QAbstractButton* button = qobject_cast<const QAbstractButton*>(widget())) {
            state.checkable = button->isCheckable();
            state.checked = button->isChecked();
            state.pressed = button->isDown();
        }
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A checkable button offers toggle, another one press, and a disabled one neither.
        // doAction() takes either name and answers both with a click.
        if (const QAbstractButton* button = clickable())
            names << (button->isCheckable() ? toggleAction() : pressAction());
        names << QAccessibleWidget::actionNames();
        if (const AccessibleValue* value = AccessibleValue::of(widget())) {
            if (value->increment)
                names << increaseAction();
            if (value->decrement)
                names << decreaseAction();
        }
        return names;
    }

    void doAction(const QString& name) override
    {
        if (QAbstractButton* button = clickable(); button && (name == pressAction() || name == toggleAction())) {
            button->click();
            return;
        }
        const AccessibleValue* value = AccessibleValue::of(widget());
        if (value && name == increaseAction() && value->increment)
            value->increment();
        else if (value && name == decreaseAction() && value->decrement)
            value->decrement();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    QAbstractButton* clickable() const
    {
        auto* button = qobject_cast<QAbstractButton*>(widget());
        return button && button->isEnabled() ? button : nullptr;
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    // Null makes Qt go on to its other factories, so a widget without a description keeps its
    // usual interface.
    if (!object || !object->isWidgetType() || !descriptions().contains(object))
        return nullptr;
    return new AccessibleValueInterface(static_cast<QWidget*>(object));
}

} // namespace

void AccessibleValue::attach(QWidget* widget, AccessibleValue value)
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    // Read before the insert, after which contains() would be true in any case. Replacing a
    // description therefore adds no second destroyed connection.
    const bool fresh = !descriptions().contains(widget);
    descriptions().insert(widget, std::move(value));
    if (fresh)
        QObject::connect(widget, &QObject::destroyed, [widget] { descriptions().remove(widget); });
}

const AccessibleValue* AccessibleValue::of(const QWidget* widget)
{
    // The pointer leads into the hash itself, so a later attach() or the removal of an entry can
    // invalidate it. Use it at once and don't keep it.
    const auto found = descriptions().constFind(widget);
    return found == descriptions().cend() ? nullptr : &*found;
}
