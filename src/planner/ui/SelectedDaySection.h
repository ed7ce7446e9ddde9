#pragma once

#include "planner/ContentPost.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class PlannerRowButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The card under the month grid: the selected day, the number of its shown posts, a button that
// starts a post on it and one row per post that opens the post.
class SelectedDaySection final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // The parsed day, or nothing when the day string does not parse.
        std::function<void(const std::optional<QDateTime>& day)> addPost;
        std::function<void(const ContentPost& post)> openPost;
    };

    explicit SelectedDaySection(Actions actions, QWidget* parent = nullptr);

    // Shows the day with its posts; statuses are those of `today`, and `now` heads a day that does
    // not parse.
    void setDay(const QString& selectedDay, const QList<ContentPost>& dayPosts, const QString& today,
              const QDateTime& now, bool readOnly);

    // "1 post in this view", "0 posts in this view".
    static QString countLine(qsizetype posts);

    QLabel* dateLabel() const { return m_date; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* addButton() const { return m_add; }
    QLabel* emptyLabel() const { return m_empty; }
    const QList<PlannerRowButton*>& rows() const { return m_rows; }

private:
    PlannerRowButton* row(const ContentPost& post, const QString& today);

    Actions m_actions;
    std::optional<QDateTime> m_day;
    QLabel* m_date = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_add = nullptr;
    QLabel* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<PlannerRowButton*> m_rows;
};
