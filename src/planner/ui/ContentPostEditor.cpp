/*
 * Builds a window-modal sheet for editing one post draft and keeps it in step with a
 * ContentPostEditorState that holds the draft. A user's edit calls a setter on the state; the
 * state's changed signal runs refresh(), which writes the draft and the derived labels back into
 * the widgets. Because that also happens in the middle of the user's own typing or ticking, the
 * refresh methods compare first, block signals, or rely on signals that only user action emits.
 * Saving and cancelling are decided by the state, and the media chooser hands its result back by
 * replacing the draft there. Rows, lists and block order are rebuilt only when they differ from
 * what is shown.
 */
#include "planner/ui/ContentPostEditor.h"

#include "planner/ui/ContentPostEditorState.h"
#include "planner/ui/ContentPostStart.h"
#include "planner/ui/ContentSheet.h"
#include "planner/ui/ContentTextEditor.h"
#include "ui/AppStyle.h"

#include "planner/ContentStore.h"

#include "ui/SymbolIcons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using AppStyle::styledLabel;

namespace {

// Side of the square symbols in logical pixels. ReferenceSymbol uses it both as its fixed size and
// as the icon size, so the mark fills its rect().
constexpr int symbolSize = 16;

// The mark in front of a media reference: "doc" while the file resolves, else an orange
// "exclamationmark.triangle". The file is looked up again on every paint.
class ReferenceSymbol final : public QWidget {
public:
    ReferenceSymbol(ContentAttachment file, QWidget* parent)
        : QWidget(parent)
        , m_file(std::move(file))
    {
        // The widget has no size hint of its own, so without a fixed size the row's layout could
        // squeeze it to nothing.
        setFixedSize(symbolSize, symbolSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Nothing here watches the disk. A file moved away while the sheet is open gets the
        // warning mark at the widget's next repaint, without its row being rebuilt.
        const bool resolves = m_file.resolvedURL().has_value();
        const QString name = resolves ? QStringLiteral("doc") : QStringLiteral("exclamationmark.triangle");
        const QColor& tint = resolves ? AppStyle::colors().secondaryText : AppStyle::colors().warning;
        // Records the name of the mark drawn last, so it can be read from outside; the property
        // has no value before the first paint.
        setProperty("symbol", name);
        QPainter painter(this);
        SymbolIcons::icon(name, symbolSize, tint).paint(&painter, rect());
    }

private:
    const ContentAttachment m_file;
};

// The button shows an icon and no text, so the one string serves both as the name for screen
// readers and as the tooltip.
QToolButton* symbolButton(const QString& symbol, const QString& accessibleName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(SymbolIcons::icon(symbol, symbolSize));
    button->setAutoRaise(true);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    return button;
}

QLabel* secondary(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    QLabel* result = styledLabel(text, style, parent);
    AppStyle::setSecondary(result);
    return result;
}

// QDialog makes its push buttons auto-default, so Enter in the title field would press one of
// them. The sheet's push buttons are created here to switch that off.
QPushButton* plainButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Builds the widgets top to bottom, mostly without content, and leaves texts, visibility and
// values to the refresh() at the end. Connections into the state name it as receiver or context
// object, so they end with it; m_state is destroyed before the base class deletes the child
// widgets.
ContentPostEditor::ContentPostEditor(ContentStore& store, CreationStore& creations, const ContentPost& post,
                                     bool exportingCreation, std::function<void(const ContentPost&)> onSave,
                                     QWidget* parent)
    : PostDraftEditor(parent)
    , m_state(std::make_unique<ContentPostEditorState>(store, creations, post, exportingCreation, std::move(onSave)))
{
    ContentPostEditorState* state = m_state.get();
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetWidth, sheetHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    m_heading = styledLabel({}, AppStyle::TextStyle::title2, this);
    header->addWidget(m_heading, 1);
    QLabel* local = secondary(QStringLiteral("LOCAL DRAFT"), AppStyle::TextStyle::caption, this);
    local->setStyleSheet(QStringLiteral("font-weight: 600;"));
    header->addWidget(local);
    layout->addLayout(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is permanent so that the form keeps its width when sections appear or vanish and
    // change its height.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* formWidget = new QWidget(m_scroll);
    auto* form = new QVBoxLayout(formWidget);
    form->setContentsMargins(2, 2, 2, 2);
    form->setSpacing(18);

    // Media, or the export's status while a video export runs.
    m_exportRow = new QWidget(formWidget);
    auto* exportRow = new QHBoxLayout(m_exportRow);
    exportRow->setContentsMargins(0, 0, 0, 0);
    exportRow->setSpacing(6);
    m_exportSymbol = ContentSheet::symbol(QStringLiteral("film"), symbolSize, AppStyle::colors().secondaryText, m_exportRow);
    exportRow->addWidget(m_exportSymbol);
    m_exportText = secondary({}, AppStyle::TextStyle::callout, m_exportRow);
    exportRow->addWidget(m_exportText, 1);
    form->addWidget(m_exportRow);
    form->addWidget(buildMediaSection(formWidget));

    // Must exist before buildPlatformSections() runs, because that method parents its video rows
    // to this widget. The heading goes in first and stays first, since rows are only ever appended
    // after it.
    m_videoSection = new QWidget(formWidget);
    m_videoList = new QVBoxLayout(m_videoSection);
    m_videoList->setContentsMargins(0, 0, 0, 0);
    m_videoList->setSpacing(8);
    m_videoList->addWidget(styledLabel(QStringLiteral("Video for each platform"), AppStyle::TextStyle::headline, m_videoSection));
    form->addWidget(m_videoSection);

    // Title.
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(5);
    m_titleHeading = styledLabel({}, AppStyle::TextStyle::headline, formWidget);
    titleBlock->addWidget(m_titleHeading);
    m_title = new QLineEdit(formWidget);
    m_title->setAccessibleName(QStringLiteral("Title"));
    titleBlock->addWidget(m_title);
    // textEdited is emitted for typing but not for setText(), so the title that refresh() writes
    // does not come back as an edit.
    connect(m_title, &QLineEdit::textEdited, state, &ContentPostEditorState::setTitle);
    titleBlock->addWidget(secondary(
        QStringLiteral("A name to recognize this post in your planner. Your public captions are written below."),
        AppStyle::TextStyle::caption, formWidget));
    form->addLayout(titleBlock);

    // Plan and day.
    auto* planRow = new QHBoxLayout;
    planRow->setSpacing(8);
    planRow->addWidget(styledLabel(QStringLiteral("Plan"), AppStyle::TextStyle::body, formWidget));
    m_plan = new QComboBox(formWidget);
    m_plan->setAccessibleName(QStringLiteral("Plan"));
    // Sizes the box for about 18 characters instead of its longest entry, so a long plan title
    // cannot push the row wider than the form, which has no horizontal scroll bar.
    m_plan->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_plan->setMinimumContentsLength(18);
    planRow->addWidget(m_plan, 1);
    // activated is emitted only when the user picks an entry, so refilling the list in
    // refreshPlans() never changes the draft's plan. An index without data gives an invalid
    // QVariant and is ignored.
    connect(m_plan, &QComboBox::activated, state, [this, state](int index) {
        const QVariant id = m_plan->itemData(index);
        if (id.isValid())
            state->setCampaignID(id.toUuid());
    });
    planRow->addSpacing(12);
    planRow->addWidget(styledLabel(QStringLiteral("Plan for"), AppStyle::TextStyle::body, formWidget));
    m_day = new QDateEdit(formWidget);
    m_day->setCalendarPopup(true);
    m_day->setDisplayFormat(QStringLiteral("MMM d, yyyy"));
    m_day->setAccessibleName(QStringLiteral("Plan for"));
    planRow->addWidget(m_day);
    // dateChanged is emitted for setDate() too, which is why refresh() blocks signals around its
    // own call.
    connect(m_day, &QDateEdit::dateChanged, state, &ContentPostEditorState::setPlannedDate);
    form->addLayout(planRow);

    // Format.
    auto* formatRow = new QHBoxLayout;
    formatRow->setSpacing(0);
    formatRow->addWidget(styledLabel(QStringLiteral("Format"), AppStyle::TextStyle::body, formWidget));
    formatRow->addSpacing(8);
    auto* formats = new QButtonGroup(this);
    // Appends one segment per kind in allCases order. refresh() pairs m_formats with the same list
    // by index, so the two must keep the same order.
    for (const ContentKind kind : allCases<ContentKind>()) {
        QPushButton* segment = plainButton(::label(kind), formWidget);
        segment->setCheckable(true);
        segment->setAutoExclusive(true); // read as a radio button
        segment->setProperty("segment", true);
        formats->addButton(segment);
        formatRow->addWidget(segment);
        m_formats.append(segment);
        // clicked, unlike toggled, is not emitted by setChecked(), so refresh() can move the
        // selection without calling setKind().
        connect(segment, &QPushButton::clicked, state, [state, kind] { state->setKind(kind); });
    }
    formatRow->addStretch(1);
    form->addLayout(formatRow);

    // The method adds the platform ticks to the form itself and returns the captions. The argument
    // is evaluated before addWidget() runs, so the ticks land above the captions.
    form->addWidget(buildPlatformSections(formWidget, form));

    // Notes and the offer.
    auto* notes = new QVBoxLayout;
    notes->setSpacing(8);
    notes->addWidget(styledLabel(QStringLiteral("Notes to yourself"), AppStyle::TextStyle::headline, formWidget));
    m_notes = new ContentTextEditor(QStringLiteral("Post notes"), 70, formWidget);
    notes->addWidget(m_notes);
    connect(m_notes, &ContentTextEditor::edited, state, &ContentPostEditorState::setNotes);
    form->addLayout(notes);
    m_offer = new QCheckBox(QStringLiteral("This post mentions a limited offer"), formWidget);
    // toggled also follows a programmatic setChecked(), so refresh() must block signals when it
    // writes the draft's value.
    connect(m_offer, &QCheckBox::toggled, state, &ContentPostEditorState::setOfferDependent);
    form->addWidget(m_offer);
    m_offerNote = secondary(
        QStringLiteral("You will confirm the offer is still open on the day you prepare this post."),
        AppStyle::TextStyle::caption, formWidget);
    form->addWidget(m_offerNote);
    form->addStretch(1);
    // Qt requires the widget's layout to be in place before setWidget(), so the form is handed
    // over only once it is built. The scroll area then owns it.
    m_scroll->setWidget(formWidget);
    layout->addWidget(m_scroll, 1);

    m_error = ContentSheet::errorLabel(this);
    layout->addWidget(m_error);

    auto* footer = new QHBoxLayout;
    m_cancel = plainButton(QStringLiteral("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &ContentPostEditor::reject);
    footer->addWidget(m_cancel);
    footer->addStretch(1);
    QLabel* nothingPublishes = secondary(QStringLiteral("Nothing publishes when you save."), AppStyle::TextStyle::caption, this);
    nothingPublishes->setWordWrap(false);
    footer->addWidget(nothingPublishes);
    footer->addSpacing(8);
    m_save = plainButton(QStringLiteral("Save draft"), this);
    m_save->setProperty("accent", true);
    m_save->setToolTip(QStringLiteral("Save draft (Ctrl+S)"));
    // The sheet closes only if save() returns true; otherwise it stays open with the draft still
    // in the state.
    connect(m_save, &QPushButton::clicked, this, [this, state] {
        if (state->save())
            accept();
    });
    footer->addWidget(m_save);
    layout->addLayout(footer);
    // Goes through the button, so the shortcut runs the same save and close steps and obeys the
    // enabled state that refresh() takes from canSave().
    auto* saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(saveShortcut, &QShortcut::activated, m_save, [this] {
        if (m_save->isEnabled())
            m_save->click();
    });

    // Comes after all the sections, because refresh() writes to widgets from each of them and
    // would meet pointers not yet set if it ran earlier. The direct call fills the sheet for the
    // first time, as no change has been signalled yet.
    connect(state, &ContentPostEditorState::changed, this, &ContentPostEditor::refresh);
    refresh();
}

// Defined where ContentPostEditorState is a complete type, which deleting the state requires.
ContentPostEditor::~ContentPostEditor() = default;

// Creates the frame of the media section with an empty hint and an empty row list. refresh() sets
// the hint and the button text, and refreshMediaRows() fills m_rowList, which sits between the
// hint and the closing note.
QWidget* ContentPostEditor::buildMediaSection(QWidget* parent)
{
    m_media = new QFrame(parent);
    m_media->setObjectName(QStringLiteral("mediaSection"));
    QColor wash = AppStyle::colors().text;
    wash.setAlphaF(0.035f);
    // The selector names this one frame because QLabel is itself a QFrame: a plain QFrame rule
    // would paint the wash and the rounded corners on the labels inside as well. The alpha is
    // written on the 0 to 255 scale, where 0.035 is about 9.
    m_media->setStyleSheet(QStringLiteral("QFrame#mediaSection { background-color: rgba(%1, %2, %3, %4);"
                                          " border-radius: 10px; }")
                               .arg(wash.red())
                               .arg(wash.green())
                               .arg(wash.blue())
                               .arg(wash.alpha()));
    auto* media = new QVBoxLayout(m_media);
    media->setContentsMargins(14, 14, 14, 14);
    media->setSpacing(10);
    media->addWidget(styledLabel(QStringLiteral("Media"), AppStyle::TextStyle::headline, m_media));
    m_mediaButton = plainButton({}, m_media);
    m_mediaButton->setIcon(SymbolIcons::icon(QStringLiteral("paperclip"), symbolSize));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_mediaButton);
    buttonRow->addStretch(1);
    media->addLayout(buttonRow);
    connect(m_mediaButton, &QPushButton::clicked, this, &ContentPostEditor::chooseMedia);
    media->addWidget(secondary(
        QStringLiteral("Add something you’ve already made, continue a project, or create new content for this post."),
        AppStyle::TextStyle::caption, m_media));
    m_emptyHint = secondary({}, AppStyle::TextStyle::callout, m_media);
    media->addWidget(m_emptyHint);
    m_rowList = new QVBoxLayout;
    m_rowList->setSpacing(4);
    media->addLayout(m_rowList);
    media->addWidget(secondary(
        QStringLiteral("Files stay in their original folders. Removing a reference does not delete the file."),
        AppStyle::TextStyle::caption, m_media));
    return m_media;
}

// Adds the row of platform ticks to the form and returns the captions widget for the caller to
// place. It also creates a caption block and a video row for each destination, ticked or not, so
// that ticking later only has to show and order them.
QWidget* ContentPostEditor::buildPlatformSections(QWidget* parent, QVBoxLayout* form)
{
    ContentPostEditorState* state = m_state.get();
    auto* platforms = new QWidget(parent);
    auto* where = new QVBoxLayout(platforms);
    where->setContentsMargins(0, 0, 0, 0);
    where->setSpacing(10);
    where->addWidget(styledLabel(QStringLiteral("Where to post"), AppStyle::TextStyle::headline, platforms));
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(18);
    for (const ContentDestination destination : allCases<ContentDestination>()) {
        auto* box = new QCheckBox(::label(destination), platforms);
        boxes->addWidget(box);
        m_platforms.insert(destination, box);
        // Emitted for programmatic changes as well; refreshPlatforms() blocks the box's signals
        // while it copies the draft's destinations into it.
        connect(box, &QCheckBox::toggled, state,
                [state, destination](bool on) { state->setDestination(destination, on); });
    }
    boxes->addStretch(1);
    where->addLayout(boxes);
    form->addWidget(platforms);

    auto* captions = new QWidget(parent);
    auto* shared = new QVBoxLayout(captions);
    shared->setContentsMargins(0, 0, 0, 0);
    shared->setSpacing(8);
    shared->addWidget(styledLabel(QStringLiteral("Shared caption"), AppStyle::TextStyle::headline, captions));
    m_caption = new ContentTextEditor(QStringLiteral("Post caption"), 120, captions);
    shared->addWidget(m_caption);
    connect(m_caption, &ContentTextEditor::edited, state, &ContentPostEditorState::setCaption);
    // Stays empty here. refreshPlatforms() puts the caption blocks in, in the draft's order, and
    // they appear between the shared caption and the note on usernames.
    m_captionList = new QVBoxLayout;
    m_captionList->setSpacing(8);
    shared->addLayout(m_captionList);
    shared->addWidget(secondary(
        QStringLiteral("Use each platform's @username. Confirm mentions and photo tags in its publisher before posting."),
        AppStyle::TextStyle::caption, captions));

    for (const ContentDestination destination : allCases<ContentDestination>()) {
        PlatformParts parts;
        parts.captionBlock = new QWidget(captions);
        auto* block = new QVBoxLayout(parts.captionBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(8);
        parts.follows = new QCheckBox(::label(destination) + QStringLiteral(" follows shared caption"), parts.captionBlock);
        block->addWidget(parts.follows);
        connect(parts.follows, &QCheckBox::toggled, state,
                [state, destination](bool follows) { state->setFollowsCaption(destination, follows); });
        parts.caption = new ContentTextEditor(::label(destination) + QStringLiteral(" caption"), 90, parts.captionBlock);
        block->addWidget(parts.caption);
        connect(parts.caption, &ContentTextEditor::edited, state,
                [state, destination](const QString& text) { state->setPlatformCaption(destination, text); });
        // The block is in no layout yet, so it must not show before refreshPlatforms() has placed
        // it. The video row below is hidden for the same reason.
        parts.captionBlock->hide();

        parts.videoRow = new QWidget(m_videoSection);
        auto* videoRow = new QHBoxLayout(parts.videoRow);
        videoRow->setContentsMargins(0, 0, 0, 0);
        QLabel* name = styledLabel(::label(destination), AppStyle::TextStyle::body, parts.videoRow);
        name->setFixedWidth(90);
        videoRow->addWidget(name);
        parts.video = new QComboBox(parts.videoRow);
        parts.video->setAccessibleName(::label(destination));
        parts.video->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        parts.video->setMinimumContentsLength(20);
        videoRow->addWidget(parts.video, 1);
        // The lambda captures the combo box pointer by value, because parts is local to this pass
        // of the loop and gone by the time the user picks a video.
        QComboBox* picker = parts.video;
        connect(picker, &QComboBox::activated, state, [state, destination, picker](int index) {
            const QVariant id = picker->itemData(index);
            if (id.isValid())
                state->chooseVideo(destination, id.toUuid());
        });
        parts.videoRow->hide();
        // Stores a copy of the struct, so it has to come after the widget pointers are filled in.
        m_parts.insert(destination, parts);
    }
    return captions;
}

// Only hands the value to the state. The widgets follow through the changed signal, so there is no
// refresh() call here; setExportStatus() works the same way.
void ContentPostEditor::setPreparedMedia(const std::optional<ContentPost>& prepared)
{
    m_state->setPreparedMedia(prepared);
}

void ContentPostEditor::setExportStatus(const std::optional<QString>& status)
{
    m_state->setExportStatus(status);
}

// The values are read when chooseMedia() sets up a chooser, so they have to be set before the user
// presses the media button. A later call counts from the next chooser on.
void ContentPostEditor::setChooserSupport(CreationActions actions, std::shared_ptr<FileDialogs> fileDialogs)
{
    m_actions = std::move(actions);
    m_fileDialogs = std::move(fileDialogs);
}

// Opens the media chooser on the current draft without blocking, through open(). The result
// arrives later through one of two callbacks: ready replaces the draft and keeps the editor open,
// leaveEditor closes the editor.
void ContentPostEditor::chooseMedia()
{
    if (m_chooser)
        return;
    // The callbacks hold a guarded pointer because they may run after the editor has been deleted;
    // they then do nothing.
    QPointer<ContentPostEditor> editor(this);
    ContentPostStartState::Setup setup{
        .draft = m_state->draft(),
        .preservePostDetails = true,
        .ready =
            [editor](const ContentPost& post) {
                if (!editor)
                    return;
                // The draft is replaced before the chooser is dismissed, so the editor beneath
                // already has the new media when it comes back into view.
                editor->m_state->replaceDraft(post);
                if (editor->m_chooser)
                    editor->m_chooser->dismiss();
            },
        // The chooser closed itself and takes the artist into Create.
        .leaveEditor =
            [editor] {
                // Calls done() rather than reject(), so the editor closes at once and the discard
                // question is not asked.
                if (editor)
                    editor->done(QDialog::Rejected);
            },
        .actions = m_actions,
        .fileDialogs = m_fileDialogs,
    };
    m_chooser = new ContentPostStart(m_state->store(), m_state->creations(), std::move(setup), this);
    // Each opening creates a new chooser, so a closed one deletes itself instead of piling up as a
    // child of the editor.
    m_chooser->setAttribute(Qt::WA_DeleteOnClose);
    m_chooser->open();
}

// Copies the whole state into the widgets. It can run at any time and repeatedly, including from
// within a signal of the widget being edited, so a write here must not reach the state as a new
// edit.
void ContentPostEditor::refresh()
{
    const ContentPostEditorState& state = *m_state;
    const ContentPost& draft = state.draft();
    m_heading->setText(state.heading());

    m_exportRow->setVisible(state.exportingCreation());
    m_exportText->setText(state.exportLabel());
    // The symbol is replaced only when the name in its property differs from the state's, which
    // spares the work on refreshes caused by typing.
    if (m_exportSymbol->property("symbol").toString() != state.exportSymbol())
        ContentSheet::setSymbol(m_exportSymbol, state.exportSymbol(), symbolSize, AppStyle::colors().secondaryText);
    m_media->setVisible(state.showsMediaSection());
    m_mediaButton->setText(state.mediaButtonLabel());
    m_mediaButton->setEnabled(state.mediaButtonEnabled());
    m_emptyHint->setVisible(state.emptyMediaHint().has_value());
    m_emptyHint->setText(state.emptyMediaHint().value_or(QString()));
    refreshMediaRows();

    m_titleHeading->setText(state.titleHeading());
    m_title->setPlaceholderText(state.titlePlaceholder());
    // setText() moves the cursor to the end and clears the undo history. While the user types in
    // the middle of the title the texts already match, so the field is left alone.
    if (m_title->text() != draft.title)
        m_title->setText(draft.title);
    refreshPlans();
    if (m_day->date() != state.plannedDate()) {
        const QSignalBlocker quiet(m_day);
        m_day->setDate(state.plannedDate());
    }
    const QList<ContentKind> kinds = allCases<ContentKind>();
    for (qsizetype index = 0; index < m_formats.size(); ++index) {
        // Qt ignores unchecking the checked button of an exclusive group, so the order of the loop
        // does not matter. If the first segment was checked and the third is now due, the first
        // stays checked until the third is set, which unchecks it.
        m_formats[index]->setChecked(kinds[index] == draft.kind);
        m_formats[index]->setEnabled(state.formatEnabled());
    }
    refreshPlatforms();
    m_caption->setText(draft.caption);
    m_notes->setText(draft.notes);
    {
        const QSignalBlocker quiet(m_offer);
        m_offer->setChecked(draft.offerDependent);
    }
    m_offerNote->setVisible(draft.offerDependent);
    ContentSheet::showError(m_error, state.error().value_or(QString()));
    m_save->setEnabled(state.canSave());
}

// Rebuilds the rows when the attachments differ from the list last shown. Comparing first keeps
// the buttons in place, with their focus, during refreshes that have nothing to do with media.
void ContentPostEditor::refreshMediaRows()
{
    const QList<ContentAttachment>& files = m_state->draft().attachments;
    if (files == m_shownRows)
        return;
    m_shownRows = files;
    for (const MediaRow& row : m_rows) {
        // A row may go while its own button is being clicked.
        row.row->hide();
        // A move button's click changes the draft, which leads back here while that button is
        // still emitting, so deletion waits for the event loop. Hiding first keeps the old rows
        // from showing beside the new ones until then.
        row.row->deleteLater();
    }
    m_rows.clear();
    ContentPostEditorState* state = m_state.get();
    for (qsizetype index = 0; index < files.size(); ++index) {
        const ContentAttachment& file = files[index];
        MediaRow row;
        row.row = new QWidget(m_media);
        auto* line = new QHBoxLayout(row.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        row.symbol = new ReferenceSymbol(file, row.row);
        line->addWidget(row.symbol);
        row.name = styledLabel(file.name, AppStyle::TextStyle::callout, row.row);
        row.name->setWordWrap(false);
        // Ignoring the text's width lets a long file name be cut off in the space left over,
        // instead of pushing the three buttons out of view.
        row.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(row.name, 1);
        row.earlier = symbolButton(QStringLiteral("arrow.up"), QStringLiteral("Move ") + file.name + QStringLiteral(" earlier"), row.row);
        // The first row cannot move up, nor the last one down. With three files, index 2 gives 2 +
        // 1 < 3, which is false, so its later button is off; a single file has both off.
        row.earlier->setEnabled(index > 0);
        line->addWidget(row.earlier);
        row.later = symbolButton(QStringLiteral("arrow.down"), QStringLiteral("Move ") + file.name + QStringLiteral(" later"), row.row);
        row.later->setEnabled(index + 1 < files.size());
        line->addWidget(row.later);
        row.remove = symbolButton(QStringLiteral("minus.circle"), QStringLiteral("Remove reference to ") + file.name, row.row);
        line->addWidget(row.remove);
        // Copied out because file refers into the draft's list, which changes when a button is
        // used. The id also still names the right file after a reorder, which an index would not.
        const QUuid id = file.id;
        connect(row.earlier, &QToolButton::clicked, state, [state, id] { state->moveEarlier(id); });
        connect(row.later, &QToolButton::clicked, state, [state, id] { state->moveLater(id); });
        connect(row.remove, &QToolButton::clicked, state, [state, file] { state->removeReference(file); });
        m_rowList->addWidget(row.row);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        row.row->show();
        m_rows.append(row);
    }
}

// Brings the ticks, the caption blocks and the video pickers in line with the draft: first the
// ticks, then the order of the blocks, then visibility and content for each platform.
void ContentPostEditor::refreshPlatforms()
{
    const ContentPostEditorState& state = *m_state;
    const ContentPost& draft = state.draft();
    for (auto box = m_platforms.cbegin(); box != m_platforms.cend(); ++box) {
        const QSignalBlocker quiet(box.value());
        box.value()->setChecked(draft.destinations.contains(box.key()));
    }
    // The caption blocks and video pickers follow the order in which platforms were ticked.
    if (draft.destinations != m_shownOrder) {
        m_shownOrder = draft.destinations;
        // Taking each block out and appending it leaves the ticked ones at the end in the draft's
        // order. From A, B to B, A: moving B changes nothing, then moving A gives B, A. Unticked
        // blocks keep their place but are hidden below.
        for (const ContentDestination destination : m_shownOrder) {
            const PlatformParts& parts = m_parts[destination];
            m_captionList->removeWidget(parts.captionBlock);
            m_captionList->addWidget(parts.captionBlock);
            m_videoList->removeWidget(parts.videoRow);
            m_videoList->addWidget(parts.videoRow);
        }
    }
    const QList<ContentPostEditorState::VideoChoice> choices = state.videoChoices();
    m_videoSection->setVisible(state.showsVideoChoices());
    for (auto part = m_parts.cbegin(); part != m_parts.cend(); ++part) {
        const ContentDestination destination = part.key();
        const PlatformParts& parts = part.value();
        const bool ticked = draft.destinations.contains(destination);
        const bool follows = draft.followsCaption(destination);
        parts.captionBlock->setVisible(ticked);
        {
            const QSignalBlocker quiet(parts.follows);
            parts.follows->setChecked(follows);
        }
        parts.caption->setVisible(!follows);
        if (!follows)
            parts.caption->setText(draft.captionFor(destination));
        parts.videoRow->setVisible(ticked);
        const QSignalBlocker quiet(parts.video);
        // The picker is refilled if the number of choices, an id, a label or their order has
        // changed. Two choices with the same ids but one new label count as different; an
        // identical list is not cleared.
        if (parts.video->count() != choices.size()
            || [&] {
                   for (qsizetype index = 0; index < choices.size(); ++index)
                       if (parts.video->itemData(int(index)).toUuid() != choices[index].id
                           || parts.video->itemText(int(index)) != choices[index].label)
                           return true;
                   return false;
               }()) {
            parts.video->clear();
            for (const ContentPostEditorState::VideoChoice& choice : choices)
                parts.video->addItem(choice.label, choice.id);
        }
        const std::optional<QUuid> chosen = state.videoChoice(destination);
        // Without a choice, or with one that is no longer in the list, the index is -1 and the
        // picker shows no selection.
        parts.video->setCurrentIndex(chosen ? parts.video->findData(*chosen) : -1);
    }
}

// Refills the plan list only when a campaign's id, title or position has changed, then selects the
// draft's plan. findData() gives -1 for a plan that is not among the campaigns, which leaves the
// box without a selection.
void ContentPostEditor::refreshPlans()
{
    const ContentPost& draft = m_state->draft();
    const QList<ContentCampaign>& campaigns = m_state->store().campaigns();
    const QSignalBlocker quiet(m_plan);
    bool same = m_plan->count() == campaigns.size();
    for (qsizetype index = 0; same && index < campaigns.size(); ++index)
        same = m_plan->itemData(int(index)).toUuid() == campaigns[index].id
               && m_plan->itemText(int(index)) == campaigns[index].title;
    if (!same) {
        m_plan->clear();
        for (const ContentCampaign& campaign : campaigns)
            m_plan->addItem(campaign.title, campaign.id);
    }
    m_plan->setCurrentIndex(m_plan->findData(draft.campaignID));
}

// Reached from the Cancel button and from Escape. The state's cancel() answers whether the sheet
// may close at once; if not, the user is asked, and only confirming the discard closes it.
void ContentPostEditor::reject()
{
    // A second Escape while the question is open must not put up another one.
    if (m_question)
        return;
    if (m_state->cancel()) {
        QDialog::reject();
        return;
    }
    ContentPostEditorState* state = m_state.get();
    // Confirming calls QDialog::reject() directly, since this class's own reject() would go
    // through the checks again. Declining tells the state that editing goes on.
    m_question = ContentSheet::askToDiscard(
        this, discardTitle(), [this] { QDialog::reject(); }, [state] { state->keepEditing(); });
}

// QDialog's own handler would turn a window close into reject(). ContentSheet deals with the event
// instead, so that path does not start the discard question from here.
void ContentPostEditor::closeEvent(QCloseEvent* event)
{
    ContentSheet::refuseClose(event);
}
