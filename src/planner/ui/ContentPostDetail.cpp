/*
 * Builds the scrolling detail of one post from a shared state object and turns clicks into calls
 * on that state or on callbacks in the setup. Data runs in a circle: a click changes the state,
 * its signal schedules a refresh, and the refresh rebuilds the whole page and then opens the
 * dialogs the state asks for. Widgets on the page therefore last until the next refresh, and what
 * must survive it, such as opened groups, is kept in members. Dialogs belong to the detail rather
 * than to the page, so a rebuild leaves them open. Work that may outlast the detail holds the
 * state through its shared pointer.
 */
#include "planner/ui/ContentPostDetail.h"

#include "planner/ui/ContentPostLaunchpad.h"
#include "planner/ui/ContentPostMediaRow.h"
#include "planner/ui/ContentPublicationEditor.h"
#include "planner/ui/PlannerLabels.h"
#include "planner/ui/PostDeleteButton.h"

#include "planner/ContentAttachment.h"
#include "planner/ContentDates.h"
#include "planner/ContentPostNotes.h"
#include "planner/ContentStore.h"

#include "graphics/GraphicRenderer.h"

#include "library/CreationKind.h"
#include "library/CreationStore.h"

#include "ui/AppAlerts.h"
#include "ui/AppStyle.h"
#include "ui/Card.h"
#include "ui/DisclosureGroup.h"
#include "ui/SymbolIcons.h"

#include "base/DesktopServices.h"
#include "base/EnumRaw.h"
#include "base/FileDialogs.h"
#include "base/Pasteboard.h"
#include "base/UuidSource.h"

#include "ArtistServiceBuild.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using AppStyle::TextStyle;

namespace {

// Word wrap is switched on here, so long titles and notes grow downwards instead of widening the
// page. Text that must stay on one line is made with PlannerLabels::label directly.
QLabel* text(const QString& value, TextStyle style, bool secondary, QWidget* parent, bool selectable = false)
{
    QLabel* label = PlannerLabels::label(value, style, secondary, parent);
    label->setWordWrap(true);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// An empty symbol gives a plain text button; otherwise the icon is drawn at size 14.
QPushButton* button(const QString& title, const QString& symbol, QWidget* parent)
{
    auto* made = symbol.isEmpty() ? new QPushButton(title, parent)
                                  : new QPushButton(SymbolIcons::icon(symbol, 14), title, parent);
    return made;
}

// The image of the first file, fitted into 340 × 230 with rounded corners; read on every draw.
std::optional<QPixmap> preview(const ContentPost& post)
{
    // Only the first attachment is tried: with a video first and a picture second there is no
    // preview.
    if (post.attachments.isEmpty())
        return std::nullopt;
    const std::optional<QUrl> url = post.attachments.first().resolvedURL();
    if (!url)
        return std::nullopt;
    const QString path = url->toLocalFile();
    // The suffix is compared in lower case, so "Cover.PNG" is looked up as "png". A file with
    // another suffix is turned away before anything is read from disk.
    if (!ContentAttachment::imageExtensions().contains(QFileInfo(path).suffix().toLower()))
        return std::nullopt;
    // Through the still-image loader, which refuses pictures too large to decode before reading them.
    const std::optional<QImage> image = GraphicRenderer::image(QUrl::fromLocalFile(path), 680, false);
    // A loader that answers with an empty image counts as a failure too, because scaling it would
    // leave a pixmap of no size to paint on.
    if (!image || image->isNull())
        return std::nullopt;
    // Whichever side reaches its limit first decides the scale: 680 × 340 becomes 340 × 170, and
    // 680 × 680 becomes 230 × 230. Smaller pictures are enlarged by the same rule, so 100 × 100
    // also becomes 230 × 230.
    const QImage fitted = image->scaled(340, 230, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap rounded(fitted.size());
    // A new pixmap starts with undefined content, and the clip below leaves the corners unpainted,
    // so they have to be cleared first.
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), fitted.size()), 10, 10);
    // The clip has to be set before the image is drawn, since it affects only later painting.
    painter.setClipPath(clip);
    painter.drawImage(0, 0, fitted);
    return rounded;
}

} // namespace

QString ContentPostDetail::exportChooserTitle() { return ContentPostNotes::chooserTitle(); }

// In strict mode a malformed address gives an invalid URL instead of one that Qt has tried to
// repair.
QUrl ContentPostDetail::currentOfferURL() { return QUrl(QString::fromLatin1(ArtistServiceBuild::offer), QUrl::StrictMode); }

