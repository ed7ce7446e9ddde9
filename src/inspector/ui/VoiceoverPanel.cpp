/*
 * Builds the recording controls and keeps them in step with one recorder. Clicks go to the
 * recorder; its signals lead to refresh(), which takes a new VoiceoverPanelState and writes it to
 * the widgets. The selected microphone is saved when the recorder reports a different one and
 * handed back to the recorder when the panel is shown. Hiding or destroying the panel stops a take
 * with false, while the stop button passes true.
 */
#include "inspector/ui/VoiceoverPanel.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include "base/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString savedInputKey = QStringLiteral("manager.voiceoverInputUID");
// The progress bar takes whole numbers, so a level from 0.0 to 1.0 is spread over this many steps.
constexpr int levelSteps = 1000;
constexpr int levelTextWidth = 50;

QLabel* line(const QString& text, QWidget* parent)
{
    QLabel* label = AppStyle::styledLabel(text, AppStyle::TextStyle::caption, parent);
    AppStyle::setSecondary(label);
    return label;
}

} // namespace

// m_defaults is worked out from m_setup, not from the parameter, which has been moved from by
// then. This relies on m_setup being declared before m_defaults in the class.
VoiceoverPanel::VoiceoverPanel(Setup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup)), m_defaults(m_setup.defaults ? m_setup.defaults : &UserDefaults::standard())
{
    m_recorder = m_setup.makeRecorder ? m_setup.makeRecorder() : std::make_unique<VoiceoverRecorder>();
    // Read before the signals are connected, so the recorder's initial selection counts as already
    // known and noteSelection() writes only later changes.
    m_seenSelection = m_recorder->selectedInput();

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(AppStyle::Spacing::medium);
    stack->setAlignment(Qt::AlignTop);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(AppStyle::Spacing::small / 2 + 2);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("mic.fill"), 16).pixmap(16, 16));
    heading->addWidget(symbol);
    auto* title = new QLabel(tr("Voiceover"), this);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::headline);
    heading->addWidget(title);
    heading->addStretch(1);
    stack->addLayout(heading);

    auto* inputRow = new QHBoxLayout;
    auto* inputTitle = new QLabel(tr("Microphone"), this);
    inputRow->addWidget(inputTitle);
    m_microphones = new QComboBox(this);
    m_microphones->setAccessibleName(tr("Microphone"));
    m_microphones->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_microphones->setMinimumContentsLength(16);
    inputTitle->setBuddy(m_microphones);
    inputRow->addWidget(m_microphones, 1);
    m_refresh = new QToolButton(this);
    m_refresh->setIcon(SymbolIcons::icon(QStringLiteral("arrow.clockwise"), 16));
    m_refresh->setToolTip(tr("Refresh microphones"));
    m_refresh->setAccessibleName(tr("Refresh microphones"));
    m_refresh->setAutoRaise(true);
    inputRow->addWidget(m_refresh);
    stack->addLayout(inputRow);

    auto* levelRow = new QHBoxLayout;
    m_level = new QProgressBar(this);
    m_level->setRange(0, levelSteps);
    m_level->setTextVisible(false);
    m_level->setAccessibleName(tr("Level"));
    levelRow->addWidget(m_level, 1);
    m_levelText = new QLabel(this);
    m_levelText->setFixedWidth(levelTextWidth);
    m_levelText->setAlignment(Qt::AlignCenter);
    levelRow->addWidget(m_levelText);
    stack->addLayout(levelRow);

    auto* actionRow = new QHBoxLayout;
    m_countdown = new QCheckBox(tr("3-second countdown"), this);
    m_countdown->setChecked(true);
    actionRow->addWidget(m_countdown);
    actionRow->addStretch(1);
    // Created without a title because refresh() sets the text of whichever of the two buttons is
    // shown.
    m_stop = new QPushButton(this);
    m_stop->setAutoDefault(false);
    actionRow->addWidget(m_stop);
    m_record = new QPushButton(SymbolIcons::icon(QStringLiteral("record.circle"), 16, AppStyle::colors().accentText),
                               tr("Record voiceover"), this);
    m_record->setProperty("accent", true);
    m_record->setAutoDefault(false);
    actionRow->addWidget(m_record);
    stack->addLayout(actionRow);

    m_preparing = line(tr("Preparing microphone…"), this);
    stack->addWidget(m_preparing);
    m_permission = line(tr("Choose Record voiceover to allow microphone access. Opening the editor or importing "
                           "files does not record audio."),
                        this);
    stack->addWidget(m_permission);
    m_error = AppStyle::styledLabel(QString(), AppStyle::TextStyle::caption, this);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().destructive.name()));
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(m_error);
    m_saved = line(QString(), this);
    stack->addWidget(m_saved);
    stack->addWidget(line(tr("Use headphones while recording with playback. Each take is a new local file; older "
                             "takes are kept."),
                          this));

    // activated is sent for a choice made by the user, not for setCurrentIndex(), so the index set
    // by refresh() does not come back here as a new selection.
    connect(m_microphones, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_recorder->setSelectedInput(m_microphones->itemData(index).toString());
    });
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_recorder->refreshInputs(); });
    connect(m_record, &QPushButton::clicked, this, &VoiceoverPanel::record);
    connect(m_stop, &QPushButton::clicked, this, [this] { m_recorder->stop(true); });
    connect(m_recorder.get(), &VoiceoverRecorder::stateChanged, this, [this] {
        noteSelection();
        refresh();
    });
    // Meter updates skip noteSelection(): they change what is displayed, and the selection is
    // checked on state changes.
    connect(m_recorder.get(), &VoiceoverRecorder::meterChanged, this, &VoiceoverPanel::refresh);
    // refresh() fills the picker only when the microphone list differs from the one in m_state, so
    // starting with the recorder's current list would leave the picker empty.
    m_state = VoiceoverPanelState::of(*m_recorder);
    m_state.microphones.clear(); // the first refresh fills the picker
    refresh();
}

