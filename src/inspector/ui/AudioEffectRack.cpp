/*
 * Shows one audio effect stage as a column of switch, cleanup chip, plug-in rows and add row, with
 * details in floating panels. User actions go to the AudioEffectRackState made in the constructor,
 * and its changed signal runs sync(), while showState() writes the state back into the widgets.
 * Callbacks find a plug-in slot by its id, not its position, so they keep pointing at the same
 * slot when rows move. Slot controls exist only while their panel is presented.
 */
#include "inspector/ui/AudioEffectRack.h"

#include "inspector/ui/AudioPluginControls.h"
#include "inspector/ui/AudioPluginFinder.h"
#include "inspector/ui/ClipInspectorParts.h"
#include "inspector/ui/EditorPanel.h"
#include "inspector/ui/EffectPopover.h"
#include "inspector/ui/EffectRackParts.h"
#include "inspector/ui/EffectSlider.h"
#include "inspector/ui/EffectSlotBackground.h"
#include "inspector/ui/EffectSlotHeader.h"
#include "inspector/ui/EmptyEffectSlot.h"
#include "inspector/ui/PopoverPanelContent.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

// Used by both the size hint and the painting, so the room reserved for the symbol matches what is
// drawn.
constexpr int chipSymbolSize = 14;

// The "Audio cleanup" chip: the symbol and the text on the slot background, the whole of it a button.
class CleanupChip final : public QAbstractButton {
public:
    CleanupChip(int padding, QWidget* parent) : QAbstractButton(parent), m_padding(padding)
    {
        setText(QStringLiteral("Audio cleanup"));
        setAccessibleName(text());
        setFont(AppStyle::font(AppStyle::TextStyle::caption));
        // The chip takes the width it is given, while its height is fixed to that of sizeHint().
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        // The Tab key can reach the chip, but a click doesn't move the focus to it.
        setFocusPolicy(Qt::TabFocus);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        const int content = chipSymbolSize + AppStyle::Spacing::tight + metrics.horizontalAdvance(text());
        // For a text height of 15, padding 5 needs 25 and is raised to chipHeight, 30, while
        // padding 8 needs 31 and keeps it.
        return {content + 2 * m_padding,
                std::max(AudioEffectRack::chipHeight, std::max(metrics.height(), chipSymbolSize) + 2 * m_padding)};
    }
    // Equal to the hint, so a layout doesn't squeeze the chip until its text is cut off.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        // The doubled fill opacity is the only sign that the chip is pressed.
        EffectSlotBackground::paint(painter, rect(),
                                    isDown() ? EffectSlotBackground::fillOpacity * 2 : EffectSlotBackground::fillOpacity);
        const QRect inner = rect().adjusted(m_padding, m_padding, -m_padding, -m_padding);
        const QRect symbol(inner.left(), inner.center().y() - chipSymbolSize / 2, chipSymbolSize, chipSymbolSize);
        SymbolIcons::icon(QStringLiteral("waveform"), chipSymbolSize, AppStyle::colors().text).paint(&painter, symbol);
        painter.setPen(AppStyle::colors().text);
        painter.drawText(inner.adjusted(chipSymbolSize + AppStyle::Spacing::tight, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
        // The chip paints itself completely, so the keyboard focus frame has to be drawn here too.
        if (hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
        }
    }

private:
    int m_padding;
};

// A rack panel's root: an effect popover, refreshed with every update of its panel.
class RackPanelContent final : public PopoverPanelContent {
public:
    explicit RackPanelContent(QWidget* parent) : PopoverPanelContent(AudioEffectRack::popoverHeight, parent) {}

    // Only direct children of the body are refreshed, so a control nested in another one depends
    // on its parent control. Plain widgets such as the enable checkbox are not InspectorControls
    // and are brought up to date by the refreshed callback.
    void refresh() override
    {
        for (InspectorControl* control : popover->body()->findChildren<InspectorControl*>(Qt::FindDirectChildrenOnly))
            control->refresh();
        if (refreshed)
            refreshed();
    }

