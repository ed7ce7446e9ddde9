#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The keyboard within a group of controls (a toolbar, a segment, a sidebar): the arrow keys move the
// focus to the previous or next member that is shown and enabled, wrapping at the ends, and Home and
// End to the first and last one; Tab and Shift+Tab leave the group, so the whole group is one stop
// of the Tab chain. A member that uses the arrows itself (a slider, a picker, a text field) keeps
// them. Members take the focus from the keyboard only (Qt::TabFocus), so a click leaves it where it
// was. The group is a child of its first member's parent and forgets members as they go.
class ArrowKeyGroup final : public QObject {
    Q_OBJECT
public:
    explicit ArrowKeyGroup(QObject* parent);

    // Makes the group of the controls, in their order.
    static ArrowKeyGroup* make(const QList<QWidget*>& members);

    void add(QWidget* member);
    QList<QWidget*> members() const;
    // The group the widget belongs to, or null.
    static ArrowKeyGroup* of(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The member `step` places from `from` that can take the focus (wrapping), or null.
    QWidget* neighbour(QWidget* from, int step) const;
    // Moves the focus out of the group from `from`, forwards or backwards, the way Tab does.
    void leave(QWidget* from, bool forwards);

    QList<QPointer<QWidget>> m_members;
    bool m_leaving = false;
};
