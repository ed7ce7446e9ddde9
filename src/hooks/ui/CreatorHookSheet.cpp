/*
 * Lays out the form for one hook and keeps it in step with a CreatorHookSheetState that it owns.
 * Data runs in a circle: the controls pass the artist's input to the state, the state emits
 * changed, and refresh copies the state's values back into the widgets. Handlers therefore don't
 * update other widgets themselves. Cancel and a successful apply both end in dismiss, which closes
 * the state, emits dismissed and finishes the surrounding dialog if there is one.
 */
#include "hooks/ui/CreatorHookSheet.h"

#include "hooks/ui/HookCardPreview.h"
#include "hooks/ui/HookSourceThumbnail.h"

#include "ui/AppStyle.h"
#include "ui/DoubleSlider.h"
#include "ui/SheetParts.h"

#include "base/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Inside the padding, 760 - 2 * 22 = 716 pixels of width remain. The settings take 340, leaving
// 376 for the gap and the 310-wide preview, so a change to one of these widths has to be checked
// against the others.
constexpr QSize sheetSize(760, 710);
constexpr int sheetPadding = 22;
constexpr int settingsWidth = 340;
constexpr QSize previewBox(310, 265);
constexpr int wordsHeight = 65;

using SheetParts::caption;
using SheetParts::symbolIcon;

} // namespace

// Uses the system clock, which is handed on only to the example artwork.
CreatorHookSheet::CreatorHookSheet(std::unique_ptr<CreatorHookSheetState> state, MediaImportDialogs& dialogs,
                                   QWidget* parent)
    : CreatorHookSheet(std::move(state), dialogs, Clock::system(), parent)
{
}