    // Optional: when it is empty, refresh() skips it.
    std::function<void()> refreshed;
};

// The cleanup panel's controls, in order.
QWidget* cleanupControls(AudioEffectRackState* state, QWidget* parent)
{
    auto* content = new RackPanelContent(parent);
    QVBoxLayout* column = content->popover->column();
    QWidget* body = content->popover->body();
    auto* enable = new QCheckBox(QStringLiteral("Enable cleanup"), body);
    // Used once below for the first display and then as the refreshed callback.
    const auto showEnable = [state, enable] {
        // Without the blocker, setChecked() would emit toggled and write the value just read back
        // into the state.
        const QSignalBlocker quiet(enable);
        enable->setChecked(state->filtersEnabled().value());
    };
    showEnable();
    // With the state as context object, the connection ends when either the checkbox or the state
    // is destroyed.
    QObject::connect(enable, &QCheckBox::toggled, state, [state](bool on) { state->filtersEnabled().setValue(on); });
    content->refreshed = showEnable;
    column->addWidget(enable);
    // The ranges of the two sliders meet at 1000 Hz, so the low cut can't be dragged above the
    // high one.
    column->addWidget(new EffectSlider(QStringLiteral("Remove low rumble (Hz)"), state->highPassHz(), {0, 1000}, body));
    column->addWidget(
        new EffectSlider(QStringLiteral("Soften high frequencies (Hz)"), state->lowPassHz(), {1000, 20000}, body));
    QPushButton* remove = ClipInspectorParts::smallButton(QStringLiteral("Remove cleanup"), body);
    QObject::connect(remove, &QPushButton::clicked, state, &AudioEffectRackState::removeCleanup);
    column->addWidget(remove, 0, Qt::AlignLeft);
    return content;
}

// A slot panel's root: fresh controls each time the panel opens, none while it is closed.
class SlotPanelContent final : public PopoverPanelContent {
public:
    SlotPanelContent(EditorBinding<AudioPluginSlot> slot, AudioPluginControlsState::Inspect inspect, QWidget* parent)
        : PopoverPanelContent(AudioEffectRack::popoverHeight, parent)
        , m_slot(std::move(slot))
        , m_inspect(std::move(inspect))
    {
        // The first opening finds its controls already in place, and renew() is needed again only
        // after a clear().
        renew();
    }

    // Clears first, so the panel never holds two live sets of controls.
    void renew()
    {
        clear();
        m_controls = new AudioPluginControls(m_slot, m_inspect, popover->body());
        popover->column()->addWidget(m_controls);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        if (isVisible())
            m_controls->show();
    }

    // Stops any reading: the controls go on the next turn, which ends their state.
    void clear()
    {
        if (!m_controls)
            return;
        // Hidden at once because deletion waits for the event loop. The delay also lets clear()
        // run while a signal from the controls themselves is still being handled.
        m_controls->hide();
        m_controls->deleteLater();
        // The QPointer would stay set until the deferred deletion, so it is reset here to make
        // holdsControls() false right away.
        m_controls = nullptr;
    }

    bool holdsControls() const { return m_controls != nullptr; }

    void refresh() override
    {
        if (m_controls)
            m_controls->refresh();
    }

private:
    EditorBinding<AudioPluginSlot> m_slot;
    AudioPluginControlsState::Inspect m_inspect;
    // Turns null by itself if the controls are destroyed some other way, for example along with
    // their parent.
    QPointer<AudioPluginControls> m_controls;
};

} // namespace

// The effects binding is moved into the state, so from here on the stage is read through m_state
// only.
AudioEffectRack::AudioEffectRack(EditorBinding<VideoAudioEffects> effects, bool compact, QWidget* parent)
    : EffectRack(parent)
    , m_state(new AudioEffectRackState(std::move(effects), compact, this))
{
    m_column = new QVBoxLayout(this);
    const int padding = compact ? 5 : 8;
    const int rowHeight = compact ? compactRowHeight : fullRowHeight;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(compact ? compactSpacing : fullSpacing);

    const EffectRackParts::Header header =
        EffectRackParts::header(m_state->title(), QStringLiteral("Enable audio effects"), this);
    m_title = header.title;
    m_switch = header.stageSwitch;
    connect(m_switch, &QCheckBox::toggled, m_state, &AudioEffectRackState::setStageEnabled);
    m_column->addLayout(header.layout);

    m_chip = new CleanupChip(padding, this);
    connect(m_chip, &QAbstractButton::clicked, m_state, &AudioEffectRackState::openCleanup);
    m_column->addWidget(m_chip);

    // The rows sit in a nested layout, which takes the column's spacing so that gaps look the same
    // throughout.
    m_rows.layout()->setSpacing(m_column->spacing());
    m_column->addLayout(m_rows.layout());

    m_add = EffectRackParts::addRow(QStringLiteral("Add audio effect"), rowHeight, this);
    m_addMenu = m_add->menu();
    connect(m_addMenu->addAction(QStringLiteral("Voice cleanup")), &QAction::triggered, m_state,
            &AudioEffectRackState::voiceCleanup);
    connect(m_addMenu->addAction(QStringLiteral("Telephone")), &QAction::triggered, m_state,
            &AudioEffectRackState::telephone);
    m_addMenu->addSeparator();
    connect(m_addMenu->addAction(QStringLiteral("Audio plug-in…")), &QAction::triggered, m_state,
            &AudioEffectRackState::openFinder);
    m_column->addWidget(m_add);

    // The panel callbacks capture the state itself, not the rack.
    AudioEffectRackState* state = m_state;
    // The panel's open flag is a getter and setter pair on the state. The getter also needs
    // cleanupShown(), so the panel doesn't count as open once the chip is hidden.
    m_cleanupPanel = new EditorPanel(
        this,
        {[state] { return state->filtersOpen() && state->cleanupShown(); },
         [state](const bool& open) { state->setFiltersOpen(open); }},
        QStringLiteral("Audio cleanup"), cleanupPanelSize,
        [state](QWidget* parent) { return cleanupControls(state, parent); });
    m_finderPanel = new EditorPanel(
        this, {[state] { return state->pluginPicker(); }, [state](const bool& open) { state->setPluginPicker(open); }},
        QStringLiteral("Audio effects"), finderPanelSize,
        [state](QWidget* parent) { return new AudioPluginFinder(*state, parent); });

    connect(m_state, &AudioEffectRackState::changed, this, &AudioEffectRack::sync);
    // The first fill comes last because showState() touches each widget and both panels created
    // above.
    sync();
}

