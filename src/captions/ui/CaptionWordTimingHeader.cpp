/*
 * Lays out a title, a hint and the zoom controls in one row. The buttons and the slider ask the
 * workspace state to change the zoom, and its view signal brings the result back through
 * refresh(). The zoom is held by the state, so the slider also follows changes made elsewhere.
 */
#include "captions/ui/CaptionWordTimingHeader.h"

#include "captions/CaptionTimingWorkspaceState.h"
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

QToolButton* zoomButton(const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(SymbolIcons::icon(symbol, 16));
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setAutoRaise(true);
    return button;
}

} // namespace

CaptionWordTimingHeader::CaptionWordTimingHeader(CaptionTimingWorkspaceState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_title = new QLabel(QStringLiteral("Word timing"), this);
    AppStyle::setTextStyle(m_title, AppStyle::TextStyle::headline);
    row->addWidget(m_title);
    m_hint = new QLabel(QStringLiteral("Drag a word to move it; drag its edges to trim."), this);
    AppStyle::setSecondary(m_hint);
    row->addWidget(m_hint);
    row->addStretch(1);
    m_zoomOut = zoomButton(QStringLiteral("minus.magnifyingglass"), QStringLiteral("Zoom out"), this);
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { m_state.zoomOut(); });
    row->addWidget(m_zoomOut);
    m_slider = new QSlider(Qt::Horizontal, this);
    // Set before the signal is connected, because fitting the slider's value into the range can
    // emit a change that would overwrite the current zoom.
    m_slider->setRange(int(CaptionTimingWorkspaceState::minimumZoom), int(CaptionTimingWorkspaceState::maximumZoom));
    m_slider->setFixedWidth(120);
    m_slider->setAccessibleName(QStringLiteral("Zoom"));
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { m_state.setZoom(value); });
    row->addWidget(m_slider);
    m_zoomIn = zoomButton(QStringLiteral("plus.magnifyingglass"), QStringLiteral("Zoom in"), this);
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { m_state.zoomIn(); });
    row->addWidget(m_zoomIn);

    connect(&state, &CaptionTimingWorkspaceState::viewChanged, this, &CaptionWordTimingHeader::refresh);
    // Shows the present zoom at once; otherwise the slider would rest at its minimum until the
    // view first changes.
    refresh();
}

void CaptionWordTimingHeader::refresh()
{
    const int value = int(std::lround(m_state.zoom()));
    if (m_slider->value() != value) {
        // The slider holds whole numbers while the zoom may not: 72.6 is shown as 73. Without the
        // blocker, that 73 would go back to the state and replace the 72.6.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(value);
    }
}
