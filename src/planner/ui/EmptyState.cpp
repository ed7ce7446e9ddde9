/*
 * Lays out a centred column with a symbol, a bold title, a wrapped hint and two buttons, held in
 * the middle by stretches above and below. Both buttons act on the planner state passed in: one
 * calls its newPost() with nullopt, the other hands the state to showAllPosts(). The widget keeps
 * only a reference to that state, so the state must outlive it.
 */
#include "planner/ui/EmptyState.h"

#include "planner/ui/PlannerLabels.h"

#include "planner/ContentCalendarActions.h"
#include "planner/ContentPlannerState.h"
#include "planner/ContentStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using AppStyle::TextStyle;

EmptyState::EmptyState(ContentPlannerState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(PlannerLabels::symbol(QStringLiteral("square.and.pencil"), 36, brand(), this), 0, Qt::AlignHCenter);

    m_title = PlannerLabels::label(QStringLiteral("Your next post starts here"), TextStyle::title2, false, this);
    QFont bold = AppStyle::font(TextStyle::title2);
    bold.setBold(true);
    m_title->setFont(bold);
    column->addWidget(m_title, 0, Qt::AlignHCenter);

    m_text = PlannerLabels::label(QStringLiteral("Create or attach your media, add a caption and choose a day."),
                                  TextStyle::body, true, this);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignHCenter);
    // Wrapped lines at most 380 wide, centred.
    m_text->setFixedWidth(380);
    // A centred item gets its size hint, one line tall: keep room for every wrapped line.
    m_text->ensurePolished();
    // Measured after polishing, because a style sheet can change the font and with it the number
    // of wrapped lines; the width given here must match the fixed 380.
    m_text->setMinimumHeight(m_text->heightForWidth(380));
    column->addWidget(m_text, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_newPost = new QPushButton(QStringLiteral("New post"), this);
    m_newPost->setProperty("accent", true);
    // The read-only flag is read here once, when the widget is built.
    m_newPost->setEnabled(!state.store().readOnly());
    connect(m_newPost, &QPushButton::clicked, this, [this] { m_state.newPost(std::nullopt); });
    buttons->addWidget(m_newPost);
    m_showAll = new QPushButton(QStringLiteral("Show all posts"), this);
    connect(m_showAll, &QPushButton::clicked, this, [this] { ContentCalendarActions::showAllPosts(m_state); });
    buttons->addWidget(m_showAll);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    setMinimumWidth(540);
}
