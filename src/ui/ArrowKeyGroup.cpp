/*
 * One event filter, installed on each member, sees a key press before the member does and decides
 * what happens to it. Arrow, Home and End presses move the focus along the member list, Tab and
 * Backtab go through leave(), and other keys pass on untouched. Members are held as guarded
 * pointers, so list positions are worked out afresh from the surviving widgets on each press. Each
 * member also carries a pointer back to its group in a dynamic property, which of() reads.
 */
#include "ui/ArrowKeyGroup.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

const char* const groupProperty = "arrowKeyGroup";

bool available(const QWidget* widget)
{
    // The focus policy is a set of bits, so this also accepts Qt::StrongFocus, which contains
    // Qt::TabFocus. isVisible() is false as well when an ancestor is hidden.
    return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// Widgets that move something of their own with the arrow keys.
bool usesArrows(const QWidget* widget)
{
    return qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QComboBox*>(widget)
           || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QLineEdit*>(widget)
           || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

ArrowKeyGroup::ArrowKeyGroup(QObject* parent) : QObject(parent) {}

ArrowKeyGroup* ArrowKeyGroup::make(const QList<QWidget*>& members)
{
    QObject* parent = nullptr;
    // The first non-null member decides the owner. A member without a parent becomes the owner
    // itself, and with no member at all the group has no parent, so the caller must free it.
    for (QWidget* member : members)
        if (member) {
            parent = member->parentWidget() ? static_cast<QObject*>(member->parentWidget()) : member;
            break;
        }
    auto* group = new ArrowKeyGroup(parent);
    for (QWidget* member : members)
        group->add(member);
    return group;
}

void ArrowKeyGroup::add(QWidget* member)
{
    if (!member)
        return;
    member->setFocusPolicy(Qt::TabFocus);
    // Stored as QObject* because of() reads the variant back as that type before casting. Adding a
    // widget to a second group overwrites this entry.
    member->setProperty(groupProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    member->installEventFilter(this);
    m_members.append(member);
}

QList<QWidget*> ArrowKeyGroup::members() const
{
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& member : m_members)
        if (member)
            widgets.append(member);
    return widgets;
}

ArrowKeyGroup* ArrowKeyGroup::of(const QWidget* widget)
{
    return widget ? qobject_cast<ArrowKeyGroup*>(widget->property(groupProperty).value<QObject*>()) : nullptr;
}

QWidget* ArrowKeyGroup::neighbour(QWidget* from, int step) const
{
    const QList<QWidget*> widgets = members();
    const qsizetype count = widgets.size();
    const qsizetype start = widgets.indexOf(from);
    if (start < 0 || count == 0)
        return nullptr;
    // Stops short of a full circle, so the starting member is not offered to itself: a group of
    // one gives null.
    for (qsizetype offset = 1; offset < count; ++offset) {
        // The remainder of a negative number is negative in C++, hence the added count. With 4
        // members, start 0, step -1 and offset 1: -1 % 4 is -1, plus 4 is 3, the last member.
        QWidget* candidate = widgets.at(((start + step * offset) % count + count) % count);
        if (available(candidate))
            return candidate;
    }
    return nullptr;
}

void ArrowKeyGroup::leave(QWidget* from, bool forwards)
{
    // Tab from `from` with the other members out of the chain for a moment.
    QList<std::pair<QWidget*, Qt::FocusPolicy>> held;
    for (QWidget* member : members())
        if (member != from) {
            // The policy is saved for each member because it may have been changed since add() set
            // it.
            held.append({member, member->focusPolicy()});
            member->setFocusPolicy(Qt::NoFocus);
        }
    // Lets the press sent below through eventFilter(). Without the flag the filter would catch it
    // and call leave() again without end. sendEvent() returns after delivery, so flag and policies
    // can be put back straight away.
    m_leaving = true;
    QKeyEvent tab(QEvent::KeyPress, forwards ? Qt::Key_Tab : Qt::Key_Backtab,
                  forwards ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(from, &tab);
    m_leaving = false;
    for (const auto& [member, policy] : held)
        member->setFocusPolicy(policy);
}

bool ArrowKeyGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_leaving || !watched->isWidgetType())
        return false;
    auto* member = static_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Other modifiers are dropped, notably the keypad one, which Qt sets for arrow keys on macOS
    // and which would otherwise fail the comparisons with NoModifier.
    const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool backwards = member->layoutDirection() == Qt::RightToLeft;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: leave(member, key->key() == Qt::Key_Tab && held == Qt::NoModifier); return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (held != Qt::NoModifier || usesArrows(member))
            return false;
        int step = key->key() == Qt::Key_Left || key->key() == Qt::Key_Up ? -1 : 1;
        // In a right-to-left layout the next member lies to the left, so Left turns from -1 into
        // 1. Up and Down keep their direction.
        if (backwards && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right))
            step = -step;
        if (QWidget* next = neighbour(member, step))
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The press is consumed even when no neighbour can take the focus, so it does not travel
        // on to the member or its parents.
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (held != Qt::NoModifier || usesArrows(member))
            return false;
        const QList<QWidget*> widgets = members();
        const bool first = key->key() == Qt::Key_Home;
        for (qsizetype i = 0; i < widgets.size(); ++i) {
            // End walks the list from the back: with 4 members, i = 0 looks at index 3. Members
            // that can't take the focus are passed over.
            QWidget* candidate = widgets.at(first ? i : widgets.size() - 1 - i);
            if (available(candidate)) {
                candidate->setFocus(first ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                break;
            }
        }
        return true;
    }
    default: return false;
    }
}
