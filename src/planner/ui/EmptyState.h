#pragma once

#include <QWidget>

class ContentPlannerState;
class QLabel;
class QPushButton;

// What the agenda shows while no post passes the plan, the search and the filter: an invitation
// to start a post, and a way to clear every narrowing of the list.
class EmptyState final : public QWidget {
    Q_OBJECT
public:
    explicit EmptyState(ContentPlannerState& state, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* textLabel() const { return m_text; }
    QPushButton* newPostButton() const { return m_newPost; }
    QPushButton* showAllButton() const { return m_showAll; }

private:
    ContentPlannerState& m_state;
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_newPost = nullptr;
    QPushButton* m_showAll = nullptr;
};