// The state and the setup have to be in place before the first refreshNow at the end, which reads
// both to fill the page. The state is shared, so sheets and publishing runs can keep it after this
// widget is gone.
ContentPostDetail::ContentPostDetail(std::shared_ptr<ContentPostDetailState> state, Setup setup, QWidget* parent)
    : QScrollArea(parent)
    , m_state(std::move(state))
    , m_setup(std::move(setup))
    , m_refresh(this, [this] { refreshNow(); })
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // A bar that is shown at all times keeps the text width steady: labels do not wrap anew when a
    // group is opened and the page grows past the window.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMinimumWidth(540);

    // Today follows the clock every 30 s and whenever the application becomes active.
    m_todayTimer = new QTimer(this);
    m_todayTimer->setInterval(30'000);
    connect(m_todayTimer, &QTimer::timeout, this, [this] { m_state->refreshToday(); });
    m_todayTimer->start();
    // Without a GUI application object the cast gives null, and the timer alone keeps the date
    // current.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                m_state->refreshToday();
        });
    }

    // These signals go through m_refresh instead of rebuilding on the spot. A rebuild deletes the
    // old page, and with it the very button whose click may have raised the signal.
    connect(m_state.get(), &ContentPostDetailState::changed, this, [this] { m_refresh.schedule(); });
    connect(&m_state->store(), &ContentStore::errorChanged, this, [this] { m_refresh.schedule(); });
    // The page lists the creations linked to the post, so a change in the library can add, rename
    // or remove buttons here.
    connect(&m_state->creations(), &CreationStore::projectsChanged, this, [this] { m_refresh.schedule(); });
    refreshNow();
}

// Open dialogs are children of this widget, and Qt would delete them only after the members of
// this class are gone. They are deleted here instead, each one disconnected first so that its
// finished handler cannot run on a half-destroyed detail.
ContentPostDetail::~ContentPostDetail()
{
    if (m_launchpad) {
        m_launchpad->disconnect(this);
        delete m_launchpad;
    }
    if (m_linkSheet) {
        m_linkSheet->disconnect(this);
        delete m_linkSheet;
    }
    // A box that has already been closed and cleared reads as null here and is skipped.
    for (QMessageBox* box : {m_deleteBox.data(), m_trashBox.data()}) {
        if (box) {
            box->disconnect(this);
            delete box;
        }
    }
    // The state can outlive this widget, so it has to be told. A detail that was hidden before it
    // is destroyed calls this twice, once from hideEvent and once here.
    m_state->leave();
}

// A hide that the program asks for, such as a switch to another page, is not spontaneous. One that
// comes from the window system, such as minimising, is.
void ContentPostDetail::hideEvent(QHideEvent* event)
{
    QScrollArea::hideEvent(event);
    // Leaving the screen forgets pending opens; a minimised window has not left it.
    if (!event->spontaneous())
        m_state->leave();
}

// Cancelling first drops a refresh that is still waiting, which would otherwise build the same
// page a second time. Dialogs come after the rebuild, so the page behind them already shows the
// current state.
void ContentPostDetail::refreshNow()
{
    m_refresh.cancel();
    rebuild();
    presentConfirmations();
}

