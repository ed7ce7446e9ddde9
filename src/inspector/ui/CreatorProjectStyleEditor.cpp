/*
 * Builds a fixed-size panel around one state object and keeps its controls and that state in step.
 * Controls write into the state; its changed signal runs sync(), which first puts up the page the
 * state names and then loads the controls from the state. Only one page exists at a time:
 * showPage() deletes the old one and builds the new, so sync() tests a page control's pointer
 * before touching it. While m_syncing is set, the checkbox handlers ignore the toggles that sync()
 * itself causes. The presets row and the page picker live as long as the panel.
 */
#include "inspector/ui/CreatorProjectStyleEditor.h"

#include "inspector/ui/AudioEffectRack.h"
#include "inspector/ui/CreatorLookGallery.h"
#include "inspector/ui/CreatorTextStyleGallery.h"
#include "inspector/ui/VideoEffectRack.h"

#include "assets/ui/CreatorFontChooser.h"
#include "captions/ui/CreatorTextFillEditor.h"
#include "ui/AppStyle.h"
#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"
#include "ui/SymbolIcons.h"

#include "base/EnumRaw.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int pageSpacing = 16;
constexpr int pageMargin = 6;
constexpr int percentWidth = 42;

// A symbol beside a text, as the page titles and the header show them.
QWidget* symbolTitle(const QString& symbol, const QString& text, AppStyle::TextStyle style, bool bold,
                     QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppStyle::Spacing::tight + 2);
    auto* label = new QLabel(text, row);
    AppStyle::setTextStyle(label, style);
    QFont font = AppStyle::font(style);
    if (bold) {
        font.setBold(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    }
    const int side = QFontMetrics(font).height();
    auto* icon = new QLabel(row);
    icon->setPixmap(SymbolIcons::icon(symbol, side).pixmap(side, side));
    layout->addWidget(icon);
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = AppStyle::styledLabel(text, AppStyle::TextStyle::caption, parent);
    AppStyle::setSecondary(label);
    return label;
}

// A label and its control on one row.
QHBoxLayout* labelled(const QString& text, QWidget* control, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(AppStyle::Spacing::small);
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    row->addWidget(label);
    row->addWidget(control, 1);
    return row;
}

} // namespace

CreatorProjectStyleEditor::CreatorProjectStyleEditor(ProjectStyleEditorState* state, QWidget* parent)
    : EditorPanelContent(parent)
    , m_state(state)
{
    // From here the panel owns the state and deletes it along with its other children. The caller
    // must not delete it or hand it to a second panel.
    m_state->setParent(this);
    // A fixed frame, centred in whatever room the panel's window gives.
    auto* frame = new QWidget(this);
    frame->setFixedSize(panelWidth, panelHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(AppStyle::Spacing::medium);

    auto* header = new QHBoxLayout;
    header->addWidget(symbolTitle(QStringLiteral("paintpalette"), QStringLiteral("Timeline Style"),
                                  AppStyle::TextStyle::title2, true, this),
                      1);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    m_done->setProperty("accent", true);
    connect(m_done, &QPushButton::clicked, this, [this] { m_state->done(); });
    // Return and the keypad's Enter are different keys in Qt, so each gets a shortcut. A default
    // button by itself answers these keys only inside a QDialog.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Not from a popup of the panel (the font browser's search, for one).
        connect(shortcut, &QShortcut::activated, this, [this] {
            const QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() == window())
                m_done->click();
        });
    }
    header->addWidget(m_done, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_hint = new QLabel(QStringLiteral("Click a style to apply it. Click it again to restore your original typography."),
                        this);
    m_hint->setWordWrap(true);
    AppStyle::setSecondary(m_hint);
    column->addWidget(m_hint);

    auto* picker = new QWidget(this);
    picker->setAccessibleName(QStringLiteral("Style section"));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_pages = new QButtonGroup(this);
    m_pages->setExclusive(true);
    const QStringList pages = ProjectStyleEditorState::pages();
    for (int n = 0; n < pages.size(); ++n) {
        auto* segment = new QPushButton(pages[n], picker);
        segment->setCheckable(true);
        segment->setAutoExclusive(true); // read as a radio button
        segment->setProperty("segment", true);
        segments->addWidget(segment, 1);
        // The page's position in pages() is its button id; the handler below and pageButton() turn
        // one into the other, so both must use the same list.
        m_pages->addButton(segment, n);
    }
    // idClicked comes from clicks only. When sync() checks a button it stays silent, so no guard
    // is needed here.
    connect(m_pages, &QButtonGroup::idClicked, this,
            [this](int id) { m_state->setPage(ProjectStyleEditorState::pages().value(id)); });
    column->addWidget(picker);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(m_scroll);
    m_pageColumn = new QVBoxLayout(body);
    m_pageColumn->setContentsMargins(0, pageMargin, pageMargin, pageMargin);
    m_pageColumn->setSpacing(pageSpacing);
    // The column starts as presets row, then stretch. Pages are inserted around the row by
    // showPage(), and the stretch stays last to keep short pages at the top.
    m_presets = makePresetsRow();
    m_presets->setParent(body);
    m_pageColumn->addWidget(m_presets);
    m_pageColumn->addStretch(1);
    m_scroll->setWidget(body);
    column->addWidget(m_scroll, 1);

    connect(m_state, &ProjectStyleEditorState::changed, this, &CreatorProjectStyleEditor::sync);
    // Nothing has been built for the page yet: this first call creates it and fills the controls.
    sync();
}

