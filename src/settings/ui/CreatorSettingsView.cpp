/*
 * Builds one scrolling settings page and keeps it in step with the stored preferences and the
 * project an editor has lent. build() makes the fixed part once; reloadTimeline() adds the project
 * part through buildTimelineGroup() and removes it when the project goes or its owner changes.
 * Controls write through CreatorSettingsState, and its signals lead back to reloadPreferences()
 * and reloadTimeline(), which set the controls with their signals blocked. build() must come
 * before either reload, as both use the widgets it makes.
 */
#include "settings/ui/CreatorSettingsView.h"

#include "ui/AppStyle.h"
#include "settings/ui/CreatorOutputSettings.h"
#include "settings/ui/CreatorSettingsSheets.h"
#include "settings/ui/CreatorUserGuideLink.h"
#include "ui/DisclosureGroup.h"
#include "ui/SymbolIcons.h"
#include "model/CreatorPreferences.h"
#include "model/TimelineSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using Choices = QList<QPair<QString, int>>;

QLabel* heading(const QString& text, bool secondary)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    if (secondary)
        AppStyle::setSecondary(label);
    return label;
}

QLabel* note(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(label);
    return label;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// A titled picker row; choosing an option hands its value to `choose`.
QComboBox* picker(QVBoxLayout* column, const QString& title, const Choices& choices,
                  const std::function<void(int)>& choose)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    row->addStretch();
    auto* box = new QComboBox;
    box->setAccessibleName(title);
    label->setBuddy(box); // a screen reader says the title with the choice
    for (const auto& [text, value] : choices)
        box->addItem(text, value);
    row->addWidget(box);
    column->addLayout(row);
    // `activated` reports a user's choice and not select() below, so showing a value does not call
    // `choose`. The lambda keeps its own copy of `choose`, and with the box as context the
    // connection ends when the box is destroyed.
    QObject::connect(box, &QComboBox::activated, box, [box, choose](int index) { choose(box->itemData(index).toInt()); });
    return box;
}

// Finds the entry by its value, not its text. A value that is not offered gives index -1 and a
// blank box: a stored rate missing from the choices is neither shown as another rate nor
// overwritten.
void select(QComboBox* box, int value)
{
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findData(value));
}

// Unlike `activated`, `toggled` is also emitted by setChecked(). Without the blocker, merely
// showing the default of a key that was never written would store that default.
void check(QCheckBox* toggle, bool on)
{
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(on);
}

Choices rateChoices()
{
    Choices choices;
    for (const int rate : TimelineSettings::rates)
        choices.append({QStringLiteral("%1 fps").arg(rate), rate});
    return choices;
}

// The new-project picker and the timeline picker share these values; just the wording of the 1080
// entry differs, given in `standard`.
Choices resolutionChoices(const QString& standard)
{
    return {{QStringLiteral("720p"), 720}, {standard, 1080}, {QStringLiteral("2160p · 4K"), 2160}};
}

// The values match CreatorSettingsState::previewShortEdges and have to change with it. Both the
// new-project quality and the open project's playback detail use this list.
const Choices previewChoices{
    {QStringLiteral("Low · 360p"), 360}, {QStringLiteral("Standard · 540p"), 540}, {QStringLiteral("High · 720p"), 720}};

// The box starts unchecked whatever is stored; reloadPreferences() gives it its real state, so a
// new toggle must be added there too.
QCheckBox* preferenceToggle(const QString& title, const QString& key)
{
    auto* toggle = new QCheckBox(title);
    toggle->setAccessibleName(title);
    QObject::connect(toggle, &QCheckBox::toggled, toggle,
                     [key](bool on) { CreatorSettingsState::setFlag(key, on); });
    return toggle;
}

} // namespace

// An empty callback leaves the header without a Done button and without its key shortcuts.
CreatorSettingsView::CreatorSettingsView(QWidget* parent) : CreatorSettingsView(nullptr, parent) {}

CreatorSettingsView::CreatorSettingsView(std::function<void()> onDone, QWidget* parent)
    : QScrollArea(parent), m_onDone(std::move(onDone))
{
    setFixedSize(fixedSize);
    // Lets the page take the viewport's width, which makes long notes wrap; horizontal scrolling
    // is off, so wider content would be cut off.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // The page follows the focus of its controls; it is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    build();
    // The key sent with the signal is dropped, and the page rereads its preferences whichever one
    // changed.
    connect(&m_state, &CreatorSettingsState::preferenceChanged, this, &CreatorSettingsView::reloadPreferences);
    connect(&m_state, &CreatorSettingsState::timelineChanged, this, &CreatorSettingsView::reloadTimeline);
    // The signals report later changes alone, so the present state has to be loaded once here. An
    // editor may already be attached by now.
    reloadPreferences();
    reloadTimeline();
}

