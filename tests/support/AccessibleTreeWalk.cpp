/*
 * Checks a screen through its accessible tree and its keyboard order, working with whole controls
 * rather than the parts they draw. collect flattens the tree for the name and label checks, while
 * unreachable lists controls by widget class, presses Tab and then arrow keys, and maps each focus
 * widget back to its control through owner. The keys go to the application's focus widget and may
 * alter the screen, so the reading checks come before it in audit. Elements carry raw interface
 * pointers and are meant to be used right after they are read.
 */
#include "AccessibleTreeWalk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include <functional>

namespace AccessibleTreeWalk {

namespace {

// The root has depth 0 and depth 60 is still read, so 61 levels fit. Together the bounds end the
// recursion on a looping or very large tree.
constexpr int maximumDepth = 60;
constexpr int maximumElements = 20000;

// The web engine's interfaces come from a library built without run-time type information, which
// the undefined-behaviour sanitizer's vptr check cannot read; the address sanitizer still checks them.
#define VT_ENGINE_INTERFACES __attribute__((no_sanitize("vptr")))

VT_ENGINE_INTERFACES QWidget* widgetOf(QAccessibleInterface* face)
{
    // Begins with the element itself, so a widget's own interface finds that widget and a drawn
    // part finds the nearest widget above it.
    for (QAccessibleInterface* at = face; at; at = at->parent()) {
        if (QObject* object = at->object(); object && object->isWidgetType())
            return static_cast<QWidget*>(object);
        if (at->role() == QAccessible::Application)
            break;
    }
    return nullptr;
}

// Shows up to four widgets, outermost first, ending in the given one; ancestors further out are
// cut.
QString pathOf(const QWidget* widget)
{
    QStringList parts;
    for (const QWidget* at = widget; at && parts.size() < 4; at = at->parentWidget())
        parts.prepend(describe(at));
    return parts.join(QStringLiteral(" > "));
}

VT_ENGINE_INTERFACES void collect(QAccessibleInterface* face, int depth, QList<Element>& into)
{
    // Validity is asked before anything else is read from the interface. When the list is full,
    // all pending calls return here.
    if (!face || !face->isValid() || depth > maximumDepth || into.size() >= maximumElements)
        return;
    Element element;
    element.face = face;
    element.role = face->role();
    element.name = face->text(QAccessible::Name);
    // The first label that exists is used, whether or not it has text.
    for (const auto& [label, relation] : face->relations(QAccessible::Label)) {
        if (label) {
            element.label = label->text(QAccessible::Name);
            break;
        }
    }
    QWidget* widget = widgetOf(face);
    // Tells a widget's own element from something drawn inside it. A row of a tree view is given
    // as "QTreeView content", the view itself as "QTreeView".
    const bool own = widget && face->object() == widget;
    element.widgetClass = widget ? QString::fromLatin1(widget->metaObject()->className()) + (own ? QString() : QStringLiteral(" content"))
                                 : QStringLiteral("(no widget)");
    element.where = widget ? pathOf(widget) : QString();
    const QAccessible::State state = face->state();
    // Judged for each element by itself; QWidget::isVisible already covers a hidden ancestor
    // widget.
    element.visible = !state.invisible && (!widget || widget->isVisible());
    element.enabled = !state.disabled;
    into.append(element);
    const int count = face->childCount();
    for (int i = 0; i < count; ++i)
        collect(face->child(i), depth + 1, into);
}

// The controls a keyboard user must be able to reach.
bool control(const QWidget* widget)
{
    // Parts are ruled out before the class tests, which they would pass: a field's clear button is
    // a button, and a spin box's inner field is a line edit. The widget must not be null.
    const QWidget* parent = widget->parentWidget();
    if (parent && (qobject_cast<const QLineEdit*>(parent) || qobject_cast<const QComboBox*>(parent) ||
                   qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QTabBar*>(parent)))
        return false; // parts of another control: clear buttons, inner fields, scroll arrows
    // QScrollBar derives from QAbstractSlider, so without this exit the slider test below would
    // accept it.
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QTabBar*>(widget);
}

bool insideWebView(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at->inherits("QWebEngineView"))
            return true;
    return false;
}

// Lists the visible, enabled controls in the root's own window; a dialog owned by a widget below
// the root has another window and is left out. The root is added by hand because findChildren does
// not return it.
QList<QWidget*> controls(QWidget& root)
{
    QList<QWidget*> found;
    QList<QWidget*> all = root.findChildren<QWidget*>();
    all.prepend(&root);
    for (QWidget* widget : all) {
        if (widget->window() != root.window() || !widget->isVisible() || !widget->isEnabled())
            continue;
        if (control(widget) && !insideWebView(widget))
            found.append(widget);
    }
    return found;
}

// The control that owns the focus widget: itself, or the control it is a part or focus proxy of.
QWidget* owner(QWidget* focus, const QList<QWidget*>& among)
{
    // Climbing finds the nearest control first: focus in a spin box's inner field leads to the
    // spin box, as the field itself is not listed.
    for (QWidget* at = focus; at; at = at->parentWidget()) {
        if (among.contains(at))
            return at;
    }
    // Covers a control whose focus proxy lies outside it, where climbing from the focus would miss
    // it. Null focus matches nothing in either loop and gives null.
    for (QWidget* each : among) {
        for (QWidget* proxy = each->focusProxy(); proxy; proxy = proxy->focusProxy())
            if (proxy == focus)
                return each;
    }
    return nullptr;
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    // With no focus the key is dropped, and the caller sees the focus unchanged.
    if (!target)
        return;
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

} // namespace

// Puts together class, object name and the first text found among accessible name, button text or
// placeholder, and tooltip. Button text is taken as stored, so "&Save" keeps its ampersand.
QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QStringLiteral(" #") + widget->objectName();
    QString shown = widget->accessibleName();
    if (shown.isEmpty()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            shown = button->text();
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            shown = field->placeholderText();
    }
    if (shown.isEmpty())
        shown = widget->toolTip();
    if (!shown.isEmpty())
        text += QStringLiteral(" \"") + shown + QStringLiteral("\"");
    return text;
}

