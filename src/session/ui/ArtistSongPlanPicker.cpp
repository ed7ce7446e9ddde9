/*
 * Builds the song-planning dialog once in the constructor and keeps it in step with an
 * ArtistSongPlanState, which holds the choices made. A user edit goes from a widget signal to a
 * setter on the state; when the state emits changed, refresh copies its values back into the
 * widgets. So that this copy does not come back as an edit, refresh blocks signals, or writes
 * through calls the connected signals do not report. Loading and saving are the state's work,
 * started from buttons here. The dialog accepts when the state emits dismissRequested and rejects
 * on Cancel.
 */
#include "session/ui/ArtistSongPlanPicker.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"
#include "base/FileDialogs.h"
#include "session/ArtistSongPlanState.h"
#include "session/ui/ArtistMusicPicker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Qt labels guess the text format by default, so a file name such as "<b>mix</b>.mp4" would be
// rendered as markup. Forcing plain text shows it character for character.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Wraps, so long notes grow downwards instead of widening the dialog. Pass false for secondary
// when the caller sets its own colour, as the warning message does.
QLabel* caption(const QString& text, QWidget* parent, bool secondary = true)
{
    QLabel* label = plainLabel(text, parent);
    label->setWordWrap(true);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    if (secondary)
        AppStyle::setSecondary(label);
    return label;
}

// Hands back two things: the container as the result and its layout through the reference, which
// is overwritten whatever it held. Each group sits in its own widget so that a single setVisible
// call can hide it whole, and the zero margins keep its contents in line with the rows around it.
QWidget* box(QWidget* parent, QVBoxLayout*& layout)
{
    auto* widget = new QWidget(parent);
    layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppStyle::Spacing::medium);
    return widget;
}

QDateEdit* dayPicker(QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return picker;
}

} // namespace

