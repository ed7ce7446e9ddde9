#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QHBoxLayout;
class QMenu;
class QToolButton;
class QWidget;

// Keeps a bar's row whole at any width: the trailing controls that do not fit leave the row for a
// "More" menu button placed right after them, in the same order, and come back as the bar widens.
// The menu is a keyboard stop of the bar, so every control stays reachable from the keyboard. The
// row owns the visibility of the controls it may move; the bar's minimum width becomes what the
// other items need with the "More" button.
class OverflowRow final : public QObject {
    Q_OBJECT
public:
    // Adds the menu entry standing for a control that left the row.
    using MenuEntry = std::function<void(QMenu& menu)>;

    OverflowRow(QWidget& bar, QHBoxLayout& row);

    // A control of the row that may move, in row order; without an entry the menu gets one made
    // from the control (a button's action or submenu, a combo box's choices, a label's text).
    void add(QWidget* control, MenuEntry entry = {});

    QToolButton* moreButton() const { return m_more; }
    // The controls now in the menu, in row order.
    QList<QWidget*> moved() const;
    // Fits the row to the bar's width again.
    void refit();

    // The entry made for a control without one.
    static void standardEntry(QWidget* control, QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        QPointer<QWidget> widget;
        MenuEntry entry;
        bool moved = false;
    };

    void fillMenu();
    int widthOf(QWidget* widget) const;

    QWidget& m_bar;
    QHBoxLayout& m_row;
    QToolButton* m_more;
    QMenu* m_menu;
    QList<Control> m_controls;
    bool m_fitting = false;
};
