/*
 * Shows the dialog in which an export is reviewed, adjusted and started. The constructor builds
 * the fixed widgets once; render() fills in whatever depends on the state and runs again on each
 * changed signal from CreatorExportReviewState. The choice buttons and settings blocks write to
 * that state, and the export buttons pass its current draft to the caller's actions. The state's
 * check starts when the dialog is shown and is cancelled when it is hidden, rejected or destroyed.
 */
#include "editor/ui/CreatorExportReview.h"

#include "ui/AppStyle.h"
#include "settings/ui/CreatorOutputSettings.h"
#include "ui/SymbolIcons.h"
#include "editor/ui/VideoExportReviewThumbnail.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Plain text keeps a note or title containing `<` from being read as markup. The label is made
// without a parent; the layout it is added to gives it one.
QLabel* plainLabel(const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel* secondaryCaption(const QString& text = {})
{
    QLabel* label = plainLabel(text);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(label);
    return label;
}

// Return must start nothing: no button takes the default action.
void neverDefault(QPushButton* button)
{
    // Both calls are needed: a push button inside a QDialog has autoDefault on from the start and
    // could still take Return with only the default flag cleared.
    button->setAutoDefault(false);
    button->setDefault(false);
}

} // namespace

// The linked button needs both its action and a post title, and the planned and create-post
// buttons appear only if their actions are given. The plain export button is built in every case.
// The state is a child of the dialog and is deleted with it.
CreatorExportReview::CreatorExportReview(VideoDesign project, QString directory, EditorBinding<bool> saveNewVersion,
                                         std::function<void()> onCancel, DesignAction onExportAndPost,
                                         DesignAction onExportLinked, DesignAction onExportPlanned,
                                         std::optional<QString> linkedPostTitle, DesignAction onExport,
                                         QWidget* parent, CreatorExportReviewState::DecisionCheck check)
    : QDialog(parent),
      m_state(new CreatorExportReviewState(std::move(project), std::move(directory), std::move(saveNewVersion),
                                           std::move(check), this)),
      m_onCancel(std::move(onCancel)), m_linkedPostTitle(std::move(linkedPostTitle))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Ready to export"));
    setFixedSize(640, 680);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* title = plainLabel(QStringLiteral("Ready to export"));
    AppStyle::setTextStyle(title, AppStyle::TextStyle::title);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    auto* behavior = new QHBoxLayout;
    behavior->setSpacing(0);
    behavior->addWidget(plainLabel(QStringLiteral("Export behavior")));
    behavior->addSpacing(AppStyle::Spacing::medium);
    auto* choices = new QButtonGroup(this);
    // The outer lambda may capture by reference because it is used only inside this constructor.
    // The inner one copies `value`, since it runs long after the constructor has returned.
    const auto addChoice = [&](const QString& text, bool value) {
        auto* choice = new QPushButton(text);
        choice->setCheckable(true);
        choice->setAutoExclusive(true); // read as a radio button
        choice->setProperty("sidebarRow", true); // filled while checked
        neverDefault(choice);
        choices->addButton(choice);
        behavior->addWidget(choice);
        // Switching sends toggled from both buttons, false from the old choice and true from the
        // new one. Acting only on true means one write to the state per switch.
        connect(choice, &QPushButton::toggled, this, [this, value](bool on) {
            if (on)
                m_state->setSaveNewVersion(value);
        });
        return choice;
    };
    m_update = addChoice(m_linkedPostTitle ? QStringLiteral("Update this post’s videos")
                                           : QStringLiteral("Update existing videos"),
                         false);
    m_newVersion = addChoice(QStringLiteral("Save as a new version"), true);
    choices->setExclusive(true);
    behavior->addStretch(1);
    column->addLayout(behavior);

    m_explanation = secondaryCaption();
    column->addWidget(m_explanation);
    m_error = plainLabel();
    AppStyle::setTextStyle(m_error, AppStyle::TextStyle::caption);
    QPalette orange = m_error->palette();
    orange.setColor(QPalette::WindowText, QColor(0xFF, 0x95, 0x00));
    m_error->setPalette(orange);
    // Repeats the palette's orange, because a style sheet colour takes precedence over the
    // palette; change the two together.
    m_error->setStyleSheet(QStringLiteral("color: #FF9500;"));
    column->addWidget(m_error);
    auto* starting = plainLabel(
        QStringLiteral("1080p is our starting point for clear video and quicker uploads. Your custom settings are kept."));
    AppStyle::setSecondary(starting);
    column->addWidget(starting);

    auto* scroll = new QScrollArea;
    // Lets the content take the width of the view so that its labels wrap. With the horizontal bar
    // switched off, wider content could not be scrolled into sight.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list follows the focus of its controls; it is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(14);
    // Rows and notes each have a layout of their own, so render() can empty one without touching
    // the summary or the settings around it.
    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setSpacing(14);
    list->addLayout(m_rowColumn);
    m_summary = secondaryCaption();
    list->addWidget(m_summary);
    m_notes = new QVBoxLayout;
    m_notes->setSpacing(AppStyle::Spacing::tight);
    list->addLayout(m_notes);

    auto* toggle = new QToolButton;
    toggle->setText(QStringLiteral("Change settings"));
    toggle->setCheckable(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(Qt::RightArrow);
    toggle->setAutoRaise(true);
    m_changeSettings = toggle;
    list->addWidget(toggle);
    auto* panel = new QWidget;
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 8, 0, 0);
    panelColumn->setSpacing(8);
    panelColumn->addWidget(secondaryCaption(
        QStringLiteral("H.264 video with AAC audio. Changing a platform's settings may create a separate export.")));
    // The blocks are made once, for the destinations in the draft at this moment; later changes
    // only reload them. They all edit the same draft through its binding.
    for (const VideoDestination destination : m_state->draft().destinations) {
        auto* block = new CreatorOutputSettings(m_state->draftBinding(), destination);
        m_outputSettings.append(block);
        panelColumn->addWidget(block);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        panelColumn->addWidget(divider);
    }
    // Hidden at first to match the unchecked toggle and its right-pointing arrow.
    panel->setVisible(false);
    list->addWidget(panel);
    connect(toggle, &QToolButton::toggled, this, [toggle, panel](bool open) {
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        panel->setVisible(open);
    });
    list->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // Testing the title here is what allows render() to dereference it whenever m_linked is set.
    // The text is left empty because render() writes it.
    if (onExportLinked && m_linkedPostTitle) {
        m_linked = addButton({}, onExportLinked);
        m_linked->setIcon(SymbolIcons::icon(QStringLiteral("link"), 16));
        m_linked->setProperty("accent", true);
        m_linked->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(m_linked);
    }
    auto* postRow = new QHBoxLayout;
    if (onExportPlanned) {
        m_planned = addButton(QStringLiteral("Export to planned post…"), onExportPlanned);
        postRow->addWidget(m_planned);
    }
    if (onExportAndPost) {
        // The doubled ampersand shows as a single one; alone it would mark a keyboard mnemonic.
        m_createPost = addButton(QStringLiteral("Export && Create Post"), onExportAndPost);
        m_createPost->setProperty("accent", true);
        postRow->addWidget(m_createPost);
    }
    postRow->addStretch(1);
    column->addLayout(postRow);

    auto* bottomRow = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    neverDefault(m_cancel);
    // Goes through reject(), which Escape also reaches in a QDialog, so both ways of leaving run
    // the same steps.
    connect(m_cancel, &QPushButton::clicked, this, &CreatorExportReview::reject);
    bottomRow->addWidget(m_cancel);
    bottomRow->addStretch(1);
    m_export = addButton(QStringLiteral("Export file only"), onExport);
    bottomRow->addWidget(m_export);
    column->addLayout(bottomRow);

    column->addWidget(secondaryCaption(QStringLiteral(
        "Files go to your project’s Exports folder. Post options open captions and scheduling while export runs, then "
        "attach every completed format automatically. Nothing publishes here.")));

    (m_state->saveNewVersion() ? m_newVersion : m_update)->setChecked(true);
    // Connected after the first choice is checked, so that setting it up does not trigger a
    // render; the direct call below then fills the dialog once.
    connect(m_state, &CreatorExportReviewState::changed, this, &CreatorExportReview::render);
    render();
}

