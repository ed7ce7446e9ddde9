/*
 * Shows one column per tonal range, each with a draggable bar and a number field, all editing one
 * colour grade held behind a binding. A drag goes from the bar through its onLevel callback to
 * setLevel, which computes a new grade and passes it to write. Typed numbers and the reset button
 * also end in write, which stores the grade and then refreshes every column from the binding. Bars
 * therefore never move themselves: they report a wanted level and wait to be given the one to
 * show. The level and unit arithmetic is left to TonalBoardMath.
 */
#include "inspector/ui/TonalAdjustmentBoard.h"

#include "inspector/TonalBoardMath.h"

#include "ui/AccessibleValue.h"
#include "ui/AppStyle.h"
#include "ui/NumberField.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Diameter of the thumb's path, before pens and ring. The ring is drawn at radius 9 + 2 = 11 with
// a 1 pixel pen, so thumb and ring together span 23 pixels, which fits the minimum bar width of
// 24.
constexpr double thumbDiameter = 18;
constexpr int minimumBarWidth = 24;
constexpr int fieldMinimumWidth = 32;
constexpr int fieldMaximumWidth = 50;

// Works on its own copy, so the caller's colour is unchanged. The alpha is replaced, not
// multiplied: a colour that was already translucent loses its former alpha.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Master and highlights break out to the white return at the end. With no default case, compilers
// can warn when a new range is added without a choice here.
QColor thumbFill(VideoTonalRange range)
{
    switch (range) {
    case VideoTonalRange::shadows:
        return QColor::fromRgbF(0.12f, 0.12f, 0.12f);
    case VideoTonalRange::midtones:
        return QColor(142, 142, 147); // the system grey
    case VideoTonalRange::master:
    case VideoTonalRange::highlights:
        break;
    }
    return Qt::white;
}

} // namespace

// ---- bar ----

TonalLevelBar::TonalLevelBar(ColorControlSection section, VideoTonalRange range, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
    , m_range(range)
    , m_thumbFill(thumbFill(range))
{
    setFixedHeight(int(TonalBoardMath::barHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Gives the bar a path and brush from the start; resizeEvent replaces them once a layout sets
    // the real size.
    rebuild();
}

QSize TonalLevelBar::sizeHint() const
{
    return {48, int(TonalBoardMath::barHeight)};
}

QSize TonalLevelBar::minimumSizeHint() const
{
    return {minimumBarWidth, int(TonalBoardMath::barHeight)};
}

void TonalLevelBar::setLevel(double level)
{
    // A refresh sends a level to every bar, so this check spares unchanged bars a repaint. onLevel
    // is not called from here, which keeps a refresh from starting another write.
    if (level == m_level)
        return;
    m_level = level;
    update();
}

// Caches the rounded background and its brush so that painting need not recreate them. Both are in
// widget coordinates and must be rebuilt whenever the size changes. The accent colour is also read
// here, not at paint time.
void TonalLevelBar::rebuild()
{
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    m_back = QPainterPath();
    m_back.addRoundedRect(bounds, 5, 5);
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    if (TonalBoardMath::isExposure(m_section)) {
        gradient.setColorAt(0, withAlpha(Qt::white, 0.22));
        gradient.setColorAt(1, withAlpha(Qt::black, 0.40));
    } else {
        gradient.setColorAt(0, withAlpha(AppStyle::colors().accent, 0.35));
        gradient.setColorAt(1, withAlpha(Qt::gray, 0.15));
    }
    m_fill = QBrush(gradient);
}

void TonalLevelBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void TonalLevelBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    painter.fillPath(m_back, m_fill);
    // Guide lines are 1 pixel thick and centred by the half-pixel offset: at width 48 the vertical
    // one covers x from 23.5 to 24.5. They are drawn before the thumb so that it lies on top.
    painter.fillRect(QRectF(w * 0.5 - 0.5, 0, 1, h), withAlpha(Qt::white, 0.20));
    painter.fillRect(QRectF(0, h * 0.5 - 0.5, w, 1), withAlpha(Qt::white, 0.40));

    // Worked out from the current size at each paint, so a resize moves the thumb without a new
    // level.
    const QPointF centre = TonalBoardMath::thumbCenter(QSizeF(w, h), m_level);
    const double radius = thumbDiameter * 0.5;
    painter.setPen(QPen(withAlpha(Qt::white, 0.80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius + 2, radius + 2);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(m_thumbFill);
    painter.drawEllipse(centre, radius, radius);
}

// Hands the level to the owner and leaves m_level alone. Without a callback nothing happens, and
// the thumb stays where it is.
void TonalLevelBar::report(double level)
{
    if (onLevel)
        onLevel(level);
}

void TonalLevelBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // The press itself sets a level, so the thumb can jump to the pointer before any movement.
    // Only the vertical position counts.
    report(TonalBoardMath::levelAt(height(), event->position().y()));
}

void TonalLevelBar::mouseMoveEvent(QMouseEvent* event)
{
    // Move events carry the held buttons in buttons(), not button(). Qt keeps sending moves to the
    // pressed widget, so y can be negative or beyond the height here, and it is passed on as it
    // is.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        report(TonalBoardMath::levelAt(height(), event->position().y()));
}

void TonalLevelBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton)
        m_dragging = false;
}

// Qt sends press, release, double click, release. The first press has already reported the level
// under the pointer, and this then replaces it with 0. With m_dragging cleared, moving while the
// second click is held does not pull the level off 0 again.
void TonalLevelBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    report(0);
}

// ---- board ----

