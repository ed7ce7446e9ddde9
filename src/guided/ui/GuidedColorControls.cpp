/*
 * Builds three sliders bound to values of the design, a reset button and a note on exports. Slider
 * edits go through the bindings and the reset goes to the session; refresh() brings the sliders
 * back in line with the design afterwards.
 */
#include "guided/ui/GuidedColorControls.h"

#include "guided/GuidedEditorSession.h"
#include "guided/ui/GuidedSlider.h"
#include "guided/ui/GuidedStepLayout.h"

#include "ui/AppStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GuidedColorControls::GuidedColorControls(GuidedEditorSession& session, QWidget* parent) : QWidget(parent)
{
    auto* column = GuidedStepLayout::column(this);
    column->addWidget(
        AppStyle::styledLabel(QStringLiteral("5 · Light color adjustments"), AppStyle::TextStyle::headline, this));
    m_brightness = new GuidedSlider(QStringLiteral("Brightness"), session.designValue(&VideoDesign::brightness), -0.5,
                                    0.5, this);
    m_contrast = new GuidedSlider(QStringLiteral("Contrast"), session.designValue(&VideoDesign::contrast), 0.5, 2, this);
    m_saturation =
        new GuidedSlider(QStringLiteral("Saturation"), session.designValue(&VideoDesign::saturation), 0, 2, this);
    column->addWidget(m_brightness);
    column->addWidget(m_contrast);
    column->addWidget(m_saturation);
    auto* row = new QHBoxLayout;
    m_reset = new QPushButton(QStringLiteral("Reset color"), this);
    // The session itself is captured by reference, as the class keeps no member for it. It must
    // therefore outlive this widget.
    connect(m_reset, &QPushButton::clicked, this, [&session] { session.resetColor(); });
    row->addWidget(m_reset);
    row->addStretch(1);
    column->addLayout(row);
    auto* note = AppStyle::styledLabel(
        QStringLiteral("Exports are SDR H.264 with AAC audio. Source camera files stay untouched."),
        AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(note);
    column->addWidget(note);
}

// Each slider reads its own binding again, so no design needs to be passed. Needed after changes
// made elsewhere, such as a reset, for the sliders to show them.
void GuidedColorControls::refresh()
{
    m_brightness->refresh();
    m_contrast->refresh();
    m_saturation->refresh();
}
