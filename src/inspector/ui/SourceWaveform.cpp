/*
 * Draws a list of peaks as vertical lines around the middle of the widget. New peaks, a new scale
 * or a resize rebuild the stored path, and paintEvent only strokes it.
 */
#include "inspector/ui/SourceWaveform.h"

#include "ui/AppStyle.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

SourceWaveform::SourceWaveform(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Loading source waveform"));
}

void SourceWaveform::setPeaks(const QList<float>& peaks)
{
    if (peaks == m_peaks)
        return;
    m_peaks = peaks;
    // Empty peaks are announced as still loading, the same name the constructor sets.
    setAccessibleName(m_peaks.isEmpty() ? QStringLiteral("Loading source waveform")
                                        : QStringLiteral("Source channel waveform"));
    rebuild();
}

void SourceWaveform::setScale(float scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    rebuild();
}

void SourceWaveform::setChannelEnabled(bool enabled)
{
    if (enabled == m_channelEnabled)
        return;
    m_channelEnabled = enabled;
    // The enabled flag changes just the colour, so the path is kept.
    update();
}

QColor SourceWaveform::strokeColor() const
{
    if (m_channelEnabled)
        return AppStyle::colors().green;
    QColor dimmed = AppStyle::colors().secondaryText;
    dimmed.setAlphaF(0.4f);
    return dimmed;
}

QPainterPath SourceWaveform::pathFor(const QList<float>& peaks, float scale, const QSizeF& size)
{
    QPainterPath path;
    const qsizetype count = peaks.size();
    // A scale of zero or less would make the division below meaningless, so nothing is drawn.
    if (count == 0 || scale <= 0)
        return path;
    const double width = size.width();
    const double height = size.height();
    for (qsizetype i = 0; i < count; ++i) {
        const double x = width * (double(i) + 0.5) / double(count);
        // With height 25, scale 1 and peak 0.5, half is 6.25 and the line runs from 6.25 to 18.75.
        // A silent peak still gives a line one unit high.
        const double half = std::max(height * (double(peaks[i]) / double(scale)) * 0.5, 0.5);
        path.moveTo(x, height / 2 - half);
        path.lineTo(x, height / 2 + half);
    }
    return path;
}

void SourceWaveform::rebuild()
{
    m_path = pathFor(m_peaks, m_scale, QSizeF(size()));
    update();
}

void SourceWaveform::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void SourceWaveform::paintEvent(QPaintEvent*)
{
    if (m_path.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(m_path, QPen(strokeColor(), 1));
}
