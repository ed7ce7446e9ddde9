/*
 * Shows a chain of video effects as a column: a master switch, a box for the existing adjustments,
 * one row per slot, a menu for adding and an error line. VideoEffectRackState is the shared state:
 * the widgets write to it, its changed signal calls sync(), and showState() paints the rack from
 * it. The contents of the popover panels are made by factories passed to the panels and bring
 * their own controls up to date in refresh(). They keep a plain pointer to the state, so the
 * destructor removes the panels before the state goes.
 */
#include "inspector/ui/VideoEffectRack.h"

#include "inspector/ui/ColorWheelsEditor.h"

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

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int legacyPadding = 8;
constexpr int slotPadding = 10;
constexpr int symbolSize = 14;

QCheckBox* smallToggle(const QString& text, QWidget* parent)
{
    auto* toggle = new QCheckBox(text, parent);
    AppStyle::setTextStyle(toggle, AppStyle::TextStyle::caption);
    return toggle;
}

// A rack panel's root: an effect popover whose controls are refreshed with every update of its panel.
class RackPanelContent : public PopoverPanelContent {
public:
    RackPanelContent(int height, QWidget* parent) : PopoverPanelContent(height, parent) {}

    void refresh() override
    {
        // Finds the inspector controls at any depth below the body, so a newly added one needs no
        // registration. Plain Qt widgets have no refresh() of their own and are served by the
        // functions in the list afterwards.
        for (InspectorControl* control : popover->body()->findChildren<InspectorControl*>())
            control->refresh();
        for (const std::function<void()>& show : refreshed)
            show();
    }

    // Keeps a checkbox showing its binding.
    void follow(QCheckBox* box, EditorBinding<bool> value)
    {
        const auto show = [box, value] {
            // Without the blocker, setChecked() would emit toggled and write the value just read
            // straight back.
            const QSignalBlocker quiet(box);
            box->setChecked(value.value());
        };
        show();
        // The box is the context object, so the connection ends with it. The binding is captured
        // by value because it has to outlast this call.
        QObject::connect(box, &QCheckBox::toggled, box, [value](bool on) { value.setValue(on); });
        refreshed.append(show);
    }

    // Functions that bring plain widgets up to date, run in the order they were added. They hold
    // unguarded pointers, so add one only for widgets that live as long as this panel.
    QList<std::function<void()>> refreshed;
};

// Makes the content of the "Existing adjustments" panel. These values are direct members of
// VideoVisualEffects and not slots in the chain, so they have one switch and one reset for all
// five.
QWidget* legacyControls(VideoEffectRackState* state, QWidget* parent)
{
    auto* content = new RackPanelContent(VideoEffectRackState::legacyPopoverHeight, parent);
    QVBoxLayout* column = content->popover->column();
    QWidget* body = content->popover->body();
    QCheckBox* enable = smallToggle(QStringLiteral("Enable these adjustments"), body);
    content->follow(enable, state->legacyEnabled());
    column->addWidget(enable);
    struct Field {
        const char* label;
        double VideoVisualEffects::*field;
        EffectSlider::Range range;
    };
    // One entry makes one slider, in this order. The member pointer selects the value that
    // legacyField() binds, and the range limits the slider: Blur, for example, runs from 0 to 60.
    const Field fields[] = {
        {"Brightness", &VideoVisualEffects::brightness, {-1, 1}}, {"Contrast", &VideoVisualEffects::contrast, {0, 3}},
        {"Saturation", &VideoVisualEffects::saturation, {0, 3}},  {"Blur", &VideoVisualEffects::blur, {0, 60}},
        {"Sharpen", &VideoVisualEffects::sharpness, {0, 2}},
    };
    for (const Field& field : fields)
        column->addWidget(
            new EffectSlider(QString::fromUtf8(field.label), state->legacyField(field.field), field.range, body));
    QPushButton* reset = ClipInspectorParts::smallButton(QStringLiteral("Reset"), body);
    QObject::connect(reset, &QPushButton::clicked, state, &VideoEffectRackState::resetLegacy);
    column->addWidget(reset, 0, Qt::AlignLeft);
    return content;
}