CreatorExportReview::~CreatorExportReview()
{
    // The state still exists here, as child objects are deleted later, in the QObject destructor.
    m_state->cancel();
}

QPushButton* CreatorExportReview::addButton(const QString& text, const DesignAction& action)
{
    auto* button = new QPushButton(text);
    neverDefault(button);
    // The action is copied into the handler, and the draft is read at the moment of the click, so
    // it includes every change made until then. An empty action makes the click do nothing. The
    // handler does not close the dialog.
    connect(button, &QPushButton::clicked, this, [this, action] {
        if (action)
            action(m_state->draft());
    });
    return button;
}

CreatorExportReview::RowView CreatorExportReview::makeRow()
{
    // Returns pointers to widgets owned by the row's frame. They are filled in by render() and
    // become invalid once it deletes that frame, which is why it clears m_rows at the same time.
    RowView view;
    auto* row = new QFrame;
    row->setObjectName(QStringLiteral("exportRow"));
    const QColor text = AppStyle::colors().text;
    // The rule names the object because QLabel is itself a QFrame: a rule for QFrame alone would
    // give the labels inside the row the same background.
    row->setStyleSheet(QStringLiteral("QFrame#exportRow { background: rgba(%1, %2, %3, 10); border-radius: 8px; }")
                           .arg(text.red())
                           .arg(text.green())
                           .arg(text.blue()));
    auto* columns = new QHBoxLayout(row);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(12);

    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    view.thumbnail = new VideoExportReviewThumbnail;
    left->addWidget(view.thumbnail, 0, Qt::AlignHCenter);
    view.caption = secondaryCaption();
    view.caption->setAlignment(Qt::AlignHCenter);
    QFont smallest = view.caption->font();
    // A font sized in points reports a pixel size of -1, so each unit has its own branch. 12
    // pixels become 10, 10 pixels stop at the lower limit of 9, and 10 points become 8.5.
    if (smallest.pixelSize() > 0)
        smallest.setPixelSize(std::max(9, smallest.pixelSize() - 2));
    else
        smallest.setPointSizeF(smallest.pointSizeF() * 0.85);
    view.caption->setFont(smallest);
    left->addWidget(view.caption);
    left->addStretch(1);
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    right->setSpacing(5);
    auto* headline = new QHBoxLayout;
    view.destinations = plainLabel();
    AppStyle::setTextStyle(view.destinations, AppStyle::TextStyle::headline);
    headline->addWidget(view.destinations, 1);
    view.status = plainLabel();
    view.status->setWordWrap(false);
    AppStyle::setTextStyle(view.status, AppStyle::TextStyle::caption);
    QFont semibold = view.status->font();
    semibold.setWeight(QFont::DemiBold);
    view.status->setFont(semibold);
    headline->addWidget(view.status);
    right->addLayout(headline);
    view.format = plainLabel();
    right->addWidget(view.format);
    view.summary = secondaryCaption();
    right->addWidget(view.summary);
    right->addStretch(1);
    columns->addLayout(right, 1);

    m_rowColumn->addWidget(row);
    return view;
}