// The state has to exist before the body runs, because the title, the link mode and the save
// button's text are read from it while the widgets are made. Connections come after all widgets
// exist, and refresh comes last to fill them.
ArtistSongPlanPicker::ArtistSongPlanPicker(ArtistSession& session, ContentStore& store,
                                           std::optional<ContentCampaign> existing, std::function<void()> openUpload,
                                           std::function<void(const QUuid&)> openPlan, std::shared_ptr<FileDialogs> dialogs,
                                           QWidget* window)
    : QDialog(window),
      m_state(std::make_unique<ArtistSongPlanState>(session, store, std::move(existing), std::move(openUpload),
                                                     std::move(openPlan))),
      m_dialogs(std::move(dialogs))
{
    // Read once: the parts that depend on link mode are settled here, and refresh does not revisit
    // them.
    const bool link = m_state->linkMode();
    setWindowModality(Qt::WindowModal);
    setWindowTitle(m_state->title());
    setFixedWidth(sheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(AppStyle::Spacing::medium);
    // The dialog takes its size from the layout's size hint and cannot be resized by hand, so it
    // shrinks and grows as refresh hides and shows groups.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QLabel* title = plainLabel(m_state->title(), this);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::title2);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(title);
    QLabel* intro = plainLabel(QStringLiteral("Choose your song, then plan the posts around it. Videos, artwork and "
                                              "captions stay together in this plan."),
                               this);
    intro->setWordWrap(true);
    // 640 less the 24 margin on each side leaves 592. This fixed width also holds the layout's
    // hint at the full sheet width when the wider groups are hidden.
    intro->setFixedWidth(sheetWidth - 48);
    AppStyle::setSecondary(intro);
    layout->addWidget(intro);

    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(plainLabel(QStringLiteral("Song"), this));
    m_fromLibrary = new QRadioButton(QStringLiteral("Choose from My music"), this);
    m_notUploaded = new QRadioButton(QStringLiteral("Not uploaded yet"), this);
    // The group is exclusive by default, so checking one button unchecks the other. That is why
    // only one button of each pair needs a toggled connection further down.
    auto* sourceGroup = new QButtonGroup(this);
    sourceGroup->addButton(m_fromLibrary);
    sourceGroup->addButton(m_notUploaded);
    sourceRow->addWidget(m_fromLibrary);
    sourceRow->addWidget(m_notUploaded);
    sourceRow->addStretch(1);
    // When linking an existing plan the source cannot be switched by hand; the buttons still show
    // which one the state has chosen.
    m_fromLibrary->setEnabled(!link);
    m_notUploaded->setEnabled(!link);
    layout->addLayout(sourceRow);

    QVBoxLayout* workingLayout = nullptr;
    m_workingTitleBox = box(this, workingLayout);
    m_workingTitle = new QLineEdit(m_workingTitleBox);
    m_workingTitle->setPlaceholderText(QStringLiteral("Song working title"));
    m_workingTitle->setAccessibleName(QStringLiteral("Song working title"));
    workingLayout->addWidget(m_workingTitle);
    workingLayout->addWidget(
        caption(QStringLiteral("You can link the uploaded song later without rebuilding the plan."), m_workingTitleBox));
    layout->addWidget(m_workingTitleBox);

    QVBoxLayout* songLayout = nullptr;
    m_songBox = box(this, songLayout);
    m_search = new QLineEdit(m_songBox);
    m_search->setPlaceholderText(QStringLiteral("Find a song"));
    m_search->setAccessibleName(QStringLiteral("Find a song"));
    songLayout->addWidget(m_search);
    m_list = new QListView(m_songBox);
    m_list->setFixedHeight(150);
    // A view does not take ownership of its model or its delegate, so both are parented to the
    // dialog to be freed with it.
    m_model = new QStandardItemModel(this);
    m_rows = new ArtistSongRowDelegate(QString(), this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_rows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    songLayout->addWidget(m_list);
    auto* controls = new QHBoxLayout;
    m_spinner = new QProgressBar(m_songBox);
    // An equal minimum and maximum of 0 turn the bar into a busy indicator with no percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(60, 6);
    controls->addWidget(m_spinner);
    // Created without text; refresh sets the title, the visibility and the enabled state.
    m_load = new QPushButton(m_songBox);
    controls->addWidget(m_load);
    m_refresh = new QPushButton(QStringLiteral("Refresh songs"), m_songBox);
    controls->addWidget(m_refresh);
    controls->addStretch(1);
    auto* upload = new QPushButton(QStringLiteral("Open music upload"), m_songBox);
    controls->addWidget(upload);
    songLayout->addLayout(controls);
    m_empty = caption(ArtistSongPlanState::emptyLine(), m_songBox);
    songLayout->addWidget(m_empty);
    layout->addWidget(m_songBox);

    QVBoxLayout* setupLayout = nullptr;
    // Holds everything that applies only to a new plan's start: the starting point, the first day,
    // the ideas note and the files. Hiding this one widget hides them all, whatever refresh sets
    // on the children.
    m_setup = box(this, setupLayout);
    auto* divider = new QFrame(m_setup);
    divider->setFrameShape(QFrame::HLine);
    setupLayout->addWidget(divider);
    auto* startingRow = new QHBoxLayout;
    startingRow->addWidget(plainLabel(QStringLiteral("Starting point"), m_setup));
    m_existingContent = new QRadioButton(QStringLiteral("Schedule existing content"), m_setup);
    m_newContent = new QRadioButton(QStringLiteral("Create new content"), m_setup);
    auto* startingGroup = new QButtonGroup(this);
    startingGroup->addButton(m_existingContent);
    startingGroup->addButton(m_newContent);
    startingRow->addWidget(m_existingContent);
    startingRow->addWidget(m_newContent);
    startingRow->addStretch(1);
    setupLayout->addLayout(startingRow);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(plainLabel(QStringLiteral("Start planning on"), m_setup));
    m_start = dayPicker(m_setup);
    startRow->addWidget(m_start);
    startRow->addStretch(1);
    setupLayout->addLayout(startRow);
    m_ideasNote = caption(QStringLiteral("Start with three editable drafts: song story, artwork post and performance "
                                         "clip. Open each post to create or attach media."),
                          m_setup);
    setupLayout->addWidget(m_ideasNote);

    QVBoxLayout* filesLayout = nullptr;
    m_filesBox = box(m_setup, filesLayout);
    auto* attachRow = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add videos or pictures…"), m_filesBox);
    attachRow->addWidget(add);
    m_attached = caption(QString(), m_filesBox);
    attachRow->addWidget(m_attached);
    attachRow->addStretch(1);
    filesLayout->addLayout(attachRow);
    auto* scroll = new QScrollArea(m_filesBox);
    scroll->setWidgetResizable(true);
    // About three or four rows may show before the list scrolls, so many attached files do not
    // stretch the dialog.
    scroll->setMaximumHeight(75);
    scroll->setFrameShape(QFrame::NoFrame);
    m_fileRows = new QWidget(scroll);
    m_fileRowsLayout = new QVBoxLayout(m_fileRows);
    m_fileRowsLayout->setContentsMargins(0, 0, 0, 0);
    m_fileRowsLayout->setSpacing(2);
    scroll->setWidget(m_fileRows);
    // Kept so that refresh can hide the whole scroll area when no files are attached, rather than
    // leave an empty strip.
    m_fileScroll = scroll;
    filesLayout->addWidget(scroll);
    filesLayout->addWidget(caption(QStringLiteral("Each file becomes an editable post on your start date. Adjust "
                                                  "dates in the planner, or add media later."),
                                   m_filesBox));
    setupLayout->addWidget(m_filesBox);
    layout->addWidget(m_setup);

    QVBoxLayout* releaseLayout = nullptr;
    m_releaseBox = box(this, releaseLayout);
    m_hasRelease = new QCheckBox(QStringLiteral("Add a target release date"), m_releaseBox);
    releaseLayout->addWidget(m_hasRelease);
    m_releaseRow = new QWidget(m_releaseBox);
    auto* releaseRow = new QHBoxLayout(m_releaseRow);
    releaseRow->setContentsMargins(0, 0, 0, 0);
    releaseRow->addWidget(plainLabel(QStringLiteral("Target release"), m_releaseRow));
    m_release = dayPicker(m_releaseRow);
    releaseRow->addWidget(m_release);
    releaseRow->addStretch(1);
    releaseLayout->addWidget(m_releaseRow);
    layout->addWidget(m_releaseBox);

    if (link)
        layout->addWidget(caption(m_state->keptPlanNote(), this));
    layout->addWidget(
        caption(QStringLiteral("Planning dates do not publish posts or change your song's release settings."), this));
    // Not secondary, since the next statement gives it the warning colour. It starts empty and
    // refresh shows it only while the state has a message.
    m_message = caption(QString(), this, false);
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().warning.name()));
    layout->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    m_save = new QPushButton(m_state->primaryTitle(), this);
    m_save->setProperty("accent", true);
    m_save->setDefault(true);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    // Both groups are dropped when linking. Nothing later changes the visibility of these two
    // containers, so the choice lasts as long as the dialog.
    m_setup->setVisible(!link);
    m_releaseBox->setVisible(!link);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Saving does not close the dialog by itself. It stays open until the state emits
    // dismissRequested, which leaves room for a message to appear.
    connect(m_save, &QPushButton::clicked, this, [this] { m_state->save(); });
    connect(upload, &QPushButton::clicked, this, [this] { m_state->openUploadPage(); });
    connect(m_load, &QPushButton::clicked, this, [this] { m_state->load(false); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { m_state->load(true); });
    connect(add, &QPushButton::clicked, this, &ArtistSongPlanPicker::attach);
    // Reports both directions: choosing the library unchecks this button, which arrives here as
    // false.
    connect(m_notUploaded, &QRadioButton::toggled, this, [this](bool on) { m_state->setPlaceholder(on); });
    connect(m_newContent, &QRadioButton::toggled, this, [this](bool on) { m_state->setCreateIdeas(on); });
    // textEdited fires for the user's typing but not for setText, so refresh can write to this
    // field and the search field without blocking them.
    connect(m_workingTitle, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->setWorkingTitle(text); });
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->setSearch(text); });
    // Unlike textEdited, dateChanged also fires when code sets the date, so refresh must block
    // both date fields while it fills them.
    connect(m_start, &QDateEdit::dateChanged, this, [this](QDate day) { m_state->setStart(day); });
    connect(m_release, &QDateEdit::dateChanged, this, [this](QDate day) { m_state->setRelease(day); });
    connect(m_hasRelease, &QCheckBox::toggled, this, [this](bool on) { m_state->setHasRelease(on); });
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the wrong one. An invalid index means there is no current row and is
    // ignored, so an emptied list does not erase the song already chosen in the state.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (index.isValid())
            m_state->setSelected(index.data(ArtistSongRowDelegate::idRole).toUuid());
    });
    connect(m_state.get(), &ArtistSongPlanState::changed, this, &ArtistSongPlanPicker::refresh);
    connect(m_state.get(), &ArtistSongPlanState::dismissRequested, this, &QDialog::accept);
    // Fills the widgets before the first show, without waiting for the state to report a change.
    refresh();
}