// The controls of one slot, by its kind. The colour wheels editor follows the slot's analysing
// state in place; an editor from another factory is made again when that state changes.
class SlotPanelContent final : public RackPanelContent {
public:
    // Only the kind and the id are taken from the slot. Values that can change while the panel is
    // open are reached through the state by id, so the panel does not show an old copy of the
    // slot.
    SlotPanelContent(VideoEffectRackState* state, const VideoEffectSlot& slot, ColorWheelsEditorFactory wheels,
                     QWidget* parent)
        : RackPanelContent(VideoEffectRackState::popoverHeight(slot.kind), parent)
        , m_state(state)
        , m_id(slot.id)
        , m_wheelsFactory(std::move(wheels))
    {
        QVBoxLayout* column = popover->column();
        QWidget* body = popover->body();
        const QUuid id = slot.id;
        if (slot.kind == VideoEffectKind::colorWheels) {
            // The editor gets a layout of its own so that makeWheels() can put a replacement in
            // the same place in the column, above the Enabled box.
            m_wheelsPlace = new QVBoxLayout;
            m_wheelsPlace->setContentsMargins(0, 0, 0, 0);
            column->addLayout(m_wheelsPlace);
            makeWheels();
        } else {
            // The other kinds describe their sliders as data. Each one is bound by slot id and
            // control id, with the control's default value passed along.
            for (const VideoEffectControl& control : controls(slot.kind))
                column->addWidget(new EffectSlider(
                    control.label, state->parameter(id, control.id, control.defaultValue), control.range, body));
        }
        if (slot.kind == VideoEffectKind::lut) {
            m_lutName = ClipInspectorParts::note({}, body);
            m_lutName->setProperty("outsideText", true);
            m_lutName->setObjectName(QStringLiteral("lutName"));
            column->addWidget(m_lutName);
            QPushButton* replace = ClipInspectorParts::smallButton(QStringLiteral("Replace LUT…"), body);
            // The window is asked for on the click, when the button is sure to be in its final
            // window.
            QObject::connect(replace, &QPushButton::clicked, state,
                             [state, id, replace] { state->importLUT(id, replace->window()); });
            column->addWidget(replace, 0, Qt::AlignLeft);
            // The name is read from the slot and not through a binding, so it needs its own update
            // function. Capturing this is sound because the list belongs to this same object.
            refreshed.append([this] { showLUTName(); });
            showLUTName();
        }
        if (slot.kind == VideoEffectKind::greenScreen) {
            QComboBox* screen = ClipInspectorParts::picker(QStringLiteral("Screen color"), body);
            // The item data holds the enum's number. The handler below casts it back without a
            // check, so each item must carry a valid key colour.
            screen->addItem(QStringLiteral("Green"), int(VideoChromaKeyColor::green));
            screen->addItem(QStringLiteral("Blue"), int(VideoChromaKeyColor::blue));
            const EditorBinding<VideoChromaKeyColor> key =
                state->slotValue(id, &VideoEffectSlot::keyColor, VideoChromaKeyColor::green);
            const auto show = [screen, key] {
                const QSignalBlocker quiet(screen);
                screen->setCurrentIndex(screen->findData(int(key.value())));
            };
            show();
            refreshed.append(show);
            // Responds to a user's choice only; the show function above changes the index without
            // coming through here.
            QObject::connect(screen, &QComboBox::activated, screen, [screen, key](int index) {
                key.setValue(VideoChromaKeyColor(screen->itemData(index).toInt()));
            });
            column->addWidget(screen->parentWidget());
            column->addWidget(ClipInspectorParts::note(QStringLiteral("Place your background on a lower video track."), body));
        }
        if (slot.kind == VideoEffectKind::personCutout) {
            QLabel* note = AppStyle::styledLabel(
                QStringLiteral("Available on this computer. Processes footage on this computer without uploading it. "
                               "Hair and fast movement can affect the result."),
                AppStyle::TextStyle::callout, body);
            AppStyle::setSecondary(note);
            column->addWidget(note);
        }
        m_enabled = smallToggle(QStringLiteral("Enabled"), body);
        follow(m_enabled, state->slotValue(id, &VideoEffectSlot::enabled, true));
        column->addWidget(m_enabled);
        // The popover's height is set by the kind, so the stretch takes up spare room and keeps
        // the controls together at the top.
        column->addStretch(1);
    }