CreatorProjectStyleEditor::~CreatorProjectStyleEditor()
{
    // The page's controls hold bindings into the state, which is an earlier child: they go first.
    delete m_page.data();
}

// This getter and those after it down to masterAudioRack() hand out controls of the page on show.
// Switching pages deletes them, so ask again after a switch instead of keeping the pointer.
CreatorTextStyleGallery* CreatorProjectStyleEditor::textStyleGallery() const
{
    return m_textGallery;
}

QCheckBox* CreatorProjectStyleEditor::applyToggle() const
{
    return m_apply;
}

QLineEdit* CreatorProjectStyleEditor::nameField() const
{
    return m_name;
}

CreatorFontChooser* CreatorProjectStyleEditor::fontChooser() const
{
    return m_font;
}

CreatorTextFillEditor* CreatorProjectStyleEditor::fillEditor() const
{
    return m_fill;
}

QComboBox* CreatorProjectStyleEditor::finishPicker() const
{
    return m_finish;
}

QComboBox* CreatorProjectStyleEditor::animationPicker() const
{
    return m_animation;
}

CreatorLookGallery* CreatorProjectStyleEditor::lookGallery() const
{
    return m_lookGallery;
}

QCheckBox* CreatorProjectStyleEditor::lookEnabled() const
{
    return m_lookEnabled;
}

DoubleSlider* CreatorProjectStyleEditor::intensitySlider() const
{
    return m_intensity;
}

QLabel* CreatorProjectStyleEditor::intensityLabel() const
{
    return m_percent;
}

DisclosureGroup* CreatorProjectStyleEditor::masterVideoGroup() const
{
    return m_videoGroup;
}

DisclosureGroup* CreatorProjectStyleEditor::masterAudioGroup() const
{
    return m_audioGroup;
}

VideoEffectRack* CreatorProjectStyleEditor::masterVideoRack() const
{
    return m_videoRack;
}

AudioEffectRack* CreatorProjectStyleEditor::masterAudioRack() const
{
    return m_audioRack;
}

QAbstractButton* CreatorProjectStyleEditor::pageButton(const QString& page) const
{
    // An unknown page has index -1, an id no button has, so the result is null; sync() checks for
    // that.
    return m_pages->button(int(ProjectStyleEditorState::pages().indexOf(page)));
}

