/*
 * Builds a window-modal sheet with one card per launch platform and keeps it in step with a shared
 * ContentPostDetailState. Controls mostly write to that state, and its changed() signal leads back
 * to refresh(), which redraws the cards, opens the confirmation or closes the sheet. Visibility
 * and the confirmation request are therefore flags in the state, not decisions of the buttons. A
 * confirmed launch lowers both flags and then hands the chosen platforms to the prepare callback.
 */
#include "planner/ui/ContentPostLaunchpad.h"

#include "planner/ui/ContentPostMediaRow.h"
#include "planner/ui/PlannerLabels.h"

#include "library/ContentPostDetailState.h"
#include "library/ContentPublishing.h"

#include "ui/AppAlerts.h"
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include "base/DesktopServices.h"
#include "base/EnumRaw.h"

#include "ArtistServiceBuild.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using AppStyle::TextStyle;

namespace {

// Wrapping makes a label's height depend on its width, which is why the constructor measures the
// sheet's height last.
QLabel* text(const QString& value, TextStyle style, bool secondary, QWidget* parent)
{
    QLabel* label = PlannerLabels::label(value, style, secondary, parent);
    label->setWordWrap(true);
    return label;
}

void embolden(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace

QUrl ContentPostLaunchpad::postingInstructionsURL()
{
    // The path brings its own leading slash, so the origin is joined as it stands.
    return QUrl(QString::fromLatin1(ArtistServiceBuild::origin) + QStringLiteral("/downloads/posting"));
}

ContentPostLaunchpad::ContentPostLaunchpad(std::shared_ptr<ContentPostDetailState> state,
                                           std::shared_ptr<DesktopServices> desktop, Prepare prepare, QWidget* parent)
    : QDialog(parent)
    , m_state(std::move(state))
    , m_desktop(std::move(desktop))
    , m_prepare(std::move(prepare))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Launchpad"));
    setFixedWidth(620);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    auto* top = new QHBoxLayout;
    m_title = text(QString(), TextStyle::title2, false, this);
    embolden(m_title);
    top->addWidget(m_title, 1);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    // Only lowers the flag; the dialog itself closes in refresh(), once the state reports the
    // change.
    connect(m_close, &QPushButton::clicked, this, [this] { m_state->setLaunchVisible(false); });
    top->addWidget(m_close, 0, Qt::AlignVCenter);
    column->addLayout(top);

    column->addWidget(text(QStringLiteral("Check your accounts, then post"), TextStyle::headline, false, this));
    column->addWidget(text(QStringLiteral("Browser sign-in cannot be verified by the app yet. Open each platform, sign "
                                          "in or switch to the correct account, then confirm below."),
                           TextStyle::callout, true, this));
    m_instructions = new QPushButton(QStringLiteral("Platform posting instructions"), this);
    m_instructions->setFlat(true);
    m_instructions->setCursor(Qt::PointingHandCursor);
    m_instructions->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 0; text-align: left; }")
            .arg(AppStyle::colors().accent.name()));
    connect(m_instructions, &QPushButton::clicked, this,
            [this] { ContentPublishing::openPage(m_desktop.get(), postingInstructionsURL()); });
    column->addWidget(m_instructions, 0, Qt::AlignLeft);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cards = new QWidget(scroll);
    auto* cardColumn = new QVBoxLayout(cards);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(16);
    // The set of cards is fixed here, and refresh() only updates their content. The list is filled
    // before makeCard() takes references into it, since appending could move the elements.
    for (ContentDestination destination : m_state->launchDestinations())
        m_cards.append(PlatformCard{.destination = destination});
    for (PlatformCard& card : m_cards)
        cardColumn->addWidget(makeCard(card, cards));
    cardColumn->addStretch(1);
    scroll->setWidget(cards);
    column->addWidget(scroll, 1);

    column->addWidget(text(QStringLiteral("Post prepares your videos and captions, then opens the platforms. Finish "
                                          "uploading and publishing in each platform. This does not publish "
                                          "automatically."),
                           TextStyle::caption, true, this));
    auto* bottom = new QHBoxLayout;
    m_counter = text(QString(), TextStyle::caption, true, this);
    bottom->addWidget(m_counter, 1);
    m_post = new QPushButton(SymbolIcons::icon(QStringLiteral("paperplane.fill"), 14), QStringLiteral("Post…"), this);
    m_post->setProperty("accent", true);
    m_post->setMinimumHeight(32);
    // Asks for the confirmation through the state; presentConfirmation() opens the box during the
    // refresh that follows.
    connect(m_post, &QPushButton::clicked, this, [this] { m_state->setConfirmLaunch(true); });
    bottom->addWidget(m_post);
    column->addLayout(bottom);

    // Fits the cards while there is room, then scrolls them within 420 points.
    cards->adjustSize();
    // Cards 300 high give a minimum of 300, so nothing needs to scroll. Cards 900 high give a
    // minimum and maximum of 420, and the rest scrolls.
    scroll->setMinimumHeight(std::min(420, cards->sizeHint().height()));
    scroll->setMaximumHeight(420);

    connect(m_state.get(), &ContentPostDetailState::changed, this, &ContentPostLaunchpad::refresh);
    // No signal announces the initial state, so the first drawing is done by hand. It must precede
    // the measurement below, because the title and counter are still empty until then.
    refresh();
    // Wrapped lines need their height at the sheet's width.
    column->activate();
    // The width is already fixed at 620, and the margins of 24 on each side leave 572 for the
    // wrapped text.
    setMinimumHeight(column->totalHeightForWidth(width()));
}

