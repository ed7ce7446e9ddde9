/*
 * Shows a month and a day's posts from a state object that holds the current month and the
 * selected day. The arrows and day buttons only tell the state what to do; its `changed` signal
 * then leads to refresh(), which rereads the titles and rebuilds the day cells and post rows. The
 * lasting widgets are built once in the constructor, which ends with a first refresh() to fill
 * them. Picking a post or pressing Cancel runs the matching callback and then ends the dialog.
 */
#include "library/ui/CreationPostCalendar.h"

#include "library/ui/CreationViews.h"

#include "library/CreationPostCalendarState.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include "planner/ContentPost.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 16;

// A label that lets clicks through to the button it sits on.
QLabel* passive(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // By default QLabel guesses the format, so a post titled "<b>Hi</b>" would appear as bold text
    // and not as it was typed.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

// One style rule for the selector: filled("QPushButton", "red", 6) gives "QPushButton { border:
// none; border-radius: 6px; background: red; }". The selector must not hold a marker such as %2,
// as the later arg() calls would replace it.
QString filled(const QString& selector, const QString& fill, int radius)
{
    return QStringLiteral("%1 { border: none; border-radius: %2px; background: %3; }").arg(selector).arg(radius).arg(fill);
}

} // namespace

CreationPostCalendar::CreationPostCalendar(const ContentStore& content, std::function<void()> onCancel,
                                           std::function<void(const ContentPost&)> choose, const Clock& clock,
                                           QWidget* parent)
    : QDialog(parent)
    , m_state(new CreationPostCalendarState(content, clock, this))
    , m_onCancel(std::move(onCancel))
    , m_choose(std::move(choose))
{
    setWindowTitle(QStringLiteral("Export to a planned post"));
    // Blocks input to the parent window, and has to be set before the sheet is shown to take
    // effect.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    QLabel* title = CreationViews::label(QStringLiteral("Export to a planned post"), AppStyle::TextStyle::title2, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(false);
    header->addWidget(title, 1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // The callback runs while the dialog is still open. An empty one is skipped, and the dialog
    // closes all the same.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
        reject();
    });
    header->addWidget(m_cancel);
    layout->addLayout(header);

    QLabel* hint = CreationViews::label(
        QStringLiteral("Choose a video draft that still needs media. The export will attach to it automatically."),
        AppStyle::TextStyle::body, this);
    AppStyle::setSecondary(hint);
    layout->addWidget(hint);

    auto* months = new QHBoxLayout;
    m_previous = new QPushButton(this);
    m_previous->setIcon(SymbolIcons::icon(QStringLiteral("chevron.left"), iconSize));
    m_previous->setToolTip(QStringLiteral("Previous month"));
    connect(m_previous, &QPushButton::clicked, m_state, &CreationPostCalendarState::previousMonth);
    months->addWidget(m_previous);
    months->addStretch(1);
    m_month = CreationViews::label({}, AppStyle::TextStyle::headline, this);
    months->addWidget(m_month);
    months->addStretch(1);
    m_next = new QPushButton(this);
    m_next->setIcon(SymbolIcons::icon(QStringLiteral("chevron.right"), iconSize));
    m_next->setToolTip(QStringLiteral("Next month"));
    connect(m_next, &QPushButton::clicked, m_state, &CreationPostCalendarState::nextMonth);
    months->addWidget(m_next);
    layout->addLayout(months);

    m_gridHost = new QWidget(this);
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setVerticalSpacing(6);
    // Column 0 is Sunday, so cells() has to lead with a blank entry for each weekday before the
    // 1st. A month that starts on a Wednesday needs three of them for its days to stand under the
    // right initials.
    const QStringList initials{QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
                               QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("S")};
    for (int column = 0; column < initials.size(); ++column) {
        QLabel* initial = CreationViews::label(initials.at(column), AppStyle::TextStyle::caption, m_gridHost);
        initial->setAlignment(Qt::AlignCenter);
        AppStyle::setSecondary(initial);
        // Row 0 stays with the initials: fillGrid() places its cells from row 1 on and removes no
        // others.
        m_grid->addWidget(initial, 0, column);
        m_grid->setColumnStretch(column, 1);
        m_grid->setColumnMinimumWidth(column, 10);
    }
    layout->addWidget(m_gridHost);

    m_day = CreationViews::label({}, AppStyle::TextStyle::headline, this);
    layout->addWidget(m_day);

    auto* scroll = new QScrollArea(this);
    scroll->setFixedHeight(150);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the rows equally wide on days with few posts and days with
    // many.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* list = new QWidget(scroll);
    m_posts = new QVBoxLayout(list);
    m_posts->setContentsMargins(0, 0, 0, 0);
    m_posts->setSpacing(8);
    m_empty = CreationViews::label(QStringLiteral("No video drafts need media on this day. Choose another day, or "
                                                  "cancel and use Export & Create Post."),
                                   AppStyle::TextStyle::callout, list);
    AppStyle::setSecondary(m_empty);
    m_empty->setAlignment(Qt::AlignCenter);
    // Stays in the layout for good. fillPosts() shows or hides it and inserts the rows above it,
    // and the stretch below keeps them at the top.
    m_posts->addWidget(m_empty);
    m_posts->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll);

    // refresh() writes to the month, grid, day and list widgets, so it may run only after all of
    // them exist.
    connect(m_state, &CreationPostCalendarState::changed, this, &CreationPostCalendar::refresh);
    refresh();
}