QWidget* CreatorProjectStyleEditor::makePresetsRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppStyle::Spacing::small);
    m_save = new QPushButton(QStringLiteral("Save my style"), row);
    connect(m_save, &QPushButton::clicked, this, [this] { m_state->saveStyle(); });
    layout->addWidget(m_save, 0, Qt::AlignVCenter);
    m_notice = note(QStringLiteral("Saved on this computer"), row);
    m_notice->setWordWrap(false);
    layout->addWidget(m_notice, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    m_presetsButton = new QPushButton(QStringLiteral("My styles"), row);
    m_presetsMenu = new QMenu(m_presetsButton);
    m_presetsButton->setMenu(m_presetsMenu);
    layout->addWidget(m_presetsButton, 0, Qt::AlignVCenter);
    return row;
}

// Rebuilds the menu only when the saved presets differ from those it was built from. sync() runs
// on each state change, and clearing the menu then would delete its actions even while it is open.
void CreatorProjectStyleEditor::fillPresetsMenu()
{
    if (m_menuPresets == m_state->saved())
        return;
    m_menuPresets = m_state->saved();
    m_presetsMenu->clear();
    for (const CreatorStylePreset& preset : m_menuPresets) {
        // A single & in a menu text marks a mnemonic and is not shown, so it is doubled: R&B
        // becomes R&&B and reads as R&B. The replacement works on a copy, leaving the preset's own
        // name alone.
        QAction* action = m_presetsMenu->addAction(QString(preset.style.name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // Holds its own copy of the preset, so the action does not depend on the saved list
        // staying as it is.
        connect(action, &QAction::triggered, this, [this, preset] { m_state->applyPreset(preset); });
    }
}

// Creates the controls and wires them to the state but leaves most values to sync(), which calls
// showPage() and fills the controls straight after. A control added here needs a matching line in
// sync().
QWidget* CreatorProjectStyleEditor::textStylesPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppStyle::Spacing::medium);
    column->addWidget(symbolTitle(QStringLiteral("textformat.abc"), QStringLiteral("Text styles"),
                                  AppStyle::TextStyle::headline, false, page));

    m_textGallery = new CreatorTextStyleGallery(
        m_state->selectedStyleName(), [this](const VideoProjectStyle& style) { m_state->chooseTextStyle(style); }, page);
    column->addWidget(m_textGallery);

    m_apply = new QCheckBox(QStringLiteral("Apply timeline text style"), page);
    // toggled is emitted for setChecked() too. Without the test, sync() would write the value it
    // has just read back into the state.
    connect(m_apply, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_state->setTextStyleApplied(on);
    });
    column->addWidget(m_apply);

    m_name = new QLineEdit(page);
    m_name->setPlaceholderText(QStringLiteral("Style name"));
    m_name->setAccessibleName(QStringLiteral("Style name"));
    // textEdited reports typing but not setText(), so sync() can fill the field without causing a
    // write.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state->value(&VideoProjectStyle::name).setValue(text); });
    column->addLayout(labelled(QStringLiteral("Style name"), m_name, page));

    m_font = new CreatorFontChooser(m_state->value(&VideoProjectStyle::font));
    column->addWidget(m_font);

    m_fill = new CreatorTextFillEditor(m_state->value(&VideoProjectStyle::color),
                                       m_state->value(&VideoProjectStyle::gradient), page);
    column->addWidget(m_fill);

    m_finish = new QComboBox(page);
    // The entry for a style with no treatment. It must stay at index 0, the one sync() selects in
    // that case, and it has no item data to convert.
    m_finish->addItem(QStringLiteral("Plain"));
    for (const VideoTextTreatment treatment : allCases<VideoTextTreatment>())
        m_finish->addItem(rawValue(treatment), rawValue(treatment));
    // activated follows a choice by the user, not setCurrentIndex(), so sync() does not trigger
    // it. The conversion's optional result is stored as it is, empty included, since a style may
    // have no treatment.
    connect(m_finish, &QComboBox::activated, this, [this](int index) {
        m_state->value(&VideoProjectStyle::treatment)
            .setValue(fromRaw<VideoTextTreatment>(m_finish->itemData(index).toString()));
    });
    column->addLayout(labelled(QStringLiteral("Text finish"), m_finish, page));

    m_animation = new QComboBox(page);
    for (const CaptionStyle style : allCases<CaptionStyle>())
        m_animation->addItem(rawValue(style), rawValue(style));
    // Unlike the finish, the animation has no empty state, so a text that matches no CaptionStyle
    // is ignored.
    connect(m_animation, &QComboBox::activated, this, [this](int index) {
        if (const std::optional<CaptionStyle> style = fromRaw<CaptionStyle>(m_animation->itemData(index).toString()))
            m_state->value(&VideoProjectStyle::animation).setValue(*style);
    });
    column->addLayout(labelled(QStringLiteral("Word animation"), m_animation, page));

    column->addWidget(note(QStringLiteral("Applies to linked formats. Unlinked formats retain their style. Size, "
                                          "placement, wording, and timing stay yours."),
                           page));
    return page;
}

