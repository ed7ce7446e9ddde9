/*
 * Reads a screen's accessible tree into a flat list, drives its window with real key presses, and
 * compares the two, giving back failures as lines of text. The tree side runs from collect through
 * elements and interactive to the checks for names and labels; the keyboard side runs from walk,
 * whose Walker records the focused widgets and drawn parts, to unreached, which looks for wanted
 * controls missing from that record. Listed elements hold raw interface pointers, so a list is
 * meant for use at once, while the screen stands as it was read. Key presses go to the
 * application's focus widget and may change the screen, so audit reads names and labels before it
 * walks.
 */
#include "AccessibilityAudit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include <utility>

namespace AccessibilityAudit {

namespace {

// Both bounds make collect end on a huge tree or one that loops. The root is at depth 0 and a
// depth of 64 is still taken, so 65 levels fit. ancestorNames uses the same number as a cap on the
// names it gathers.
constexpr int maximumDepth = 64;
constexpr int maximumElements = 20000;

// The web engine's interfaces come from a library built without run-time type information, which
// the undefined-behaviour sanitizer's vptr check cannot read; the address sanitizer still checks them.
#define VT_ENGINE_INTERFACES __attribute__((no_sanitize("vptr")))

// The widget of an element, or of its nearest ancestor with one.
VT_ENGINE_INTERFACES QWidget* widgetOf(QAccessibleInterface* face)
{
    // The climb starts at the element itself, so an element that is a widget yields that widget,
    // while a drawn row without an object yields the view around it.
    for (QAccessibleInterface* at = face; at; at = at->parent()) {
        if (QObject* object = at->object(); object && object->isWidgetType())
            return static_cast<QWidget*>(object);
        // Nothing above the application can be a widget, so the climb ends here.
        if (at->role() == QAccessible::Application)
            break;
    }
    return nullptr;
}

// Keeps the widget and its three nearest ancestors, outermost first. For E inside D, C, B and A
// the result is "B > C > D > E", and A is dropped. Null gives an empty string.
QString pathOf(const QWidget* widget)
{
    QStringList parts;
    for (const QWidget* at = widget; at && parts.size() < 4; at = at->parentWidget())
        parts.prepend(describe(at));
    return parts.join(QStringLiteral(" > "));
}

// Appends an element before its children, which gives the depth-first order callers rely on.
// `shown` carries the parent's visibility down, and the root is called with true so that its own
// state decides.
VT_ENGINE_INTERFACES void collect(QAccessibleInterface* face, int depth, bool shown, QList<Element>& into)
{
    // Null and validity are tested before any other call on the interface. Once the list is full,
    // the remaining siblings and their subtrees return here at once, so the recursion unwinds
    // quickly.
    if (!face || !face->isValid() || depth > maximumDepth || into.size() >= maximumElements)
        return;
    QObject* object = face->object();
    // Set when the interface stands for a widget itself; it stays null for a drawn part, whose
    // widget is looked up among its ancestors further down. The depth test below lets the root be
    // a window while windows nested in the tree are skipped with all they hold.
    auto* own = object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
    // Other windows (menus, popups, sheets) are screens of their own.
    if (depth > 0 && own && own->isWindow())
        return;
    Element element;
    element.face = face;
    element.role = face->role();
    element.name = face->text(QAccessible::Name).trimmed();
    // Takes the first label that exists, even if its name is empty; later labels are ignored.
    for (const auto& [label, relation] : face->relations(QAccessible::Label)) {
        if (label) {
            element.label = label->text(QAccessible::Name).trimmed();
            break;
        }
    }
    element.widget = own ? own : widgetOf(face);
    element.ownWidget = own != nullptr;
    element.where = pathOf(element.widget);
    const QAccessible::State state = face->state();
    // A hidden parent hides its whole subtree, even where a child reports itself visible. Enabled
    // is not handed down in this way, but QWidget::isEnabled already answers false under a
    // disabled ancestor.
    element.visible = shown && !state.invisible && (!element.widget || element.widget->isVisible());
    element.enabled = !state.disabled && (!element.widget || element.widget->isEnabled());
    into.append(element);
    const int count = face->childCount();
    for (int index = 0; index < count; ++index)
        collect(face->child(index), depth + 1, element.visible, into);
}

// The class is matched by name, so no web engine header is needed here. The widget itself counts
// as well as what lies inside it.
bool insideWebView(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at->inherits("QWebEngineView"))
            return true;
    return false;
}

// A part of another control (a field's clear button, a picker's field, a tab bar's scroll
// arrows), a scroll bar, or web content: the keyboard meets it through its owner or the engine.
bool partOfAnother(const QWidget* widget)
{
    // An element without a widget is not excused here, so unreached goes on to judge it.
    if (!widget)
        return false;
    // Looks at the direct parent alone: a button placed straight in a line edit is a part of it,
    // but one nested a level deeper is not recognised by this test.
    const QWidget* parent = widget->parentWidget();
    if (parent && (qobject_cast<const QLineEdit*>(parent) || qobject_cast<const QComboBox*>(parent) ||
                   qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QTabBar*>(parent)))
        return true;
    return qobject_cast<const QScrollBar*>(widget) || insideWebView(widget);
}

// The widgets a keyboard user must be able to reach, whatever their element says.
bool controlWidget(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QTabBar*>(widget);
}

// These two editors are unrelated classes, hence two casts. With tabChangesFocus off, Tab is taken
// as text, so callers ask this before they press the key and avoid changing the content.
bool keepsTab(QWidget* widget)
{
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return !text->tabChangesFocus();
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        return !text->tabChangesFocus();
    return false;
}

// The drawn part of the widget that has the focus, or null.
VT_ENGINE_INTERFACES QAccessibleInterface* focusedPart(QWidget* widget)
{
    QAccessibleInterface* element = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!element)
        return nullptr;
    QAccessibleInterface* part = element->focusChild();
    // A focused child that has an object of its own is recorded as a widget when it holds the
    // focus, so it gives null here. What remains are parts without an object, known by their
    // interface pointer alone.
    return part && part != element && !part->object() ? part : nullptr;
}

