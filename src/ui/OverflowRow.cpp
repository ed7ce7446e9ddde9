/*
 * Decides which controls of a row stay visible and offers the rest in a menu. Resize and layout
 * events of the bar reach eventFilter, which calls refit; refit measures the row, marks each
 * control as kept or moved and sets its visibility. The menu is filled from those marks each time
 * it is about to open, by a control's own entry or by standardEntry.
 */
#include "ui/OverflowRow.h"

#include "ui/SymbolIcons.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

OverflowRow::OverflowRow(QWidget& bar, QHBoxLayout& row) : QObject(&bar), m_bar(bar), m_row(row)
{
    m_more = new QToolButton(&bar);
    m_more->setObjectName(QStringLiteral("overflowMore"));
    m_more->setAutoRaise(true);
    m_more->setIcon(SymbolIcons::icon(QStringLiteral("ellipsis"), 16));
    m_more->setIconSize(QSize(16, 16));
    m_more->setAccessibleName(tr("More"));
    m_more->setToolTip(tr("More controls"));
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_more->setFocusPolicy(Qt::StrongFocus);
    m_menu = new QMenu(m_more);
    m_more->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &OverflowRow::fillMenu);
    m_more->hide();
    // Return, Enter and Down open the menu too: a window's own keys may take Space.
    m_more->installEventFilter(this);
    row.addWidget(m_more);
    bar.installEventFilter(this);
}

// Controls must be added in the order they stand in the row, since refit keeps a leading run of
// the list and moves the rest.
void OverflowRow::add(QWidget* control, MenuEntry entry)
{
    m_controls.append({control, std::move(entry), false});
    // The button follows the last control that may move.
    const int at = m_row.indexOf(control);
    if (at >= 0 && m_row.indexOf(m_more) < at) {
        m_row.removeWidget(m_more);
        m_row.insertWidget(at + 1, m_more);
    }
    refit();
}

QList<QWidget*> OverflowRow::moved() const
{
    QList<QWidget*> list;
    for (const Control& control : m_controls)
        if (control.moved && control.widget)
            list.append(control.widget);
    return list;
}

// Takes the size hint held between the widget's minimum and maximum: a hint of 80 with a minimum
// of 100 counts as 100. It does not depend on visibility, so a control that has moved can still be
// measured for its return.
int OverflowRow::widthOf(QWidget* widget) const
{
    const QSize hint = widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
    return std::max(hint.width(), widget->minimumWidth());
}

void OverflowRow::refit()
{
    // Showing or hiding controls and setting the minimum width below can send the bar events that
    // lead back here; the flag stops that recursion.
    if (m_fitting)
        return;
    m_fitting = true;
    const int spacing = std::max(m_row.spacing(), 0);
    const QMargins margins = m_row.contentsMargins();
    int fixed = margins.left() + margins.right();
    int items = 0;
    for (int index = 0; index < m_row.count(); ++index) {
        QLayoutItem* item = m_row.itemAt(index);
        QWidget* widget = item->widget();
        if (widget == m_more)
            continue;
        // Controls that may move are counted separately in `widths`, whether they are in the row
        // now or not.
        if (widget && std::any_of(m_controls.cbegin(), m_controls.cend(),
                                  [widget](const Control& control) { return control.widget == widget; }))
            continue;
        // A hidden widget's item is empty and takes no room in the layout.
        if (item->isEmpty())
            continue;
        fixed += widget ? widthOf(widget) : item->sizeHint().width();
        ++items;
    }
    if (items > 0)
        fixed -= spacing;
    const int more = widthOf(m_more) + spacing;

    QList<int> widths;
    for (const Control& control : std::as_const(m_controls))
        widths.append(control.widget ? widthOf(control.widget) + spacing : 0);
    // The row's width with the first `kept` controls in it, "More" taking room when any move.
    const auto estimate = [&](int kept) {
        int total = fixed + (kept < widths.size() ? more : 0);
        for (int index = 0; index < kept; ++index)
            total += widths[index];
        return total;
    };
    // What the sum misses of the layout's own arithmetic, measured on the row as it stands.
    int shown = 0;
    // The sum must describe the row as it is now, so it is taken for the leading controls not yet
    // moved. This has to happen before the marks and visibility change below.
    while (shown < m_controls.size() && !m_controls[shown].moved)
        ++shown;
    const int missed = std::max(m_row.sizeHint().width() - estimate(shown), 0);

    const int width = m_bar.width();
    int kept = int(m_controls.size());
    // Controls are dropped from the end until the rest fits. With fixed 100, missed 0, more 30 and
    // widths 60, 50 and 40, a bar of 250 keeps all three; at 215 the sums are 250, 240 and 190, so
    // one stays.
    while (kept > 0 && estimate(kept) + missed > width)
        --kept;
    for (int index = 0; index < m_controls.size(); ++index) {
        Control& control = m_controls[index];
        // Every control past the kept run moves, even a narrow one that would fit alone, so the
        // row and the menu together keep the order.
        control.moved = index >= kept;
        if (control.widget)
            control.widget->setVisible(!control.moved);
    }
    m_more->setVisible(kept < m_controls.size());
    m_bar.setMinimumWidth(fixed + missed + (m_controls.isEmpty() ? 0 : more));
    m_fitting = false;
}