// Wraps the page in a window-modal dialog and returns at once, as open() does not wait. The dialog
// deletes itself on closing, so a caller that keeps the returned pointer must guard it. A null
// `over` gives a dialog without a parent.
QDialog* CreatorSettingsView::presentSheet(QWidget* over)
{
    auto* sheet = new QDialog(over ? over->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(QStringLiteral("Editor settings"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    // The callback is stored in a view that the dialog itself owns, so it holds a guarded pointer,
    // which turns null once the dialog is gone.
    const QPointer<QDialog> closing(sheet);
    column->addWidget(new CreatorSettingsView([closing] {
        if (closing)
            closing->accept();
    }));
    sheet->open();
    return sheet;
}

// Looks through the toggles build() made; null when the category has none.
QCheckBox* CreatorSettingsView::fontToggle(CreatorFontCategory category) const
{
    for (const auto& [each, toggle] : m_fonts) {
        if (each == category)
            return toggle;
    }
    return nullptr;
}

// Reads the text from the labels on screen, not from the project, so it gives what
// reloadTimeline() last showed. While no project is attached the layout pointer is null and the
// list is empty.
QStringList CreatorSettingsView::outputLines() const
{
    QStringList lines;
    if (!m_outputLines)
        return lines;
    for (int index = 0; index < m_outputLines->count(); ++index) {
        if (auto* label = qobject_cast<QLabel*>(m_outputLines->itemAt(index)->widget()))
            lines.append(label->text());
    }
    return lines;
}

void CreatorSettingsView::build()
{
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(16);
    // The header must stay at index 0, because buildTimelineGroup() inserts the project part at
    // index 1, right below it.
    m_column->addWidget(buildHeader());

    m_newProject = new DisclosureGroup(QStringLiteral("Defaults for new video projects"));
    // These two pickers write preferences and leave an attached project alone; the pickers made in
    // buildTimelineGroup() change the project instead.
    m_newResolution = picker(m_newProject->content(), QStringLiteral("Resolution"),
                             resolutionChoices(QStringLiteral("1080p · recommended")), [](int value) {
                                 CreatorSettingsState::setNumber(CreatorSettingsState::timelineShortEdgeKey, value);
                             });
    m_newRate = picker(m_newProject->content(), QStringLiteral("Frame rate"), rateChoices(), [](int value) {
        CreatorSettingsState::setNumber(CreatorSettingsState::timelineFPSKey, value);
    });
    m_newProject->content()->addWidget(
        note(QStringLiteral("Standard setup: 1080p, 30 fps, H.264 MP4 with AAC audio. Existing projects are unchanged.")));
    m_column->addWidget(m_newProject);
    m_column->addWidget(divider());

    m_column->addWidget(heading(QStringLiteral("TIMELINE APPEARANCE"), false));
    m_thumbnails = preferenceToggle(QStringLiteral("Clip thumbnails"), CreatorSettingsState::timelineThumbnailsKey);
    m_column->addWidget(m_thumbnails);
    m_column->addWidget(note(QStringLiteral("Small cached stills identify video clips. Turn off for plain clips and "
                                            "lighter decoding; exports are unchanged.")));
    m_sectionHelp = preferenceToggle(QStringLiteral("Section hover explanations"), CreatorSettingsState::sectionHelpKey);
    m_column->addWidget(m_sectionHelp);
    m_safeAreas = preferenceToggle(QStringLiteral("Preview safe-area guides"), CreatorSettingsState::safeAreasKey);
    m_column->addWidget(m_safeAreas);

    m_column->addWidget(heading(QStringLiteral("FONT CATEGORIES"), true));
    for (const CreatorFontCategory category : allCases<CreatorFontCategory>()) {
        auto* rows = new QVBoxLayout;
        rows->setSpacing(3);
        auto* row = new QHBoxLayout;
        auto* title = new QLabel(CreatorFontCategories::title(category));
        title->setTextFormat(Qt::PlainText);
        row->addWidget(title);
        row->addStretch();
        auto* toggle = new QCheckBox;
        toggle->setAccessibleName(CreatorFontCategories::title(category));
        connect(toggle, &QCheckBox::toggled, toggle, [category](bool on) {
            CreatorSettingsState::setFlag(CreatorFontCategories::key(category), on);
        });
        row->addWidget(toggle);
        rows->addLayout(row);
        rows->addWidget(note(CreatorFontCategories::detail(category)));
        m_column->addLayout(rows);
        // Kept in pairs so that reloadPreferences() and fontToggle() can find the toggle of a
        // category.
        m_fonts.append({category, toggle});
    }
    m_column->addWidget(note(QStringLiteral("Only enabled categories appear in the font browser. Existing titles keep "
                                            "their fonts, even when a category is hidden.")));
    // The doubled ampersand shows as one; a single one would mark a keyboard mnemonic.
    m_fontLibrary = new QPushButton(QStringLiteral("Font library && imports…"));
    // Checked once, while the page is built: a factory registered later leaves this button
    // disabled until a new page is made.
    m_fontLibrary->setEnabled(bool(CreatorSettingsSheets::fontLibrary()));
    connect(m_fontLibrary, &QPushButton::clicked, this, [this] {
        const auto& factory = CreatorSettingsSheets::fontLibrary();
        if (!factory)
            return;
        // The sheet's selection is bound to m_sampleFont, a member of this view, and no preference
        // is written here.
        QDialog* sheet = factory(this, bindTo(m_sampleFont));
        // A factory may decline by returning null; then nothing opens.
        if (!sheet)
            return;
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();
    });
    m_column->addWidget(m_fontLibrary, 0, Qt::AlignLeft);
    m_column->addWidget(divider());

    auto* storage = new QHBoxLayout;
    storage->addWidget(heading(QStringLiteral("MEDIA STORAGE"), true));
    storage->addStretch();
    m_importSettings = new QPushButton(QStringLiteral("Import settings…"));
    m_importSettings->setEnabled(bool(CreatorSettingsSheets::importSettings()));
    connect(m_importSettings, &QPushButton::clicked, this, [this] {
        const auto& factory = CreatorSettingsSheets::importSettings();
        if (!factory)
            return;
        // The factory needs the callback before its dialog exists, so the callback shares a holder
        // that is filled after the factory returns. If it runs earlier, or after the dialog is
        // destroyed, the guarded pointer is null and nothing happens.
        auto closing = std::make_shared<QPointer<QDialog>>();
        QDialog* sheet = factory(this, [closing] {
            if (*closing)
                (*closing)->close();
        });
        if (!sheet)
            return;
        *closing = sheet;
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();
    });
    storage->addWidget(m_importSettings);
    m_column->addLayout(storage);
    m_column->addWidget(note(QStringLiteral("Choose whether new media stays in place or is copied to this computer "
                                            "or an external drive.")));
    m_column->addWidget(divider());

    auto* quality = new QVBoxLayout;
    m_previewQuality = picker(quality, QStringLiteral("New project preview quality"), previewChoices, [](int value) {
        CreatorSettingsState::setNumber(CreatorPreferences::previewQualityKey, value);
    });
    m_column->addLayout(quality);
    m_column->addWidget(
        note(QStringLiteral("Existing projects keep their preview quality. Export resolution is unchanged.")));
    m_column->addWidget(divider());

    m_compatibility = new DisclosureGroup(QStringLiteral("Computer & feature compatibility"));
    const QStringList lines = CreatorSettingsState::compatibilityLines();
    for (int index = 0; index < lines.size(); ++index) {
        QLabel* line = note(lines[index]);
        // note() has already given the line the caption style; the first line is the headline, so
        // its style is replaced.
        if (index == 0)
            AppStyle::setTextStyle(line, AppStyle::TextStyle::headline);
        m_compatibility->content()->addWidget(line);
    }
    m_column->addWidget(m_compatibility);
    // Takes up spare height, so the sections stay together at the top when the page is shorter
    // than the view.
    m_column->addStretch();
    // The scroll area takes ownership of the page here, and with it of the widgets laid out in it.
    setWidget(content);
}

QWidget* CreatorSettingsView::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Editor settings"));
    AppStyle::setTextStyle(title, AppStyle::TextStyle::title2);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    row->addWidget(title);
    row->addStretch();
    auto* guide = new QToolButton;
    guide->setIcon(SymbolIcons::icon(QStringLiteral("book.closed"), 16));
    guide->setAutoRaise(true);
    guide->setToolTip(QStringLiteral("Open the user guide"));
    guide->setAccessibleName(CreatorUserGuideLink::title);
    connect(guide, &QToolButton::clicked, this, [this] { CreatorUserGuideLink::openGuide(this); });
    row->addWidget(guide);
    if (m_onDone) {
        m_done = new QPushButton(QStringLiteral("Done"));
        m_done->setDefault(true);
        m_done->setProperty("accent", true);
        // Calls the member, which the enclosing check has shown to be set; calling an empty
        // std::function would throw.
        connect(m_done, &QPushButton::clicked, this, [this] { m_onDone(); });
        row->addWidget(m_done);
        // Return and the keypad's Enter are separate keys in Qt, so each needs a shortcut. The
        // context limits them to times when the focus is in this page, and they go through click()
        // so that they act just as the button does.
        for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto* shortcut = new QShortcut(QKeySequence(key), this);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, m_done, &QPushButton::click);
        }
    }
    return header;
}