// The focus is looked up anew for each press, because the press before may have moved it. Without
// a focus widget nothing is sent, and callers find that out by asking for the focus afterwards.
void press(int key)
{
    if (QWidget* focus = QApplication::focusWidget())
        QTest::keyClick(focus, Qt::Key(key));
}

// The next widget of the focus chain after `from` that Tab can reach, or null.
QWidget* nextTabStop(QWidget* from)
{
    // The focus chain is a ring, so arriving at `from` again means that no other stop exists.
    // TabFocus is one bit of the policy: StrongFocus contains it, ClickFocus does not. With a
    // label that takes no focus, a hidden button and then a field behind `from`, the field is
    // returned.
    QWidget* next = from->nextInFocusChain();
    while (next && next != from && !((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()))
        next = next->nextInFocusChain();
    return next == from ? nullptr : next;
}

// Notes what gets the focus while keys are pressed from one stop, and puts focus and choices back
// afterwards. It writes into the caller's Walk through a reference, so that Walk must outlive it.
class Walker {
public:
    explicit Walker(Walk& walk) : m_walk(walk) {}

    // Accepts null, so the current focus can be passed in unchecked. The widget is recorded as
    // well as its part, since unreached looks up widgets and drawn parts in separate sets.
    void note(QWidget* focus)
    {
        if (!focus)
            return;
        m_walk.widgets.insert(focus);
        if (QAccessibleInterface* part = focusedPart(focus))
            m_walk.parts.insert(part);
    }

    // Tab from `from` while the focus stays within its parent, then back to `from`.
    void tabWithin(QWidget* from)
    {
        QWidget* container = from->parentWidget();
        // A widget without a parent has no siblings to visit, and an editor that keeps Tab would
        // have it typed into its text.
        if (!container || keepsTab(from))
            return;
        // Sixteen presses bound a container whose Tab order never leads out or back to `from`.
        for (int step = 0; step < 16; ++step) {
            press(Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // isAncestorOf is false for the container itself, so focus landing there ends the loop
            // too. The widget outside that ended it is not noted here; the main walk meets it if
            // it is a stop.
            if (!now || now == from || !container->isAncestorOf(now))
                break;
            note(now);
            if (keepsTab(now))
                break;
        }
        // Returning the focus matters to explore, which goes on with its arrow key only if this
        // widget has the focus again. A hidden widget could not take it.
        if (from->isVisible())
            from->setFocus(Qt::TabFocusReason);
    }

    // The arrows from the stop; a choice they moved is moved back, so the screen stays as it was.
    void arrowsFrom(QWidget* stop)
    {
        // Remembers the visible checked buttons of the whole window, not just those beside the
        // stop, since an arrow may alter a choice elsewhere. Guarded pointers are needed because
        // handlers run by the keys may delete buttons.
        QList<QPointer<QAbstractButton>> checked;
        for (QAbstractButton* button : stop->window()->findChildren<QAbstractButton*>())
            if (button->isCheckable() && button->isChecked() && button->isVisible())
                checked.append(button);
        const QPointer<QWidget> alive(stop);
        explore(stop);
        // Clicking, rather than setting the checked state, also emits clicked, so code that
        // listens for it follows the choice back. In an exclusive group, checking the old button
        // unchecks the one the arrows moved to.
        for (const QPointer<QAbstractButton>& button : checked)
            if (button && !button->isChecked() && button->isEnabled())
                button->click();
        // `alive` is tested first: the stop may have been deleted during the exploration, and the
        // raw pointer must not be used then.
        if (alive && stop->isVisible() && QApplication::focusWidget() != stop)
            stop->setFocus(Qt::TabFocusReason);
    }

private:
    // Handles buttons and item views; for any other widget no arrow is pressed. The stop is
    // guarded throughout, as a key may delete or hide it.
    void explore(QWidget* stop)
    {
        const QPointer<QWidget> alive(stop);
        if (qobject_cast<QAbstractButton*>(stop)) {
            for (const int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up}) {
                if (!alive || !stop->isVisible())
                    return;
                if (QApplication::focusWidget() != stop)
                    stop->setFocus(Qt::TabFocusReason);
                // Holds the widgets met in this direction, starting with the stop, so that staying
                // put and coming round end the loop alike. With buttons A, B and C and the focus
                // on A, Right notes B and C; the next press either stays on C or wraps to A, both
                // already in the set. Each direction starts afresh from the stop.
                QSet<QWidget*> group{stop};
                for (int arrow = 0; arrow < 64; ++arrow) {
                    press(key);
                    // Guarded because tabWithin presses more keys below, which may delete this
                    // widget before it is looked at again.
                    QPointer<QWidget> now = QApplication::focusWidget();
                    if (!now || group.contains(now))
                        break;
                    group.insert(now);
                    note(now);
                    // The widget an arrow led to has been noted, but further arrows would act on
                    // something that is not a button, such as moving a cursor.
                    if (!qobject_cast<QAbstractButton*>(now))
                        break;
                    tabWithin(now);
                    if (!now || QApplication::focusWidget() != now)
                        break;
                }
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(stop)) {
            // A persistent index follows its row if the model changes while keys are pressed. The
            // selection is copied as well, since moving through the rows usually changes it.
            const QPersistentModelIndex current = view->currentIndex();
            const QItemSelection selection = view->selectionModel() ? view->selectionModel()->selection() : QItemSelection();
            for (const int key : {Qt::Key_Down, Qt::Key_Right}) {
                for (int row = 0; row < 200 && alive && QApplication::focusWidget() == stop; ++row) {
                    // An unchanged focused part after the press means the view has no further item
                    // in this direction. A view that reports no part compares null with null and
                    // stops after one press for each key. The 200 bounds long lists, so rows past
                    // it may stay unnoted.
                    QAccessibleInterface* before = focusedPart(stop);
                    press(key);
                    note(stop);
                    if (focusedPart(stop) == before)
                        break;
                }
            }
            if (alive && view->selectionModel()) {
                // NoUpdate moves the current item without touching the selection; the saved
                // selection then replaces whatever the keys left behind.
                view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
                view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
            }
        }
    }

    Walk& m_walk;
};

} // namespace

// This also decides how strict unreached is: a widget with one of these roles must be reached even
// if its policy lacks Tab focus, while a widget that is merely focusable is excused in that case.
// A new role added here therefore tightens both the name check and the keyboard check.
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

QString roleName(QAccessible::Role role)
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    // valueToKey gives null for a value without an enumerator, such as a custom role; the number
    // is shown then.
    const char* key = roles.valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(int(role));
}

