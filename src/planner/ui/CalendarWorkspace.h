#pragma once

#include "planner/ui/CalendarDay.h"

#include "planner/ui/CoalescedRefresh.h"

#include <QWidget>

class ContentPlannerState;
class CreationStore;
class FileTrash;
class FilterPicker;
class MonthGrid;
class PlanPicker;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class SelectedDaySection;

// The planner's calendar layout: a top bar with the plan, its song, the search and the filter,
// and under it a page with the month, its grid of posts and the card of the selected day. It
// keeps no state of its own: it shows the planner's state and sends every choice to it.
class CalendarWorkspace final : public QWidget {
    Q_OBJECT
public:
    // The trash buttons delete drafts through the creation library and move files through the
    // trash; both must outlive the view.
    CalendarWorkspace(ContentPlannerState& state, CreationStore& creations, FileTrash& trash, QWidget* parent = nullptr);

    // Shows the planner's state now; changes of the state are shown on the next turn of the event
    // loop, once for all of them.
    void refresh();

    // Selects the day and scrolls the page so that the selected day's card is at the top.
    void showDay(const QString& day);

    PlanPicker* planPicker() const { return m_plan; }
    QPushButton* planNotesButton() const { return m_planNotes; }
    QLabel* songLabel() const { return m_song; }
    QPushButton* linkSongButton() const { return m_linkSong; }
    QLineEdit* searchField() const { return m_search; }
    FilterPicker* filterPicker() const { return m_filter; }
    QScrollArea* page() const { return m_page; }
    QLabel* monthTitle() const { return m_monthTitle; }
    QPushButton* todayButton() const { return m_today; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    MonthGrid* grid() const { return m_grid; }
    // The card with the identifier "selected-day".
    QWidget* selectedDayCard() const { return m_card; }
    SelectedDaySection* selectedDaySection() const { return m_section; }

private:
    void scrollToSelectedDay();

    ContentPlannerState& m_state;
    CreationStore& m_creations;
    FileTrash& m_trash;
    CoalescedRefresh m_refresh{this, [this] { refresh(); }};
    PlanPicker* m_plan = nullptr;
    QWidget* m_planItems = nullptr;
    QPushButton* m_planNotes = nullptr;
    QWidget* m_songItems = nullptr;
    QLabel* m_song = nullptr;
    QPushButton* m_linkSong = nullptr;
    QLineEdit* m_search = nullptr;
    FilterPicker* m_filter = nullptr;
    QScrollArea* m_page = nullptr;
    QLabel* m_monthTitle = nullptr;
    QPushButton* m_today = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    MonthGrid* m_grid = nullptr;
    QWidget* m_card = nullptr;
    SelectedDaySection* m_section = nullptr;
};