// Makes the project part without any project values; reloadTimeline() fills it straight
// afterwards. It must run while m_timeline is null, or the earlier group would stay in the page
// with nothing pointing to it.
void CreatorSettingsView::buildTimelineGroup()
{
    m_timeline = new QWidget;
    auto* column = new QVBoxLayout(m_timeline);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(heading(QStringLiteral("CURRENT VIDEO TIMELINE"), true));
    m_timelineResolution = picker(column, QStringLiteral("Resolution"), resolutionChoices(QStringLiteral("1080p · default")),
                                  [this](int value) {
                                      m_state.chooseTimelineShortEdge(value);
                                      // Reloads even if the write caused no signal. If the model
                                      // refused the value, the picker returns to the one the
                                      // project still holds instead of showing a choice that did
                                      // not take effect.
                                      reloadTimeline();
                                  });
    m_timelineRate = picker(column, QStringLiteral("Frame rate"), rateChoices(), [this](int value) {
        m_state.chooseTimelineFPS(value);
        reloadTimeline();
    });
    column->addWidget(note(QStringLiteral(
        "Applies to this project's outputs, preserving each aspect ratio. Advanced delivery settings below can "
        "override an individual output. Preview quality stays separate to keep editing responsive.")));
    // Starts empty; reloadTimeline() adds one label per output line and relies on nothing else
    // being put in this layout.
    m_outputLines = new QVBoxLayout;
    m_outputLines->setSpacing(4);
    column->addLayout(m_outputLines);

    m_advanced = new DisclosureGroup(QStringLiteral("Advanced delivery & playback"));
    m_playbackDetail = picker(m_advanced->content(), QStringLiteral("Playback detail"), previewChoices, [this](int value) {
        m_state.choosePlaybackDetail(value);
        reloadTimeline();
    });
    m_advanced->content()->addWidget(
        note(QStringLiteral("Smaller previews keep editing responsive; exports retain their full resolution.")));
    // Holds one CreatorOutputSettings block per destination, in the project's order. They get a
    // layout of their own so that they can be replaced without moving the note below.
    m_outputColumn = new QVBoxLayout;
    m_advanced->content()->addLayout(m_outputColumn);
    m_advanced->content()->addWidget(note(QStringLiteral(
        "MP4 · H.264 video · AAC stereo audio · Rec.709. File sizes are estimates; platforms recompress uploads and "
        "may set account-specific limits. Larger files are not automatically better.")));
    column->addWidget(m_advanced);
    column->addWidget(divider());
    m_column->insertWidget(1, m_timeline);
    // Makes the group visible at once when it is added to a page already on screen.
    m_timeline->show();
}

