#pragma once

#include "planner/ContentPost.h"

#include "planner/ui/CoalescedRefresh.h"

#include <QWidget>

#include <functional>

class ContentPlannerState;
class FilterPicker;
class LineLimitedLabel;
class PlanPicker;
class PostDeleteButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

// One row of the sidebar's post list: the title, the planned day and kind, and how many of its
// platforms are marked posted, with the post's trash button at the trailing edge.
class PlannerPostRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int trailingPadding = 28;

    PlannerPostRow(const ContentPost& post, const QDateTime& now, PostDeleteButton* deleteButton,
                   QWidget* parent = nullptr);

    const ContentPost& post() const { return m_post; }
    LineLimitedLabel* titleLabel() const { return m_title; }
    QLabel* dayLabel() const { return m_day; }
    QLabel* kindLabel() const { return m_kind; }
    // Null for a post without platforms.
    QLabel* postedLabel() const { return m_posted; }
    PostDeleteButton* deleteButton() const { return m_delete; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ContentPost m_post;
    LineLimitedLabel* m_title = nullptr;
    QLabel* m_day = nullptr;
    QLabel* m_kind = nullptr;
    QLabel* m_posted = nullptr;
    PostDeleteButton* m_delete = nullptr;
};

// The agenda's sidebar: the plan with its notes, the search and filter, and the list of the
// shown posts, whose selection is the planner's selected post.
class PlanningSidebar final : public QWidget {
    Q_OBJECT
public:
    // The trash button of a post.
    using DeleteButtonFactory = std::function<PostDeleteButton*(const ContentPost& post, QWidget* parent)>;

    PlanningSidebar(ContentPlannerState& state, DeleteButtonFactory deleteButton, QWidget* parent = nullptr);

    // Shows the planner's state now; changes of the state are shown on the next turn of the event
    // loop, once for all of them.
    void refresh();

    PlanPicker* planPicker() const { return m_plan; }
    QLabel* notesHeading() const { return m_notesHeading; }
    QPushButton* editPlanButton() const { return m_editPlan; }
    QScrollArea* notesBox() const { return m_notesBox; }
    QLabel* notesLabel() const { return m_notes; }
    QLabel* noNotesLabel() const { return m_noNotes; }
    QLineEdit* searchField() const { return m_search; }
    FilterPicker* filterPicker() const { return m_filter; }
    QLabel* countLabel() const { return m_count; }
    QListWidget* list() const { return m_list; }
    // The row of each listed post, in list order.
    QList<PlannerPostRow*> rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList(const QList<ContentPost>& posts);
    void fitRows();
    void selectionChanged();

    ContentPlannerState& m_state;
    DeleteButtonFactory m_deleteButton;
    PlanPicker* m_plan = nullptr;
    QWidget* m_notesSection = nullptr;
    QLabel* m_notesHeading = nullptr;
    QPushButton* m_editPlan = nullptr;
    QScrollArea* m_notesBox = nullptr;
    QLabel* m_notes = nullptr;
    QLabel* m_noNotes = nullptr;
    QLineEdit* m_search = nullptr;
    FilterPicker* m_filter = nullptr;
    QLabel* m_count = nullptr;
    QListWidget* m_list = nullptr;
    QList<ContentPost> m_listed;
    bool m_filling = false;
    CoalescedRefresh m_refresh{this, [this] { refresh(); }};
};