// Left to the rack's base destructor, the panels would go among its other children, with nothing
// here to put them ahead of m_state.
AudioEffectRack::~AudioEffectRack()
{
    // The panels go first: their contents read the state.
    m_rows.deletePanels();
    delete m_cleanupPanel;
    delete m_finderPanel;
}

// Updates the cleanup and finder panels itself, while the slot panels are updated row by row in
// syncRows().
void AudioEffectRack::showState()
{
    EffectRackParts::showSwitch(m_switch, m_state->effects().enabled);
    m_chip->setVisible(m_state->cleanupShown());
    syncRows();
    EffectRackParts::showAddRow(m_add, m_state->showsAddMenu(), m_state->addNumber());
    m_cleanupPanel->update();
    m_finderPanel->update();
}

// Works in two passes: m_rows.sync() matches rows and panels to the slot ids, then the loop gives
// each row its current name, switch and panel content. Row i must belong to plugins[i].
void AudioEffectRack::syncRows()
{
    // One copy serves both passes, so ids and names come from the same state of the stage.
    const QList<AudioPluginSlot> plugins = m_state->effects().plugins;
    QList<QUuid> ids;
    for (const AudioPluginSlot& slot : plugins)
        ids.append(slot.id);
    const bool compact = m_state->compact();
    AudioEffectRackState* state = m_state;
    // Copied into the panels' callbacks, so a later setInspect() doesn't change panels that
    // already exist.
    AudioPluginControlsState::Inspect inspect = m_inspect;
    m_rows.sync(ids, {compact ? 5 : 10, compact ? compactRowHeight : fullRowHeight},
                [state, &ids, inspect](qsizetype index, QWidget* background) {
                    const QUuid id = ids[index];
                    return new EditorPanel(background, state->slotPanel(id), QString(), slotPanelSize,
                                           [state, id, inspect](QWidget* parent) {
                                               return new SlotPanelContent(state->plugin(id), inspect, parent);
                                           });
                });

    const QList<EffectSlotRows::Row>& rows = m_rows.rows();
    const std::optional<QUuid> expanded = m_state->expanded();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const EffectSlotRows::Row& row = rows[i];
        const QUuid id = row.id;
        EffectSlotHeader::Fields fields = EffectRackParts::placedFields(state, id, i, rows.size(), expanded);
        fields.name = plugins[i].name;
        // Reads the slot anew on each call, so the switch shows the current value and not the one
        // from this pass.
        fields.enabled = {[state, id] { return state->plugin(id).value().enabled; },
                          [state, id](const bool& on) {
                              // The binding covers a whole slot, so the current slot is read, one
                              // flag is changed and all of it is written back.
                              const EditorBinding<AudioPluginSlot> slot = state->plugin(id);
                              AudioPluginSlot next = slot.value();
                              next.enabled = on;
                              slot.setValue(next);
                          }};
        fields.compact = state->compact();
        row.header->setFields(std::move(fields));

        // Fresh controls each time the panel opens; none while it is closed.
        const bool presented = expanded == id;
        // Null when the panel has no content yet. SlotPanelContent has no Q_OBJECT macro, so
        // qobject_cast can't be used for it.
        auto* content = dynamic_cast<SlotPanelContent*>(row.panel->content());
        // The holdsControls() test matters because this runs on every state change: without it,
        // open controls would be rebuilt during editing.
        if (content && presented && !content->holdsControls())
            content->renew();
        // Repeated calls for a closed panel do nothing once its controls are gone.
        if (content && !presented)
            content->clear();
        row.panel->setTitle(plugins[i].name);
        // Follows renew() and clear(), so the panel is updated with its content already settled.
        row.panel->update();
    }
}

AudioPluginFinder* AudioEffectRack::finder() const
{
    // Gives null while the panel has no content, so callers must check the result.
    return qobject_cast<AudioPluginFinder*>(m_finderPanel->content());
}
