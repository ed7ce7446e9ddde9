/*
 * Builds the caption sheet once, as a single scrolling column, and then keeps it in step with
 * ClipCaptionSheetState. Control runs in a loop: a widget's signal calls a method on the state,
 * the state emits changed, and sync() writes the state back into the widgets. The widgets decide
 * nothing themselves; which parts are visible or enabled is worked out in sync() alone. The phrase
 * list is the exception to the loop, since its own model listens to the same state. Showing and
 * hiding the sheet start and stop the state's background work.
 */
#include "captions/ui/ClipCaptionSheet.h"

#include "captions/ui/CaptionStylePreview.h"
#include "captions/ui/ClipCaptionPhraseList.h"

#include "base/EnumRaw.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QLabel* note(const QString& text, QWidget* parent, AppStyle::TextStyle style = AppStyle::TextStyle::caption)
{
    QLabel* label = AppStyle::styledLabel(text, style, parent);
    AppStyle::setSecondary(label);
    return label;
}

QLabel* orangeNote(const QString& text, QWidget* parent)
{
    QLabel* label = AppStyle::styledLabel(text, AppStyle::TextStyle::caption, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().orange.name()));
    return label;
}

QProgressBar* spinner(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // An equal minimum and maximum of 0 puts the bar in its busy mode, which shows activity
    // without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(56, 8);
    return bar;
}

// A picker in menu style: its label, then the menu across the rest of the row.
QWidget* pickerRow(const QString& title, QComboBox* picker, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppStyle::Spacing::small);
    auto* label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    // The pickers are created without a parent, so this is where the row takes ownership of them.
    picker->setParent(row);
    picker->setAccessibleName(title);
    // The picker is sized for 12 characters instead of its longest entry, so a long track or
    // language name cannot push the row wider than the sheet, which has no horizontal scroll bar.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(12);
    layout->addWidget(picker, 1);
    return row;
}

QPushButton* prominent(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty("accent", true);
    // Push buttons inside a QDialog are auto-default unless told otherwise, which would let Enter
    // in another control press one of them.
    button->setAutoDefault(false);
    return button;
}

