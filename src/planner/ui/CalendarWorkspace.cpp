/*
 * Lays out the calendar page, with a bar for plan, search and filter above a scrolling month grid
 * and the selected day. Data runs in a circle: handlers change ContentPlannerState, directly or
 * through ContentCalendarActions, its changed signal schedules refresh(), and refresh() reads the
 * state back into the widgets. Choosing a day is the exception, since showDay() refreshes at once
 * and then scrolls to the day's card. The state, creations and trash are held by reference and
 * must outlive the page.
 */
#include "planner/ui/CalendarWorkspace.h"

#include "planner/ui/MonthGrid.h"
#include "planner/ui/PlannerLabels.h"
#include "planner/ui/PlannerPickers.h"
#include "planner/ui/PostDeleteButton.h"
#include "planner/ui/SelectedDaySection.h"

#include "planner/ContentCalendar.h"
#include "planner/ContentCalendarActions.h"
#include "planner/ContentPlannerState.h"
#include "planner/ContentDates.h"
#include "planner/ContentStore.h"

#include "ui/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using AppStyle::TextStyle;

namespace {

// The rounded card on the control background that holds the selected day.
class DayCard final : public QWidget {
public:
    explicit DayCard(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    // A plain QWidget subclass draws no background of its own here, so the rounded card is filled
    // by hand.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, AppStyle::colors().controlBackground);
    }
};

QToolButton* monthButton(const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(SymbolIcons::icon(symbol, 14));
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

} // namespace

// Builds each widget once and leaves the changing texts empty; the refresh() at the end fills them
// in. Later updates reuse these widgets, so anything that depends on the state belongs in
// refresh().
CalendarWorkspace::CalendarWorkspace(ContentPlannerState& state, CreationStore& creations, FileTrash& trash,
                                     QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_creations(creations)
    , m_trash(trash)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // ---- top bar ----
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(18, 12, 18, 12);
    bar->setSpacing(12);
    m_plan = new PlanPicker(state, this);
    m_plan->setMaximumWidth(240);
    bar->addWidget(m_plan);

    // Groups the controls that need a chosen plan, so refresh() can hide them together. The song
    // controls sit in a group of their own inside it, because a plan may have no song.
    m_planItems = new QWidget(this);
    auto* planItems = new QHBoxLayout(m_planItems);
    planItems->setContentsMargins(0, 0, 0, 0);
    planItems->setSpacing(12);
    m_planNotes = new QPushButton(QStringLiteral("Plan notes"), m_planItems);
    // Reads the plan at the moment of the click instead of capturing it, so the editor gets the
    // current revision. An older copy would be refused by ContentStore::saveCampaign().
    connect(m_planNotes, &QPushButton::clicked, this, [this] {
        if (const std::optional<ContentCampaign> plan = m_state.campaign())
            m_state.setEditingCampaign(plan);
    });
    planItems->addWidget(m_planNotes);
    m_songItems = new QWidget(m_planItems);
    auto* songItems = new QHBoxLayout(m_songItems);
    songItems->setContentsMargins(0, 0, 0, 0);
    songItems->setSpacing(6);
    songItems->addWidget(PlannerLabels::symbol(QStringLiteral("music.note"), 12, AppStyle::colors().text, m_songItems));
    m_song = PlannerLabels::label({}, TextStyle::caption, false, m_songItems);
    m_song->setMaximumWidth(200);
    songItems->addWidget(m_song);
    m_linkSong = new QPushButton(m_songItems);
    AppStyle::setTextStyle(m_linkSong, TextStyle::caption);
    // Also looks the plan up when clicked, as the chosen plan can change while this button stays
    // the same.
    connect(m_linkSong, &QPushButton::clicked, this, [this] {
        if (const std::optional<ContentCampaign> plan = m_state.campaign())
            m_state.linkPlanSong(*plan);
    });
    songItems->addWidget(m_linkSong);
    planItems->addWidget(m_songItems);
    bar->addWidget(m_planItems);

    bar->addStretch(1);
    bar->addSpacing(8);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Search posts"));
    m_search->setAccessibleName(QStringLiteral("Search posts"));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(250);
    // textEdited is sent for the user's typing but not for setText(), so refresh() can write the
    // search text back without triggering another change of the state.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.setSearch(text); });
    bar->addWidget(m_search, 1);
    m_filter = new FilterPicker(state, this);
    m_filter->setFixedWidth(135);
    bar->addWidget(m_filter);
    column->addLayout(bar);

    // ---- page ----
    m_page = new QScrollArea(this);
    m_page->setWidgetResizable(true);
    m_page->setFrameShape(QFrame::NoFrame);
    m_page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page follows the focus of its controls; it is no stop of its own.
    m_page->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(m_page);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(18, 18, 18, 18);
    stack->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_monthTitle = PlannerLabels::label({}, TextStyle::title2, false, content);
    QFont bold = AppStyle::font(TextStyle::title2);
    bold.setBold(true);
    m_monthTitle->setFont(bold);
    header->addWidget(m_monthTitle);
    header->addStretch(1);
    m_today = new QPushButton(QStringLiteral("Today"), content);
    connect(m_today, &QPushButton::clicked, this, [this] { ContentCalendarActions::showToday(m_state); });
    header->addWidget(m_today);
    m_previous = monthButton(QStringLiteral("chevron.left"), QStringLiteral("Previous month"), content);
    connect(m_previous, &QToolButton::clicked, this, [this] { ContentCalendarActions::moveMonth(m_state, -1); });
    header->addWidget(m_previous);
    m_next = monthButton(QStringLiteral("chevron.right"), QStringLiteral("Next month"), content);
    connect(m_next, &QToolButton::clicked, this, [this] { ContentCalendarActions::moveMonth(m_state, 1); });
    header->addWidget(m_next);
    stack->addLayout(header);

    QLabel* hint = PlannerLabels::label(
        QStringLiteral("Choose a day to add a post. Open a post to edit it or prepare publishing."), TextStyle::caption,
        true, content);
    hint->setWordWrap(true);
    stack->addWidget(hint);

    // These callbacks are copied into the grid and its cells and capture this page. That holds
    // because the grid is a child of the page and goes with it.
    CalendarActions actions;
    actions.showDay = [this](const QString& day) { showDay(day); };
    actions.addOnDay = [this](const QDateTime& date) { ContentCalendarActions::addOnDay(m_state, date); };
    actions.openPost = [this](const ContentPost& post) { ContentCalendarActions::openPost(m_state, post); };
    // The button gets the chip as its parent, so Qt deletes it along with the chip and nobody has
    // to keep the raw pointer.
    actions.deleteButton = [this](const ContentPost& post, QWidget* parent) {
        return new PostDeleteButton(m_state.store(), m_creations, post, m_trash, parent);
    };
    m_grid = new MonthGrid(actions, content);
    stack->addWidget(m_grid);

    m_card = new DayCard(content);
    m_card->setObjectName(QStringLiteral("selected-day"));
    auto* cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(16, 16, 16, 16);
    cardLayout->setSpacing(12);
    // The selected day's section shares openPost with the grid, so a post opens the same way from
    // both places. Its own addPost takes an optional day, which is passed to newPost() unchanged.
    SelectedDaySection::Actions dayActions;
    dayActions.addPost = [this](const std::optional<QDateTime>& day) { m_state.newPost(day); };
    dayActions.openPost = actions.openPost;
    m_section = new SelectedDaySection(dayActions, m_card);
    cardLayout->addWidget(m_section);
    stack->addWidget(m_card);

    stack->addWidget(PlannerLabels::label(
        QStringLiteral("Saved on this computer. Planned dates do not schedule automatic publishing."),
        TextStyle::caption, true, content));
    stack->addStretch(1);
    m_page->setWidget(content);
    column->addWidget(m_page, 1);

    // Schedules a refresh instead of running one inside the signal, so the code that changed the
    // state finishes first.
    connect(&state, &ContentPlannerState::changed, this, [this] { m_refresh.schedule(); });
    refresh();
}

// Copies the whole state into the widgets and can be called at any time, as it does not depend on
// what changed.
void CalendarWorkspace::refresh()
{
    // Drops a refresh that is still scheduled, since this run already shows the current state.
    m_refresh.cancel();
    const bool readOnly = m_state.store().readOnly();
    // Time and day are read once up front, so the grid and the selected day's section work from
    // the same today.
    const QDateTime now = m_state.now();
    const QString today = m_state.today();

    m_plan->sync();
    m_filter->sync();
    // setText() moves the cursor to the end, so it is called only for a real difference. While the
    // user types in the middle of a word, both texts already match and the cursor stays put.
    if (m_search->text() != m_state.search())
        m_search->setText(m_state.search());
    const std::optional<ContentCampaign> plan = m_state.campaign();
    m_planItems->setVisible(plan.has_value());
    if (plan) {
        m_planNotes->setEnabled(!readOnly);
        m_songItems->setVisible(plan->song.has_value());
        // Without a song the group is hidden, so its texts may keep old values; they are set again
        // before the group next shows a song.
        if (plan->song) {
            m_song->setText(plan->song->title);
            m_linkSong->setVisible(m_state.canLinkPlanSong());
            m_linkSong->setText(plan->song->songID ? QStringLiteral("Change song") : QStringLiteral("Link uploaded song"));
            m_linkSong->setEnabled(!readOnly);
        }
    }

    m_monthTitle->setText(ContentCalendar::monthTitle(m_state.month()));
    // The grid shows the filtered posts, while the section below gets its own list from
    // dayPosts().
    const QList<ContentPost> posts = m_state.filteredPosts();
    m_grid->setCells(ContentMonthGrid::build(m_state.month(), posts, today, m_state.selectedDay()), readOnly);
    m_section->setDay(m_state.selectedDay(), m_state.dayPosts(), today, now, readOnly);
}

// Refreshes directly instead of waiting for the scheduled run, because the scroll that follows
// needs the section already filled for the new day. The timer is bound to this page, so it does
// not fire if the page is destroyed first.
void CalendarWorkspace::showDay(const QString& day)
{
    m_state.setSelectedDay(day);
    refresh();
    // The page knows its new height once the layouts have run.
    QTimer::singleShot(0, this, &CalendarWorkspace::scrollToSelectedDay);
}

void CalendarWorkspace::scrollToSelectedDay()
{
    if (QWidget* content = m_page->widget()) {
        // Runs any layout work still pending, so the card's position below is the current one and
        // not the one from before the refresh.
        content->layout()->activate();
        // Measured inside the scrolled content, the position does not depend on how far the page
        // is scrolled now. The scroll bar limits the value to its range: for a card at 700 and a
        // maximum of 500, the page stops at 500 with the card lower in view.
        m_page->verticalScrollBar()->setValue(m_card->mapTo(content, QPoint(0, 0)).y());
    }
}
