/*
 * Builds the viewer column once, in the constructor, and from then on only copies the host's state
 * into the widgets. User actions go the other way: a control's handler calls the host or
 * ViewerWorkspaceState and for the most part leaves its own display alone. The host's signals then
 * lead to sync(), which refreshes the bar, picks the body page, and updates the framing bar and
 * the link popup. Because the same widgets both send and show values, the refresh code has to set
 * them without setting off their handlers again. The zoom slider and the link popup are the
 * exceptions to building once: they are made when first needed, and the slider is replaced
 * whenever another clip or output is framed.
 */
#include "viewer/ui/ViewerWorkspace.h"

#include "ui/AppStyle.h"
#include "ui/ArrowKeyGroup.h"
#include "ui/OverflowRow.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"
#include "base/EnumRaw.h"
#include "controller/VideoEditorControllerInterface.h"
#include "viewer/FramingSession.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ViewerHost.h"
#include "viewer/ViewerWorkspaceState.h"
#include "viewer/ui/FramingZoomSlider.h"
#include "viewer/ui/PlatformLinkPanel.h"
#include "viewer/ui/ViewerMosaic.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString originalFramingTip = QStringLiteral(
    "This existing project keeps its original framing. Choose Guided when creating a new project to compose on one "
    "wide canvas with crop guides.");

QToolButton* toggle(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setCheckable(true);
    return button;
}

// A centred column on the available space.
QVBoxLayout* centredColumn(QWidget* widget, int spacing)
{
    // The leading stretch is only half of the vertical centring. The caller adds its widgets and
    // then a closing stretch of the same weight; without that one the content would sink to the
    // bottom.
    auto* column = new QVBoxLayout(widget);
    column->setSpacing(spacing);
    column->addStretch(1);
    return column;
}

void addCentred(QVBoxLayout* column, QWidget* widget)
{
    column->addWidget(widget, 0, Qt::AlignHCenter);
}

QPushButton* prominent(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setProperty("accent", true);
    return button;
}

// Gives a style sheet rule for the text colour, with opacity taken as 0 to 1 and written as 0 to
// 255: white at 0.6 becomes "color: rgba(255, 255, 255, 153);". The colour is passed by value, so
// setting its alpha leaves the caller's untouched.
QString colour(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return QStringLiteral("color: rgba(%1, %2, %3, %4);")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

// Puts the items in place when they differ from the shown ones; the current item is set apart.
void setItems(QComboBox* box, const QList<std::pair<QString, QString>>& items)
{
    // Titles and data are both compared, and the loop stops at the first difference. An unchanged
    // list therefore keeps its items and its selection, although this runs on every sync while one
    // viewer is shown.
    bool same = box->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = box->itemText(i) == items[i].first && box->itemData(i).toString() == items[i].second;
    if (same)
        return;
    // Clearing and refilling move the current index, which would emit currentIndexChanged.
    // Afterwards the first item is current, so the caller has to select the right one with
    // showData().
    const QSignalBlocker blocker(box);
    box->clear();
    for (const auto& [title, data] : items)
        box->addItem(title, data);
}

// Selects by the stored data, not by the visible title. Data that no item carries gives index -1,
// which leaves the box without a selection.
void showData(QComboBox* box, const QString& data)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(box->findData(data));
}

} // namespace

ViewerWorkspace::ViewerWorkspace(ViewerHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBar());

    m_body = new QStackedWidget(this);
    m_body->addWidget(buildStartPrompt());
    m_body->addWidget(buildDestinationPrompt());
    m_mosaic = new ViewerMosaic(host, m_body);
    m_body->addWidget(m_mosaic);
    column->addWidget(m_body, 1);

    column->addWidget(buildFramingBar());
    // The host may have no transport, and the column then ends with the framing bar. Adding the
    // widget to the layout makes it a child of this workspace.
    if (QWidget* transport = host.transportWidget())
        column->addWidget(transport);

    connect(&host, &ViewerHost::designChanged, this, &ViewerWorkspace::sync);
    connect(&host, &ViewerHost::stateChanged, this, &ViewerWorkspace::sync);
    connect(&host, &ViewerHost::motionSessionBusyChanged, this, &ViewerWorkspace::sync);
    // Without a controller the workspace still follows the host's own signals. A position change
    // refreshes only the framing bar, so the framed clip is looked up again as the position moves
    // without the settings bar and the body being redone each time.
    if (VideoEditorControllerInterface* controller = host.controller()) {
        connect(controller, &VideoEditorControllerInterface::readyChanged, this, &ViewerWorkspace::sync);
        connect(controller, &VideoEditorControllerInterface::positionChanged, this, &ViewerWorkspace::syncFraming);
    }
    // The first refresh has to come after all the build functions, since it dereferences the
    // widgets they create.
    sync();
}