QPushButton* plainButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The state is created before any widget because the code below reads its tracks and style and
// binds the phrase list to it. As a child of the sheet it is deleted along with it.
ClipCaptionSheet::ClipCaptionSheet(ClipCaptionSheetState::Inputs inputs, std::shared_ptr<ClipCaptionGenerator> generator,
                                   UserDefaults* defaults, QWidget* parent)
    : QWidget(parent), m_state(new ClipCaptionSheetState(std::move(inputs), std::move(generator), defaults, this))
{
    setFixedSize(sheetWidth, sheetHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    // Lets the content follow the viewport's width, so the notes wrap and only vertical scrolling
    // is left.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    auto* content = new QWidget(m_scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    m_scroll->setWidget(content);

    // 1. Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(AppStyle::Spacing::small);
    auto* symbol = new QLabel(content);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("captions.bubble"), 22).pixmap(22, 22));
    header->addWidget(symbol);
    auto* title = AppStyle::styledLabel(QStringLiteral("Captions"), AppStyle::TextStyle::title2, content);
    title->setWordWrap(false);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    header->addWidget(title);
    header->addStretch(1);
    m_header = plainButton(QStringLiteral("Done"), content);
    connect(m_header, &QPushButton::clicked, this, [this] { m_state->done(); });
    header->addWidget(m_header);
    column->addLayout(header);

    // 2, 3. Destination.
    m_destination = new QComboBox;
    // This entry must stay at index 0, because sync() falls back to that index when the state's
    // destination is not in the list. The tracks are read just once, here; later updates move the
    // selection but do not refill the list.
    m_destination->addItem(QStringLiteral("New caption track"), QString());
    for (const VideoTitleTrack& track : m_state->tracks())
        m_destination->addItem(track.label(), track.id);
    // activated reports only a choice made by the user, so setting the index from sync() does not
    // come back as a new intent. The style and language pickers rely on the same rule.
    connect(m_destination, &QComboBox::activated, this,
            [this](int index) { m_state->setDestinationTrack(m_destination->itemData(index).toString()); });
    column->addWidget(pickerRow(QStringLiteral("Add captions to"), m_destination, content));
    m_destinationNote = note({}, content);
    column->addWidget(m_destinationNote);

    // 4 to 7. Style.
    column->addWidget(AppStyle::styledLabel(QStringLiteral("Caption style"), AppStyle::TextStyle::headline, content));
    m_style = new QComboBox;
    // Each entry carries the style's raw value as its data. The handler turns it back into a style
    // and ignores a value that does not convert, while sync() finds the entry by the same value.
    for (CaptionStyle style : allCases<CaptionStyle>())
        m_style->addItem(rawValue(style), rawValue(style));
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        if (const std::optional<CaptionStyle> style = fromRaw<CaptionStyle>(m_style->itemData(index).toString()))
            m_state->setStyle(*style);
    });
    column->addWidget(pickerRow(QStringLiteral("Style"), m_style, content));
    m_preview = new CaptionStylePreview(m_state->style(), content);
    m_preview->setFixedHeight(previewHeight);
    column->addWidget(m_preview);
    m_detail = note({}, content);
    column->addWidget(m_detail);

    // 8, 9. Phrase length.
    m_phraseLength = new QWidget(content);
    m_phraseLength->setAccessibleName(QStringLiteral("Phrase length"));
    auto* lengthRow = new QHBoxLayout(m_phraseLength);
    lengthRow->setContentsMargins(0, 0, 0, 0);
    lengthRow->setSpacing(AppStyle::Spacing::small);
    auto* lengthLabel = new QLabel(QStringLiteral("Phrase length"), m_phraseLength);
    lengthRow->addWidget(lengthLabel);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_lengths = new QButtonGroup(this);
    m_lengths->setExclusive(true);
    for (const ClipCaptionSheetState::PhraseLength& length : ClipCaptionSheetState::phraseLengths()) {
        auto* segment = new QPushButton(length.title, m_phraseLength);
        segment->setCheckable(true);
        segment->setAutoExclusive(true); // read as a radio button
        segment->setAutoDefault(false);
        segment->setProperty("segment", true);
        segments->addWidget(segment, 1);
        // The button's id is its word count, which saves a separate lookup table. For a length of
        // 4 words, a click sends setWordsPerCaption(4), and sync() later finds the segment with
        // button(4).
        m_lengths->addButton(segment, length.words);
        m_lengthButtons.append(segment);
    }
    // idClicked follows clicks and not setChecked, so the check set in sync() is not sent back to
    // the state.
    connect(m_lengths, &QButtonGroup::idClicked, this, [this](int words) { m_state->setWordsPerCaption(words); });
    lengthRow->addLayout(segments, 1);
    column->addWidget(m_phraseLength);
    column->addWidget(note(ClipCaptionSheetState::phraseNote, content));

    // 10. The clip.
    m_mediaName = AppStyle::styledLabel({}, AppStyle::TextStyle::headline, content);
    // The name stays on one line because sync() shortens it to the available width.
    m_mediaName->setWordWrap(false);
    m_mediaName->setProperty("outsideText", true);
    column->addWidget(m_mediaName);
    m_clipLength = note({}, content);
    column->addWidget(m_clipLength);
    // Starts empty; syncLanguages() fills it when the state has locales.
    m_language = new QComboBox;
    connect(m_language, &QComboBox::activated, this,
            [this](int index) { m_state->setLocale(m_language->itemData(index).toString()); });
    m_languageRow = pickerRow(QStringLiteral("Spoken language"), m_language, content);
    column->addWidget(m_languageRow);
    m_speechNote = note(ClipCaptionSheetState::speechNote, content);
    column->addWidget(m_speechNote);
    m_languageProgress = spinner(content);
    column->addWidget(m_languageProgress);
    m_noLanguages = orangeNote(ClipCaptionSheetState::noLanguagesNote, content);
    column->addWidget(m_noLanguages);
    // The title is left empty here, since sync() takes it from the state.
    m_generate = prominent({}, content);
    connect(m_generate, &QPushButton::clicked, this, [this] { m_state->generate(); });
    column->addWidget(m_generate, 0, Qt::AlignLeft);
    m_unavailable = note(ClipCaptionSheetState::unavailableNote, content, AppStyle::TextStyle::body);
    column->addWidget(m_unavailable);
    m_noSource = note(ClipCaptionSheetState::noSourceHint, content, AppStyle::TextStyle::body);
    column->addWidget(m_noSource);

    // 11, 12. Progress and failure.
    m_phaseRow = new QWidget(content);
    auto* phaseLayout = new QHBoxLayout(m_phaseRow);
    phaseLayout->setContentsMargins(0, 0, 0, 0);
    phaseLayout->setSpacing(AppStyle::Spacing::small);
    phaseLayout->addWidget(spinner(m_phaseRow));
    m_phase = AppStyle::styledLabel({}, AppStyle::TextStyle::caption, m_phaseRow);
    phaseLayout->addWidget(m_phase, 1);
    column->addWidget(m_phaseRow);
    m_error = orangeNote({}, content);
    column->addWidget(m_error);

    // 13. Review.
    m_reviewNote = note(ClipCaptionSheetState::reviewNote, content);
    column->addWidget(m_reviewNote);
    m_lockNote = note(ClipCaptionSheetState::lockNote, content);
    column->addWidget(m_lockNote);
    // The list receives the state itself, so its rows follow the cues without any help from
    // sync().
    m_phrases = new ClipCaptionPhraseList(*m_state, content);
    column->addWidget(m_phrases);
    m_add = prominent(QStringLiteral("Add editable captions to Titles"), content);
    // The phrase fields write every keystroke, so nothing typed is pending here.
    connect(m_add, &QPushButton::clicked, this, [this] { m_state->addCaptions(); });
    column->addWidget(m_add, 0, Qt::AlignLeft);

    // 14, 15. Footer.
    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    auto* footer = new QHBoxLayout;
    footer->setSpacing(AppStyle::Spacing::small);
    m_addManual = plainButton(QStringLiteral("Add caption manually"), content);
    connect(m_addManual, &QPushButton::clicked, this, [this] { m_state->addManually(); });
    footer->addWidget(m_addManual);
    m_import = plainButton(QStringLiteral("Import SRT\u2026"), content);
    connect(m_import, &QPushButton::clicked, this, [this] { m_state->importCaptions(); });
    footer->addWidget(m_import);
    footer->addStretch(1);
    column->addLayout(footer);
    column->addStretch(1);

    // Connected last because sync() uses almost every part created above. The direct call then
    // fills in the first values, without waiting for a change.
    connect(m_state, &ClipCaptionSheetState::changed, this, &ClipCaptionSheet::sync);
    sync();
}

void ClipCaptionSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Only a show requested by the program loads the languages.
    if (!event->spontaneous())
        m_state->loadLanguages();
}

void ClipCaptionSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising the window also arrives as a spontaneous event, so it leaves a running generation
    // alone.
    if (!event->spontaneous())
        m_state->cancel();
}

// Refills the picker only if the locales differ from those last shown. sync() calls this on every
// state change, and rebuilding each time would replace the entries even while the user has the
// menu open.
void ClipCaptionSheet::syncLanguages()
{
    if (m_shownLocales != m_state->locales()) {
        m_shownLocales = m_state->locales();
        const QSignalBlocker blocker(m_language);
        m_language->clear();
        for (const QString& identifier : m_shownLocales)
            m_language->addItem(ClipCaptionSheetState::languageName(identifier), identifier);
    }
    const QSignalBlocker blocker(m_language);
    // A locale that is not in the list gives index -1, which leaves the picker without a
    // selection.
    m_language->setCurrentIndex(m_language->findData(m_state->locale()));
    m_language->setEnabled(m_state->languageEnabled());
}

// Copies the state into the widgets, in that direction only. It may run at any time after
// construction and as often as needed, because it calls no setter on the state; a setter here
// could emit changed and enter this method again.
void ClipCaptionSheet::sync()
{
    const ClipCaptionSheetState& state = *m_state;
    const bool generating = state.generating();
    m_header->setText(state.headerButtonTitle());

    {
        const QSignalBlocker blocker(m_destination);
        const int index = m_destination->findData(state.destinationTrack());
        // A destination that is not among the entries shows as the first one, the new track.
        m_destination->setCurrentIndex(index < 0 ? 0 : index);
    }
    m_destinationNote->setText(state.destinationNote());

    {
        const QSignalBlocker blocker(m_style);
        m_style->setCurrentIndex(m_style->findData(rawValue(state.style())));
    }
    m_preview->setStyle(state.style());
    m_detail->setText(detail(state.style()));

    // button() returns null for a word count that has no segment; the check then stays where it
    // was.
    if (QAbstractButton* chosen = m_lengths->button(state.wordsPerCaption()))
        chosen->setChecked(true);
    m_phraseLength->setEnabled(state.phraseLengthEnabled());

    const std::optional<ClipCaptionSource>& source = state.source();
    // Splits the clip section into three cases of which exactly one applies: no source shows the
    // hint, a source without availability shows the unavailable note, and a source with
    // availability shows the language and generate controls.
    const bool local = source && state.available();
    m_mediaName->setVisible(source.has_value());
    m_clipLength->setVisible(source.has_value());
    if (source) {
        const QString name = source->media.name();
        // The width inside both margins less another 24 pixels: 668 - 48 - 24 = 596. The name is
        // cut to fit that, and the tooltip keeps it in full.
        const int room = sheetWidth - 2 * margin - 24;
        m_mediaName->setText(m_mediaName->fontMetrics().elidedText(name, Qt::ElideRight, room));
        m_mediaName->setToolTip(name);
        m_clipLength->setText(state.clipLength());
    }
    m_languageRow->setVisible(local);
    m_speechNote->setVisible(local);
    m_languageProgress->setVisible(local && state.loading());
    // An empty list counts as having no languages only once loading has ended; until then the busy
    // bar above is shown instead.
    m_noLanguages->setVisible(local && !state.loading() && state.locales().isEmpty());
    m_generate->setVisible(local);
    m_generate->setText(state.generateTitle());
    m_generate->setEnabled(state.generateEnabled());
    m_unavailable->setVisible(source && !state.available());
    m_noSource->setVisible(!source);
    syncLanguages();

    m_phaseRow->setVisible(generating);
    m_phase->setText(state.phase());
    m_error->setVisible(state.error().has_value());
    // The label is cleared when there is no error, so an old message does not linger in the hidden
    // label.
    m_error->setText(state.error().value_or(QString()));

    // The review parts depend on there being cues, not on a separate mode, so they disappear as
    // soon as the cue list is empty.
    const bool reviewing = !state.cues().isEmpty();
    m_reviewNote->setVisible(reviewing);
    m_lockNote->setVisible(reviewing && state.corrected());
    m_phrases->setVisible(reviewing);
    m_add->setVisible(reviewing);
    // Visibility and enabling are separate: during a review the button can be shown and still be
    // refused by the state.
    m_add->setEnabled(state.addEnabled());
}
