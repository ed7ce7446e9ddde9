/*
 * Shows one plug-in slot's controls, which are built at run time from what a reading of the effect
 * reports. The state object does the reading and holds the values; its changed signal runs sync(),
 * which switches the progress and error rows and calls build() when the reported details differ
 * from those on screen. showValues() then puts the current values into the widgets that exist.
 * User choices go from the widgets to the state. m_controls and m_shown->parameters must keep the
 * same order and length, as values are matched to widgets by index.
 */
#include "inspector/ui/AudioPluginControls.h"

#include "inspector/ui/ClipInspectorParts.h"
#include "inspector/ui/EffectSlider.h"

#include "ui/AppStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClipInspectorParts;

AudioPluginControls::AudioPluginControls(EditorBinding<AudioPluginSlot> slot, AudioPluginControlsState::Inspect inspect,
                                         QWidget* parent)
    : InspectorControl(parent)
    , m_state(new AudioPluginControlsState(std::move(slot), std::move(inspect), this))
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing);
    m_column->setAlignment(Qt::AlignTop);

    m_progress = new QWidget(this);
    auto* progressRow = new QHBoxLayout(m_progress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(AppStyle::Spacing::small);
    auto* busy = new QProgressBar(m_progress);
    // An equal minimum and maximum of 0 is Qt's way to ask for a busy bar without a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(48, 8);
    busy->setAccessibleName(QStringLiteral("Reading effect controls…"));
    progressRow->addWidget(busy, 0, Qt::AlignVCenter);
    progressRow->addWidget(AppStyle::styledLabel(QStringLiteral("Reading effect controls…"),
                                                 AppStyle::TextStyle::caption, m_progress),
                           1);
    m_column->addWidget(m_progress);

    m_errorRow = new QWidget(this);
    auto* errorColumn = new QVBoxLayout(m_errorRow);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    errorColumn->setSpacing(AppStyle::Spacing::small);
    // The worker's message is outside text: plain, wrapped, in red.
    m_error = AppStyle::styledLabel(QString(), AppStyle::TextStyle::caption, m_errorRow);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().destructive.name()));
    errorColumn->addWidget(m_error);
    m_tryAgain = smallButton(QStringLiteral("Try again"), m_errorRow);
    connect(m_tryAgain, &QPushButton::clicked, m_state, &AudioPluginControlsState::tryAgain);
    errorColumn->addWidget(m_tryAgain, 0, Qt::AlignLeft);
    m_column->addWidget(m_errorRow);

    connect(m_state, &AudioPluginControlsState::changed, this, &AudioPluginControls::sync);
    // Sets the first visibility of the progress and error rows, which would otherwise both appear.
    // Both rows must exist by now.
    sync();
}

// Runs each time the widget is shown, not just the first time, so start() must accept repeated
// calls.
void AudioPluginControls::showEvent(QShowEvent* event)
{
    InspectorControl::showEvent(event);
    m_state->start();
}

void AudioPluginControls::refresh()
{
    m_state->sync();
    // Called directly so that the widgets are set from the state even when its sync() emits no
    // change. If it did emit one, this second pass merely sets the same values again.
    showValues();
}

void AudioPluginControls::sync()
{
    m_progress->setVisible(m_state->loading());
    m_errorRow->setVisible(m_state->error().has_value());
    m_error->setText(m_state->error().value_or(QString()));
    // A change of value alone leaves the details equal and the widgets in place. Rebuilding on
    // every change would replace a slider while the user is dragging it.
    if (m_state->details() != m_shown)
        build();
    showValues();
}