CreationPostCalendar::~CreationPostCalendar() = default;

void CreationPostCalendar::refresh()
{
    m_month->setText(m_state->monthTitle());
    m_day->setText(m_state->day());
    fillGrid();
    fillPosts();
}

void CreationPostCalendar::fillGrid()
{
    qDeleteAll(m_gridCells);
    m_gridCells.clear();
    m_dayButtons.clear();
    const QList<CreationPostCalendarState::Cell> cells = m_state->cells();
    const QString selected = filled(QStringLiteral("QPushButton"), QStringLiteral("rgba(64, 140, 255, 64)"), 6);
    const QString plain = filled(QStringLiteral("QPushButton"), QStringLiteral("rgba(128, 128, 128, 26)"), 6);
    for (qsizetype index = 0; index < cells.size(); ++index) {
        const CreationPostCalendarState::Cell& cell = cells.at(index);
        QWidget* widget = nullptr;
        if (!cell.day) {
            widget = new QWidget(m_gridHost);
            widget->setFixedHeight(44);
            // The null keeps m_dayButtons in step with cells(), so an index means the same cell in
            // both.
            m_dayButtons.append(nullptr);
        } else {
            const QString day = *cell.day;
            auto* button = new QPushButton(m_gridHost);
            button->setFlat(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(day == m_state->day() ? selected : plain);
            auto* lines = new QVBoxLayout(button);
            lines->setContentsMargins(0, 6, 0, 6);
            lines->setSpacing(3);
            // Takes the last two characters, so a day written as "2031-05-07" shows "07".
            QLabel* number = passive(day.right(2), button);
            number->setAlignment(Qt::AlignCenter);
            lines->addWidget(number);
            QLabel* count = passive(CreationPostCalendarState::countLabel(cell.count), button);
            QFont small = count->font();
            small.setPointSize(9);
            count->setFont(small);
            count->setAlignment(Qt::AlignCenter);
            lines->addWidget(count);
            // QPushButton works out its size from its own text and icon, not from a layout inside
            // it. Without this height the two labels would be cut off.
            button->setMinimumHeight(lines->sizeHint().height());
            button->setMinimumWidth(10);
            // The width hint is ignored so that the equal column stretches alone share out the
            // width.
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            // The handler holds its own copy of the day, since `cells` ends with this call.
            connect(button, &QPushButton::clicked, m_state, [state = m_state, day] { state->select(day); });
            widget = button;
            m_dayButtons.append(button);
        }
        // Seven cells to a row, below the initials: index 9 goes to row 1 + 1 = 2, column 2.
        m_grid->addWidget(widget, 1 + static_cast<int>(index / 7), static_cast<int>(index % 7));
        m_gridCells.append(widget);
    }
}

void CreationPostCalendar::fillPosts()
{
    qDeleteAll(m_postButtons);
    m_postButtons.clear();
    const QList<ContentPost> posts = m_state->postsOnDay();
    // The note shows exactly when the selected day has no posts to offer.
    m_empty->setVisible(posts.isEmpty());
    QWidget* list = m_empty->parentWidget();
    for (qsizetype index = 0; index < posts.size(); ++index) {
        const ContentPost post = posts.at(index);
        auto* button = new QPushButton(list);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(filled(QStringLiteral("QPushButton"), QStringLiteral("rgba(128, 128, 128, 31)"), 8));
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(12, 12, 12, 12);
        QLabel* title = passive(post.title, button);
        // A long title is cut off in its own label and cannot push "Attach here" and the arrow out
        // of the row.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(title, 1);
        row->addWidget(passive(QStringLiteral("Attach here"), button));
        QLabel* arrow = passive({}, button);
        arrow->setPixmap(SymbolIcons::icon(QStringLiteral("arrow.right"), iconSize).pixmap(iconSize, iconSize));
        row->addWidget(arrow);
        button->setMinimumHeight(row->sizeHint().height());
        // The post is captured by value because `posts` is local to this call. The callback gets
        // it before accept() closes the sheet, and the sheet closes even if the callback is empty.
        connect(button, &QPushButton::clicked, this, [this, post] {
            if (m_choose)
                m_choose(post);
            accept();
        });
        // Inserting at 0, 1, 2 and so on keeps the order of postsOnDay() and moves the note and
        // the stretch down.
        m_posts->insertWidget(static_cast<int>(index), button);
        m_postButtons.append(button);
    }
}