// A named slider reads "Volume" Slider (QSlider), with the name in quotes. A part drawn by a view
// gets "part of " before the view's class, and a bare QWidget in a frame becomes "QWidget in
// QFrame". The widget is a guarded pointer, so a deleted one shows as "?".
QString describe(const Element& element)
{
    const QString said = spoken(element);
    const QString name = said.isEmpty() ? QStringLiteral("unnamed") : QLatin1Char('"') + said + QLatin1Char('"');
    QString kind = element.widget ? QString::fromLatin1(element.widget->metaObject()->className()) : QStringLiteral("?");
    if (!element.ownWidget)
        kind = QStringLiteral("part of ") + kind;
    // A plain widget is told by what holds it.
    else if (element.widget && kind == QLatin1String("QWidget") && element.widget->parentWidget())
        kind += QStringLiteral(" in ") + QString::fromLatin1(element.widget->parentWidget()->metaObject()->className());
    return name + QLatin1Char(' ') + roleName(element.role) + QStringLiteral(" (") + kind + QLatin1Char(')');
}

// A button with object name save and text Save gives QPushButton #save "Save". The accessible name
// comes first, then the button's text or the field's placeholder, then the tooltip; with none of
// them the quoted part is left out.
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
    collect(QAccessible::queryAccessibleInterface(&root), 0, true, found);
    return found;
}

