/*
 * Draws a motion timeline strip and turns presses and drags on it into seek times. The setters
 * compare the new value with the stored one and redo just the work it affects: shapes for keys,
 * texts for the bounds or the key count, a narrow repaint for the playhead. Painting then uses the
 * cached paths and prepared texts, with the playhead computed fresh from position, range and frame
 * rate. A scrub reports a time through the callback and leaves the stored position alone, so the
 * playhead moves once the owner calls setPosition().
 */
#include "motion/ui/CreatorMotionKeyStrip.h"

#include "ui/AppStyle.h"

#include <QEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

namespace Geometry = CreatorMotionKeyStripGeometry;

namespace {

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

CreatorMotionKeyStrip::CreatorMotionKeyStrip(QList<TitleMotionKeyframe> keys, Range range, double position, int fps,
                                             std::function<void(double)> seek, QWidget* parent)
    : QWidget(parent), m_keys(std::move(keys)), m_range(range), m_position(position), m_fps(fps),
      m_seek(std::move(seek))
{
    setFixedHeight(int(Geometry::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Animation timeline; drag to scrub motion points"));
    setCursor(Qt::PointingHandCursor);
    m_labelFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Relies on the caption font being sized in pixels: pixelSize() gives -1 for a font sized in
    // points.
    m_labelFont.setPixelSize(AppStyle::font(AppStyle::TextStyle::caption).pixelSize() - 1);
    for (QStaticText* label : {&m_lower, &m_count, &m_upper})
        label->setTextFormat(Qt::PlainText);
    rebuildShapes();
    rebuildLabels();
}

void CreatorMotionKeyStrip::setKeys(const QList<TitleMotionKeyframe>& keys)
{
    if (keys == m_keys)
        return;
    // Compared before m_keys is replaced; the texts depend on the number of keys, not on where
    // they lie.
    const bool counted = keys.size() != m_keys.size();
    m_keys = keys;
    rebuildShapes();
    if (counted)
        rebuildLabels();
    update();
}

// The shapes stay as they are: marks sit at each key's fraction of the strip, whatever the bounds.
// The playhead does depend on the range and is recomputed when painted.
void CreatorMotionKeyStrip::setRange(Range range)
{
    if (range == m_range)
        return;
    m_range = range;
    rebuildLabels();
    update();
}

void CreatorMotionKeyStrip::setPosition(double position)
{
    if (position == m_position)
        return;
    // Taken before m_position changes, so that the repainted area covers both the old playhead, to
    // erase it, and the new one.
    const QRectF before = playheadRect();
    m_position = position;
    update(before.united(playheadRect()).toAlignedRect().adjusted(-1, 0, 1, 0));
}

void CreatorMotionKeyStrip::setFps(int fps)
{
    if (fps == m_fps)
        return;
    m_fps = fps;
    update();
}

QRectF CreatorMotionKeyStrip::playheadRect() const
{
    const double centre = Geometry::x(Geometry::playheadFraction(m_position, m_range, m_fps), width());
    return {centre - Geometry::playheadWidth / 2, Geometry::playheadY - Geometry::playheadHeight / 2,
            Geometry::playheadWidth, Geometry::playheadHeight};
}

QSize CreatorMotionKeyStrip::sizeHint() const
{
    return {400, int(Geometry::height)};
}

QSize CreatorMotionKeyStrip::minimumSizeHint() const
{
    return {120, int(Geometry::height)};
}

void CreatorMotionKeyStrip::rebuildShapes()
{
    const double w = width();
    m_background = QPainterPath();
    m_background.addRoundedRect(QRectF(0, 0, w, Geometry::height), Geometry::cornerRadius, Geometry::cornerRadius);

    m_ticks = QPainterPath();
    for (int tick = 0; tick < Geometry::tickCount; ++tick) {
        // Dividing by tickCount - 1 puts the first tick at fraction 0 and the last at 1; it needs
        // a count of at least two.
        const double x = Geometry::x(tick / double(Geometry::tickCount - 1), w);
        m_ticks.moveTo(x, Geometry::tickTop);
        m_ticks.lineTo(x, Geometry::tickBottom);
    }

    m_marks = QPainterPath();
    const double half = Geometry::markSize / 2;
    for (const TitleMotionKeyframe& key : m_keys) {
        const double x = Geometry::x(key.fraction, w);
        // For a side of 5, half is 2.5 and reach about 3.54, so the diamond is about 7.07 wide and
        // high.
        const double y = Geometry::markY;
        // A 5 × 5 square turned by 45°: its corners lie half a diagonal from the centre.
        const double reach = half * M_SQRT2;
        m_marks.moveTo(x, y - reach);
        m_marks.lineTo(x + reach, y);
        m_marks.lineTo(x, y + reach);
        m_marks.lineTo(x - reach, y);
        m_marks.closeSubpath();
    }
}

void CreatorMotionKeyStrip::rebuildLabels()
{
    m_lower.setText(Geometry::boundText(m_range.lower));
    m_count.setText(Geometry::countText(m_keys.size()));
    m_upper.setText(Geometry::boundText(m_range.upper));
    // Lays the texts out ahead of painting with the font paintEvent() sets. The size() calls that
    // place the count and the upper bound there depend on this layout.
    for (QStaticText* label : {&m_lower, &m_count, &m_upper})
        label->prepare(QTransform(), m_labelFont);
}

void CreatorMotionKeyStrip::paintEvent(QPaintEvent*)
{
    const AppStyle::Colors& colours = AppStyle::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(m_background, withAlpha(colours.text, 0.055));
    painter.strokePath(m_ticks, QPen(withAlpha(colours.secondaryText, 0.5), 1));
    painter.fillPath(m_marks, withAlpha(colours.cyan, 0.8));
    painter.fillRect(playheadRect(), colours.orange);

    painter.setFont(m_labelFont);
    painter.setPen(isEnabled() ? colours.secondaryText : colours.disabledText);
    const double top = Geometry::labelOffset;
    const double left = Geometry::margin;
    const double right = width() - Geometry::margin;
    painter.drawStaticText(QPointF(left, top), m_lower);
    // Centres the count between the margins: with left 10, right 390 and a text 40 wide it starts
    // at 180 and ends at 220.
    painter.drawStaticText(QPointF((left + right - m_count.size().width()) / 2, top), m_count);
    painter.drawStaticText(QPointF(right - m_upper.size().width(), top), m_upper);
}

void CreatorMotionKeyStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuildShapes();
}

void CreatorMotionKeyStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void CreatorMotionKeyStrip::scrub(double x)
{
    // Calling an empty std::function would throw, so a strip without a callback ignores scrubbing.
    if (m_seek)
        m_seek(Geometry::scrubTime(x, width(), m_range, m_fps));
}

void CreatorMotionKeyStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    scrub(event->position().x());
}

void CreatorMotionKeyStrip::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button() of its own; buttons() tells what is held. Qt keeps sending
    // moves to the pressed widget, so x can be negative or beyond width().
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    scrub(event->position().x());
}