ViewerWorkspace::~ViewerWorkspace()
{
    // The popup is a child widget, so it is deleted by the base class after this body has run.
    // Taking the filter off first keeps its closing events from reaching an object that is already
    // half destroyed, and keeps teardown from changing the host's state.
    if (m_popup)
        m_popup->removeEventFilter(this);
}

// Creates the controls in their order on screen and connects them, but gives them no values;
// syncBar() fills those in.
QWidget* ViewerWorkspace::buildBar()
{
    m_bar = new QWidget(this);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);

    m_mode = new QComboBox(m_bar);
    m_mode->setAccessibleName(QStringLiteral("Preview mode"));
    m_mode->setFixedWidth(180);
    m_mode->addItem(QStringLiteral("Multi-format"), rawValue(CreatorPreviewPresentation::multiformat));
    m_mode->addItem(QStringLiteral("Guided · one viewer"), rawValue(CreatorPreviewPresentation::guided));
    // activated is emitted only for a choice by the user, so selecting an item from code in
    // showData() does not come back here. The raw value stored with the item is turned back into
    // the enum, and a value that matches no case is ignored.
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        if (const auto presentation = fromRaw<CreatorPreviewPresentation>(m_mode->itemData(index).toString()))
            m_host.choosePreviewMode(*presentation);
    });
    row->addWidget(m_mode);

    m_format = new QComboBox(m_bar);
    m_format->setAccessibleName(QStringLiteral("Visible format"));
    m_format->setMaximumWidth(210);
    m_format->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The item's data is a profile id, put there by syncBar(); the title lists that profile's
    // destinations and is for display only.
    connect(m_format, &QComboBox::activated, this, [this](int index) {
        ViewerWorkspaceState::chooseVisibleFormat(m_host, m_format->itemData(index).toString());
    });
    row->addWidget(m_format);

    m_cropGuides = toggle(m_bar);
    m_cropGuides->setText(QStringLiteral("Crop guides"));
    // Unlike clicked, toggled also fires when code calls setChecked(). That is why syncBar()
    // blocks the signals of this button and of the two other toggles in the bar.
    connect(m_cropGuides, &QToolButton::toggled, this, [this](bool on) { m_host.setPlatformCropGuides(on); });
    row->addWidget(m_cropGuides);

    m_original = new QLabel(QStringLiteral("One format · original framing"), m_bar);
    m_original->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    AppStyle::setSecondary(m_original);
    m_original->setToolTip(originalFramingTip);
    row->addWidget(m_original);

    m_viewers = new QLabel(QStringLiteral("VIEWERS"), m_bar);
    QFont small = m_viewers->font();
    small.setPointSizeF(10);
    small.setWeight(QFont::DemiBold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    m_viewers->setFont(small);
    AppStyle::setSecondary(m_viewers);
    row->addWidget(m_viewers);

    m_counts = new QLabel(m_bar);
    m_counts->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    AppStyle::setSecondary(m_counts);
    row->addWidget(m_counts);
    row->addStretch(1);

    m_link = new QToolButton(m_bar);
    m_link->setText(QStringLiteral("Link platforms"));
    m_link->setAccessibleName(QStringLiteral("Link platforms"));
    m_link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    creatorHelp(m_link, QStringLiteral(
                            "Combine identical linked platforms into one preview. Different versions keep their own "
                            "preview."));
    // Only flips the flag in the host's state. Opening and closing the popup is left to
    // syncLinkPopup(), which compares the flag with what is on screen.
    connect(m_link, &QToolButton::clicked, this, [this] {
        m_host.updateState([](ViewerState& state) { state.platformLinksVisible = !state.platformLinksVisible; });
    });
    row->addWidget(m_link);

    m_safeAreas = toggle(m_bar);
    m_safeAreas->setIcon(SymbolIcons::icon(QStringLiteral("viewfinder"), 14));
    m_safeAreas->setAccessibleName(QStringLiteral("Safe-area guides"));
    creatorHelp(m_safeAreas, QStringLiteral("Show approximate safe areas for text. These guides are never exported."));
    connect(m_safeAreas, &QToolButton::toggled, this, [this](bool on) { m_host.setSafeAreas(on); });
    row->addWidget(m_safeAreas);

    m_sectionHelp = toggle(m_bar);
    m_sectionHelp->setIcon(SymbolIcons::icon(QStringLiteral("info.circle"), 14));
    m_sectionHelp->setAccessibleName(QStringLiteral("Section help"));
    creatorHelp(m_sectionHelp,
                QStringLiteral("Turn section explanations on or off; hover a section to read its purpose."));
    connect(m_sectionHelp, &QToolButton::toggled, this, [this](bool on) { m_host.setSectionHelp(on); });
    row->addWidget(m_sectionHelp);

    m_rebuild = new QPushButton(m_bar);
    m_rebuild->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    connect(m_rebuild, &QPushButton::clicked, this, [this] { m_host.rebuildPreviews(); });
    row->addWidget(m_rebuild);

    // Where the column is narrow the trailing controls move into a "More" menu, the labels last.
    m_overflow = new OverflowRow(*m_bar, *row);
    // The casts give the braced list one element type, which the loop needs because the pointers
    // are of different widget classes.
    for (QWidget* control : {static_cast<QWidget*>(m_viewers), static_cast<QWidget*>(m_counts),
                             static_cast<QWidget*>(m_link), static_cast<QWidget*>(m_safeAreas),
                             static_cast<QWidget*>(m_sectionHelp), static_cast<QWidget*>(m_rebuild)})
        m_overflow->add(control);
    // The bar's buttons are one stop of the Tab chain; the arrow keys go through them.
    ArrowKeyGroup::make({m_cropGuides, m_link, m_safeAreas, m_sectionHelp, m_rebuild, m_overflow->moreButton()});
    return m_bar;
}