QWidget* CreatorProjectStyleEditor::videoLooksPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppStyle::Spacing::medium);
    column->addWidget(symbolTitle(QStringLiteral("camera.filters"), QStringLiteral("Video look"),
                                  AppStyle::TextStyle::headline, false, page));

    m_lookGallery = new CreatorLookGallery(m_state->lookBinding(), m_state->loadFrame(), page);
    column->addWidget(m_lookGallery);

    auto* row = new QHBoxLayout;
    row->setSpacing(AppStyle::Spacing::small);
    m_lookEnabled = new QCheckBox(QStringLiteral("Enabled"), page);
    // Guarded like the text style checkbox, for choosing a look also turns it on and sync() then
    // checks this box.
    connect(m_lookEnabled, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_state->setLookEnabled(on);
    });
    row->addWidget(m_lookEnabled, 0, Qt::AlignVCenter);
    auto* intensity = new QLabel(QStringLiteral("Intensity"), page);
    row->addWidget(intensity, 0, Qt::AlignVCenter);
    m_intensity = new DoubleSlider(page);
    m_intensity->setRange(0, 1);
    m_intensity->setAccessibleName(QStringLiteral("Intensity"));
    intensity->setBuddy(m_intensity);
    connect(m_intensity, &DoubleSlider::moved, this, [this](double amount) { m_state->setLookAmount(amount); });
    row->addWidget(m_intensity, 1, Qt::AlignVCenter);
    m_percent = new QLabel(page);
    m_percent->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A fixed width keeps the slider beside it from changing length as the number gains or loses
    // digits, say from 5 to 100.
    m_percent->setFixedWidth(percentWidth);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_percent, 0, Qt::AlignVCenter);
    column->addLayout(row);

    column->addWidget(
        note(QStringLiteral("The look colors footage across the shared timeline. Text stays legible above it."), page));
    return page;
}

QWidget* CreatorProjectStyleEditor::masterFXPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppStyle::Spacing::medium);

    m_videoGroup = new DisclosureGroup(QStringLiteral("Master Video FX · complete picture"), page);
    m_videoGroup->content()->addWidget(note(QStringLiteral("Runs after all video, graphics, and titles in every format. "
                                                           "Complex effects can take longer to preview."),
                                            m_videoGroup));
    m_videoRack = new VideoEffectRack(m_state->masterVideoEffects(), false, {}, std::nullopt, m_videoGroup);
    // The rack is new each time the page is built, so the kept file dialogs have to be handed over
    // each time.
    if (m_fileDialogs)
        m_videoRack->setFileDialogs(m_fileDialogs);
    m_videoGroup->content()->addWidget(m_videoRack);
    column->addWidget(m_videoGroup);

    m_audioGroup = new DisclosureGroup(QStringLiteral("Master Audio FX · complete mix"), page);
    m_audioGroup->content()->addWidget(note(QStringLiteral("Processes all audible tracks together, after their inserts "
                                                           "and before the master fader. Effects are prepared locally."),
                                            m_audioGroup));
    m_audioRack = new AudioEffectRack(m_state->masterAudioEffects(), false, m_audioGroup);
    m_audioGroup->content()->addWidget(m_audioRack);
    column->addWidget(m_audioGroup);
    return page;
}