CreatorHookSheet::CreatorHookSheet(std::unique_ptr<CreatorHookSheetState> state, MediaImportDialogs& dialogs,
                                   const Clock& clock, QWidget* parent)
    : QWidget(parent), m_state(std::move(state)), m_dialogs(dialogs)
{
    // The initializer has already moved from the state parameter, so the body has to go through
    // m_state.
    CreatorHookSheetState& s = *m_state;
    // The kind decides below which controls are created, once for the sheet's lifetime; refresh
    // never switches between the two sets.
    const CreatorHook kind = s.request().kind;
    setFixedSize(sheetSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
    column->setSpacing(14);

    // Header.
    auto* header = new QHBoxLayout;
    SheetParts::addTitle(header, symbol(kind), rawValue(kind), this);
    header->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Running work is cancelled before dismiss closes the state.
        m_state->cancelTask();
        dismiss(false);
    });
    header->addWidget(m_cancel);
    column->addLayout(header);
    column->addWidget(AppStyle::styledLabel(detail(kind), AppStyle::TextStyle::body, this));
    // Picks up the label just added as the column's last item, so nothing may be added to the
    // column between these two statements.
    AppStyle::setSecondary(column->itemAt(column->count() - 1)->widget());

    // Settings and preview.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(AppStyle::Spacing::large);
    m_settings = new QWidget(this);
    m_settings->setFixedWidth(settingsWidth);
    auto* settings = new QVBoxLayout(m_settings);
    settings->setContentsMargins(0, 0, 0, 0);
    settings->setSpacing(AppStyle::Spacing::medium);

    auto* clipRow = new QHBoxLayout;
    clipRow->addWidget(new QLabel(QStringLiteral("Video clip"), m_settings));
    m_clips = new QComboBox(m_settings);
    // This first entry carries no data, which is how the handler below recognises \"no clip\" and
    // passes nullopt. Index 0 is also what refresh falls back to.
    m_clips->addItem(QStringLiteral("Choose video"));
    for (const CreatorHookSheetState::ClipChoice& choice : s.clipChoices())
        m_clips->addItem(choice.label, choice.id);
    // Sizes the box by a fixed number of characters instead of its longest entry, so a long clip
    // name can't push the row past the fixed settings width.
    m_clips->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_clips->setMinimumContentsLength(12);
    // activated fires only for the user's choice, not for setCurrentIndex, so refresh can set the
    // index without calling back into the state.
    connect(m_clips, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_clips->itemData(index);
        m_state->setClipID(id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt);
    });
    clipRow->addWidget(m_clips, 1);
    settings->addLayout(clipRow);

    m_sourceRow = new QWidget(m_settings);
    auto* sourceRow = new QHBoxLayout(m_sourceRow);
    sourceRow->setContentsMargins(0, 0, 0, 0);
    sourceRow->setSpacing(10);
    m_thumbnail = new HookSourceThumbnail(m_sourceRow);
    sourceRow->addWidget(m_thumbnail, 0, Qt::AlignVCenter);
    auto* sourceText = new QVBoxLayout;
    sourceText->setSpacing(AppStyle::Spacing::tight);
    sourceText->addStretch(1);
    m_sourceName = caption(QString(), m_sourceRow, false);
    QFont semibold = AppStyle::font(AppStyle::TextStyle::caption);
    semibold.setWeight(QFont::DemiBold);
    m_sourceName->setFont(semibold);
    // Caps a long source name at two lines of text so that it can't stretch the row.
    m_sourceName->setMaximumHeight(QFontMetrics(semibold).lineSpacing() * 2);
    sourceText->addWidget(m_sourceName);
    sourceText->addWidget(caption(QStringLiteral("Selected source \u00B7 original stays intact"), m_sourceRow));
    sourceText->addStretch(1);
    sourceRow->addLayout(sourceText, 1);
    settings->addWidget(m_sourceRow);

    m_usePlayhead = new QCheckBox(QStringLiteral("Start at playhead"), m_settings);
    // toggled also fires when code changes the box, which is why refresh blocks its signals while
    // setting it.
    connect(m_usePlayhead, &QCheckBox::toggled, this, [this](bool on) { m_state->setUsePlayhead(on); });
    settings->addWidget(m_usePlayhead);
    m_clipStart = new QPushButton(QStringLiteral("Use clip start"), m_settings);
    m_clipStart->setProperty("compact", true);
    // Has the same effect as clearing the check box; refresh shows this button only while the
    // playhead is in use.
    connect(m_clipStart, &QPushButton::clicked, this, [this] { m_state->setUsePlayhead(false); });
    settings->addWidget(m_clipStart, 0, Qt::AlignLeft);

    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel(QStringLiteral("Length"), m_settings));
    m_length = new DoubleSlider(m_settings);
    m_length->setRange(0.5, 8.0);
    // Snaps the slider to tenths of a second, matching the single decimal on display: 2.34 becomes
    // 23.4, rounds to 23 and is stored as 2.3.
    connect(m_length, &DoubleSlider::moved, this,
            [this](double value) { m_state->setDuration(std::round(value * 10.0) / 10.0); });
    lengthRow->addWidget(m_length, 1);
    m_lengthValue = new QLabel(m_settings);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_lengthValue->setFont(digits);
    // The slider ends at 8.0 and the font has a fixed pitch, so each value is as wide as this
    // sample. A constant width keeps the slider from shifting as the number changes.
    m_lengthValue->setFixedWidth(std::max(48, QFontMetrics(digits).horizontalAdvance(QStringLiteral("8.0 s")) + 4));
    m_lengthValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lengthRow->addWidget(m_lengthValue);
    settings->addLayout(lengthRow);
    m_starts = caption(QString(), m_settings);
    settings->addWidget(m_starts);

    // Big Words needs a language to transcribe, the other kinds a background and an optional
    // headline. refresh tells the sets apart by testing m_languages and m_backgroundButton, so the
    // pointers of the set not built must be null.
    if (kind == CreatorHook::bigWords) {
        auto* languageRow = new QHBoxLayout;
        languageRow->addWidget(new QLabel(QStringLiteral("Spoken language"), m_settings));
        m_languages = new QComboBox(m_settings);
        connect(m_languages, &QComboBox::activated, this,
                [this](int index) { m_state->setLocale(m_languages->itemData(index).toString()); });
        languageRow->addWidget(m_languages, 1);
        settings->addLayout(languageRow);
        settings->addWidget(caption(
            QStringLiteral("No captions needed first. Transcribe & preview reads only this section\u2019s source audio. "
                           "Review the detected words, then apply; words stay editable on the title track."),
            m_settings));
        m_captionsNote = caption(QStringLiteral("Existing captions stay in place. This adds a separate hook title "
                                                "track; hide the original caption track if you only want the hook "
                                                "words."),
                                 m_settings);
        settings->addWidget(m_captionsNote);
    } else {
        m_backgroundButton = new QPushButton(m_settings);
        connect(m_backgroundButton, &QPushButton::clicked, this,
                [this] { m_state->chooseBackground(window(), m_dialogs); });
        settings->addWidget(m_backgroundButton, 0, Qt::AlignLeft);
        m_backgroundName = caption(QString(), m_settings, false);
        m_backgroundName->setMaximumHeight(QFontMetrics(m_backgroundName->font()).lineSpacing() * 2);
        settings->addWidget(m_backgroundName);
        m_headline = new QLineEdit(m_settings);
        m_headline->setPlaceholderText(QStringLiteral("Optional headline"));
        m_headline->setAccessibleName(QStringLiteral("Optional headline"));
        // textEdited reports typing only, so the setText in refresh doesn't come back here as an
        // edit.
        connect(m_headline, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->setHeadline(text); });
        settings->addWidget(m_headline);
        settings->addWidget(caption(
            QStringLiteral("The person gets a separate video layer. The original clip and audio remain in the timeline."),
            m_settings));
    }
    m_appliesTo = caption(s.appliesToText(), m_settings);
    settings->addWidget(m_appliesTo);
    settings->addStretch(1);
    columns->addWidget(m_settings, 0, Qt::AlignTop);

    auto* previewColumn = new QVBoxLayout;
    previewColumn->setSpacing(AppStyle::Spacing::small);
    m_previewImage = new QLabel(this);
    m_previewImage->setFixedSize(previewBox);
    m_previewImage->setAlignment(Qt::AlignCenter);
    m_previewImage->setAutoFillBackground(true);
    m_previewImage->setStyleSheet(QStringLiteral("background: black;"));
    previewColumn->addWidget(m_previewImage, 0, Qt::AlignHCenter);
    m_example = new HookCardPreview(kind, clock, this);
    // Has the same size as the preview image because refresh shows exactly one of the two;
    // swapping them leaves the layout still.
    m_example->setFixedSize(previewBox);
    previewColumn->addWidget(m_example, 0, Qt::AlignHCenter);
    m_previewCaption = caption(QString(), this);
    m_previewCaption->setAlignment(Qt::AlignHCenter);
    previewColumn->addWidget(m_previewCaption);
    previewColumn->addStretch(1);
    columns->addLayout(previewColumn, 1);
    column->addLayout(columns);

    // Status, words, error and progress.
    m_requirementRow = new QWidget(this);
    auto* requirement = new QHBoxLayout(m_requirementRow);
    requirement->setContentsMargins(0, 0, 0, 0);
    requirement->addWidget(symbolIcon(QStringLiteral("info.circle"), AppStyle::font(AppStyle::TextStyle::callout),
                                      m_requirementRow),
                           0, Qt::AlignTop);
    m_requirement = AppStyle::styledLabel(QString(), AppStyle::TextStyle::callout, m_requirementRow);
    AppStyle::setSecondary(m_requirement);
    requirement->addWidget(m_requirement, 1);
    column->addWidget(m_requirementRow);
    m_readiness = caption(QString(), this);
    column->addWidget(m_readiness);

    m_wordsGroup = new QWidget(this);
    auto* words = new QVBoxLayout(m_wordsGroup);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(AppStyle::Spacing::tight);
    auto* wordsTitle = caption(QStringLiteral("Detected words \u00B7 review before applying"), m_wordsGroup, false);
    wordsTitle->setFont(semibold);
    words->addWidget(wordsTitle);
    m_words = new QPlainTextEdit(m_wordsGroup);
    m_words->setReadOnly(true);
    // Read-only text stays selectable by mouse and keyboard, so the detected words can be copied.
    m_words->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_words->setMaximumHeight(wordsHeight);
    m_words->setFont(AppStyle::font(AppStyle::TextStyle::callout));
    words->addWidget(m_words);
    column->addWidget(m_wordsGroup);

    m_error = caption(QString(), this, false);
    AppStyle::setWarning(m_error);
    column->addWidget(m_error);

    m_progressRow = new QWidget(this);
    auto* progress = new QHBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(m_progressRow);
    // An empty range turns the bar into a busy indicator with no percentage; the phase text beside
    // it tells what is going on.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(60, 10);
    progress->addWidget(spinner);
    m_phase = caption(QString(), m_progressRow, false);
    progress->addWidget(m_phase, 1);
    column->addWidget(m_progressRow);

    // Takes up the height left by whichever rows above are hidden, which holds the buttons at the
    // bottom of the fixed-size sheet.
    column->addStretch(1);

    auto* bottom = new QHBoxLayout;
    QLabel* undoNote = caption(QStringLiteral("One undo removes the added scene."), this);
    undoNote->setWordWrap(false);
    bottom->addWidget(undoNote);
    bottom->addStretch(1);
    // A button title's "&" marks a mnemonic; "&&" shows one.
    m_preview = new QPushButton(QString(s.previewButtonTitle()).replace(QLatin1Char('&'), QStringLiteral("&&")), this);
    connect(m_preview, &QPushButton::clicked, this, [this] { m_state->prepare(); });
    bottom->addWidget(m_preview);
    m_apply = new QPushButton(QStringLiteral("Apply hook"), this);
    m_apply->setProperty("accent", true);
    m_apply->setDefault(true);
    // When applyHook returns false the sheet stays open with its inputs, so the artist can change
    // something and try again.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_state->applyHook())
            dismiss(true);
    });
    bottom->addWidget(m_apply);
    column->addLayout(bottom);

    // Connected only after all the widgets exist, since refresh uses most of them without a null
    // check. The direct call then fills in the initial values, because no change has been
    // signalled yet.
    connect(m_state.get(), &CreatorHookSheetState::changed, this, &CreatorHookSheet::refresh);
    refresh();
}

