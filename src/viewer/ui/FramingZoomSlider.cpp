/*
 * Turns slider moves into writes of a framing's zoom and shows the zoom as text beside the slider.
 * The slider counts in hundredths while the framing holds a plain factor. A drag runs `begin`,
 * `write` for each move, then `end`; meanwhile the draft supplies the shown zoom instead of the
 * binding. A move without a drag, such as an arrow key, writes without calling `onEditing`.
 */
#include "viewer/ui/FramingZoomSlider.h"

#include "ui/AppStyle.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// Hundredths of a zoom step.
int steps(double zoom)
{
    // Rounded, not truncated: 1.15 * 100 comes out just under 115 in floating point. A zoom of 7
    // gives 500.
    return int(std::lround(std::clamp(zoom, FramingZoomSlider::minimumZoom, FramingZoomSlider::maximumZoom) * 100));
}

} // namespace

FramingZoomSlider::FramingZoomSlider(FramingControlBinding frame, std::function<void(bool)> onEditing, QWidget* parent)
    : QWidget(parent), m_frame(std::move(frame)), m_onEditing(std::move(onEditing)),
      m_slider(new QSlider(Qt::Horizontal, this)), m_value(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("Zoom"), this);
    title->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    layout->addWidget(title, 0, Qt::AlignVCenter);

    // Set before the signals are connected: raising the minimum moves the slider from 0 to 10,
    // which would otherwise write a zoom of 0.1.
    m_slider->setRange(steps(minimumZoom), steps(maximumZoom));
    m_slider->setAccessibleName(tr("Footage zoom"));
    layout->addWidget(m_slider, 1, Qt::AlignVCenter);

    m_value->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_value->setFixedWidth(52);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_value, 0, Qt::AlignVCenter);

    connect(m_slider, &QSlider::sliderPressed, this, &FramingZoomSlider::begin);
    connect(m_slider, &QSlider::sliderReleased, this, &FramingZoomSlider::end);
    connect(m_slider, &QSlider::valueChanged, this, &FramingZoomSlider::write);
    refresh();
}

FramingZoomSlider::~FramingZoomSlider()
{
    disappear();
}

double FramingZoomSlider::shownZoom() const
{
    return m_draft.value_or(m_frame.get().zoom);
}

void FramingZoomSlider::refresh()
{
    const double zoom = shownZoom();
    // `setValue` emits `valueChanged` at once; the flag makes `write` ignore it, so showing a zoom
    // does not write the rounded value back.
    m_syncing = true;
    m_slider->setValue(steps(zoom));
    m_syncing = false;
    m_value->setText(QString::asprintf("%.2f×", zoom));
}

void FramingZoomSlider::begin()
{
    if (m_active)
        return;
    m_active = true;
    m_draft = m_frame.get().zoom;
    m_onEditing(true);
}

void FramingZoomSlider::end()
{
    if (!m_active)
        return;
    m_onEditing(false);
    m_active = false;
    m_draft.reset();
    refresh();
}

void FramingZoomSlider::write(int value)
{
    if (m_syncing)
        return;
    const double zoom = std::clamp(value / 100.0, minimumZoom, maximumZoom);
    if (m_active)
        m_draft = zoom;
    VideoFraming framing = m_frame.get();
    framing.zoom = zoom;
    m_frame.set(framing);
    refresh();
}

void FramingZoomSlider::disappear()
{
    if (!m_active)
        return;
    // Cleared before the callback, so a hide or release arriving from inside it finds nothing to
    // finish.
    m_active = false;
    m_draft.reset();
    m_onEditing(false);
}

void FramingZoomSlider::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    disappear();
}