void AudioPluginControls::build()
{
    // The old section may be the sender of the change that got here: it goes on the next turn.
    if (m_details) {
        // Hidden at once, since the deletion waits for the event loop and the old section would
        // otherwise stand beside the new one until then.
        m_details->hide();
        m_details->deleteLater();
    }
    // The old widgets are about to be deleted, so no member may still point to them. The accessors
    // and showValues() rely on null here.
    m_details = nullptr;
    m_presets = nullptr;
    m_noControls = nullptr;
    m_reset = nullptr;
    m_controls.clear();
    // Stored before the early return, so that losing the details also clears the section and the
    // next comparison in sync() is against the right value.
    m_shown = m_state->details();
    if (!m_shown)
        return;

    m_details = new QWidget(this);
    auto* column = new QVBoxLayout(m_details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    if (!m_shown->presets.isEmpty()) {
        m_presets = picker(QStringLiteral("Preset"), m_details);
        m_presets->addItems(m_state->presetTitles());
        // activated comes from the user's choice alone, so setting the index in showValues() does
        // not choose a preset.
        connect(m_presets, &QComboBox::activated, m_state, &AudioPluginControlsState::choosePreset);
        // picker() places the box inside a parent that also holds its title, so the parent goes
        // into the layout.
        column->addWidget(m_presets->parentWidget());
    }
    if (m_shown->parameters.isEmpty()) {
        m_noControls = note(QStringLiteral("This effect has no published numeric controls."), m_details);
        column->addWidget(m_noControls);
    }
    AudioPluginControlsState* state = m_state;
    for (const AudioPluginParameter& parameter : m_shown->parameters) {
        switch (AudioPluginControlsState::kindOf(parameter)) {
        case AudioPluginControlsState::ControlKind::picker: {
            QComboBox* box = picker(parameter.name, m_details);
            // The name is the effect's own: plain text.
            if (auto* title = box->parentWidget()->findChild<QLabel*>())
                title->setTextFormat(Qt::PlainText);
            // Items are added in the order of the values, which makes the index sent to
            // chooseItem() an index into that list. The optional must be set for any parameter of
            // the picker kind.
            for (const QString& name : *parameter.values)
                box->addItem(name);
            box->setProperty("outsideText", true);
            connect(box, &QComboBox::activated, state,
                    [state, parameter](int item) { state->chooseItem(parameter, item); });
            column->addWidget(box->parentWidget());
            m_controls.append(box);
            break;
        }
        case AudioPluginControlsState::ControlKind::slider: {
            auto* slider = new EffectSlider(
                parameter.name,
                {[state, parameter] { return state->currentValue(parameter); },
                 [state, parameter](const double& value) { state->setValue(parameter, value); }},
                {double(parameter.minimum), double(parameter.maximum)}, EffectSlider::LabelText::outside, m_details);
            column->addWidget(slider);
            m_controls.append(slider);
            break;
        }
        // The null keeps the indexes aligned: slider, none, picker gives {slider, null, box}, so
        // parameter 2 still finds its box.
        case AudioPluginControlsState::ControlKind::none: m_controls.append(nullptr); break;
        }
    }
    m_reset = smallButton(QStringLiteral("Reset parameters"), m_details);
    connect(m_reset, &QPushButton::clicked, m_state, &AudioPluginControlsState::resetParameters);
    column->addWidget(m_reset, 0, Qt::AlignLeft);
    m_column->addWidget(m_details);
    // A child added to a parent already on screen starts hidden, so it is shown explicitly.
    m_details->show();
}

void AudioPluginControls::showValues()
{
    if (!m_shown)
        return;
    if (m_presets) {
        // Blocks currentIndexChanged, as showing a stored value is not a choice by the user.
        const QSignalBlocker quiet(m_presets);
        m_presets->setCurrentIndex(m_state->presetIndex());
    }
    for (qsizetype i = 0; i < m_controls.size() && i < m_shown->parameters.size(); ++i) {
        const AudioPluginParameter& parameter = m_shown->parameters[i];
        // For a null entry both casts give null, so a parameter without a control is passed over.
        if (auto* slider = qobject_cast<EffectSlider*>(m_controls[i])) {
            slider->refresh();
        } else if (auto* box = qobject_cast<QComboBox*>(m_controls[i])) {
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(
                AudioPluginControlsState::shownItem(parameter, m_state->currentValue(parameter)).value_or(-1));
        }
    }
}