CreatorHookSheet::~CreatorHookSheet()
{
    // Covers a sheet destroyed without dismiss, for instance along with its parent. After a
    // dismiss this is a second call, so close has to accept being repeated. The child widgets
    // still exist here, as the base class deletes them later.
    m_state->close();
}

void CreatorHookSheet::dismiss(bool accepted)
{
    // The state is closed before anyone hears of the dismissal. A slot connected directly to
    // dismissed must not delete the sheet, because window() is still read afterwards.
    m_state->close();
    emit dismissed();
    // A sheet placed in a plain window only emits the signal. The visibility check leaves alone a
    // dialog that is already hidden, for example by a slot of dismissed.
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && dialog->isVisible()) {
        if (accepted)
            dialog->accept();
        else
            dialog->reject();
    }
}

void CreatorHookSheet::refresh()
{
    const CreatorHookSheetState& s = *m_state;
    const bool running = s.task();
    const std::optional<QString> requirement = s.requirement();
    // Locks the inputs while a task runs. Cancel lies outside this widget and stays usable.
    m_settings->setEnabled(!running);

    // findData gives -1 for a clip that isn't in the list, and the next line turns that into 0,
    // the \"Choose video\" entry.
    const int clipIndex = s.clipID() ? m_clips->findData(*s.clipID()) : 0;
    m_clips->setCurrentIndex(std::max(clipIndex, 0));
    const std::optional<VideoClip> clip = s.clip();
    m_sourceRow->setVisible(clip.has_value());
    if (clip) {
        // thumbnailTime is dereferenced unchecked, so the state must supply a time whenever it has
        // a clip.
        m_thumbnail->setSource(*clip, *s.thumbnailTime());
        m_sourceName->setText(clip->source.name());
    }
    {
        const QSignalBlocker block(m_usePlayhead);
        m_usePlayhead->setChecked(s.usePlayhead());
    }
    m_clipStart->setVisible(s.usePlayhead());
    m_length->setValue(s.duration());
    m_lengthValue->setText(QString::asprintf("%.1f s", s.duration()));
    m_starts->setText(s.startsText());

    if (m_languages) {
        // The list is rebuilt only when the locales differ from those shown, not on each change of
        // the state. The count check also catches a box whose entries don't match the remembered
        // list.
        if (m_shownLocales != s.locales() || m_languages->count() != s.locales().size()) {
            const QSignalBlocker block(m_languages);
            m_languages->clear();
            for (const QString& identifier : s.locales())
                m_languages->addItem(CreatorHookSheetState::languageName(identifier), identifier);
            m_shownLocales = s.locales();
        }
        // A locale missing from the list gives -1, which leaves the box with no selection instead
        // of picking a language the state doesn't hold.
        m_languages->setCurrentIndex(m_languages->findData(s.locale()));
        m_captionsNote->setVisible(s.hasSourceCaptions());
    }
    if (m_backgroundButton) {
        m_backgroundButton->setText(s.background() ? QStringLiteral("Change background\u2026")
                                                   : QStringLiteral("Choose background image or video\u2026"));
        m_backgroundName->setVisible(s.background().has_value());
        if (s.background())
            m_backgroundName->setText(QFileInfo(s.background()->path()).fileName());
        // setText moves the cursor to the end, so writing back unchanged text would disturb typing
        // in the middle of the headline.
        if (m_headline->text() != s.headline())
            m_headline->setText(s.headline());
    }

    const bool shown = s.preview().has_value();
    m_previewImage->setVisible(shown);
    m_example->setVisible(!shown);
    if (shown) {
        // Fits the whole frame into the box and leaves the rest black: a 640 by 360 frame becomes
        // 310 by 174, and a 360 by 640 one becomes 149 by 265.
        const QImage fitted = s.preview()->scaled(previewBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_previewImage->setPixmap(QPixmap::fromImage(fitted));
    } else {
        m_previewImage->clear();
    }
    m_previewCaption->setText(shown ? QStringLiteral("Preview frame \u00B7 layers and timing stay editable")
                                    : QStringLiteral("Example \u00B7 preview with your assets before applying"));

    m_requirementRow->setVisible(requirement.has_value());
    if (requirement)
        m_requirement->setText(*requirement);
    const QString readiness = s.readinessText();
    m_readiness->setVisible(!readiness.isEmpty());
    m_readiness->setText(readiness);

    // Other kinds get an empty string here, which hides the whole group.
    const QString detected = s.request().kind == CreatorHook::bigWords ? s.detectedWords() : QString();
    m_wordsGroup->setVisible(!detected.isEmpty());
    // Setting the same text again would drop the artist's selection and scroll position on each
    // refresh.
    if (m_words->toPlainText() != detected)
        m_words->setPlainText(detected);

    m_error->setVisible(s.error().has_value());
    m_error->setText(s.error().value_or(QString()));
    m_progressRow->setVisible(running);
    m_phase->setText(s.phase());

    // Both buttons follow the state's own checks, so the rules for when a step is allowed stay in
    // one place.
    m_preview->setEnabled(s.canPreview());
    m_apply->setEnabled(s.canApply());
}