// Replaces the page when the state names another one. An unchanged name is not enough to return:
// before the first page is built m_page is null and the work must go on.
void CreatorProjectStyleEditor::showPage()
{
    const QString page = m_state->page();
    if (page == m_shownPage && m_page)
        return;
    m_shownPage = page;
    // Dropping the page drops its gallery, which stops its previews.
    delete m_page.data();
    // Deleting the page also took its item out of the column, which now holds just the presets row
    // and the stretch. A name that matches neither of the first two pages gets the master effects
    // page.
    if (page == ProjectStyleEditorState::textStylesPage)
        m_page = textStylesPage();
    else if (page == ProjectStyleEditorState::videoLooksPage)
        m_page = videoLooksPage();
    else
        m_page = masterFXPage();
    // The column becomes presets row, page, stretch here, and page, presets row, stretch
    // otherwise; the page is never placed after the stretch.
    if (page == ProjectStyleEditorState::masterFXPage)
        m_pageColumn->insertWidget(1, m_page); // after the hidden presets row
    else
        m_pageColumn->insertWidget(0, m_page);
    // Shown now rather than on the layout's next turn, so a gallery starts its previews at once.
    m_page->show();
}

void CreatorProjectStyleEditor::sync()
{
    // Setting a control can lead back here through the state's changed signal. Such a nested call
    // is dropped, not repeated later, so nothing below may depend on it.
    if (m_syncing)
        return;
    m_syncing = true;
    // Comes first: the controls tested below belong to the page this puts up.
    showPage();
    const QString page = m_state->page();
    if (QAbstractButton* button = pageButton(page))
        button->setChecked(true);

    const bool enabled = m_state->enabled();
    const VideoProjectStyle style = m_state->style();
    if (m_textGallery)
        m_textGallery->setSelected(m_state->selectedStyleName());
    if (m_apply)
        m_apply->setChecked(enabled);
    // Setting equal text would still move the cursor to the end, which matters when sync() runs
    // because of a keystroke in this field.
    if (m_name && m_name->text() != style.name)
        m_name->setText(style.name);
    if (m_font)
        m_font->refresh();
    if (m_fill)
        m_fill->sync();
    // No treatment means Plain at index 0. Otherwise the raw value is searched for, because Plain
    // shifts the treatments by one: the first of them sits at index 1.
    if (m_finish)
        m_finish->setCurrentIndex(style.treatment ? m_finish->findData(rawValue(*style.treatment)) : 0);
    if (m_animation)
        m_animation->setCurrentIndex(m_animation->findData(rawValue(style.animation)));

    const VideoLookSettings look = m_state->look();
    if (m_lookGallery)
        m_lookGallery->sync();
    if (m_lookEnabled)
        m_lookEnabled->setChecked(look.enabled);
    if (m_intensity)
        m_intensity->setValue(look.amount);
    if (m_percent)
        m_percent->setText(ProjectStyleEditorState::intensityText(look.amount));

    m_presets->setVisible(m_state->showsPresets());
    m_save->setEnabled(m_state->canSave());
    m_notice->setVisible(m_state->savedNotice());
    fillPresetsMenu();
    m_presetsButton->setVisible(!m_state->saved().isEmpty());

    if (m_videoRack)
        m_videoRack->refresh();
    if (m_audioRack)
        m_audioRack->refresh();
    // A return added between raising the flag and this line would leave it set, and each later
    // call would then stop at the first test.
    m_syncing = false;
}
