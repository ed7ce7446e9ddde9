#pragma once

#include "planner/ContentMonthGrid.h"

#include <QWidget>

#include <functional>

class PlannerRowButton;
class PostDeleteButton;
class QLabel;
class QToolButton;

// What the controls of the calendar do; the planner's state carries them out.
struct CalendarActions {
    std::function<void(const QString& day)> showDay;
    std::function<void(const QDateTime& date)> addOnDay;
    std::function<void(const ContentPost& post)> openPost;
    // The trash button of a post.
    std::function<PostDeleteButton*(const ContentPost& post, QWidget* parent)> deleteButton;
};

// One post of a day cell: a chip that opens the post, with its trash button at the trailing edge.
class CalendarPostChip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int dotSize = 4;

    CalendarPostChip(const ContentPost& post, const CalendarActions& actions, QWidget* parent = nullptr);

    const ContentPost& post() const { return m_post; }
    PlannerRowButton* openButton() const { return m_open; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* dot() const { return m_dot; }
    // Green for a post marked posted on every platform, otherwise the brand colour.
    const QColor& dotColor() const { return m_dotColor; }
    PostDeleteButton* deleteButton() const { return m_delete; }

private:
    ContentPost m_post;
    PlannerRowButton* m_open = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_dot = nullptr;
    QColor m_dotColor;
    PostDeleteButton* m_delete = nullptr;
};

// One day of the month grid: its number (which starts a post on the day), the number of its
// posts, chips for the first two and either "Add post" or the more button. A click anywhere else
// in the cell shows the day.
class CalendarDay final : public QWidget {
    Q_OBJECT
public:
    static constexpr int cellHeight = 104;
    static constexpr int padding = 6;
    static constexpr int cornerRadius = 9;
    static constexpr int numberSize = 22;

    CalendarDay(const ContentMonthGridCell& cell, bool readOnly, const CalendarActions& actions,
                QWidget* parent = nullptr);

    const ContentMonthGridCell& cell() const { return m_cell; }
    QToolButton* numberButton() const { return m_number; }
    // The number of posts beside the day number; null on a day without posts.
    QLabel* countLabel() const { return m_count; }
    const QList<CalendarPostChip*>& chips() const { return m_chips; }
    // Exactly one of the two exists.
    QToolButton* addButton() const { return m_add; }
    QToolButton* moreButton() const { return m_more; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ContentMonthGridCell m_cell;
    std::function<void(const QString&)> m_showDay;
    QToolButton* m_number = nullptr;
    QLabel* m_count = nullptr;
    QList<CalendarPostChip*> m_chips;
    QToolButton* m_add = nullptr;
    QToolButton* m_more = nullptr;
    bool m_pressed = false;
};