VoiceoverPanel::~VoiceoverPanel()
{
    // The recorder is still alive here and is destroyed after this body. Cutting its connections
    // first keeps a signal sent by stop() from running refresh() on a panel that is being torn
    // down.
    disconnect(m_recorder.get(), nullptr, this, nullptr);
    if (m_recorder->busy())
        m_recorder->stop(false);
}

// The checkbox is read at the moment of the click, so toggling it afterwards does not alter the
// countdown passed for this take.
void VoiceoverPanel::record()
{
    m_recorder->start(m_setup.outputDirectory, VoiceoverPanelState::countdownSeconds(m_countdown->isChecked()),
                      m_setup.onRecording, m_setup.onStart, m_setup.onStop);
}

// Runs on every recorder state change and compares with the last selection seen, so the defaults
// are written once per change, whether it came from the picker or from elsewhere.
void VoiceoverPanel::noteSelection()
{
    const QString& selected = m_recorder->selectedInput();
    if (selected == m_seenSelection)
        return;
    m_seenSelection = selected;
    m_defaults->setValue(savedInputKey, selected);
}

void VoiceoverPanel::refresh()
{
    const VoiceoverPanelState next = VoiceoverPanelState::of(*m_recorder);
    // m_state still holds the previously shown state here, so it must not be replaced before this
    // comparison. Meter updates also pass through this method, and rebuilding the list each time
    // would disturb a picker the user has open.
    if (next.microphones != m_state.microphones) {
        const QSignalBlocker blocker(m_microphones);
        m_microphones->clear();
        for (const VoiceoverInput& input : next.microphones)
            m_microphones->addItem(input.name, input.id);
    }
    {
        // Set even when the list is unchanged, since the selection can change alone. findData()
        // gives -1 for an id that is not listed, which leaves the picker blank instead of naming
        // another microphone.
        const QSignalBlocker blocker(m_microphones);
        // Without inputs the one item says why, whatever the choice.
        m_microphones->setCurrentIndex(m_recorder->inputs().isEmpty() ? 0
                                                                      : m_microphones->findData(m_recorder->selectedInput()));
    }
    m_state = next;

    m_microphones->setEnabled(m_state.microphoneEnabled);
    m_refresh->setEnabled(m_state.microphoneEnabled);

    // A level of 0.5 gives 500, and 1.3 is clamped to 1.0 and gives 1000. Without the clamp the
    // bar would ignore a value outside its range and keep the old one.
    m_level->setValue(qRound(std::clamp(m_state.level, 0.0, 1.0) * levelSteps));
    const QColor& tint = m_state.levelHigh ? AppStyle::colors().destructive : AppStyle::colors().success;
    // The palette is replaced only when the tint switches, which spares the widget a style update
    // on every meter change.
    if (m_level->palette().color(QPalette::Highlight) != tint) {
        QPalette tinted = m_level->palette();
        tinted.setColor(QPalette::Highlight, tint);
        m_level->setPalette(tinted);
    }
    m_levelText->setText(m_state.levelText);

    m_countdown->setEnabled(m_state.countdownToggleEnabled);
    const bool recordShown = m_state.action == VoiceoverPanelState::Action::record;
    m_record->setVisible(recordShown);
    m_stop->setVisible(!recordShown);
    // Title and enabled state go to the visible button only; the hidden one keeps its old values
    // until it is shown again.
    QPushButton* action = recordShown ? m_record : m_stop;
    action->setText(m_state.actionTitle);
    action->setEnabled(m_state.actionEnabled);

    m_preparing->setVisible(m_state.preparing);
    m_permission->setVisible(m_state.permissionHint);
    m_error->setVisible(m_state.error.has_value());
    m_error->setText(m_state.error.value_or(QString()));
    m_saved->setVisible(m_state.saved.has_value());
    m_saved->setText(m_state.saved.value_or(QString()));
}

// Spontaneous events come from the window system, for example when a minimised window is restored.
// They leave the recorder's selection alone; an empty stored id does so too.
void VoiceoverPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QString saved = m_defaults->string(savedInputKey); !saved.isEmpty())
        m_recorder->setSelectedInput(saved);
}

// Minimising the window sends a spontaneous hide, so a running take goes on. Hiding the panel or a
// parent from the program ends it.
void VoiceoverPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_recorder->stop(false);
}