// Starts at the parent, so the element's own name is not in the list; a null element gives an
// empty list. The application's name is added before the loop stops.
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

VT_ENGINE_INTERFACES QList<Element> interactive(QWidget& root)
{
    QList<Element> found;
    for (const Element& element : elements(root)) {
        if (!element.visible || element.role == QAccessible::ScrollBar || element.role == QAccessible::Grip)
            continue;
        // Only an element that is the widget itself is dropped for its focus proxy; parts drawn by
        // such a widget stay in the list.
        if (element.ownWidget && element.widget && element.widget->focusProxy())
            continue;
        // The state is asked of the live interface again, which is sound because the list was
        // built just above with no key pressed in between.
        if (interactiveRole(element.role) || element.face->state().focusable)
            found.append(element);
    }
    return found;
}

// A combo box labelled Quality with the value High gives "Quality, High". Without a label it falls
// through to its name, as other roles do.
QString spoken(const Element& element)
{
    if (element.role == QAccessible::ComboBox && !element.label.isEmpty())
        return element.label + QStringLiteral(", ") + element.name;
    return element.name.isEmpty() ? element.label : element.name;
}

// collect trims names and labels, so one made of spaces counts as missing here.
QStringList unnamed(QWidget& root, const QString& screen)
{
    QStringList faults;
    for (const Element& element : interactive(root))
        if (spoken(element).isEmpty())
            faults.append(screen + QStringLiteral(": ") + describe(element) + QStringLiteral(" at ") + element.where);
    return faults;
}

