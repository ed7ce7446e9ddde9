/*
 * Switches between calendar and agenda and keeps the agenda's detail in step with the selected
 * post. Both layouts are built once and stay alive; refresh() runs on each change of the state,
 * picks the page and hands the post to showDetail(). The detail itself comes from a factory set
 * after construction and exists only while the agenda is the layout.
 */
#include "planner/ui/PlannerWorkspace.h"

#include "planner/ui/CalendarWorkspace.h"
#include "planner/ui/ContentPostDetail.h"
#include "planner/ui/EmptyState.h"
#include "planner/ui/PlanningSidebar.h"
#include "planner/ui/PostDeleteButton.h"

#include "planner/ContentPlannerState.h"

#include <QSplitter>
#include <QVBoxLayout>

PlannerWorkspace::PlannerWorkspace(ContentPlannerState& state, CreationStore& creations, FileTrash& trash,
                                   QWidget* parent)
    : QStackedWidget(parent)
    , m_state(state)
{
    m_calendar = new CalendarWorkspace(state, creations, trash, this);
    addWidget(m_calendar);

    m_agenda = new QSplitter(Qt::Horizontal, this);
    m_agenda->setChildrenCollapsible(false);
    m_agenda->setHandleWidth(1);
    // The lambda holds references to the state, the creations and the trash and is called whenever
    // the sidebar fills its list, so all three must outlive the sidebar.
    m_sidebar = new PlanningSidebar(
        state,
        [&state, &creations, &trash](const ContentPost& post, QWidget* parent) {
            return new PostDeleteButton(state.store(), creations, post, trash, parent);
        },
        m_agenda);
    m_sidebar->setMinimumWidth(235);
    m_sidebar->setMaximumWidth(320);
    m_agenda->addWidget(m_sidebar);
    m_right = new QStackedWidget(m_agenda);
    m_right->setMinimumWidth(540);
    m_empty = new EmptyState(state, m_right);
    m_right->addWidget(m_empty);
    m_detail = new QWidget(m_right);
    auto* detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    m_right->addWidget(m_detail);
    m_agenda->addWidget(m_right);
    // Extra width goes to the right pane; the sidebar starts near 275, between its limits of 235
    // and 320.
    m_agenda->setStretchFactor(0, 0);
    m_agenda->setStretchFactor(1, 1);
    m_agenda->setSizes({275, 800});
    addWidget(m_agenda);

    connect(&state, &ContentPlannerState::changed, this, &PlannerWorkspace::refresh);
    refresh();
}

void PlannerWorkspace::setDetailFactory(DetailFactory factory)
{
    m_detailFactory = std::move(factory);
    // Makes the detail for a post that was selected before the factory came. A detail already
    // shown for the same post is kept, so a new factory counts from the next one made.
    refresh();
}

void PlannerWorkspace::refresh()
{
    const bool agenda = m_state.layout() == ContentPlannerLayout::agenda;
    setCurrentWidget(agenda ? static_cast<QWidget*>(m_agenda) : static_cast<QWidget*>(m_calendar));
    const std::optional<ContentPost> post = m_state.selectedPost();
    m_right->setCurrentWidget(post ? m_detail : static_cast<QWidget*>(m_empty));
    // The calendar layout passes no post, which drops the detail even though the post stays
    // selected.
    showDetail(agenda ? post : std::nullopt);
}

void PlannerWorkspace::showDetail(const std::optional<ContentPost>& post)
{
    // Another post gets a new detail with fresh state; a new value of the same post updates it.
    if (m_postDetail && (!post || m_postDetail->state().post().id != post->id)) {
        ContentPostDetail* old = m_postDetail;
        // Cleared before the old detail goes: deleteLater() leaves it alive for now, and the check
        // further down would otherwise take it for the current one and make no new detail.
        m_postDetail = nullptr;
        old->hide();
        // A click inside the old detail may still be running.
        old->deleteLater();
    }
    if (!post || !m_detailFactory)
        return;
    if (m_postDetail) {
        m_postDetail->state().setPost(*post);
        return;
    }
    m_postDetail = m_detailFactory(*post, m_detail);
    m_detail->layout()->addWidget(m_postDetail);
}
