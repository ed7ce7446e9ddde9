/*
 * Draws two peak levels as vertical bars, each with a marker for its held peak. setValues() stores
 * the numbers and asks for a repaint, resizeEvent() prepares the gradient both bars share, and
 * paintEvent() draws each channel with barRect() and paintBar(). MixerControls turns levels into
 * bar fractions and marker positions, so the scale itself is not decided here.
 */
#include "inspector/ui/MixerLevelMeter.h"

#include "inspector/MixerControls.h"

#include "ui/AccessibleValue.h"
#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor yellow(255, 204, 0);

} // namespace

MixerLevelMeter::MixerLevelMeter(QWidget* parent) : QWidget(parent)
{
    // The accessible value is read from the held peaks, not from the faster moving levels, at the
    // moment it is asked for.
    AccessibleValue::attach(this, {[this] { return MixerControls::meterValueText(m_held.maximum()); },
                                   {},
                                   {},
                                   {},
                                   QAccessible::Indicator});
    setAccessibleName(QStringLiteral("Stereo sample peak meter"));
    creatorHelp(this, helpText());
}

QString MixerLevelMeter::helpText()
{
    return QStringLiteral("Timeline sample peaks · dBFS · after track effects and fader. Master includes summed "
                          "audio and master effects. Red indicates 0 dBFS or above. These are timeline levels, not "
                          "an audio-interface meter.");
}

void MixerLevelMeter::setValues(VideoStereoPeak levels, VideoStereoPeak held)
{
    if (m_levels == levels && m_held == held)
        return;
    m_levels = levels;
    m_held = held;
    update();
}

QRectF MixerLevelMeter::barRect(int channel) const
{
    // At width 18 with a gap of 2 each bar is 8 wide and the right one starts at 10. A widget
    // narrower than the gap gets bars of width 0, not negative ones.
    const double barWidth = std::max(0.0, (width() - barGap) / 2.0);
    return {channel == 0 ? 0.0 : barWidth + barGap, 0.0, barWidth, double(height())};
}

void MixerLevelMeter::resizeEvent(QResizeEvent* event)
{
    // The colour at a height never depends on the level: the gradient spans the bar.
    m_gradient = QLinearGradient(0, height(), 0, 0);
    const AppStyle::Colors& colours = AppStyle::colors();
    m_gradient.setColorAt(0, colours.green);
    // Green holds for the lowest third, then blends to yellow at two thirds and to red at the top.
    m_gradient.setColorAt(1.0 / 3, colours.green);
    m_gradient.setColorAt(2.0 / 3, yellow);
    m_gradient.setColorAt(1, colours.red);
    QWidget::resizeEvent(event);
}

void MixerLevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBar(painter, barRect(0), m_levels.left, m_held.left);
    paintBar(painter, barRect(1), m_levels.right, m_held.right);
}

void MixerLevelMeter::paintBar(QPainter& painter, const QRectF& bar, double level, double held) const
{
    painter.save();
    // The clip keeps fill and marker inside this channel's rectangle; save() and restore() stop it
    // from affecting the next bar.
    painter.setClipRect(bar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 115));
    painter.drawRoundedRect(bar, 2, 2);

    const double filled = bar.height() * MixerControls::meterFraction(level);
    // The gradient is in widget coordinates, so a short fill uncovers only its lower colours: a
    // fraction of 0.25 on a height of 112 fills 28 px, all of it green.
    if (filled > 0)
        painter.fillRect(QRectF(bar.left(), bar.bottom() - filled, bar.width(), filled), m_gradient);

    const MixerControls::HeldMarker marker = MixerControls::heldMarker(held, bar.height());
    if (marker.visible) {
        const QColor colour = marker.red ? AppStyle::colors().red : QColor(255, 255, 255, 204);
        // The marker's bottom is measured upwards from the bar's foot while y grows downwards,
        // hence the subtractions.
        painter.fillRect(QRectF(bar.left(), bar.bottom() - marker.bottom - marker.height, bar.width(), marker.height),
                         colour);
    }
    painter.restore();
}