// The page has a fixed dark background, and its labels are a fixed white at different strengths,
// so the two have to be changed together.
QWidget* ViewerWorkspace::buildStartPrompt()
{
    m_start = new QWidget(this);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // dark colour set below would not show.
    m_start->setAutoFillBackground(true);
    QPalette palette = m_start->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.075f, 0.075f, 0.09f));
    m_start->setPalette(palette);
    QVBoxLayout* column = centredColumn(m_start, 14);

    auto* symbol = new QLabel(m_start);
    QColor faded(Qt::white);
    faded.setAlphaF(0.5f);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("film.stack"), 38, faded).pixmap(38, 38));
    addCentred(column, symbol);

    auto* title = new QLabel(QStringLiteral("Start with your footage"), m_start);
    QFont titleFont = AppStyle::font(AppStyle::TextStyle::title3);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setStyleSheet(colour(Qt::white, 1));
    addCentred(column, title);

    auto* hint = new QLabel(QStringLiteral("Arrange clips below. Watch every format together."), m_start);
    hint->setFont(AppStyle::font(AppStyle::TextStyle::callout));
    hint->setStyleSheet(colour(Qt::white, 0.6));
    addCentred(column, hint);

    m_import = prominent(QStringLiteral("Import footage…"), m_start);
    connect(m_import, &QPushButton::clicked, this, [this] { m_host.importFootage(false, false, {}); });
    addCentred(column, m_import);
    // Matches the stretch from centredColumn() and so completes the vertical centring.
    column->addStretch(1);
    return m_start;
}

