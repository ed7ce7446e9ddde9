/*
 * Builds the frame of the section once and refills it for each day shown. The constructor lays out
 * the heading, the add button, the empty notice and an empty row list; setDay then writes the
 * labels and replaces the rows, which row() builds one per post. Clicks leave through the two
 * callbacks in m_actions, and an unset callback makes its click do nothing. The add button and
 * setDay share m_day.
 */
#include "planner/ui/SelectedDaySection.h"

#include "planner/ui/PlannerLabels.h"
#include "planner/ui/PlannerRowButton.h"

#include "planner/ContentDates.h"

#include "ui/AppStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using AppStyle::TextStyle;

SelectedDaySection::SelectedDaySection(Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* heading = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    m_date = PlannerLabels::label({}, TextStyle::headline, false, this);
    m_count = PlannerLabels::label({}, TextStyle::caption, true, this);
    titles->addWidget(m_date);
    titles->addWidget(m_count);
    heading->addLayout(titles);
    heading->addStretch(1);
    m_add = new QPushButton(QStringLiteral("Add post for this day"), this);
    // Reads m_day at the click, so this one connection serves whichever day setDay stored last.
    // Before the first setDay the callback gets nothing.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_actions.addPost)
            m_actions.addPost(m_day);
    });
    heading->addWidget(m_add, 0, Qt::AlignTop);
    column->addLayout(heading);

    m_empty = PlannerLabels::label(
        QStringLiteral("No posts planned for this day. Add an idea, a video or an image post whenever you are ready."),
        TextStyle::callout, true, this);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);

    m_list = new QVBoxLayout;
    m_list->setSpacing(12);
    column->addLayout(m_list);
    // The stretch comes after m_list, so rows added later still sit above it and stay at the top
    // when there is height to spare.
    column->addStretch(1);
}

QString SelectedDaySection::countLine(qsizetype posts)
{
    return QStringLiteral("%1 %2 in this view").arg(posts).arg(posts == 1 ? QStringLiteral("post") : QStringLiteral("posts"));
}

void SelectedDaySection::setDay(const QString& selectedDay, const QList<ContentPost>& dayPosts, const QString& today,
                              const QDateTime& now, bool readOnly)
{
    m_day = ContentDates::parse(selectedDay);
    // Only the heading falls back to now. For a day that does not parse m_day stays empty, so the
    // add button does not pass on today's date as if it had been selected.
    m_date->setText(ContentDates::display(m_day.value_or(now)));
    m_count->setText(countLine(dayPosts.size()));
    m_add->setEnabled(!readOnly);
    m_empty->setVisible(dayPosts.isEmpty());

    // A click may be running inside an old row: they go later.
    for (PlannerRowButton* old : std::as_const(m_rows)) {
        // Deletion waits for the event loop, so the old row leaves the layout and is hidden at
        // once; otherwise it would show beside the new rows until then.
        m_list->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // Dropped before the new rows are built, so rows() holds no button that is waiting for
    // deletion.
    m_rows.clear();
    for (const ContentPost& post : dayPosts) {
        PlannerRowButton* button = row(post, today);
        m_list->addWidget(button);
        m_rows.append(button);
    }
}

PlannerRowButton* SelectedDaySection::row(const ContentPost& post, const QString& today)
{
    const AppStyle::Colors& colours = AppStyle::colors();
    auto* button = new PlannerRowButton(PlannerLabels::primary(0.035), 9, this);
    button->setAccessibleName(post.title);
    button->row()->setContentsMargins(12, 12, 12, 12);
    button->row()->setSpacing(12);

    button->add(PlannerLabels::symbol(PlannerLabels::kindSymbol(post.kind), 20, brand(), button), 0, Qt::AlignVCenter);

    auto* texts = new QWidget(button);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* title = new LineLimitedLabel(post.title, 2, texts);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(PlannerLabels::font(AppStyle::font(TextStyle::callout).pixelSize(), QFont::DemiBold,
                                       post.isFullyPosted()));
    column->addWidget(title);
    QLabel* destinations = PlannerLabels::label(PlannerLabels::destinationsLine(post), TextStyle::caption, true, texts);
    destinations->setObjectName(QStringLiteral("destinations"));
    column->addWidget(destinations);
    button->add(texts, 1);

    QLabel* status = PlannerLabels::label(post.status(today), TextStyle::caption, false, button);
    status->setObjectName(QStringLiteral("status"));
    if (post.isFullyPosted())
        status->setStyleSheet(QStringLiteral("color: %1;").arg(colours.success.name()));
    else
        AppStyle::setSecondary(status);
    button->add(status, 0, Qt::AlignVCenter);
    button->add(PlannerLabels::symbol(QStringLiteral("chevron.right"), 10, colours.secondaryText, button), 0,
                Qt::AlignVCenter);

    // Captures a copy of the post, since the reference points into the caller's list, which need
    // not live until the click.
    connect(button, &QAbstractButton::clicked, this, [this, post] {
        if (m_actions.openPost)
            m_actions.openPost(post);
    });
    return button;
}