    void refresh() override
    {
        // The cast gives null for the placeholder, for an editor of another type and for a slot
        // that has no wheels at all. The last case is told apart by m_wheelsPlace being null.
        if (auto* editor = qobject_cast<ColorWheelsEditor*>(m_wheels.data())) {
            // The grade may have changed from outside (an automatic white balance landing).
            if (m_shownAnalyzing != analyzing()) {
                m_shownAnalyzing = analyzing();
                editor->setIsAnalyzing(m_shownAnalyzing);
            }
            editor->refresh();
        } else if (m_wheelsPlace && m_shownAnalyzing != analyzing()) {
            makeWheels();
        }
        // Comes last so that controls in an editor just made by makeWheels() are refreshed as
        // well.
        RackPanelContent::refresh();
    }

private:
    // An empty optional never equals an id, so this is false while no slot is being analysed.
    bool analyzing() const { return m_state->analyzingSlotID() == m_id; }

    // Puts a new editor in place of the current one, if there is one. Called once while the panel
    // is built and again from refresh() when an editor that cannot be updated in place has to show
    // another analysing state.
    void makeWheels()
    {
        // The old editor is hidden at once but deleted later, because this can run in response to
        // a signal from that very editor, which must survive until its handler returns.
        if (m_wheels) {
            m_wheels->hide();
            m_wheels->deleteLater();
        }
        // Recorded before the factory runs, so that refresh() compares against the state this
        // editor was made with.
        m_shownAnalyzing = analyzing();
        QWidget* body = popover->body();
        if (m_wheelsFactory) {
            VideoEffectRackState* state = m_state;
            const QUuid id = m_id;
            // Stays empty when the state does not offer automatic white balance, which is how the
            // factory learns that there is nothing to call.
            std::function<void()> balance;
            if (state->offersAutoWhiteBalance())
                balance = [state, id] { state->autoWhiteBalance(id); };
            m_wheels = m_wheelsFactory(state->slotValue(id, &VideoEffectSlot::wheels, VideoColorWheels()), balance,
                                       m_shownAnalyzing, body);
        }
        if (!m_wheels) {
            // The place of the colour-wheels editor.
            m_wheels = new QWidget(body);
            m_wheels->setObjectName(QStringLiteral("colorWheelsEditor"));
        }
        m_wheelsPlace->addWidget(m_wheels);
        // A child added to a parent that is already visible stays hidden until it is shown. During
        // construction the panel is not visible yet, and the editor appears together with it.
        if (isVisible())
            m_wheels->show();
    }

    // Shows the name of the slot's LUT. The prompt remains if the slot has none yet or is no
    // longer in the chain. The effects are held in a local so that the list stays alive during the
    // loop.
    void showLUTName()
    {
        const VideoVisualEffects effects = m_state->effects();
        QString name = QStringLiteral("Choose a .cube color look.");
        for (const VideoEffectSlot& slot : effects.effectSlots)
            if (slot.id == m_id) {
                if (slot.lut)
                    name = slot.lut->name();
                break;
            }
        m_lutName->setText(name);
    }

    // Not owned. The rack's destructor deletes the panels while this is still valid.
    VideoEffectRackState* m_state;
    QUuid m_id;
    ColorWheelsEditorFactory m_wheelsFactory;
    QVBoxLayout* m_wheelsPlace = nullptr;
    // Becomes null by itself when the widget is destroyed, so refresh() cannot reach a deleted
    // editor.
    QPointer<QWidget> m_wheels;
    // What the current editor was last told, as opposed to analyzing(), which asks the state. A
    // difference between the two is what makes refresh() act.
    bool m_shownAnalyzing = false;
    QLabel* m_lutName = nullptr;
    QCheckBox* m_enabled = nullptr;
};

