/*
 * Draws a sample caption as a function of the clock's time. The timer only asks for repaints;
 * paintEvent() gets the state of the moment from presentation(), the laid-out text from layout(),
 * and then moves, turns and scales the painter. No frame is counted, so a late tick skips ahead
 * instead of slowing the loop. Showing, hiding and a change of style all go through syncTimer(),
 * which alone starts and stops the timer.
 */
#include "captions/ui/CaptionStylePreview.h"

#include "model/CaptionAnimation.h"

#include "base/Clock.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextLine>

#include <cmath>

namespace {

// A fixed starting point makes the phase depend on the clock alone, so previews sharing a clock
// run in step.
const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());

} // namespace

CaptionStylePreview::CaptionStylePreview(CaptionStyle style, QWidget* parent)
    : CaptionStylePreview(style, Clock::system(), parent)
{
}

// The clock is kept by reference and must outlive the widget. The font and alignment are set here
// once, which is why layout() need not include them in its cache key.
CaptionStylePreview::CaptionStylePreview(CaptionStyle style, const Clock& clock, QWidget* parent)
    : QWidget(parent), m_style(style), m_clock(clock)
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    setAccessibleName(rawValue(style) + QStringLiteral(" caption preview"));
    QFont font = QApplication::font();
    font.setPixelSize(24);
    font.setWeight(QFont::Black);
    m_layout.setFont(font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    m_layout.setTextOption(option);
}

void CaptionStylePreview::setStyle(CaptionStyle style)
{
    if (m_style == style)
        return;
    m_style = style;
    setAccessibleName(rawValue(style) + QStringLiteral(" caption preview"));
    // A change to or from `clean` stops or starts the timer; update() then paints the new style
    // even when no timer runs.
    syncTimer();
    update();
}

VideoTitle CaptionStylePreview::sample(CaptionStyle style)
{
    VideoTitle title;
    title.isCaption = true;
    title.captionStyle = style;
    title.text = QStringLiteral("Create once. Share everywhere.");
    title.start = 0;
    title.end = loop;
    return title;
}

double CaptionStylePreview::loopTime() const
{
    const double seconds = double(referenceDate.msecsTo(m_clock.now())) / 1000.0;
    const double t = std::fmod(seconds, loop);
    // fmod keeps the sign of its first operand: 5.0 s gives 0.2, while -0.4 s, before the
    // reference date, gives -0.4 and becomes 2.0.
    return t < 0 ? t + loop : t;
}

CaptionPresentation CaptionStylePreview::presentation() const
{
    return CaptionAnimation::presentation(sample(m_style), loopTime());
}

QSize CaptionStylePreview::sizeHint() const
{
    return {320, 120};
}

const QTextLayout& CaptionStylePreview::layout(const QString& text, std::optional<qsizetype> highlight, int width)
{
    // The stored width starts at -1 and paintEvent() passes at least 1, so its first call always
    // lays the text out.
    if (text == m_laidText && highlight == m_laidHighlight && width == m_laidWidth)
        return m_layout;
    m_laidText = text;
    m_laidHighlight = highlight;
    m_laidWidth = width;

    // The words joined by one blank, each white but the highlighted one, which is orange.
    const QList<QString> words = CaptionAnimation::tokens(text);
    QString joined;
    QList<QTextLayout::FormatRange> colours;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            joined += QLatin1Char(' ');
        QTextLayout::FormatRange range;
        // Taken after the blank is added, so the blank belongs to no range: "Create" covers 0 to 5
        // and a following "once." starts at 7.
        range.start = int(joined.size());
        range.length = int(words[i].size());
        // An empty `highlight` equals no index, which leaves every word white.
        range.format.setForeground(highlight == i ? QColor(255, 149, 0) : QColor(Qt::white));
        colours.append(range);
        joined += words[i];
    }
    m_layout.clearLayout();
    m_layout.setText(joined);
    m_layout.setFormats(colours);
    m_layout.beginLayout();
    double y = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout.endLayout();
    return m_layout;
}

void CaptionStylePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(shape);
    painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(0.85 * 255))));

    const CaptionPresentation shown = presentation();
    // Leaves 8 pixels on each side, so 320 gives 304; the floor of 1 keeps the line width positive
    // in a tiny widget.
    const int width = std::max(1, this->width() - 16);
    const QTextLayout& text = layout(shown.title.text, shown.highlight, width);
    const QRectF box = text.boundingRect();
    // Offsets are fractions of a fixed 320 by 180 area, whatever the widget's size: x = 0.1 moves
    // the text 32 pixels. Translating first puts the origin at the text's centre, so the rotation
    // and scaling below turn and grow it in place.
    painter.translate(QPointF(this->width() / 2.0 + shown.x * 320, this->height() / 2.0 + shown.y * 180));
    painter.rotate(shown.rotation);
    painter.scale(shown.scale, shown.scale);
    text.draw(&painter, QPointF(-width / 2.0, -box.height() / 2.0));
}

void CaptionStylePreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncTimer();
}

void CaptionStylePreview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    syncTimer();
}

void CaptionStylePreview::syncTimer()
{
    if (isVisible() && m_style != CaptionStyle::clean)
        m_timer.start();
    else
        m_timer.stop();
}
