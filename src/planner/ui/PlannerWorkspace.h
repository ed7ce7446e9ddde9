#pragma once

#include "planner/ContentPost.h"

#include <QPointer>
#include <QStackedWidget>

#include <functional>

class CalendarWorkspace;
class ContentPostDetail;
class ContentPlannerState;
class CreationStore;
class EmptyState;
class FileTrash;
class PlanningSidebar;
class QSplitter;

// The planner's two layouts under its toolbar: the calendar workspace, or the agenda with the
// planning sidebar beside the selected post (the empty state while no post is shown).
class PlannerWorkspace final : public QStackedWidget {
    Q_OBJECT
public:
    PlannerWorkspace(ContentPlannerState& state, CreationStore& creations, FileTrash& trash, QWidget* parent = nullptr);

    CalendarWorkspace* calendar() const { return m_calendar; }
    QSplitter* agenda() const { return m_agenda; }
    PlanningSidebar* sidebar() const { return m_sidebar; }
    EmptyState* emptyState() const { return m_empty; }
    // Where the selected post's detail goes.
    QWidget* detailPane() const { return m_detail; }
    // The detail of the selected post in the agenda, while there is one.
    ContentPostDetail* postDetail() const { return m_postDetail; }

    // Makes the detail of a post; without one the pane stays empty.
    using DetailFactory = std::function<ContentPostDetail*(const ContentPost& post, QWidget* parent)>;
    void setDetailFactory(DetailFactory factory);

private:
    void refresh();
    void showDetail(const std::optional<ContentPost>& post);

    ContentPlannerState& m_state;
    CalendarWorkspace* m_calendar = nullptr;
    QSplitter* m_agenda = nullptr;
    PlanningSidebar* m_sidebar = nullptr;
    QStackedWidget* m_right = nullptr;
    EmptyState* m_empty = nullptr;
    QWidget* m_detail = nullptr;
    DetailFactory m_detailFactory;
    QPointer<ContentPostDetail> m_postDetail;
};