QList<Element> elements(QWidget& root)
{
    QList<Element> found;
    collect(QAccessible::queryAccessibleInterface(&root), 0, found);
    return found;
}

// The element's own name is left out, and the application's, if reached, comes last. Null gives an
// empty list.
VT_ENGINE_INTERFACES QStringList ancestorNames(QAccessibleInterface* face)
{
    QStringList names;
    for (QAccessibleInterface* at = face ? face->parent() : nullptr; at && names.size() < maximumDepth; at = at->parent()) {
        names << at->text(QAccessible::Name);
        if (at->role() == QAccessible::Application)
            break;
    }
    return names;
}

// Lists, trees, tables and their items fall to the default, so unnamed does not ask them for a
// name.
bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

QString spoken(const Element& element)
{
    if (element.role == QAccessible::ComboBox && !element.label.isEmpty())
        return element.label + QStringLiteral(", ") + element.name;
    // Blank names are judged trimmed but returned as they are, so callers trim again before
    // testing for emptiness.
    return element.name.trimmed().isEmpty() ? element.label : element.name;
}

QStringList unnamed(QWidget& root, const QString& screen)
{
    QStringList faults;
    for (const Element& element : elements(root)) {
        if (!element.visible || !interactive(element.role))
            continue;
        // The role is printed in hexadecimal: a slider, 51 in decimal, reads "role 33".
        if (spoken(element).trimmed().isEmpty())
            faults << QStringLiteral("%1: %2 (%3, role %4) has no name")
                          .arg(screen, element.widgetClass, element.where)
                          .arg(int(element.role), 0, 16);
    }
    return faults;
}

QStringList missingLabels(QWidget& root, const QString& screen, const QStringList& expected)
{
    // Names and labels go in untrimmed, so an expected label must match exactly, spaces and case
    // included. Elements of any role count, as long as they are visible.
    QSet<QString> said;
    for (const Element& element : elements(root)) {
        if (!element.visible)
            continue;
        said.insert(element.name);
        said.insert(element.label);
    }
    QStringList faults;
    for (const QString& label : expected) {
        if (!said.contains(label))
            faults << QStringLiteral("%1: no control named \"%2\"").arg(screen, label);
    }
    return faults;
}