// Shows each preference, or its default while the key is absent. The helpers block signals, so
// this can run in answer to a write without causing another.
void CreatorSettingsView::reloadPreferences()
{
    check(m_thumbnails, CreatorSettingsState::flag(CreatorSettingsState::timelineThumbnailsKey,
                                                   CreatorSettingsState::timelineThumbnailsDefault));
    check(m_sectionHelp, CreatorSettingsState::sectionHelp());
    check(m_safeAreas, CreatorSettingsState::safeAreas());
    for (const auto& [category, toggle] : std::as_const(m_fonts))
        check(toggle, CreatorFontCategories::isEnabled(category));
    select(m_newResolution, CreatorSettingsState::number(CreatorSettingsState::timelineShortEdgeKey,
                                                         CreatorSettingsState::timelineShortEdgeDefault));
    select(m_newRate,
           CreatorSettingsState::number(CreatorSettingsState::timelineFPSKey, CreatorSettingsState::timelineFPSDefault));
    select(m_previewQuality, CreatorSettingsState::number(CreatorPreferences::previewQualityKey,
                                                          CreatorSettingsState::previewQualityDefault));
}

// Works in three steps: drop a group that no longer fits, build one if needed, then bring its
// contents up to date. A refresh by the same owner keeps the existing widgets, so an opened
// disclosure group is not rebuilt closed while the user is changing settings.
void CreatorSettingsView::reloadTimeline()
{
    const std::optional<VideoDesign> project = m_state.project();
    // A different editor lends a different project: its output blocks are made anew.
    if (m_timeline && (!project || m_state.owner() != m_timelineOwner)) {
        m_column->removeWidget(m_timeline);
        m_timeline->hide();
        // Deletion waits for the event loop, because this can run inside a signal from one of the
        // group's own pickers; deleting the sender there would leave its code running on a
        // destroyed object. Hiding it takes it off the page meanwhile.
        m_timeline->deleteLater();
        m_timeline = nullptr;
        // These widgets and layouts all go with the group, so each pointer is cleared along with
        // it; outputLines() tests m_outputLines to tell whether a group exists.
        m_timelineResolution = m_timelineRate = m_playbackDetail = nullptr;
        m_outputLines = m_outputColumn = nullptr;
        m_advanced = nullptr;
        m_outputs.clear();
    }
    // Recorded before the early return, so that a detach clears the remembered owner as well.
    m_timelineOwner = m_state.owner();
    if (!project)
        return;
    if (!m_timeline)
        buildTimelineGroup();

    select(m_timelineResolution, project->timelineShortEdge);
    select(m_timelineRate, project->timelineFPS);
    select(m_playbackDetail, project->previewShortEdge);

    const QStringList lines = CreatorSettingsState::outputLines(*project);
    // Trims surplus labels from the end: going from three outputs to one removes index 2, then 1.
    // takeAt() hands over the layout item without deleting its widget, so both are deleted here.
    while (m_outputLines->count() > lines.size()) {
        QLayoutItem* item = m_outputLines->takeAt(m_outputLines->count() - 1);
        delete item->widget();
        delete item;
    }
    for (int index = 0; index < lines.size(); ++index) {
        // Reached when there are more lines than labels. Each pass adds one label, so the count
        // keeps up with the index: with one label and three lines, labels are added at 1 and 2.
        if (index == m_outputLines->count()) {
            auto* label = new QLabel;
            label->setTextFormat(Qt::PlainText);
            AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
            QFont digits = label->font();
            digits.setStyleHint(QFont::Monospace);
            label->setFont(digits);
            m_outputLines->addWidget(label);
            label->show();
        }
        // The cast holds because this layout is given nothing but the labels made above.
        static_cast<QLabel*>(m_outputLines->itemAt(index)->widget())->setText(lines[index]);
    }

    QList<VideoDestination> shown;
    for (const CreatorOutputSettings* block : std::as_const(m_outputs))
        shown.append(block->destination());
    // The comparison includes order, so the same destinations rearranged also rebuild the blocks.
    // If the lists match, the blocks stay and just read the project again.
    if (shown != project->destinations) {
        for (CreatorOutputSettings* block : std::as_const(m_outputs)) {
            // Leaving the layout does not remove a block from its parent widget, so it is hidden
            // as well; otherwise it would still be drawn until its deletion.
            m_outputColumn->removeWidget(block);
            block->hide();
            block->deleteLater();
        }
        m_outputs.clear();
        for (const VideoDestination destination : project->destinations) {
            // The block stores its own binding, which is why a change of owner has to discard the
            // old blocks even when both projects list the same destinations.
            auto* block = new CreatorOutputSettings(m_state.projectBinding(), destination);
            m_outputColumn->addWidget(block);
            block->show();
            m_outputs.append(block);
        }
    } else {
        for (CreatorOutputSettings* block : std::as_const(m_outputs))
            block->reload();
    }
}