// Defined here, where ArtistSongPlanState is a complete type. The header only declares it, and
// unique_ptr needs the full type to delete it.
ArtistSongPlanPicker::~ArtistSongPlanPicker() = default;

// A dialog can get several show events, for example when hidden and shown again. The flag lets
// appeared run for the first one only, and it is set before the call so that a nested show cannot
// start it twice.
void ArtistSongPlanPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        m_state->appeared();
    }
}

// An empty result leaves the state untouched. Otherwise the whole choice goes over in one call,
// and the rows appear once the state reports the change.
void ArtistSongPlanPicker::attach()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Add videos or pictures");
    request.nameFilters = ArtistSongPlanState::fileFilters();
    request.multipleSelection = true;
    const QList<QUrl> chosen = m_dialogs->openFiles(this, request);
    if (!chosen.isEmpty())
        m_state->attach(chosen);
}

// Throws away every row and makes new ones in the order of the state's assets. m_shownFiles is
// refilled in the same pass, so it matches the rows when refresh next compares.
void ArtistSongPlanPicker::rebuildFiles()
{
    // takeAt gives up ownership of the layout item, and deleting an item does not delete its
    // widget, so both are deleted. The widget goes first because it is reached through the item.
    while (QLayoutItem* item = m_fileRowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_shownFiles.clear();
    for (const ContentAttachment& asset : m_state->assets()) {
        m_shownFiles.append(asset.id);
        auto* row = new QWidget(m_fileRows);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        // Stretch 1 gives the name all spare width and keeps the remove buttons lined up on the
        // right.
        rowLayout->addWidget(plainLabel(asset.name, row), 1);
        auto* remove = new QToolButton(row);
        remove->setAutoRaise(true);
        remove->setIcon(SymbolIcons::icon(QStringLiteral("xmark"), 14));
        remove->setAccessibleName(QStringLiteral("Remove ") + asset.name);
        remove->setToolTip(QStringLiteral("Remove ") + asset.name);
        // The handler keeps its own copy of the id, as the loop's reference ends with this pass.
        // Going by id rather than by row number keeps it right when other files are removed.
        connect(remove, &QToolButton::clicked, this, [this, id = asset.id] { m_state->removeAsset(id); });
        rowLayout->addWidget(remove);
        m_fileRowsLayout->addWidget(row);
    }
}

// Runs after each change in the state and may run at any time once the constructor has made the
// widgets. It reads everything afresh instead of being told what changed, so a new control needs
// its line here as well as its connection.
void ArtistSongPlanPicker::refresh()
{
    const ArtistSongPlanState& state = *m_state;
    const bool fromLibrary = !state.placeholder();
    {
        // These widgets signal on changes made by code too. Without the blockers, each value set
        // below would be sent straight back to the state as if the user had entered it. The scope
        // ends the blocking before the rest of the update.
        const QSignalBlocker a(m_fromLibrary), b(m_notUploaded), c(m_existingContent), d(m_newContent),
            e(m_hasRelease), f(m_start), g(m_release);
        // An exclusive group refuses to uncheck its checked button, so the first call may do
        // nothing when switching away from the library. The call that passes true then does the
        // switch and unchecks the partner.
        m_fromLibrary->setChecked(fromLibrary);
        m_notUploaded->setChecked(!fromLibrary);
        m_existingContent->setChecked(!state.createIdeas());
        m_newContent->setChecked(state.createIdeas());
        m_hasRelease->setChecked(state.hasRelease());
        m_start->setDate(state.start());
        m_release->setDate(state.release());
    }
    // setText moves the cursor to the end. Skipping equal text lets the user type in the middle of
    // a word while each keystroke passes through here.
    if (m_workingTitle->text() != state.workingTitle())
        m_workingTitle->setText(state.workingTitle());
    if (m_search->text() != state.search())
        m_search->setText(state.search());
    m_workingTitleBox->setVisible(!fromLibrary);
    m_songBox->setVisible(fromLibrary);

    const QList<ArtistSong> songs = state.filteredSongs();
    // Refilling only on a difference spares the list a rebuild on unrelated changes, such as a new
    // date. The selection is blocked during the fill because rows that come and go can move the
    // current index, which would be taken for the user's choice.
    if (songs != m_shownSongs) {
        m_shownSongs = songs;
        const QSignalBlocker blocker(m_list->selectionModel());
        ArtistSongRowDelegate::fill(*m_model, songs);
    }
    {
        // Puts the highlight back from the state's selected id, blocked so that it is not reported
        // as a new choice. If a search hides the chosen song, no row matches and the highlight is
        // cleared, while the state keeps its selection.
        const QSignalBlocker blocker(m_list->selectionModel());
        QModelIndex chosen;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QModelIndex index = m_model->index(row, 0);
            // The selection is optional, so it is tested before it is dereferenced.
            if (state.selected() && index.data(ArtistSongRowDelegate::idRole).toUuid() == *state.selected())
                chosen = index;
        }
        if (chosen.isValid())
            m_list->selectionModel()->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect);
        else
            m_list->selectionModel()->clear();
    }
    m_spinner->setVisible(state.library().loading());
    m_load->setText(state.loadButtonTitle());
    m_load->setVisible(state.loadButtonShown());
    // Both load buttons are off while songs are loading, so a second request cannot be started
    // from here.
    m_load->setEnabled(!state.library().loading());
    m_refresh->setEnabled(!state.library().loading());
    m_empty->setVisible(state.emptyLineShown());

    m_ideasNote->setVisible(state.createIdeas());
    m_filesBox->setVisible(!state.createIdeas());
    m_attached->setText(state.attachedCount());
    QList<QUuid> files;
    for (const ContentAttachment& asset : state.assets())
        files.append(asset.id);
    // Compares ids and their order, so the rows stay in place when a change does not touch the
    // files.
    if (files != m_shownFiles)
        rebuildFiles();
    m_fileScroll->setVisible(!state.assets().isEmpty());
    m_releaseRow->setVisible(state.hasRelease());

    const std::optional<QString> message = state.message();
    // No message gives an empty text, so an old warning does not linger in the hidden label.
    m_message->setText(message.value_or(QString()));
    m_message->setVisible(message.has_value());
    m_save->setEnabled(state.canSave());
    // Applies the new visibility at once. With the fixed size constraint this also resizes the
    // dialog now, rather than on a later pass of the event loop.
    layout()->activate();
}