// The row takes over the action button, whatever parent it was made with, so the button goes away
// together with the banner.
QWidget* ContentPostDetail::banner(const QString& symbol, const QString& message, QPushButton* action, QWidget* parent)
{
    auto* row = new QFrame(parent);
    QColor fill = AppStyle::colors().warning;
    fill.setAlphaF(0.10);
    // The name limits the style rule to this frame. A rule for plain QFrame would also reach the
    // labels inside, since QLabel derives from QFrame, and each would get its own tinted box.
    row->setObjectName(QStringLiteral("detailBanner"));
    // The colour is written with its alpha part; the short form of the name would drop it and
    // paint the banner in the full warning colour.
    row->setStyleSheet(QStringLiteral("QFrame#detailBanner { background: %1; border-radius: 8px; }")
                           .arg(fill.name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(PlannerLabels::symbol(symbol, 14, AppStyle::colors().warning, row));
    layout->addWidget(text(message, TextStyle::body, false, row), 1);
    action->setParent(row);
    layout->addWidget(action);
    return row;
}

// The new page is built completely before it replaces the old one. Every enabled flag and text is
// a snapshot of the state at this moment, so whatever changes the state has to lead to another
// refresh. m_delete and m_platforms are set anew each time, because the widgets they pointed to go
// with the old page.
void ContentPostDetail::rebuild()
{
    const ContentPostDetailState& state = *m_state;
    const ContentPost& post = state.post();
    // The position has to be read before the page is swapped; it is put back at the end so that
    // ticking a box far down does not throw the reader to the top.
    const int scroll = verticalScrollBar() ? verticalScrollBar()->value() : 0;

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(20);

    // Header.
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    QLabel* eyebrow = text(ContentPostDetailState::eyebrow(), TextStyle::caption, true, page);
    QFont eyebrowFont = eyebrow->font();
    eyebrowFont.setWeight(QFont::DemiBold);
    eyebrow->setFont(eyebrowFont);
    titles->addWidget(eyebrow);
    QLabel* title = text(post.title, TextStyle::title2, false, page);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // A title is struck out only when the post as a whole counts as posted; a single platform is
    // shown by its own box.
    titleFont.setStrikeOut(post.isFullyPosted());
    title->setFont(titleFont);
    title->setObjectName(QStringLiteral("detailTitle"));
    titles->addWidget(title);
    titles->addWidget(text(state.summaryLine(), TextStyle::callout, true, page));
    if (const std::optional<QString> original = state.originallyPlannedLine())
        titles->addWidget(text(*original, TextStyle::caption, true, page));
    header->addLayout(titles, 1);

    QPushButton* postButton = button(QStringLiteral("Post…"), QStringLiteral("paperplane.fill"), page);
    postButton->setProperty("accent", true);
    postButton->setEnabled(state.canPost());
    connect(postButton, &QPushButton::clicked, this, [this] { m_state->startPosting(); });
    QPushButton* edit = button(QStringLiteral("Edit post"), {}, page);
    edit->setEnabled(state.canEdit());
    // The setup may come without this callback, and the button then does nothing. The same holds
    // for duplicating and for choosing media.
    connect(edit, &QPushButton::clicked, this, [this] {
        if (m_setup.onEdit)
            m_setup.onEdit();
    });
    QPushButton* duplicate = button(QStringLiteral("Duplicate"), {}, page);
    duplicate->setEnabled(state.canDuplicate());
    connect(duplicate, &QPushButton::clicked, this, [this] {
        if (m_setup.onDuplicate)
            m_setup.onDuplicate();
    });
    m_delete = new QToolButton(page);
    m_delete->setIcon(SymbolIcons::icon(QStringLiteral("trash"), 14));
    m_delete->setToolTip(QStringLiteral("Delete this draft"));
    m_delete->setAccessibleName(QStringLiteral("Delete draft"));
    m_delete->setProperty("destructive", true);
    m_delete->setEnabled(state.canEdit());
    // This only records the wish to delete. The question is asked by presentConfirmations at the
    // next refresh, and nothing is removed before it is answered.
    connect(m_delete, &QToolButton::clicked, this, [this] { m_state->setConfirmDelete(true); });
    // Top alignment keeps the buttons level with the first lines when a long title wraps.
    for (QWidget* action : std::initializer_list<QWidget*>{postButton, edit, duplicate, m_delete})
        header->addWidget(action, 0, Qt::AlignTop);
    column->addLayout(header);

    if (const std::optional<QString> overdue = state.overdueBanner()) {
        auto* move = button(QStringLiteral("Move to today"), {}, page);
        move->setEnabled(state.canMoveToToday());
        connect(move, &QPushButton::clicked, this, [this] { m_state->moveToToday(); });
        column->addWidget(banner(QStringLiteral("calendar.badge.exclamationmark"), *overdue, move, page));
    }
    if (state.hasRecords())
        column->addWidget(text(ContentPostDetailState::historyNote(), TextStyle::caption, true, page));
    if (state.showsMediaWarning()) {
        auto* choose = button(QStringLiteral("Choose media"), {}, page);
        choose->setEnabled(state.canChangeMedia());
        connect(choose, &QPushButton::clicked, this, [this] {
            if (m_setup.onChooseMedia)
                m_setup.onChooseMedia();
        });
        column->addWidget(
            banner(QStringLiteral("exclamationmark.triangle"), ContentPostDetailState::mediaWarning(), choose, page));
    }

    const QList<CreationProject> linked = state.linkedCreations();
    for (const CreationProject& project : linked) {
        auto* open = button(QStringLiteral("Edit ")
                                + (project.kind == CreationKind::video ? QStringLiteral("video") : QStringLiteral("graphic")),
                            icon(project.kind), page);
        // The id is copied into the handler, because the list of projects is local and ends with
        // this method, long before a click.
        connect(open, &QPushButton::clicked, this, [this, id = project.id] { m_setup.actions.open(id); });
        column->addWidget(open, 0, Qt::AlignLeft);
    }

    // The platform versions and posting records fill this card.
    m_platforms = publishing(nullptr);
    column->addWidget(new Card(m_platforms, page));

    auto* media = new DisclosureGroup(QStringLiteral("Media files & project actions"), page);
    media->content()->addWidget(mediaSection(media));
    // The group is new on every rebuild, so its open or closed state comes from the member that
    // the handler below keeps up to date. Without it, any change to the post would close the group
    // under the reader.
    media->setExpanded(m_mediaExpanded);
    connect(media->header(), &QToolButton::toggled, this, [this](bool expanded) { m_mediaExpanded = expanded; });
    column->addWidget(media);

    if (!post.notes.isEmpty()) {
        auto* notes = new DisclosureGroup(QStringLiteral("Notes"), page);
        QLabel* body = text(post.notes, TextStyle::body, false, notes, true);
        body->setContentsMargins(0, 8, 0, 0);
        notes->content()->addWidget(body);
        notes->setExpanded(m_notesExpanded);
        connect(notes->header(), &QToolButton::toggled, this, [this](bool expanded) { m_notesExpanded = expanded; });
        column->addWidget(notes);
    }

    if (state.feedback()) {
        QLabel* status = text(*state.feedback(), TextStyle::callout, true, page, true);
        status->setObjectName(QStringLiteral("detailFeedback"));
        column->addWidget(status);
    }
    column->addStretch(1);

    // Taking the page out first hands its ownership back, so it can be deleted at once, along with
    // its child widgets and their connections. On the first build there is no page and deleting
    // null does nothing.
    delete takeWidget();
    setWidget(page);
    // The scroll bar limits the value to its own range, so an old position beyond the end of a
    // shorter page lands at the end.
    verticalScrollBar()->setValue(scroll);
}

// Everything here is made as a child of the returned section, which the caller places in its
// group, so it is replaced with the page at the next rebuild.
QWidget* ContentPostDetail::mediaSection(QWidget* parent)
{
    const ContentPostDetailState& state = *m_state;
    const ContentPost& post = state.post();
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->addWidget(text(QStringLiteral("Media"), TextStyle::headline, false, section));
    header->addStretch(1);
    auto* change = button(QStringLiteral("Change media…"), {}, section);
    change->setEnabled(state.canChangeMedia());
    connect(change, &QPushButton::clicked, this, [this] {
        if (m_setup.onChooseMedia)
            m_setup.onChooseMedia();
    });
    auto* revealButton = button(QStringLiteral("Reveal files"), {}, section);
    revealButton->setEnabled(!post.attachments.isEmpty());
    // The list of files is asked for at the click, not when the page was built.
    connect(revealButton, &QPushButton::clicked, this, [this] { reveal(m_state->filesToReveal()); });
    // The doubled ampersand shows as a single one; on a button a lone ampersand marks the next
    // character as a shortcut.
    auto* exportButton = button(QStringLiteral("Export copy && notes…"), {}, section);
    connect(exportButton, &QPushButton::clicked, this, &ContentPostDetail::exportNotes);
    for (QPushButton* action : {change, revealButton, exportButton})
        header->addWidget(action);
    column->addLayout(header);

    if (const std::optional<QPixmap> image = preview(post)) {
        auto* picture = new QLabel(section);
        picture->setObjectName(QStringLiteral("mediaPreview"));
        picture->setPixmap(*image);
        column->addWidget(picture);
    }
    if (post.attachments.isEmpty())
        column->addWidget(text(QStringLiteral("No media attached."), TextStyle::callout, true, section));
    for (const ContentAttachment& file : post.attachments) {
        // Each file is resolved on its own, so one missing file gets the warning sign and "Choose
        // again" while its neighbours keep the paperclip.
        const bool resolves = file.resolvedURL().has_value();
        auto* row = new QHBoxLayout;
        row->addWidget(PlannerLabels::symbol(resolves ? QStringLiteral("paperclip") : QStringLiteral("exclamationmark.triangle"),
                                             12, AppStyle::colors().secondaryText, section),
                       0, Qt::AlignTop);
        auto* name = new LineLimitedLabel(file.name, 2, section);
        AppStyle::setTextStyle(name, TextStyle::caption);
        AppStyle::setSecondary(name);
        name->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(name, 1);
        if (!resolves) {
            QLabel* again = text(QStringLiteral("Choose again"), TextStyle::caption, false, section);
            AppStyle::setWarning(again);
            row->addWidget(again);
        }
        column->addLayout(row);
    }
    column->addWidget(text(QStringLiteral("Media stays on this computer."), TextStyle::caption, true, section));

    auto* creates = new QHBoxLayout;
    auto* video = button(QStringLiteral("Create video"), icon(CreationKind::video), section);
    auto* graphic = button(QStringLiteral("Design graphic"), icon(CreationKind::graphic), section);
    // Both buttons differ only in the kind they start. It is copied into the handler under its own
    // name because a structured binding cannot be captured directly before C++20. The post's id is
    // read at the click.
    for (auto [action, kind] : {std::pair{video, CreationKind::video}, std::pair{graphic, CreationKind::graphic}}) {
        action->setEnabled(state.canChangeMedia());
        connect(action, &QPushButton::clicked, this,
                [this, kind = kind] { m_setup.actions.start(kind, m_state->post().id); });
        creates->addWidget(action);
    }
    creates->addStretch(1);
    column->addLayout(creates);

    // The same creations have buttons near the top of the page, labelled by kind; here the project
    // title tells several of one kind apart.
    for (const CreationProject& project : state.linkedCreations()) {
        auto* open = button(QStringLiteral("Edit ") + project.title, icon(project.kind), section);
        connect(open, &QPushButton::clicked, this, [this, id = project.id] { m_setup.actions.open(id); });
        column->addWidget(open, 0, Qt::AlignLeft);
    }
    return section;
}

// Blocks follow the order of the post's destinations. A post without destinations gets a hint
// instead, and the offer check stands above the blocks because it concerns the whole post.
QWidget* ContentPostDetail::publishing(QWidget* parent)
{
    const ContentPost& post = m_state->post();
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("platformsSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->addWidget(text(QStringLiteral("Platforms & captions"), TextStyle::headline, false, section), 1);
    // Made without text(), so word wrap is not switched on for the counter beside the headline.
    QLabel* counter = PlannerLabels::label(m_state->postedCounter(), TextStyle::caption, true, section);
    counter->setObjectName(QStringLiteral("postedCounter"));
    header->addWidget(counter, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(text(QStringLiteral("Review each version below. Post opens a guided handoff to your platforms; "
                                          "finish publishing there and mark each one Posted."),
                           TextStyle::callout, true, section));
    if (post.destinations.isEmpty())
        column->addWidget(text(QStringLiteral("Choose destinations in Edit draft to prepare a posting run."),
                               TextStyle::callout, true, section));
    if (post.offerDependent)
        addOfferBlock(column, section);
    for (ContentDestination destination : post.destinations)
        column->addWidget(versionBlock(destination, section));
    column->addWidget(text(QStringLiteral("Posted is your own record. Opening a publisher does not upload or publish "
                                          "anything."),
                           TextStyle::caption, true, section));
    if (m_state->sharesMetaComposer())
        column->addWidget(text(QStringLiteral("Instagram and Facebook share one Meta composer tab. Choose the intended "
                                              "accounts in Meta."),
                               TextStyle::caption, true, section));
    return section;
}

// Adds its rows to the caller's column; the parent only owns the widgets.
void ContentPostDetail::addOfferBlock(QVBoxLayout* column, QWidget* parent)
{
    const ContentPostDetailState& state = *m_state;
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(PlannerLabels::symbol(QStringLiteral("exclamationmark.circle"), 14, AppStyle::colors().text, parent));
    QLabel* heading = text(QStringLiteral("Verify the current offer"), TextStyle::callout, false, parent);
    QFont semibold = heading->font();
    semibold.setWeight(QFont::DemiBold);
    heading->setFont(semibold);
    row->addWidget(heading, 1);
    // An id is present while an opening is under way. The button is then disabled and renamed, so
    // the offer cannot be opened a second time from here until the state drops the id and the page
    // is refreshed.
    const bool pending = state.offerOpeningID().has_value();
    auto* open = button(pending ? QStringLiteral("Opening offer…") : QStringLiteral("Open current offer"), {}, parent);
    open->setObjectName(QStringLiteral("openOffer"));
    open->setEnabled(!pending);
    connect(open, &QPushButton::clicked, this, &ContentPostDetail::openOffer);
    row->addWidget(open);
    column->addLayout(row);

    auto* checked = new QCheckBox(QStringLiteral("I checked the offer today and it is still open"), parent);
    checked->setObjectName(QStringLiteral("offerChecked"));
    checked->setChecked(state.offerCheckedToday());
    checked->setEnabled(state.canRecord());
    // The box shows the stored state again after every change or refusal.
    connect(checked, &QCheckBox::clicked, this, [this](bool value) {
        m_state->checkOffer(value);
        m_refresh.schedule();
    });
    column->addWidget(checked, 0, Qt::AlignLeft);
    column->addWidget(text(QStringLiteral("Check the live offer before posting. This confirmation expires at midnight "
                                          "in Chicago."),
                           TextStyle::caption, true, parent));
}

// One platform's part of the card: its actions, media, caption, last status and, once marked
// posted, its record. Handlers capture the destination by value, since they run long after this
// method has returned.
QWidget* ContentPostDetail::versionBlock(ContentDestination destination, QWidget* parent)
{
    const ContentPostDetailState& state = *m_state;
    const ContentPost& post = state.post();
    // The raw value is the key for the posting records, the status texts and the opened groups
    // alike, so all three have to use this same form.
    const QString key = rawValue(destination);
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("version-") + key);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 3, 0, 3);
    column->setSpacing(6);

    auto* row = new QHBoxLayout;
    QLabel* name = text(label(destination), TextStyle::callout, false, block);
    QFont semibold = name->font();
    semibold.setWeight(QFont::DemiBold);
    name->setFont(semibold);
    row->addWidget(name, 1);
    auto* copy = button(QStringLiteral("Copy caption"), {}, block);
    // Without a pasteboard in the setup the click does nothing, and no status is set.
    connect(copy, &QPushButton::clicked, this, [this, destination] {
        if (m_setup.pasteboard)
            m_state->copyCaption(destination, *m_setup.pasteboard);
    });
    auto* postButton = button(QStringLiteral("Post…"), {}, block);
    postButton->setEnabled(state.canPostTo(destination));
    // Starts a run for this platform alone, whereas the button in the page header starts one
    // without naming a destination.
    connect(postButton, &QPushButton::clicked, this, [this, destination] { m_state->startPosting(destination); });
    auto* posted = new QCheckBox(QStringLiteral("Posted"), block);
    posted->setChecked(post.posted.contains(key));
    posted->setEnabled(state.canRecord());
    // Qt flips the box before this handler runs. If the state refuses the tick, the box would stay
    // ticked with no record behind it; the scheduled refresh draws it again from the stored
    // records. Reacting to clicked and not to toggled keeps setChecked above from counting as a
    // user's choice.
    connect(posted, &QCheckBox::clicked, this, [this, destination](bool value) {
        m_state->setPosted(destination, value);
        m_refresh.schedule();
    });
    row->addWidget(copy);
    row->addWidget(postButton);
    row->addWidget(posted);
    column->addLayout(row);

    for (const ContentAttachment& file : post.attachmentsFor(destination)) {
        column->addWidget(new ContentPostMediaRow(file, state.mediaTitle(file), m_setup.desktop, block));
        // Once the post has any posting record, its media rows are shown without the detach menu
        // and without the title button, on every platform and not just the posted one.
        if (state.hasRecords())
            continue;
        auto* options = new QPushButton(QStringLiteral("Media options"), block);
        options->setObjectName(QStringLiteral("mediaOptions"));
        AppStyle::setTextStyle(options, TextStyle::caption);
        options->setEnabled(state.canDetachMedia());
        // A push button does not take ownership of its menu, so the menu is made as its child and
        // is deleted with it.
        auto* menu = new QMenu(options);
        // Detaching alone acts at once, while the trash action below only notes the file and waits
        // for a confirmation. Both handlers hold their own copy of the attachment, because the
        // loop variable refers into a list that detaching changes.
        connect(menu->addAction(QStringLiteral("Detach from this post · keep file")), &QAction::triggered, this,
                [this, file] { m_state->detachKeepingFile(file); });
        connect(menu->addAction(QStringLiteral("Detach and move file to Trash…")), &QAction::triggered, this,
                [this, file] { m_state->setTrashMedia(file); });
        options->setMenu(menu);
        column->addWidget(options, 0, Qt::AlignLeft);
        // The button appears only when the state offers a text for this file, and it opens the
        // same editor as "Edit post".
        if (const std::optional<QString> naming = state.titleAction(file)) {
            auto* titleButton = button(*naming, {}, block);
            titleButton->setEnabled(!state.readOnly());
            connect(titleButton, &QPushButton::clicked, this, [this] {
                if (m_setup.onEdit)
                    m_setup.onEdit();
            });
            column->addWidget(titleButton, 0, Qt::AlignLeft);
        }
    }

    const QString caption = post.captionFor(destination);
    if (caption.isEmpty()) {
        column->addWidget(text(QStringLiteral("No caption yet"), TextStyle::callout, true, block));
    } else {
        auto* shown = new LineLimitedLabel(caption, 4, block);
        shown->setObjectName(QStringLiteral("caption"));
        AppStyle::setTextStyle(shown, TextStyle::callout);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(shown);
    }
    if (state.statuses().contains(key))
        column->addWidget(text(state.statuses().value(key), TextStyle::caption, true, block));

    // Looking the record up tells "no record" apart from a record without a link: the first shows
    // nothing here, the second shows the date and offers to add a link.
    if (const auto record = post.posted.constFind(key); record != post.posted.constEnd()) {
        column->addWidget(text(QStringLiteral("Marked posted ") + ContentDates::display(record->date),
                               TextStyle::caption, true, block));
        auto* details = new DisclosureGroup(QStringLiteral("Published post details"), block);
        AppStyle::setTextStyle(details->header(), TextStyle::caption);
        auto* inside = new QWidget(details);
        auto* lines = new QVBoxLayout(inside);
        lines->setContentsMargins(0, 4, 0, 0);
        lines->setSpacing(6);
        lines->addWidget(text(QStringLiteral("Save an optional link to open this live post later."), TextStyle::caption,
                              true, inside));
        if (record->url) {
            auto* link = new LineLimitedLabel(*record->url, 2, inside);
            link->setObjectName(QStringLiteral("publishedLink"));
            AppStyle::setTextStyle(link, TextStyle::caption);
            link->setTextInteractionFlags(Qt::TextSelectableByMouse);
            lines->addWidget(link);
        }
        auto* edit = button(record->url ? QStringLiteral("Edit published link…") : QStringLiteral("Add published link…"),
                            {}, inside);
        edit->setEnabled(state.canRecord());
        // Only the destination is noted; the sheet itself is opened by presentConfirmations at the
        // next refresh.
        connect(edit, &QPushButton::clicked, this, [this, destination] { m_state->setLinkDestination(destination); });
        lines->addWidget(edit, 0, Qt::AlignLeft);
        details->content()->addWidget(inside);
        // Opened groups are remembered per platform, so opening the details of one leaves the
        // others closed after a rebuild.
        details->setExpanded(m_detailsExpanded.contains(key));
        connect(details->header(), &QToolButton::toggled, this, [this, key](bool expanded) {
            if (expanded)
                m_detailsExpanded.insert(key);
            else
                m_detailsExpanded.remove(key);
        });
        column->addWidget(details);
    }
    return block;
}

// An address in the setup wins over the built-in one. The state goes along as a shared pointer, so
// a late answer from the desktop still finds it.
void ContentPostDetail::openOffer()
{
    ContentPublishing::openOffer(m_state, m_setup.offerAddress.value_or(currentOfferURL()), publishingSeams());
}

void ContentPostDetail::reveal(const QList<QUrl>& files)
{
    if (files.isEmpty() || !m_setup.desktop)
        return;
    // The desktop answers later; nothing waits for it.
    m_setup.desktop->revealFiles(files);
}

// Returns quietly when there is no dialog service, when the user cancels, or when no file was
// written; the result is revealed only after a successful export.
void ContentPostDetail::exportNotes()
{
    if (!m_setup.fileDialogs)
        return;
    FileDialogRequest request;
    request.title = exportChooserTitle();
    const std::optional<QUrl> folder = m_setup.fileDialogs->openFolder(window(), request);
    // A folder that is not a local file URL has no path to write to: toLocalFile would give an
    // empty string.
    if (!folder || !folder->isLocalFile())
        return;
    UuidSource& uuids = m_setup.uuids ? *m_setup.uuids : UuidSource::system();
    if (const std::optional<QString> written = m_state->exportNotes(folder->toLocalFile(), uuids))
        reveal({QUrl::fromLocalFile(*written)});
}

// The result holds its own shares of the desktop and pasteboard, so a run can keep it after the
// detail is gone. An empty downloads setting leaves the default of Seams untouched instead of
// replacing it with an empty value.
ContentPublishing::Seams ContentPostDetail::publishingSeams() const
{
    ContentPublishing::Seams seams{.desktop = m_setup.desktop, .pasteboard = m_setup.pasteboard};
    if (!m_setup.downloads.isEmpty())
        seams.downloads = m_setup.downloads;
    seams.timeout = m_setup.openTimeout;
    return seams;
}

void ContentPostDetail::preparePublishing(const QList<ContentDestination>& destinations)
{
    ContentPublishing::preparePublishing(m_state, destinations, publishingSeams());
}

void ContentPostDetail::openPublishers(const QList<ContentDestination>& destinations, const QList<QUrl>& preparedFiles)
{
    ContentPublishing::openPublishers(m_state, destinations, preparedFiles, publishingSeams());
}

// Turns the wishes noted in the state into dialogs. It runs on every refresh, so each dialog has
// two conditions: the state asks for it and none is open yet. The dialogs are opened without
// blocking, and their answers arrive in the handlers. A handler has to clear the wish as well as
// the pointer, or the next refresh would ask again.
void ContentPostDetail::presentConfirmations()
{
    ContentPostDetailState* state = m_state.get();
    if (state->launchVisible() && !m_launchpad) {
        // The run gets the seams as they are when it starts; the detail may be gone by then.
        const ContentPublishing::Seams seams = publishingSeams();
        const std::shared_ptr<ContentPostDetailState> held = m_state;
        auto* sheet = new ContentPostLaunchpad(m_state, m_setup.desktop,
                                               [held, seams](const QList<ContentDestination>& chosen) {
                                                   ContentPublishing::preparePublishing(held, chosen, seams);
                                               },
                                               this);
        m_launchpad = sheet;
        // The sheet is still sending its own signal here, so it is deleted later and not at once.
        // The comparison keeps an old sheet from clearing the pointer to a newer one.
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (m_launchpad == sheet)
                m_launchpad = nullptr;
            sheet->deleteLater();
        });
        sheet->open();
    }
    if (state->linkDestination() && !m_linkSheet) {
        const ContentDestination destination = *state->linkDestination();
        const ContentPost& post = state->post();
        // Looking up a missing record gives a default one without a link, so the editor starts
        // with an empty field in that case as well.
        auto* sheet = new ContentPublicationEditor(state->store(), post.id, destination,
                                                   post.posted.value(rawValue(destination)).url.value_or(QString()), this);
        m_linkSheet = sheet;
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (m_linkSheet == sheet)
                m_linkSheet = nullptr;
            sheet->deleteLater();
            // Clearing the destination is what lets the sheet stay closed. It comes after
            // m_linkSheet has been cleared, so a refresh that follows finds no sheet counted as
            // open.
            m_state->setLinkDestination(std::nullopt);
        });
        sheet->open();
    }
    if (state->confirmDelete() && !m_deleteBox) {
        m_deleteBox = PostDeleteButton::confirmDeletion(
            this,
            QStringLiteral("The draft and its references will be removed. Your original media files will stay in their folders."),
            [this](std::optional<bool> trashUnused) {
                m_deleteBox = nullptr;
                // The detail may be gone once the post is deleted: the state is shared.
                const std::shared_ptr<ContentPostDetailState> held = m_state;
                // No value means the user backed out, and only the wish is cleared. A value means
                // the deletion was confirmed, and it says whether unused media goes to the trash
                // as well, so false still deletes the draft.
                if (trashUnused)
                    held->deleteDraft(*trashUnused);
                else
                    held->setConfirmDelete(false);
            });
    }
    if (state->trashMedia() && !m_trashBox) {
        QMessageBox* box = AppAlerts::plainBox(
            this, QMessageBox::Warning, QStringLiteral("Detach and trash this file?"),
            QStringLiteral("Removes this file from every platform using it in this draft. Imported originals and files "
                           "still used elsewhere are kept."),
            QMessageBox::NoButton);
        QPushButton* detach = box->addButton(QStringLiteral("Detach and trash if unused"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        // Cancel answers both Enter and Escape, so the file is touched only by choosing the other
        // button on purpose.
        box->setDefaultButton(cancel);
        box->setEscapeButton(cancel);
        m_trashBox = box;
        connect(box, &QMessageBox::finished, this, [this, box, detach] {
            // Anything other than the detach button counts as a refusal, including a box closed
            // without a click.
            const bool confirmed = box->clickedButton() == detach;
            m_trashBox = nullptr;
            const std::shared_ptr<ContentPostDetailState> held = m_state;
            // The file to detach is the one noted in the state, so this call needs no argument. On
            // refusal the note is removed, which keeps the question from coming back at the next
            // refresh.
            if (confirmed)
                held->detachAndTrash();
            else
                held->setTrashMedia(std::nullopt);
        });
        box->open();
    }
}