// The "Existing adjustments" button: the symbol and the text, leading-aligned, filling the width.
QToolButton* makeLegacyButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("Existing adjustments"));
    button->setIcon(SymbolIcons::icon(QStringLiteral("slider.horizontal.3"), symbolSize, AppStyle::colors().text));
    button->setIconSize({symbolSize, symbolSize});
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(VideoEffectRack::legacyHeight);
    button->setStyleSheet(QStringLiteral("QToolButton { text-align: left; }"));
    AppStyle::setTextStyle(button, AppStyle::TextStyle::caption);
    // The button can be reached with Tab, but a mouse click does not take the focus away from the
    // field being edited.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

VideoEffectRack::VideoEffectRack(EditorBinding<VideoVisualEffects> effects, bool overlayOnly,
                                 VideoEffectRackState::AutoWhiteBalance onAutoWhiteBalance,
                                 std::optional<QUuid> analyzingSlotID, QWidget* parent)
    : EffectRack(parent)
    , m_state(new VideoEffectRackState(std::move(effects), overlayOnly, std::move(onAutoWhiteBalance),
                                       std::move(analyzingSlotID), this))
    , m_wheelsFactory(makeColorWheelsEditor)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing);

    const EffectRackParts::Header header =
        EffectRackParts::header(QStringLiteral("VIDEO FX"), QStringLiteral("Enable video effects"), this);
    m_title = header.title;
    m_switch = header.stageSwitch;
    connect(m_switch, &QCheckBox::toggled, m_state, &VideoEffectRackState::setEnabled);
    m_column->addLayout(header.layout);

    auto* box = new EffectSlotBackground(this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(legacyPadding, legacyPadding, legacyPadding, legacyPadding);
    QToolButton* legacy = makeLegacyButton(box);
    boxLayout->addWidget(legacy);
    // The click changes only the state. The panel reads its open flag from there when showState()
    // updates it, so opening from elsewhere takes the same path.
    connect(legacy, &QToolButton::clicked, m_state, [this] { m_state->setLegacyOpen(true); });
    m_legacyBox = box;
    m_legacyButton = legacy;
    m_column->addWidget(box);

    m_rows.layout()->setSpacing(spacing);
    m_column->addLayout(m_rows.layout());

    m_add = EffectRackParts::addRow(QStringLiteral("Add video effect"), rowHeight, this);
    m_addMenu = m_add->menu();
    // Runs once, after the state exists, so the menu lists the kinds the state offers at
    // construction.
    fillAddMenu();
    m_column->addWidget(m_add);

    m_error = new QLabel(this);
    // Error text is shown literally; angle brackets in a file name, for example, are not taken for
    // markup.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AppStyle::setTextStyle(m_error, AppStyle::TextStyle::caption);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().red.name()));
    m_column->addWidget(m_error);

    VideoEffectRackState* state = m_state;
    // The panel keeps no open flag of its own as far as the rack is concerned: the first function
    // reads it from the state and the second reports a change back. The last one builds the
    // content on demand.
    m_legacyPanel = new EditorPanel(
        this, {[state] { return state->legacyPanelShown(); }, [state](const bool& open) { state->setLegacyOpen(open); }},
        QStringLiteral("Existing adjustments"), VideoEffectRackState::legacyPanelSize,
        [state](QWidget* parent) { return legacyControls(state, parent); });

    connect(m_state, &VideoEffectRackState::changed, this, &VideoEffectRack::sync);
    // Nothing has emitted changed yet, so the first fill has to be asked for. It needs all the
    // widgets above, which is why it comes last.
    sync();
}

VideoEffectRack::~VideoEffectRack()
{
    // The panels go first: their contents read the state.
    m_rows.deletePanels();
    // Deleted by hand because the state is an earlier child of the rack, and the automatic cleanup
    // of children could destroy it before this panel.
    delete m_legacyPanel;
}

