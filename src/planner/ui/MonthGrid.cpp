#include "planner/ui/MonthGrid.h"

#include "planner/ui/PlannerLabels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int columns = 7;

// A place before or after the month.
class BlankDay final : public QWidget {
public:
    explicit BlankDay(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(CalendarDay::cellHeight);
        setMinimumWidth(60);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), CalendarDay::cornerRadius, CalendarDay::cornerRadius);
        painter.fillPath(path, PlannerLabels::primary(0.025));
    }
};

} // namespace

MonthGrid::MonthGrid(CalendarActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(spacing);
    for (const QString& name : ContentMonthGrid::weekdayHeaders()) {
        QLabel* label = PlannerLabels::label(name, AppStyle::TextStyle::caption, true, this);
        label->setFont(PlannerLabels::font(10, QFont::DemiBold));
        label->setAlignment(Qt::AlignCenter);
        m_headers.append(label);
        header->addWidget(label, 1);
    }
    column->addLayout(header);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(spacing);
    m_grid->setVerticalSpacing(spacing);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
    column->addLayout(m_grid);
}

void MonthGrid::setCells(const QList<ContentMonthGridCell>& cells, bool readOnly)
{
    // A click may be running inside one of the old cells: they go later.
    for (QWidget* old : std::as_const(m_cells)) {
        m_grid->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_cells.clear();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QWidget* widget = cells[i].date ? static_cast<QWidget*>(new CalendarDay(cells[i], readOnly, m_actions, this))
                                        : new BlankDay(this);
        m_grid->addWidget(widget, int(i / columns), int(i % columns));
        m_cells.append(widget);
    }
}

CalendarDay* MonthGrid::day(const QString& day) const
{
    for (QWidget* widget : m_cells) {
        if (auto* cell = qobject_cast<CalendarDay*>(widget); cell && cell->cell().day == day)
            return cell;
    }
    return nullptr;
}

int MonthGrid::rows() const
{
    return int((m_cells.size() + columns - 1) / columns);
}