void CreatorExportReview::render()
{
    const CreatorExportReviewState& state = *m_state;
    m_explanation->setText(state.explanation());
    m_error->setText(state.checkError().value_or(QString()));
    m_error->setVisible(state.checkError().has_value());

    const QList<CreatorExportReviewState::Row> rows = state.rows();
    // Rows are rebuilt only when their ids or their order change; otherwise the existing widgets
    // get new texts. Testing `sameRows` first in the loop also keeps the index within m_rows when
    // the two lists differ in length.
    bool sameRows = rows.size() == m_rows.size();
    for (qsizetype index = 0; sameRows && index < rows.size(); ++index)
        sameRows = rows[index].id == m_rows[index].id;
    if (!sameRows) {
        // takeAt() hands over the item, and deleting an item does not delete its widget, so the
        // widget goes first and takes the row's children with it.
        while (QLayoutItem* item = m_rowColumn->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        m_rows.clear();
        for (const auto& row : rows) {
            RowView view = makeRow();
            view.id = row.id;
            m_rows.append(view);
        }
    }
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const auto& row = rows[index];
        RowView& view = m_rows[index];
        view.thumbnail->setUrl(row.thumbnail);
        view.caption->setText(row.thumbnailCaption);
        view.destinations->setText(row.destinations);
        view.status->setText(row.status);
        view.format->setText(row.format);
        view.summary->setText(row.summary);
    }
    m_summary->setText(state.summary());

    // The notes are rebuilt on every render. Each is a nested layout, which does not own the
    // widgets placed in it, so its icon and text are deleted one by one. For such an item widget()
    // is null, and deleting null does nothing.
    while (QLayoutItem* item = m_notes->takeAt(0)) {
        if (QLayout* line = item->layout()) {
            while (QLayoutItem* part = line->takeAt(0)) {
                delete part->widget();
                delete part;
            }
        }
        delete item->widget();
        delete item;
    }
    for (const QString& note : state.draft().deliveryNotes()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(AppStyle::Spacing::small);
        auto* icon = new QLabel;
        icon->setPixmap(SymbolIcons::icon(QStringLiteral("info.circle"), 16).pixmap(16, 16));
        line->addWidget(icon, 0, Qt::AlignTop);
        QLabel* text = plainLabel(note);
        text->setAccessibleName(QStringLiteral("deliveryNote"));
        AppStyle::setTextStyle(text, AppStyle::TextStyle::callout);
        line->addWidget(text, 1);
        m_notes->addLayout(line);
    }

    // Brings the settings controls back in line with the draft after any change of state.
    for (CreatorOutputSettings* block : m_outputSettings)
        block->reload();

    // The wording follows the chosen behavior, so it changes as soon as the user switches between
    // updating and saving a new version.
    if (m_linked)
        m_linked->setText((state.saveNewVersion() ? QStringLiteral("Save version to post · ")
                                                  : QStringLiteral("Update this post’s videos · "))
                          + *m_linkedPostTitle);
    const bool enabled = state.canExport();
    // Buttons that were not built are null here and are skipped. Cancel is not in the list, so it
    // stays usable while exporting is not possible.
    for (QPushButton* button : {m_linked, m_planned, m_createPost, m_export}) {
        if (button)
            button->setEnabled(enabled);
    }
}

void CreatorExportReview::reject()
{
    // Work is stopped before the caller hears of the cancellation. Hiding the dialog then calls
    // cancel() again through hideEvent(), so cancel() has to bear repeated calls.
    m_state->cancel();
    if (m_onCancel)
        m_onCancel();
    QDialog::reject();
}

void CreatorExportReview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Starts with the showing and not in the constructor, so a dialog that is hidden and shown
    // again is checked anew.
    m_state->check();
}

void CreatorExportReview::hideEvent(QHideEvent* event)
{
    // Covers the ways of closing that do not pass through reject(), such as a plain hide().
    m_state->cancel();
    QDialog::hideEvent(event);
}
