/*
 * Shows the planner state as a column of plan, notes, search, filter and post list, and sends the
 * user's input back to the state. A change of the state schedules refresh(), which syncs the
 * fields, refills the list when the posts differ from m_listed, and then restores the selection.
 * m_filling is set while code changes the list, so that selectionChanged() passes on the user's
 * choices alone. Row heights depend on the list's width, so fitRows() runs after a refill and
 * whenever the viewport is resized.
 */
#include "planner/ui/PlanningSidebar.h"

#include "planner/ui/PlannerLabels.h"
#include "planner/ui/PlannerPickers.h"
#include "planner/ui/PostDeleteButton.h"

#include "planner/ContentDates.h"
#include "planner/ContentPlannerState.h"
#include "planner/ContentStore.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using AppStyle::TextStyle;

namespace {

// The tallest the notes box gets, in pixels; longer notes scroll inside it.
constexpr int notesHeight = 120;
// The item data that holds the post's id, through which list items and the selected post find each
// other.
constexpr int postIDRole = Qt::UserRole;

} // namespace

// The delete button may be null. It stands outside the layout: the trailing padding keeps room for
// it and resizeEvent() places it.
PlannerPostRow::PlannerPostRow(const ContentPost& post, const QDateTime& now, PostDeleteButton* deleteButton,
                               QWidget* parent)
    : QWidget(parent)
    , m_post(post)
    , m_delete(deleteButton)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, trailingPadding, 6);
    column->setSpacing(5);

    m_title = new LineLimitedLabel(post.title, 2, this);
    // The title is struck out once the post is fully posted.
    m_title->setFont(PlannerLabels::font(13, QFont::DemiBold, post.isFullyPosted()));
    column->addWidget(m_title);

    auto* details = new QHBoxLayout;
    const std::optional<QDateTime> day = ContentDates::parse(post.plannedDay);
    // A planned day that cannot be parsed falls back to `now`, which the caller passes in.
    m_day = PlannerLabels::label(ContentDates::display(day.value_or(now)), TextStyle::caption, true, this);
    m_kind = PlannerLabels::label(label(post.kind), TextStyle::caption, true, this);
    details->addWidget(m_day);
    details->addStretch(1);
    details->addWidget(m_kind);
    column->addLayout(details);

    if (const std::optional<QString> posted = PlannerLabels::markedPostedLine(post)) {
        m_posted = PlannerLabels::label(*posted, TextStyle::caption, true, this);
        m_posted->setFont(PlannerLabels::caption2());
        column->addWidget(m_posted);
    }
    if (m_delete) {
        // The row becomes the button's owner, so both go together; raise() puts it above the
        // labels.
        m_delete->setParent(this);
        m_delete->raise();
    }
}

void PlannerPostRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_delete) {
        const QSize size = m_delete->sizeHint();
        // At the right edge, centred in height: in a row of 240 by 60, a button of 22 by 22 lands
        // at x 218 and y 19.
        m_delete->setGeometry(width() - size.width(), (height() - size.height()) / 2, size.width(), size.height());
    }
}

PlanningSidebar::PlanningSidebar(ContentPlannerState& state, DeleteButtonFactory deleteButton, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_deleteButton(std::move(deleteButton))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    QLabel* title = PlannerLabels::label(QStringLiteral("Your posts"), TextStyle::title3, false, this);
    QFont bold = AppStyle::font(TextStyle::title3);
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    m_plan = new PlanPicker(state, this);
    column->addWidget(m_plan);

    m_notesSection = new QWidget(this);
    auto* notes = new QVBoxLayout(m_notesSection);
    notes->setContentsMargins(0, 0, 0, 0);
    notes->setSpacing(8);
    auto* notesRow = new QHBoxLayout;
    m_notesHeading = PlannerLabels::label(QStringLiteral("PLAN NOTES"), TextStyle::caption, true, m_notesSection);
    m_notesHeading->setFont(PlannerLabels::caption2(QFont::DemiBold));
    notesRow->addWidget(m_notesHeading);
    notesRow->addStretch(1);
    m_editPlan = new QPushButton(QStringLiteral("Edit plan"), m_notesSection);
    AppStyle::setTextStyle(m_editPlan, TextStyle::caption);
    connect(m_editPlan, &QPushButton::clicked, this, [this] {
        // The plan is read at the click, since another may have been chosen after the button was
        // made.
        if (const std::optional<ContentCampaign> plan = m_state.campaign())
            m_state.setEditingCampaign(plan);
    });
    notesRow->addWidget(m_editPlan);
    notes->addLayout(notesRow);

    // Made without a parent, because setWidget() below gives it to the scroll area.
    m_notes = PlannerLabels::label({}, TextStyle::callout, false);
    m_notes->setWordWrap(true);
    m_notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_notesBox = new QScrollArea(m_notesSection);
    m_notesBox->setWidget(m_notes);
    // The label follows the width of the box, so the notes wrap and scroll vertically.
    m_notesBox->setWidgetResizable(true);
    m_notesBox->setFrameShape(QFrame::NoFrame);
    m_notesBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_notesBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_notesBox->setMaximumHeight(notesHeight);
    notes->addWidget(m_notesBox);
    m_noNotes = PlannerLabels::label(QStringLiteral("Add your goals, ideas and release plan."), TextStyle::caption,
                                     true, m_notesSection);
    m_noNotes->setWordWrap(true);
    notes->addWidget(m_noNotes);
    auto* divider = new QFrame(m_notesSection);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    notes->addWidget(divider);
    column->addWidget(m_notesSection);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Search your posts"));
    m_search->setAccessibleName(QStringLiteral("Search your posts"));
    m_search->setClearButtonEnabled(true);
    // textEdited comes from typing and not from setText(), so the text that refresh() puts in does
    // not go back to the state.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.setSearch(text); });
    column->addWidget(m_search);

    m_filter = new FilterPicker(state, this);
    column->addWidget(m_filter);

    m_count = PlannerLabels::label({}, TextStyle::caption, true, this);
    column->addWidget(m_count);

    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(2);
    // A faint accent under the selected row keeps its secondary lines readable.
    QPalette selection = m_list->palette();
    QColor fill = brand();
    fill.setAlphaF(0.2f);
    selection.setColor(QPalette::Highlight, fill);
    m_list->setPalette(selection);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &PlanningSidebar::selectionChanged);
    // The viewport is watched rather than the list, because a scroll bar that appears narrows the
    // viewport while the list keeps its size.
    m_list->viewport()->installEventFilter(this);
    column->addWidget(m_list, 1);

    column->addWidget(PlannerLabels::label(QStringLiteral("Saved on this computer. Dates are a plan."),
                                           TextStyle::caption, true, this));
    setMinimumWidth(235);
    setMaximumWidth(320);
    // Scheduled rather than run at once: the change may come from the list's own selection signal
    // or from a row's button, and a refill replaces those rows.
    connect(&state, &ContentPlannerState::changed, this, [this] { m_refresh.schedule(); });
    refresh();
}

