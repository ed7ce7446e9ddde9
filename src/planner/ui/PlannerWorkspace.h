#pragma once

#include <QStackedWidget>

class CalendarWorkspace;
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

private:
    void refresh();

    ContentPlannerState& m_state;
    CalendarWorkspace* m_calendar = nullptr;
    QSplitter* m_agenda = nullptr;
    PlanningSidebar* m_sidebar = nullptr;
    QStackedWidget* m_right = nullptr;
    EmptyState* m_empty = nullptr;
    QWidget* m_detail = nullptr;
};