bool OverflowRow::eventFilter(QObject* watched, QEvent* event)
{
    // The events are only observed here and still reach the bar. LayoutRequest covers changes
    // inside the row, such as a button with a longer text, that leave the bar's size alone.
    if (watched == &m_bar && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        refit();
    if (watched == m_more && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            m_more->showMenu();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void OverflowRow::fillMenu()
{
    // Rebuilding on each opening lets the entries show the controls' present texts, enabled states
    // and checks.
    m_menu->clear();
    for (const Control& control : std::as_const(m_controls)) {
        if (!control.moved || !control.widget)
            continue;
        if (control.entry)
            control.entry(*m_menu);
        else
            standardEntry(control.widget, *m_menu);
    }
}

void OverflowRow::standardEntry(QWidget* control, QMenu& menu)
{
    // The type tests run from the specific to the general; a control of some other type adds
    // nothing and needs an entry of its own.
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QMenu* choices = menu.addMenu(combo->accessibleName());
        choices->setEnabled(combo->isEnabled());
        auto* group = new QActionGroup(choices);
        for (int index = 0; index < combo->count(); ++index) {
            QAction* action = choices->addAction(combo->itemText(index));
            action->setCheckable(true);
            action->setChecked(index == combo->currentIndex());
            group->addAction(action);
            QPointer<QComboBox> box(combo);
            connect(action, &QAction::triggered, combo, [box, index] {
                if (!box)
                    return;
                box->setCurrentIndex(index);
                // setCurrentIndex does not emit activated, which QComboBox keeps for choices by
                // the user. It is emitted by hand so that listeners treat the menu's choice like
                // one made in the box.
                emit box->activated(index);
            });
        }
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (!label->text().isEmpty())
            menu.addAction(label->text())->setEnabled(false);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button)
        return;
    const QString text = button->text().isEmpty() ? button->accessibleName() : button->text();
    // The button's own menu is hung in as a submenu rather than copied. Its title and icon are
    // filled in only where it has none.
    if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->menu()) {
        QMenu* submenu = tool->menu();
        if (submenu->title().isEmpty())
            submenu->setTitle(text);
        if (submenu->icon().isNull())
            submenu->setIcon(button->icon());
        menu.addMenu(submenu)->setEnabled(button->isEnabled());
        return;
    }
    QAction* action = menu.addAction(button->icon(), text);
    action->setEnabled(button->isEnabled());
    action->setCheckable(button->isCheckable());
    // The check is set before the connection and mirrors the button. Triggering goes through
    // click(), so the button does its own toggling and emits its usual signals.
    action->setChecked(button->isChecked());
    QPointer<QAbstractButton> target(button);
    connect(action, &QAction::triggered, button, [target] {
        if (target)
            target->click();
    });
}