QStringList missingLabels(QWidget& root, const QString& screen, const QStringList& labels)
{
    // Draws on all visible elements, not just interactive ones, so a plain text that carries the
    // label satisfies the check. The match is exact, including case, against names that were
    // trimmed when read.
    QSet<QString> said;
    for (const Element& element : elements(root)) {
        if (!element.visible)
            continue;
        said.insert(element.name);
        said.insert(element.label);
    }
    QStringList faults;
    for (const QString& label : labels)
        if (!said.contains(label))
            faults.append(screen + QStringLiteral(": no control named \"") + label + QLatin1Char('"'));
    return faults;
}

// Runs in three steps: get a focus to start from, then repeat arrows and one Tab at each stop, and
// end when a stop is met again. A return without added faults means the ring closed; other exits
// leave a line in `faults`.
Walk walk(QWidget& root, const QString& screen, int maximumStops)
{
    Walk walk;
    Walker walker(walk);
    QWidget* focus = QApplication::focusWidget();
    // A focus already under the root is kept as the start, so callers can choose where the walk
    // begins.
    if (!focus || !(focus == &root || root.isAncestorOf(focus))) {
        for (const Element& element : interactive(root)) {
            QWidget* widget = element.widget;
            if (element.ownWidget && widget && element.enabled && (widget->focusPolicy() & Qt::TabFocus)) {
                widget->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        // press needs a focus widget to send to, so with none the Tab goes to the window itself.
        if (!QApplication::focusWidget())
            QTest::keyClick(root.window(), Qt::Key_Tab);
    }
    QWidget* first = QApplication::focusWidget();
    if (!first) {
        walk.faults.append(screen + QStringLiteral(": Tab reaches no control"));
        return walk;
    }
    walker.note(first);
    walk.stops.append(first);
    // The stops Tab made, with the drawn part each held: meeting one again is coming round.
    QSet<std::pair<QWidget*, QAccessibleInterface*>> stops{{first, focusedPart(first)}};
    // Guarded, since the arrow keys pressed from a stop may delete it.
    QPointer<QWidget> stop = first;
    bool explore = true;
    int stayed = 0; // Tab presses that kept the focus: the links of one label take several
    for (int step = 0; step < maximumStops; ++step) {
        if (explore && stop)
            walker.arrowsFrom(stop);
        // Read after the arrows, which may have left the focus on another widget than the stop;
        // the Tab below is judged against this one.
        QWidget* before = QApplication::focusWidget();
        if (!before) {
            walk.faults.append(screen + QStringLiteral(": the focus left the window"));
            return walk;
        }
        QAccessibleInterface* partBefore = focusedPart(before);
        // The editor would swallow the key, so it is reported and the focus is moved on by hand,
        // leaving its text unchanged.
        if (keepsTab(before)) {
            walk.faults.append(screen + QStringLiteral(": Tab is typed into ") + describe(before));
            QWidget* next = nextTabStop(before);
            if (!next)
                break;
            next->setFocus(Qt::TabFocusReason);
        } else {
            press(Qt::Key_Tab);
        }
        QWidget* now = QApplication::focusWidget();
        QAccessibleInterface* partNow = focusedPart(now);
        if (!now) {
            walk.faults.append(screen + QStringLiteral(": Tab leaves ") + describe(before) + QStringLiteral(" for nothing"));
            return walk;
        }
        // A changed part within the same widget counts as a move. If nothing changed, three
        // presses are let pass and the fourth is reported, after which the focus is moved on by
        // hand. Arrows are not repeated meanwhile, as they were already tried at this stop.
        if (now == before && partNow == partBefore) {
            explore = false;
            if (++stayed < 4)
                continue;
            walk.faults.append(screen + QStringLiteral(": Tab does not leave ") + describe(now));
            QWidget* next = nextTabStop(now);
            if (!next)
                break;
            next->setFocus(Qt::TabFocusReason);
            now = QApplication::focusWidget();
            partNow = focusedPart(now);
        }
        stayed = 0;
        explore = true;
        walker.note(now);
        // Any earlier stop closes the ring, not just the first: a walk started at a widget outside
        // the ring joins it somewhere and may not return to its start.
        if (stops.contains({now, partNow}))
            return walk;
        stops.insert({now, partNow});
        if (!walk.stops.contains(now))
            walk.stops.append(now);
        stop = now;
    }
    // Reached when the presses are used up, or when a widget keeps Tab and there is no other stop
    // to move to.
    walk.faults.append(screen + QStringLiteral(": the Tab chain did not come round"));
    return walk;
}

// Gathers wanted controls from the accessible tree and then from the widgets, and reports those
// the walk did not record. The tree is read anew, so the screen is judged as it stands after the
// keys.
QStringList unreached(QWidget& root, const Walk& walk, const QString& screen)
{
    QList<Element> wanted;
    QSet<QWidget*> elementWidgets;
    for (const Element& element : interactive(root)) {
        // Recorded before the filters below, so that an element they excuse is not brought back by
        // the widget pass.
        if (element.ownWidget)
            elementWidgets.insert(element.widget);
        if (!element.enabled || partOfAnother(element.widget))
            continue;
        // A canvas or a selectable text that a click focuses is no stop of the Tab chain.
        if (!interactiveRole(element.role) && element.ownWidget && element.widget
            && !(element.widget->focusPolicy() & Qt::TabFocus))
            continue;
        wanted.append(element);
    }
    // Buttons, fields and pickers, even where their element does not say so.
    QList<QWidget*> all = root.findChildren<QWidget*>();
    // findChildren leaves out the root itself. It does reach into dialogs owned by widgets below
    // the root, which the window comparison in the loop filters out.
    all.prepend(&root);
    for (QWidget* widget : all) {
        if (elementWidgets.contains(widget) || widget->window() != root.window() || !widget->isVisible()
            || !widget->isEnabled() || !controlWidget(widget) || partOfAnother(widget) || widget->focusProxy())
            continue;
        Element element;
        element.face = QAccessible::queryAccessibleInterface(widget);
        element.widget = widget;
        element.ownWidget = true;
        element.visible = element.enabled = true;
        element.where = pathOf(widget);
        // A widget may have no interface; its role then stays NoRole and its name empty, and it is
        // still wanted.
        if (element.face) {
            element.name = element.face->text(QAccessible::Name).trimmed();
            element.role = element.face->role();
        }
        wanted.append(element);
    }

    const auto reached = [&walk](const Element& element) {
        // A part has no widget of its own, so it is looked up by its interface pointer. The
        // recorded pointers are compared and not followed, as what they point to may be gone.
        if (!element.ownWidget)
            return walk.parts.contains(element.face);
        QWidget* widget = element.widget;
        // The widget was deleted after it was listed, so there is nothing left to report.
        if (!widget)
            return true;
        if (walk.widgets.contains(widget))
            return true;
        // A control made of parts (a spin box's field) is reached through its focus proxy or a child.
        for (QWidget* proxy = widget->focusProxy(); proxy; proxy = proxy->focusProxy())
            if (walk.widgets.contains(proxy))
                return true;
        // Widgets of the walk may be gone: only the living children are looked up.
        for (QWidget* child : widget->findChildren<QWidget*>())
            if (walk.widgets.contains(child))
                return true;
        return false;
    };
    QStringList faults;
    for (const Element& element : wanted) {
        if (!reached(element))
            faults.append(screen + QStringLiteral(": ") + describe(element) + QStringLiteral(" at ") + element.where +
                          QStringLiteral(" is not reached by Tab and the arrow keys"));
    }
    return faults;
}

QStringList unreachable(QWidget& root, const QString& screen)
{
    // The walk has to come first, because unreached needs its complete record. Its own faults lead
    // the result.
    const Walk walked = walk(root, screen);
    return walked.faults + unreached(root, walked, screen);
}

QStringList audit(QWidget& root, const QString& screen, const QStringList& labels)
{
    QStringList faults = unnamed(root, screen);
    faults += missingLabels(root, screen, labels);
    faults += unreachable(root, screen);
    return faults;
}

} // namespace AccessibilityAudit