QWidget* ViewerWorkspace::buildDestinationPrompt()
{
    m_destinations = new QWidget(this);
    QVBoxLayout* column = centredColumn(m_destinations, 12);
    auto* title = new QLabel(QStringLiteral("Choose where this video is going"), m_destinations);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::headline);
    addCentred(column, title);
    m_choose = prominent(QStringLiteral("Choose destinations"), m_destinations);
    // The button only raises a flag in the host's state; nothing in this class shows the
    // destinations themselves.
    connect(m_choose, &QPushButton::clicked, this,
            [this] { m_host.updateState([](ViewerState& state) { state.destinationsVisible = true; }); });
    addCentred(column, m_choose);
    column->addStretch(1);
    return m_destinations;
}

// Lays out the tool box, reset, Fit, Fill, the hint and Done. The row is kept in a member because
// syncFraming() later inserts the zoom slider into it.
QWidget* ViewerWorkspace::buildFramingBar()
{
    m_framing = new QWidget(this);
    m_framingRow = new QHBoxLayout(m_framing);
    m_framingRow->setContentsMargins(16, 6, 16, 6);
    m_framingRow->setSpacing(12);

    m_tool = new QComboBox(m_framing);
    m_tool->setAccessibleName(QStringLiteral("Edit in format"));
    m_tool->setFixedWidth(130);
    // The raw value serves as both title and data, so a new tool appears here by itself and can be
    // found again by showData().
    for (const FormatEditTool tool : allCases<FormatEditTool>())
        m_tool->addItem(rawValue(tool), rawValue(tool));
    connect(m_tool, &QComboBox::activated, this, [this](int index) {
        if (const auto tool = fromRaw<FormatEditTool>(m_tool->itemData(index).toString())) {
            m_host.setFormatTool(*tool);
            // Called directly so that the reset title and the hint match the new tool at once,
            // without depending on a signal from the host.
            syncFraming();
        }
    });
    m_framingRow->addWidget(m_tool);

    m_reset = new QPushButton(m_framing);
    // The target is looked up at the moment of the click and not remembered from when the bar was
    // built, so the reset applies to the clip framed now. With no target the click does nothing.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (const auto target = ViewerWorkspaceState::framingTarget(m_host))
            ViewerWorkspaceState::reset(m_host, *target, m_host.formatTool());
    });
    m_framingRow->addWidget(m_reset);
    // The zoom slider goes here, made for the framed clip.

    m_fit = new QPushButton(QStringLiteral("Fit"), m_framing);
    m_fill = new QPushButton(QStringLiteral("Fill"), m_framing);
    for (QPushButton* button : {m_fit, m_fill}) {
        // Each button's handler captures its own value: false for Fit, true for Fill. The captured
        // flag is a copy, since the loop variable is gone by the time of a click.
        const bool fill = button == m_fill;
        connect(button, &QPushButton::clicked, this, [this, fill] {
            if (const auto target = ViewerWorkspaceState::framingTarget(m_host))
                ViewerWorkspaceState::setFill(m_host, *target, fill);
        });
        m_framingRow->addWidget(button);
    }

    m_hint = new QLabel(m_framing);
    m_hint->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    AppStyle::setSecondary(m_hint);
    // The hint takes the spare width and so keeps Done at the far end. The zoom slider has the
    // same stretch factor but is capped at 400 pixels.
    m_framingRow->addWidget(m_hint, 1);

    m_done = new QPushButton(QStringLiteral("Done"), m_framing);
    // Leaving the framing bar means clearing the edited format in the state; the bar itself is
    // hidden by syncFraming() once there is no target.
    connect(m_done, &QPushButton::clicked, this,
            [this] { m_host.updateState([](ViewerState& state) { state.editingFormatID.reset(); }); });
    m_framingRow->addWidget(m_done);
    return m_framing;
}

// Brings every part in line with the host. It derives everything from the host's present state, so
// it can serve several signals and may run more often than needed.
void ViewerWorkspace::sync()
{
    syncBar();
    // The pages are chosen by widget and not by index, so their order in the stack does not
    // matter. A new Body value needs a page added in the constructor and a case here.
    switch (ViewerWorkspaceState::body(m_host)) {
    case ViewerWorkspaceState::Body::start: m_body->setCurrentWidget(m_start); break;
    case ViewerWorkspaceState::Body::destinations: m_body->setCurrentWidget(m_destinations); break;
    case ViewerWorkspaceState::Body::mosaic: m_body->setCurrentWidget(m_mosaic); break;
    }
    m_import->setEnabled(!m_host.locked());
    syncFraming();
    syncLinkPopup();
}