// Works in three passes: Tab round the window, arrow keys for buttons Tab missed, then a report of
// what is left. Both key passes add to `reached`, and `tabbed` keeps the controls Tab found as
// starting points for the arrows.
QStringList unreachable(QWidget& root, const QString& screen)
{
    const QList<QWidget*> wanted = controls(root);
    QStringList faults;
    if (wanted.isEmpty())
        return faults;
    QSet<QWidget*> reached;
    QList<QWidget*> tabbed;

    QWidget* start = nullptr;
    for (QWidget* each : wanted) {
        if (each->focusPolicy() & Qt::TabFocus) {
            start = each;
            break;
        }
    }
    // With no start, `tabbed` stays empty and the arrow pass has nowhere to begin, so the controls
    // are also reported one by one at the end.
    if (!start) {
        faults << QStringLiteral("%1: no control takes focus from Tab").arg(screen);
    } else {
        start->setFocus(Qt::TabFocusReason);
        // Read back instead of using `start`, because a control with a focus proxy passes the
        // focus to another widget.
        QWidget* first = QApplication::focusWidget();
        // Bounds the presses if the order never returns to the first widget: 10 controls allow 50,
        // which leaves room for controls that take several.
        const int limit = int(wanted.size()) * 3 + 20;
        int stayed = 0; // Tab presses that kept the focus: links within one label take several
        for (int i = 0; i < limit; ++i) {
            QWidget* focus = QApplication::focusWidget();
            // Focus on something that is not a wanted control gives null; it is not recorded, and
            // the round goes on.
            if (QWidget* reachedControl = owner(focus, wanted)) {
                if (!reached.contains(reachedControl))
                    tabbed.append(reachedControl);
                reached.insert(reachedControl);
            }
            press(Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            stayed = next == focus ? stayed + 1 : 0;
            // The count restarts whenever the focus moves, so it takes four presses in a row
            // without effect to report. The focus is then moved by hand to the next visible,
            // enabled Tab stop, so that controls behind this one still get their turn.
            if (stayed == 4) {
                stayed = 0;
                faults << QStringLiteral("%1: Tab stays in %2").arg(screen, describe(focus));
                QWidget* after = focus ? focus->nextInFocusChain() : nullptr;
                while (after && after != focus && !(after->isVisible() && after->isEnabled() && (after->focusPolicy() & Qt::TabFocus)))
                    after = after->nextInFocusChain();
                if (!after || after == focus)
                    break;
                after->setFocus(Qt::TabFocusReason);
                next = QApplication::focusWidget();
            }
            // Back at the first widget the round is over. The first press is exempt, as it may
            // leave the focus where it began.
            if (next == first && i > 0)
                break;
        }
    }

    // Within a group of buttons the arrow keys move on, from the buttons Tab reached.
    for (QWidget* target : wanted) {
        // Arrow movement is tried for buttons alone; other controls that Tab missed go straight to
        // the report.
        if (reached.contains(target) || !qobject_cast<QAbstractButton*>(target))
            continue;
        for (QWidget* from : tabbed) {
            auto* button = qobject_cast<QAbstractButton*>(from);
            // A start must be a button with the same parent as the target, so that both can belong
            // to one group the arrows move through.
            if (!button || from->parentWidget() != target->parentWidget() || !from->isVisible())
                continue;
            for (const int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up}) {
                from->setFocus(Qt::TabFocusReason);
                // Buttons passed on the way are recorded too. If Tab reached the first of four
                // buttons and the target is the third, two presses of Right can record the second
                // and third, and the second needs no search of its own. An unchanged focus means
                // the end of the group in this direction.
                for (int step = 0; step < 12 && !reached.contains(target); ++step) {
                    QWidget* before = QApplication::focusWidget();
                    press(key);
                    QWidget* now = QApplication::focusWidget();
                    if (QWidget* moved = owner(now, wanted))
                        reached.insert(moved);
                    if (now == before)
                        break;
                }
                if (reached.contains(target))
                    break;
            }
            if (reached.contains(target))
                break;
        }
    }

    // Visibility and enabling are asked again, since the keys may have hidden or disabled a
    // control after it was listed.
    for (QWidget* each : wanted) {
        if (!reached.contains(each) && each->isVisible() && each->isEnabled())
            faults << QStringLiteral("%1: %2 cannot be reached from the keyboard (%3)")
                          .arg(screen, describe(each), pathOf(each));
    }
    return faults;
}

QStringList audit(QWidget& root, const QString& screen, const QStringList& labels)
{
    // In this order: the keys pressed last may change the screen.
    QStringList faults = unnamed(root, screen);
    faults += missingLabels(root, screen, labels);
    faults += unreachable(root, screen);
    return faults;
}

} // namespace AccessibleTreeWalk
