/*
 * Builds one cell of the month grid and the post chips inside it. The widgets keep their own
 * copies of the cell, the post and the callbacks, and change no planner data themselves: a click
 * goes out through a CalendarActions function. Opening a post, adding one and showing the day are
 * separate clicks, told apart by which widget receives the mouse press. Content is set once in the
 * constructors, so a changed day needs a new cell.
 */
#include "planner/ui/CalendarDay.h"

#include "planner/ui/PlannerLabels.h"
#include "planner/ui/PlannerRowButton.h"
#include "planner/ui/PostDeleteButton.h"

#include "planner/ContentDates.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int chipFontSize = 10;
constexpr int numberFontSize = 12;
constexpr int deleteWidth = 20;

// A small plain button in the system font of size 10, in the secondary colour or the accent.
QToolButton* smallButton(const QString& text, bool accent, QWidget* parent)
{
    // The properties set here are there for style sheet selectors to match; the button itself does
    // not read them.
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setText(text);
    button->setFont(PlannerLabels::font(chipFontSize, QFont::Normal));
    button->setProperty("calendarDay", QStringLiteral("small"));
    if (accent)
        button->setProperty("tint", QStringLiteral("accent"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Puts the open button and the trash button side by side instead of nesting them, so a click on
// the trash does not also open the post.
CalendarPostChip::CalendarPostChip(const ContentPost& post, const CalendarActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_post(post)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QColor fill = brand();
    fill.setAlphaF(0.1f);
    m_open = new PlannerRowButton(fill, 4, this);
    m_open->row()->setContentsMargins(5, 4, 5, 4);
    m_open->row()->setSpacing(4);
    m_open->setToolTip(post.title);
    m_open->setAccessibleName(post.title);

    m_dotColor = post.isFullyPosted() ? AppStyle::colors().success : brand();
    m_dot = new QLabel(m_open);
    m_dot->setFixedSize(dotSize, dotSize);
    m_dot->setStyleSheet(QStringLiteral("background-color: %1; border-radius: %2px;")
                             .arg(m_dotColor.name(QColor::HexArgb))
                             .arg(dotSize / 2));
    m_open->add(m_dot, 0, Qt::AlignVCenter);

    m_title = new QLabel(m_open);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(PlannerLabels::font(chipFontSize, QFont::Medium, post.isFullyPosted()));
    m_title->setMinimumWidth(0);
    // Ignoring the label's width hint, together with the zero minimum, lets a long title shrink
    // with the cell instead of widening its column. The full title stays available in the tooltip.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setText(post.title);
    m_open->add(m_title, 1);
    // The callback is copied into the lambda, so `actions` need not outlive the constructor.
    // Calling an empty std::function would throw, hence the test.
    connect(m_open, &QAbstractButton::clicked, this, [this, open = actions.openPost] {
        if (open)
            open(m_post);
    });
    layout->addWidget(m_open, 1);

    if (actions.deleteButton) {
        m_delete = actions.deleteButton(post, this);
        m_delete->setFixedWidth(deleteWidth);
        layout->addWidget(m_delete);
    } else {
        // Leaves the width of the trash button free, so chips have the same title width with and
        // without one.
        layout->addSpacing(deleteWidth);
    }
}

// Creates the number, the optional count, the chips and one closing button from top to bottom.
// With readOnly only the two ways to add a post are disabled; opening posts and showing the day
// still work.
CalendarDay::CalendarDay(const ContentMonthGridCell& cell, bool readOnly, const CalendarActions& actions,
                         QWidget* parent)
    : QWidget(parent)
    , m_cell(cell)
    , m_showDay(actions.showDay)
{
    setFixedHeight(cellHeight);
    setMinimumWidth(60);
    setAttribute(Qt::WA_Hover);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(3);

    // A cell without a date yields an invalid QDateTime, which addOnDay would pass on as it is.
    // The number and the "Add post" button share this handler.
    const QDateTime date = cell.date.value_or(QDateTime());
    auto addOnDay = [date, add = actions.addOnDay] {
        if (add)
            add(date);
    };

    auto* dayRow = new QHBoxLayout;
    dayRow->setSpacing(6);
    m_number = new QToolButton(this);
    m_number->setText(cell.number);
    m_number->setFixedSize(numberSize, numberSize);
    m_number->setFont(PlannerLabels::font(numberFontSize, QFont::DemiBold));
    m_number->setProperty("calendarDay", QStringLiteral("number"));
    m_number->setProperty("today", cell.isToday);
    const QString help = QStringLiteral("Add a post on ") + ContentDates::display(date);
    m_number->setToolTip(help);
    m_number->setAccessibleName(help);
    m_number->setEnabled(!readOnly);
    m_number->setCursor(Qt::PointingHandCursor);
    connect(m_number, &QToolButton::clicked, this, addOnDay);
    dayRow->addWidget(m_number);
    dayRow->addStretch(1);
    // Shows the full number of posts, not the number of chips: a day with five posts reads 5 above
    // its two chips.
    if (!cell.posts.isEmpty()) {
        m_count = new QLabel(QString::number(cell.posts.size()), this);
        m_count->setFont(PlannerLabels::caption2());
        AppStyle::setSecondary(m_count);
        dayRow->addWidget(m_count);
    }
    column->addLayout(dayRow);

    // A day builds chips for its first posts only, however many it has.
    for (qsizetype i = 0; i < cell.posts.size() && i < ContentMonthGrid::shownPosts; ++i) {
        auto* chip = new CalendarPostChip(cell.posts[i], actions, this);
        m_chips.append(chip);
        column->addWidget(chip);
    }

    // The title alone decides the closing button: an empty one means there is nothing more to
    // show, so the space goes to "Add post". This keeps exactly one of m_add and m_more set.
    const QString more = ContentMonthGrid::moreTitle(cell.posts.size());
    if (more.isEmpty()) {
        m_add = smallButton(QStringLiteral("Add post"), false, this);
        m_add->setAccessibleName(QStringLiteral("Add post on ") + ContentDates::display(date));
        m_add->setIcon(SymbolIcons::icon(QStringLiteral("plus"), chipFontSize, AppStyle::colors().secondaryText));
        m_add->setIconSize(QSize(chipFontSize, chipFontSize));
        m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_add->setEnabled(!readOnly);
        connect(m_add, &QToolButton::clicked, this, addOnDay);
        column->addWidget(m_add, 0, Qt::AlignLeft);
    } else {
        m_more = smallButton(more, true, this);
        connect(m_more, &QToolButton::clicked, this, [this] {
            if (m_showDay)
                m_showDay(m_cell.day);
        });
        column->addWidget(m_more, 0, Qt::AlignLeft);
    }
    column->addStretch(1);
}

void CalendarDay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal outline = m_cell.isSelected ? 1.5 : 1.0;
    // A pen is centred on its path, so the frame is inset by half the line width: 0.75 on each
    // side for the 1.5 outline of a selected day. Without this the outer half of the line would be
    // cut off at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2);
    QPainterPath path;
    path.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.fillPath(path, AppStyle::colors().controlBackground);
    painter.setPen(QPen(m_cell.isSelected ? brand() : PlannerLabels::primary(0.07), outline));
    painter.drawPath(path);
}

// Remembers only that a left press began in this cell; pressing another button resets it.
// Accepting the event stops it from going on to the parent widget.
void CalendarDay::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void CalendarDay::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the left button both pressed and released inside the cell, so dragging out
    // before letting go cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Comes last because CalendarWorkspace answers by giving the grid new cells at once, so
    // nothing of this cell should be needed afterwards.
    if (click && m_showDay)
        m_showDay(m_cell.day);
}