void ViewerWorkspace::syncBar()
{
    // Design and state are held by value, so the helpers below that receive them work on the same
    // pair throughout this pass.
    const VideoDesign design = m_host.design();
    const ViewerState state = m_host.state();
    // Disabling the bar disables all its children, whatever they are set to individually below;
    // those settings count again once the motion session is no longer busy.
    m_bar->setEnabled(!m_host.motionSessionBusy());

    showData(m_mode, rawValue(design.previewPresentation));
    m_mode->setEnabled(ViewerWorkspaceState::previewModeEnabled(m_host));

    // The format box has a meaning only while a single viewer is shown. In the other case it is
    // hidden and its items are left as they were until it is needed again.
    const bool one = ViewerFormatGroups::oneViewer(design, state);
    m_format->setVisible(one);
    if (one) {
        QList<std::pair<QString, QString>> items;
        for (const VideoOutputProfile& profile : design.profiles())
            items.append({profile.destinationNames(), profile.id()});
        // The items have to be in place before the selection is made, because a refill resets the
        // current index and showData() can only find ids already in the box.
        setItems(m_format, items);
        const std::optional<VideoOutputProfile> profile = ViewerFormatGroups::profile(design, state);
        showData(m_format, profile ? profile->id() : QString());
        m_format->setEnabled(ViewerWorkspaceState::visibleFormatEnabled(m_host));
    }
    const ViewerWorkspaceState::FormatNote note = ViewerWorkspaceState::formatNote(design, state);
    m_cropGuides->setVisible(note == ViewerWorkspaceState::FormatNote::cropGuides);
    m_original->setVisible(note == ViewerWorkspaceState::FormatNote::originalFraming);
    {
        // setChecked() emits toggled when the value changes, and the handlers would then send the
        // host its own setting back. The blockers last to the end of this scope.
        const QSignalBlocker blockCrop(m_cropGuides);
        const QSignalBlocker blockSafe(m_safeAreas);
        const QSignalBlocker blockHelp(m_sectionHelp);
        m_cropGuides->setChecked(m_host.platformCropGuides());
        m_safeAreas->setChecked(m_host.safeAreas());
        m_sectionHelp->setChecked(m_host.sectionHelp());
    }

    m_counts->setText(ViewerWorkspaceState::countsText(design, state));

    // Linked platforms colour both icon and text with the accent. With none linked, the empty
    // style sheet takes the earlier colour off the text again.
    const bool linked = !design.combinedPreviewPlatforms.isEmpty();
    const AppStyle::Colors& colors = AppStyle::colors();
    const QColor tint = linked ? colors.accent : colors.text;
    m_link->setIcon(SymbolIcons::icon(QStringLiteral("link"), 14, tint));
    m_link->setStyleSheet(linked ? colour(tint, 1) : QString());
    m_link->setEnabled(ViewerWorkspaceState::linkPlatformsEnabled(m_host));

    m_rebuild->setText(ViewerWorkspaceState::rebuildTitle(m_host));
    m_rebuild->setEnabled(ViewerWorkspaceState::rebuildEnabled(m_host));
}