ContentPostLaunchpad::~ContentPostLaunchpad()
{
    // The box's finished handler uses this object, so it is disconnected before the box is deleted
    // and cannot run during destruction. The QPointer is null if the box has already gone.
    if (m_confirmation) {
        m_confirmation->disconnect(this);
        delete m_confirmation;
    }
}

// Creates the card's widgets and stores their pointers in the given card. refreshCard() comes last
// because it uses the tick box, the media layout and the caption label.
QWidget* ContentPostLaunchpad::makeCard(PlatformCard& card, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("platformCard"));
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.04);
    // The selector names this one frame because QLabel is also a QFrame, and a plain QFrame rule
    // would paint the labels inside too. HexArgb keeps the alpha, here 0a for 0.04; the default
    // name() would drop it and give a solid fill.
    frame->setStyleSheet(QStringLiteral("QFrame#platformCard { background: %1; border-radius: 10px; }")
                             .arg(fill.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->addWidget(text(label(card.destination), TextStyle::headline, false, frame), 1);
    card.signIn = new QPushButton(QStringLiteral("Sign in / switch account"), frame);
    card.signIn->setObjectName(rawValue(card.destination));
    // Captures the platform by value, so the handler does not depend on where the card sits in the
    // list.
    connect(card.signIn, &QPushButton::clicked, this, [this, destination = card.destination] {
        ContentPublishing::openPage(m_desktop.get(), publisherURL(destination));
    });
    top->addWidget(card.signIn);
    column->addLayout(top);

    card.account = new QCheckBox(QStringLiteral("I checked the account in ") + label(card.destination), frame);
    connect(card.account, &QCheckBox::toggled, this, [this, destination = card.destination](bool checked) {
        ContentPublishing::setAccountChecked(*m_state, destination, checked);
    });
    column->addWidget(card.account);

    card.media = new QVBoxLayout;
    card.media->setSpacing(4);
    column->addLayout(card.media);

    card.caption = new LineLimitedLabel(QString(), 3, frame);
    AppStyle::setTextStyle(card.caption, TextStyle::callout);
    column->addWidget(card.caption);
    refreshCard(card);
    return frame;
}

void ContentPostLaunchpad::refreshCard(PlatformCard& card)
{
    const ContentPostDetailState& state = *m_state;
    const QList<ContentAttachment> files = state.post().attachmentsFor(card.destination);
    // Rows are reused only if the same ids appear in the same order. Rows [a, b] against files [b,
    // a] match in size but fail at index 0 and are rebuilt. Checking the size first keeps the
    // index valid for both lists.
    bool same = files.size() == card.rows.size();
    for (qsizetype index = 0; same && index < files.size(); ++index)
        same = card.rows[index]->file().id == files[index].id;
    if (!same) {
        // Deleting a row widget also takes it out of its layout. The list is cleared right after
        // so that no dead pointers remain.
        qDeleteAll(card.rows);
        card.rows.clear();
        for (const ContentAttachment& file : files) {
            auto* row = new ContentPostMediaRow(file, state.mediaTitle(file), m_desktop);
            // The row is created without a parent; adding it to the card's layout gives it the
            // frame as its parent and owner.
            card.media->addWidget(row);
            card.rows.append(row);
        }
    } else {
        // Each redraw resolves the files again.
        for (qsizetype index = 0; index < files.size(); ++index)
            card.rows[index]->setFile(files[index], state.mediaTitle(files[index]));
    }
    const QString caption = state.post().captionFor(card.destination);
    card.caption->setFullText(caption.isEmpty() ? QStringLiteral("No caption") : caption);
    // Without the blocker, setChecked() would emit toggled() and write the value just read back
    // into the state, from inside a refresh.
    const QSignalBlocker quiet(card.account);
    card.account->setChecked(state.checkedAccounts().contains(card.destination));
}

void ContentPostLaunchpad::refresh()
{
    if (!m_state->launchVisible()) {
        // A sheet that is not on screen has nothing to close, so done() is skipped before the
        // first showing and after closing. done() does not go through reject(), so the flag is not
        // written again from here.
        if (isVisible())
            done(QDialog::Rejected);
        return;
    }
    m_title->setText(QStringLiteral("Launchpad · ") + m_state->post().title);
    for (PlatformCard& card : m_cards)
        refreshCard(card);
    m_counter->setText(ContentPublishing::accountsCounter(*m_state));
    m_post->setEnabled(ContentPublishing::canPost(*m_state));
    presentConfirmation();
}

// The flag goes down as well as the dialog, since the state decides whether the sheet is shown;
// otherwise launchVisible() would stay true after closing.
void ContentPostLaunchpad::reject()
{
    // Escape or closing the window ends the launchpad without starting anything.
    m_state->setLaunchVisible(false);
    QDialog::reject();
}

// Returns null for a platform that has no card, as signInButton() does.
QCheckBox* ContentPostLaunchpad::accountBox(ContentDestination destination) const
{
    for (const PlatformCard& card : m_cards)
        if (card.destination == destination)
            return card.account;
    return nullptr;
}

QPushButton* ContentPostLaunchpad::signInButton(ContentDestination destination) const
{
    for (const PlatformCard& card : m_cards)
        if (card.destination == destination)
            return card.signIn;
    return nullptr;
}

// The returned list is a copy, but its pointers go stale once refreshCard() rebuilds the rows, so
// fetch it again after a change of media.
QList<ContentPostMediaRow*> ContentPostLaunchpad::mediaRows(ContentDestination destination) const
{
    for (const PlatformCard& card : m_cards)
        if (card.destination == destination)
            return card.rows;
    return {};
}

void ContentPostLaunchpad::presentConfirmation()
{
    // refresh() calls this on every state change, so an open box has to block a second one.
    if (!m_state->confirmLaunch() || m_confirmation)
        return;
    QMessageBox* box = AppAlerts::plainBox(this, QMessageBox::Question,
                                           QStringLiteral("Start posting to these platforms?"),
                                           ContentPublishing::confirmationMessage(m_state->launchDestinations()),
                                           QMessageBox::NoButton);
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
    QPushButton* start = box->addButton(QStringLiteral("Prepare files && open platforms"), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(start);
    // Escape counts as Cancel, so the handler below sees a button other than start and launches
    // nothing.
    box->setEscapeButton(cancel);
    m_confirmation = box;
    connect(box, &QMessageBox::finished, this, [this, box, start] {
        const bool confirmed = box->clickedButton() == start;
        // Cleared at once so that a later request can open a new box even if this one still
        // exists.
        m_confirmation = nullptr;
        // Held here: closing the sheet may delete this launchpad.
        const std::shared_ptr<ContentPostDetailState> state = m_state;
        const Prepare prepare = m_prepare;
        // Read before the flags change, together with the copies above, so nothing after this
        // point needs a member of the launchpad.
        const QList<ContentDestination> chosen = state->launchDestinations();
        // The request is withdrawn for either answer; otherwise the next refresh would ask again.
        // After Cancel the launchpad stays open.
        state->setConfirmLaunch(false);
        if (!confirmed)
            return;
        state->setLaunchVisible(false);
        // Calling an empty std::function throws, so a launchpad built without a callback just
        // closes.
        if (prepare)
            prepare(chosen);
    });
    // open() returns immediately, so refresh() is not held up and the answer arrives in the
    // handler above.
    box->open();
}
