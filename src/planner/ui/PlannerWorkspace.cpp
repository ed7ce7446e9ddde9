#include "planner/ui/PlannerWorkspace.h"

#include "planner/ui/CalendarWorkspace.h"
#include "planner/ui/EmptyState.h"
#include "planner/ui/PlanningSidebar.h"
#include "planner/ui/PostDeleteButton.h"

#include "planner/ContentPlannerState.h"

#include <QSplitter>

PlannerWorkspace::PlannerWorkspace(ContentPlannerState& state, CreationStore& creations, FileTrash& trash,
                                   QWidget* parent)
    : QStackedWidget(parent)
    , m_state(state)
{
    m_calendar = new CalendarWorkspace(state, creations, trash, this);
    addWidget(m_calendar);

    m_agenda = new QSplitter(Qt::Horizontal, this);
    m_agenda->setChildrenCollapsible(false);
    m_sidebar = new PlanningSidebar(
        state,
        [&state, &creations, &trash](const ContentPost& post, QWidget* parent) {
            return new PostDeleteButton(state.store(), creations, post, trash, parent);
        },
        m_agenda);
    m_agenda->addWidget(m_sidebar);
    m_right = new QStackedWidget(m_agenda);
    m_right->setMinimumWidth(540);
    m_empty = new EmptyState(state, m_right);
    m_right->addWidget(m_empty);
    m_detail = new QWidget(m_right);
    m_right->addWidget(m_detail);
    m_agenda->addWidget(m_right);
    m_agenda->setStretchFactor(0, 0);
    m_agenda->setStretchFactor(1, 1);
    m_agenda->setSizes({275, 800});
    addWidget(m_agenda);

    connect(&state, &ContentPlannerState::changed, this, &PlannerWorkspace::refresh);
    refresh();
}

void PlannerWorkspace::refresh()
{
    setCurrentWidget(m_state.layout() == ContentPlannerLayout::agenda ? static_cast<QWidget*>(m_agenda)
                                                                       : static_cast<QWidget*>(m_calendar));
    m_right->setCurrentWidget(m_state.selectedPost() ? m_detail : static_cast<QWidget*>(m_empty));
}