// Runs on every sync and on every position change, so the expensive and disruptive part, replacing
// the slider, happens only when the framed clip or output differs.
void ViewerWorkspace::syncFraming()
{
    const std::optional<ViewerWorkspaceState::FramingTarget> target = ViewerWorkspaceState::framingTarget(m_host);
    m_framing->setVisible(target.has_value());
    // Clip id and profile id together name what the slider edits. The clip id's text has a fixed
    // length, so two different pairs cannot join into the same key; no target gives an empty key.
    const QString key = target ? target->clip.id.toString() + target->profile.id() : QString();
    // An unchanged key keeps the existing slider. Replacing it on every call would destroy it
    // under the user's hand in the middle of a drag.
    if (key != m_zoomTarget) {
        m_zoomTarget = key;
        // Deleting a widget also takes it out of its layout. The pointer is cleared at once
        // because no new slider is made when there is no target or no session, and zoomSlider()
        // must then return null.
        delete m_zoom;
        m_zoom = nullptr;
        FramingSession* session = m_host.framingSession();
        if (target && session) {
            // The ids are copied for the callback, since the target ends with this call. The
            // session is captured as a plain pointer and has to outlive the slider.
            const QUuid clipID = target->clip.id;
            const QString profileID = target->profile.id();
            const FramingBinding binding = session->frameBinding(clipID, profileID);
            m_zoom = new FramingZoomSlider({binding.get, binding.set},
                                           [session, clipID, profileID](bool editing) {
                                               // The slider reports the start and the end of an
                                               // edit, and the session brackets its framing with
                                               // the same pair.
                                               if (editing)
                                                   session->beginFraming(clipID, profileID);
                                               else
                                                   session->endFraming();
                                           },
                                           m_framing);
            m_zoom->setMaximumWidth(400);
            // Placed straight after the reset button: the tool box is at 0 and reset at 1, so the
            // slider goes in at 2 and moves Fit to 3.
            m_framingRow->insertWidget(m_framingRow->indexOf(m_reset) + 1, m_zoom, 1);
        }
    }
    // The bar is hidden by now and the old slider is gone. The remaining controls keep their last
    // texts until a target appears.
    if (!target)
        return;
    m_framing->setEnabled(ViewerWorkspaceState::framingBarEnabled(m_host));
    const FormatEditTool tool = m_host.formatTool();
    showData(m_tool, rawValue(tool));
    m_reset->setText(ViewerWorkspaceState::resetTitle(tool));
    m_hint->setText(ViewerWorkspaceState::framingHint(tool));
    if (m_zoom)
        m_zoom->refresh();
}

// Makes the popup's visibility match the flag in the host's state. Popup and panel are created at
// the first showing and then reused.
void ViewerWorkspace::syncLinkPopup()
{
    const bool shown = m_host.state().platformLinksVisible;
    if (shown && !m_popup) {
        // A window of type Popup closes by itself on a press outside it. The flag is then still
        // set, so eventFilter() watches for the hiding and clears it.
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(m_popup);
        column->setContentsMargins(18, 18, 18, 18);
        column->setSpacing(12);
        m_panel = new PlatformLinkPanel(m_host, m_popup);
        m_panel->setFixedWidth(370);
        column->addWidget(m_panel, 0, Qt::AlignLeft | Qt::AlignTop);
        m_popup->installEventFilter(this);
    }
    // Nothing is done when flag and popup agree. This also ends the round trip after an outside
    // press: the popup hides, the filter clears the flag, and the sync that follows finds both
    // false.
    if (!m_popup || shown == m_popup->isVisible())
        return;
    if (shown) {
        // The size is settled before the popup is placed and shown, so it opens at the size its
        // panel needs.
        m_popup->adjustSize();
        // Under the button, or under "More" while the button sits in its menu.
        QWidget* anchor = m_link->isVisible() ? static_cast<QWidget*>(m_link) : m_overflow->moreButton();
        // The anchor's lower left corner in screen coordinates, as a popup is a window of its own
        // and is not placed relative to its parent.
        m_popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
        m_popup->show();
    } else {
        m_popup->hide();
    }
}

// Watches the popup only, for two moments: the press that may close it and the hiding itself.
// Neither event is consumed, so the popup still handles both as usual.
bool ViewerWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup && event->type() == QEvent::MouseButtonPress) {
        // A press on "Link platforms" closes the popup and is not passed on to open it again.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // An open popup receives presses outside it as well, so the position is mapped to the link
        // button to see whether it was hit. The attribute is set anew on each press: true over the
        // button, false elsewhere, where the press still goes on to the widget beneath.
        m_popup->setAttribute(Qt::WA_NoMouseReplay, m_link->rect().contains(m_link->mapFromGlobal(global)));
    }
    // Closing the popup by clicking elsewhere clears the flag.
    if (watched == m_popup && event->type() == QEvent::Hide && m_host.state().platformLinksVisible)
        m_host.updateState([](ViewerState& state) { state.platformLinksVisible = false; });
    return QWidget::eventFilter(watched, event);
}