QList<PlannerPostRow*> PlanningSidebar::rows() const
{
    QList<PlannerPostRow*> result;
    for (int i = 0; i < m_list->count(); ++i)
        result.append(qobject_cast<PlannerPostRow*>(m_list->itemWidget(m_list->item(i))));
    return result;
}

void PlanningSidebar::refresh()
{
    // This call already shows the latest state, so a refresh still waiting would repeat the work.
    m_refresh.cancel();
    const bool readOnly = m_state.store().readOnly();
    m_plan->sync();
    m_filter->sync();
    const std::optional<ContentCampaign> plan = m_state.campaign();
    m_notesSection->setVisible(plan.has_value());
    if (plan) {
        m_editPlan->setEnabled(!readOnly);
        m_notes->setText(plan->notes);
        m_notesBox->setVisible(!plan->notes.isEmpty());
        m_noNotes->setVisible(plan->notes.isEmpty());
    }
    // Setting the same text again would move the cursor to the end while the user types in the
    // middle.
    if (m_search->text() != m_state.search())
        m_search->setText(m_state.search());

    const QList<ContentPost> posts = m_state.filteredPosts();
    // The plural stays for every number.
    m_count->setText(QStringLiteral("%1 posts · planned dates").arg(posts.size()));
    // Equal posts keep their rows, so a change of selection alone does not rebuild the list or
    // lose its scroll position.
    if (posts != m_listed)
        fillList(posts);

    m_filling = true;
    const std::optional<QUuid> selected = m_state.selectedPostID();
    QListWidgetItem* current = nullptr;
    // Without a selected post the loop does not run and `current` stays null.
    for (int i = 0; selected && i < m_list->count(); ++i) {
        if (m_list->item(i)->data(postIDRole).toUuid() == *selected)
            current = m_list->item(i);
    }
    // A selected post that the search or filter hides has no item here. The list then shows no
    // selection, but m_filling keeps that from clearing the choice in the state.
    if (current)
        m_list->setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
    else
        m_list->clearSelection();
    m_filling = false;
}

void PlanningSidebar::fillList(const QList<ContentPost>& posts)
{
    // Clearing the list can change its selection, which must not reach the state as a choice of
    // the user.
    m_filling = true;
    m_listed = posts;
    m_list->clear();
    // Read once, so that all rows of a fill share the same moment.
    const QDateTime now = m_state.now();
    for (const ContentPost& post : posts) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(postIDRole, post.id);
        // The item itself has no text, as the row widget draws it; this gives screen readers the
        // title.
        item->setData(Qt::AccessibleTextRole, post.title);
        // No parent is given, since the row adopts the button. An empty factory leaves the rows
        // without one.
        PostDeleteButton* button = m_deleteButton ? m_deleteButton(post, nullptr) : nullptr;
        auto* row = new PlannerPostRow(post, now, button);
        row->setContentsMargins(8, 0, 4, 0);
        m_list->setItemWidget(item, row);
    }
    // Comes after the loop because it reads the layout of each item's row widget.
    fitRows();
    m_filling = false;
}

void PlanningSidebar::fitRows()
{
    // Rows take the list's width, and their height for it: a long title wraps instead of widening
    // the row past the list.
    const int width = std::max(0, m_list->viewport()->width() - 2 * m_list->spacing());
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        QWidget* row = m_list->itemWidget(item);
        // The wrapping title makes the height depend on the width, and its line limit bounds what
        // it adds.
        const int height = row->layout()->hasHeightForWidth() ? row->layout()->totalHeightForWidth(width)
                                                               : row->sizeHint().height();
        item->setSizeHint(QSize(width, height));
    }
}

bool PlanningSidebar::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the resize and then lets the event go on, as the viewport still has to handle it.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fitRows();
    return QWidget::eventFilter(watched, event);
}

// Single selection leaves at most one item; none clears the selected post.
void PlanningSidebar::selectionChanged()
{
    if (m_filling)
        return;
    const QList<QListWidgetItem*> chosen = m_list->selectedItems();
    if (chosen.isEmpty())
        m_state.setSelectedPostID(std::nullopt);
    else
        m_state.setSelectedPostID(chosen.first()->data(postIDRole).toUuid());
}