void VideoEffectRack::fillAddMenu()
{
    VideoEffectRackState* state = m_state;
    // The action outlives this function, so the kind and the state pointer are captured by value.
    // The new slot appears in the rack through the state's changed signal, not from here.
    const auto item = [state](QMenu* menu, VideoEffectKind kind) {
        QAction* action = menu->addAction(VideoEffectRackState::title(kind));
        connect(action, &QAction::triggered, state, [state, kind] { state->add(kind); });
    };
    m_addMenu->addSection(QStringLiteral("Color"));
    item(m_addMenu, VideoEffectKind::colorWheels);
    // Passing nullopt names no existing slot, whereas "Replace LUT…" passes the id of its own. The
    // window is looked up on the click, since the rack may not be in one while it is being built.
    connect(m_addMenu->addAction(QStringLiteral("Import color LUT (.cube)…")), &QAction::triggered, this,
            [this] { m_state->importLUT(std::nullopt, window()); });
    QMenu* individual = m_addMenu->addMenu(QStringLiteral("Individual adjustments"));
    for (VideoEffectKind kind : VideoEffectRackState::individualKinds())
        item(individual, kind);
    m_addMenu->addSection(QStringLiteral("Looks"));
    for (VideoEffectKind kind : state->looksKinds())
        item(m_addMenu, kind);
    const QList<VideoEffectKind> background = state->backgroundKinds();
    // Avoids a "Background" heading with nothing under it.
    if (!background.isEmpty()) {
        m_addMenu->addSection(QStringLiteral("Background"));
        for (VideoEffectKind kind : background)
            item(m_addMenu, kind);
    }
}

// Paints the rack from the state. The rows are synced before the add row, and the legacy panel is
// updated last, once its box has been shown or hidden.
void VideoEffectRack::showState()
{
    EffectRackParts::showSwitch(m_switch, m_state->effects().enabled);
    m_legacyBox->setVisible(m_state->legacyShown());
    syncRows();
    EffectRackParts::showAddRow(m_add, m_state->showsAddRow(), m_state->addNumber());
    const std::optional<QString> error = m_state->importError();
    // With no import error the label is both hidden and emptied, so an old message cannot
    // reappear.
    m_error->setVisible(error.has_value());
    m_error->setText(error.value_or(QString()));
    m_legacyPanel->update();
}

void VideoEffectRack::syncRows()
{
    // Held in a local for the whole call: the row callback and the loop below index into it, so
    // both see the same list even if the state moves on.
    const QList<VideoEffectSlot> list = m_state->effects().effectSlots;
    QList<QUuid> ids;
    for (const VideoEffectSlot& slot : list)
        ids.append(slot.id);
    VideoEffectRackState* state = m_state;
    // The content is made when the panel first opens, with the factory the rack has then.
    m_rows.sync(ids, {slotPadding, rowHeight}, [this, state, &list](qsizetype index, QWidget* background) {
        // Copied because the panel's content factory runs later, when the list no longer exists.
        const VideoEffectSlot slot = list[index];
        return new EditorPanel(background, state->slotPanel(slot.id), VideoEffectRackState::title(slot.kind),
                               VideoEffectRackState::panelSize(slot.kind), [this, state, slot](QWidget* parent) {
                                   return new SlotPanelContent(state, slot, m_wheelsFactory, parent);
                               });
    });

    const QList<EffectSlotRows::Row>& rows = m_rows.rows();
    const std::optional<QUuid> expanded = m_state->expanded();
    // Row i belongs to slot i, since the ids were passed in list order. With three slots the last
    // row has i = 2 and size 3, which tells placedFields() where the row stands.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const EffectSlotRows::Row& row = rows[i];
        const QUuid id = row.id;
        // Rebuilt for all rows on each sync, because moving, adding or expanding one slot can also
        // change what its neighbours' headers show.
        EffectSlotHeader::Fields fields = EffectRackParts::placedFields(state, id, i, rows.size(), expanded);
        fields.name = VideoEffectRackState::title(list[i].kind);
        fields.enabled = state->slotValue(id, &VideoEffectSlot::enabled, true);
        fields.compact = false;
        row.header->setFields(std::move(fields));
        // Lets the row's panel read its open state again after the header is up to date.
        row.panel->update();
    }
}