TonalAdjustmentBoard::TonalAdjustmentBoard(EditorBinding<VideoColorWheels> value, ColorControlSection section,
                                           QWidget* parent)
    : QWidget(parent)
    , m_value(std::move(value))
    , m_section(section)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* ranges = new QHBoxLayout;
    ranges->setSpacing(12);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Takes the caption size but keeps the fixed-width face, so digits line up as values change.
    digits.setPixelSize(AppStyle::font(AppStyle::TextStyle::caption).pixelSize());
    for (VideoTonalRange range : allCases<VideoTonalRange>()) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(8);

        auto* heading = new QLabel(title(range), this);
        AppStyle::setTextStyle(heading, AppStyle::TextStyle::caption);
        heading->setAlignment(Qt::AlignHCenter);
        stack->addWidget(heading);

        auto* bar = new TonalLevelBar(section, range, this);
        // The range is captured by value because the loop variable is gone when the callback runs.
        // The bar is a child of the board, so capturing this is sound.
        bar->onLevel = [this, range](double level) { setLevel(range, level); };
        // These functions read the binding when called, so assistive tools get the current value,
        // and a step starts from the level at that moment. Steps take the same setLevel route as a
        // drag.
        AccessibleValue::attach(
            bar,
            {[this, range] { return TonalBoardMath::barAccessibleValue(m_value.value(), m_section, range); },
             {},
             [this, range] { setLevel(range, level(range) + TonalBoardMath::levelStep); },
             [this, range] { setLevel(range, level(range) - TonalBoardMath::levelStep); },
             QAccessible::Slider});
        // Named after the description is attached, so the first interface made is the described one.
        bar->setAccessibleName(TonalBoardMath::barAccessibleName(section, range));
        stack->addWidget(bar);

        auto* fieldRow = new QHBoxLayout;
        fieldRow->setSpacing(3);
        fieldRow->addStretch(1);
        auto* field = new NumberField(this);
        field->setFont(digits);
        field->setFractionDigits(0, 2);
        field->setMinimumWidth(fieldMinimumWidth);
        field->setMaximumWidth(fieldMaximumWidth);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setPlaceholderText(TonalBoardMath::fieldTitle(section));
        field->setAccessibleName(TonalBoardMath::fieldAccessibleName(section));
        field->setObjectName(TonalBoardMath::fieldIdentifier(section, range));
        connect(field, &NumberField::committed, this, [this, range](double typed) {
            // No result means the typed number was not accepted; refresh then puts the stored
            // value back in the field.
            if (auto next = TonalBoardMath::withNumericValue(m_value.value(), m_section, range, typed))
                write(*next);
            else
                refresh();
        });
        fieldRow->addWidget(field);
        auto* unit = new QLabel(TonalBoardMath::unit(section), this);
        AppStyle::setTextStyle(unit, AppStyle::TextStyle::caption);
        AppStyle::setSecondary(unit);
        fieldRow->addWidget(unit);
        fieldRow->addStretch(1);
        stack->addLayout(fieldRow);

        ranges->addLayout(stack, 1);
        // refresh, bar and field work from this list, so a column must be added here to receive
        // values or be found. The refresh at the end of the constructor relies on the list being
        // full.
        m_columns.append({range, bar, field});
    }
    column->addLayout(ranges);

    m_help = new QLabel(TonalBoardMath::help(section), this);
    AppStyle::setTextStyle(m_help, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(m_help);
    m_help->setWordWrap(true);
    m_help->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_help);

    m_reset = new QPushButton(TonalBoardMath::resetTitle(section), this);
    AppStyle::setTextStyle(m_reset, AppStyle::TextStyle::caption);
    connect(m_reset, &QPushButton::clicked, this, [this] {
        // One write per range, each over the grade as it now reads.
        for (VideoTonalRange range : allCases<VideoTonalRange>())
            write(TonalBoardMath::withRangeReset(m_value.value(), m_section, range));
    });
    // The alignment keeps the button at its own width instead of stretching it across the board.
    column->addWidget(m_reset, 0, Qt::AlignHCenter);

    refresh();
}

// Reads from the binding, not from the bar, so it is right even if the grade changed since the
// last refresh.
double TonalAdjustmentBoard::level(VideoTonalRange range) const
{
    return TonalBoardMath::level(m_value.value(), m_section, range);
}

void TonalAdjustmentBoard::setLevel(VideoTonalRange range, double level)
{
    write(TonalBoardMath::withLevel(m_value.value(), m_section, range, level));
}

// Returns null for a range that has no column, as field does.
TonalLevelBar* TonalAdjustmentBoard::bar(VideoTonalRange range) const
{
    for (const Column& column : m_columns)
        if (column.range == range)
            return column.bar;
    return nullptr;
}

NumberField* TonalAdjustmentBoard::field(VideoTonalRange range) const
{
    for (const Column& column : m_columns)
        if (column.range == range)
            return column.field;
    return nullptr;
}

// The one place where the board stores a grade. Storing must come before refreshing, because
// refresh reads the binding back: if the binding keeps something other than what was passed, the
// controls show what it kept.
void TonalAdjustmentBoard::write(const VideoColorWheels& grade)
{
    m_value.setValue(grade);
    refresh();
}

void TonalAdjustmentBoard::refresh()
{
    // Read once for the whole pass, so the columns all show the same grade.
    const VideoColorWheels grade = m_value.value();
    for (const Column& column : m_columns) {
        column.bar->setLevel(TonalBoardMath::level(grade, m_section, column.range));
        column.field->setValue(TonalBoardMath::numericValue(grade, m_section, column.range));
    }
}
