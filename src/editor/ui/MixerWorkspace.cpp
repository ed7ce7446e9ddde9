/*
 * Shows the session's tracks as a row of mixer channels, on an audio or a video page, with menus
 * above and a master strip on the audio page. User actions go to the session; signals from the
 * session, the design, the controller and the meters lead back to the sync methods, which copy the
 * state into the widgets. Channels are rebuilt only when the page or the tracks' ids and names
 * change, and a mere reorder keeps them. A timer moves the meters while the audio page is visible
 * and the session reports live meters.
 */
#include "editor/ui/MixerWorkspace.h"

#include "editor/VideoTimelineEditorSession.h"
#include "editor/ui/EditorActionSheets.h"
#include "inspector/ui/AudioMixerChannelStrip.h"
#include "inspector/ui/MasterMixerStrip.h"
#include "inspector/ui/VideoEffectRack.h"
#include "inspector/ui/VisualEffects.h"

#include "render/meters/VideoMixerMeters.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These are the values that mixerPage() is compared with, not the button titles: the second button
// reads "Video FX" but sets "Video".
const QString audioPage = QStringLiteral("Audio");
const QString videoPage = QStringLiteral("Video");

// A notice line under the header: caption text, padded left and right, shown as plain text.
QLabel* noticeLabel(int padding, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Device names and error texts may contain characters that look like markup; they are shown as
    // they are.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setContentsMargins(padding, 0, padding, 0);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(label);
    // A hidden label takes no room in the column, so the header and the channels close up until
    // showNotice() has a text.
    label->hide();
    return label;
}

void showNotice(QLabel* label, const std::optional<QString>& text)
{
    label->setText(text.value_or(QString()));
    // A missing text and an empty one both hide the line.
    label->setVisible(text.has_value() && !text->isEmpty());
}

QToolButton* menuButton(const QString& title, const QString& symbol, QMenu* menu, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setIcon(SymbolIcons::icon(symbol, 14));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has no action of its own; a press opens the menu directly.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    return button;
}

// The picker's entries: each title with its value, one checked when its value is `chosen`. The
// actions are made again only when the entries change, and the old ones go later, so that a choice
// may change the entries from inside its own trigger.
void fillPicker(QMenu* menu, const QList<std::pair<QString, QString>>& entries, const QString& chosen,
                const std::function<void(const QString&)>& choose)
{
    // The menu itself is the record of what was filled in last: titles and values are read back
    // from its actions. Equal lists leave the actions alone, while one renamed device is enough
    // for a rebuild.
    QList<std::pair<QString, QString>> shown;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        shown.append({action->text(), action->data().toString()});
    if (shown != entries) {
        for (QAction* action : actions) {
            // Taken out at once, although the object lives on for a while, so that the loop at the
            // end sees only the new entries.
            menu->removeAction(action);
            action->deleteLater();
        }
        // The group is a child of the menu and is found again at the next rebuild, so one group
        // serves the menu for its whole life. Deleted actions leave it by themselves.
        auto* group = menu->findChild<QActionGroup*>();
        if (!group) {
            group = new QActionGroup(menu);
            group->setExclusive(true);
        }
        for (const auto& [title, value] : entries) {
            QAction* action = menu->addAction(title);
            action->setData(value);
            action->setCheckable(true);
            group->addAction(action);
            // `triggered` follows a user's choice and not setChecked(), so the marking below never
            // calls `choose`. The value is copied, because `entries` belongs to the caller and is
            // gone when the action fires.
            QObject::connect(action, &QAction::triggered, menu, [choose, value = value] { choose(value); });
        }
    }
    for (QAction* action : menu->actions())
        action->setChecked(action->data().toString() == chosen);
}

} // namespace

// ---- channel ----

MixerChannel::MixerChannel(VideoTimelineEditorSession& session, const QUuid& trackID, const QString& name,
                           bool videoTrack, QWidget* body, QWidget* parent)
    : QWidget(parent), m_session(session), m_trackID(trackID), m_videoTrack(videoTrack), m_body(body)
{
    setFixedWidth(videoTrack ? videoWidth : audioWidth);
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_handle = new MixerDragHandle(trackID, name, videoTrack, this);
    VideoTimelineEditorSession* s = &session;
    // The channel does not move itself. The handle asks the session whether a step is allowed and
    // requests it; the new order shows when syncChannels() next reads the tracks.
    m_handle->setMoves([s, trackID](int step) { return s->canMoveMixerChannel(trackID, step); },
                       [s, trackID](int step) { s->moveMixerChannel(trackID, step); });
    column->addWidget(m_handle);
    // The body was made with another parent; from here on the channel owns it and deletes it along
    // with itself.
    body->setParent(this);
    column->addWidget(body, 0, Qt::AlignHCenter | Qt::AlignTop);
}

void MixerChannel::dragEnterEvent(QDragEnterEvent* event)
{
    // Any text is let in at this stage. Whether it stands for a track that can be dropped here is
    // decided in dropEvent() by the session.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MixerChannel::dragMoveEvent(QDragMoveEvent* event)
{
    // Qt asks again while the drag moves over the widget, so the answer has to match the one given
    // on entering.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MixerChannel::dropEvent(QDropEvent* event)
{
    // A drop without text is passed on as nullopt, so the session alone decides what counts as a
    // valid drop. m_trackID is the channel that was dropped on.
    const std::optional<QString> text =
        event->mimeData()->hasText() ? std::optional<QString>(event->mimeData()->text()) : std::nullopt;
    if (m_session.dropMixerTrack(text, m_trackID)) {
        // The action is set outright, since the proposed one may be a copy. On refusal the event
        // is ignored, which tells the drag's source that nothing was taken.
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- video box ----

MixerVideoBox::MixerVideoBox(VideoTimelineEditorSession& session, const QUuid& trackID, const QString& name,
                             QWidget* parent)
    : QWidget(parent), m_session(session), m_trackID(trackID)
{
    setFixedWidth(MixerChannel::videoWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    m_name = new MixerChannelHeader(name, true, this);
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // One line: a long name ends in "…".
    const int room = MixerChannel::videoWidth - 2 * padding;
    // The text gets what is left of `room` after the icon and a further 16 pixels; with an icon 16
    // wide that is room - 32. The name is cut once, here: a renamed track gets a new box, because
    // syncChannels() compares names too.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, room - m_name->iconSize().width() - 16));
    m_name->setMaximumWidth(room);
    creatorHelp(m_name, QStringLiteral("Inspect this track"));
    column->addWidget(m_name, 0, Qt::AlignLeft);
    m_hide = new QPushButton(QStringLiteral("Hide track"), this);
    m_hide->setCheckable(true);
    m_hide->setProperty("segment", true);
    column->addWidget(m_hide, 0, Qt::AlignLeft);
    m_rack = visualEffects(session, session.trackValue(trackID, &VideoTimelineTrack::videoEffects, VideoVisualEffects{}),
                           this, {}, trackID);
    column->addWidget(m_rack);

    VideoTimelineEditorSession* s = &session;
    connect(m_name, &QToolButton::clicked, this, [s, trackID] { s->inspectVideoChannel(trackID); });
    const EditorBinding<bool> hidden = session.trackValue(trackID, &VideoTimelineTrack::hidden, false);
    // `toggled` also follows changes made by code, so the new state is compared with the track's
    // first; an equal one is not written to the design again.
    connect(m_hide, &QPushButton::toggled, this, [hidden](bool on) {
        if (on != hidden.get())
            hidden.set(on);
    });
    // Gives the button and the rack their first state, by the same way as later design changes.
    refresh();
}

void MixerVideoBox::refresh()
{
    const bool hidden = m_session.trackValue(m_trackID, &VideoTimelineTrack::hidden, false).get();
    if (m_hide->isChecked() != hidden) {
        // Without the blocker, showing the track's state would raise `toggled` and run the handler
        // that writes it.
        const QSignalBlocker quiet(m_hide);
        m_hide->setChecked(hidden);
    }
    m_rack->refresh();
}

void MixerVideoBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read at each paint, so the face follows the text colour in use. An alpha of 0.04 is about 10
    // of 255, a faint tint over whatever lies behind.
    QColor face = AppStyle::colors().text;
    face.setAlphaF(0.04f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, face);
}

// ---- workspace ----

MixerWorkspace::MixerWorkspace(VideoTimelineEditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The header comes first because it makes the page buttons and menus that the sync methods
    // write to without a null test.
    column->addWidget(buildHeader());
    m_meterNotice = noticeLabel(10, this);
    column->addWidget(m_meterNotice);
    m_outputNotice = noticeLabel(14, this);
    column->addWidget(m_outputNotice);
    m_discoveryError = noticeLabel(14, this);
    m_discoveryError->setProperty("secondary", false);
    m_discoveryError->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().orange.name()));
    column->addWidget(m_discoveryError);

    m_channels = new MixerLayout(this);
    column->addWidget(m_channels, 1);
    VideoDesignBinding* design = &session.designBinding();
    // The master strip works on the whole design: it reads the current value and writes back a
    // complete next one through the session's binding.
    m_master = new MasterMixerStrip(
        {[design] { return design->value(); }, [design](const VideoDesign& next) { design->write(next); }});
    m_channels->setMasterStrip(m_master);

    m_meterTimer = new QTimer(this);
    // Only the interval is set here; followPlayback() starts and stops the timer.
    m_meterTimer->setInterval(meterInterval);
    connect(m_meterTimer, &QTimer::timeout, this, &MixerWorkspace::showLevels);

    VideoEditorControllerInterface* controller = &session.controller();
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &MixerWorkspace::sync);
    // The order matters: syncChannels() may replace the channels, so they are listed and refreshed
    // after it. A change that leaves ids and names alone, such as a gain, keeps the strips, and
    // this refresh is what shows it.
    connect(design, &VideoDesignBinding::changed, this, [this] {
        m_master->refresh();
        syncChannels();
        for (MixerChannel* channel : channels()) {
            if (auto* strip = qobject_cast<AudioMixerChannelStrip*>(channel->body()))
                strip->refresh();
            else if (auto* box = qobject_cast<MixerVideoBox*>(channel->body()))
                box->refresh();
        }
        syncMenus();
    });
    connect(controller, &VideoEditorControllerInterface::playingChanged, this, &MixerWorkspace::followPlayback);
    connect(controller, &VideoEditorControllerInterface::busyChanged, this, &MixerWorkspace::followPlayback);
    connect(controller, &VideoEditorControllerInterface::meterSourceChanged, this, [this] {
        // A hidden mixer does not ask for analysis; showEvent() does so once it appears.
        if (isVisible())
            m_session.followMeterAnalysis(true);
    });
    connect(controller, &VideoEditorControllerInterface::audioOutputNoticeChanged, this, &MixerWorkspace::syncNotices);
    connect(&session.mixerMeters(), &VideoMixerMeters::noticeChanged, this, &MixerWorkspace::syncNotices);
    sync();
    // The widget is not visible during construction, so this leaves the timer stopped and the
    // meters silent until showEvent().
    followPlayback();
}

MixerWorkspace::~MixerWorkspace()
{
    // Once the QWidget destructor runs, this class's hideEvent() is no longer reached, so the
    // analysis is switched off here. The session must still be alive at this point.
    m_session.followMeterAnalysis(false);
}

QWidget* MixerWorkspace::buildHeader()
{
    auto* header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(10, 0, 10, 0);
    line->setSpacing(8);

    auto* named = new QWidget(header);
    auto* name = new QHBoxLayout(named);
    name->setContentsMargins(0, 0, 0, 0);
    name->setSpacing(6);
    auto* symbol = new QLabel(named);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("slider.vertical.3"), 16).pixmap(16, 16));
    name->addWidget(symbol);
    m_title = new QLabel(QStringLiteral("Mixer"), named);
    AppStyle::setTextStyle(m_title, AppStyle::TextStyle::headline);
    name->addWidget(m_title);
    named->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(named, 0, Qt::AlignVCenter);

    m_picker = new QWidget(header);
    m_picker->setFixedWidth(pickerWidth);
    m_picker->setAccessibleName(QStringLiteral("Mixer tracks"));
    auto* segments = new QHBoxLayout(m_picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_pages = new QButtonGroup(m_picker);
    m_pages->setExclusive(true);
    // Makes one button of the page choice and adds it both to the row and to the exclusive group,
    // so checking one clears the other.
    const auto segment = [this, segments](const QString& title) {
        auto* button = new QPushButton(title, m_picker);
        button->setCheckable(true);
        button->setAutoExclusive(true); // read as a radio button
        button->setProperty("segment", true);
        button->setProperty("compact", true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segments->addWidget(button);
        m_pages->addButton(button);
        return button;
    };
    m_audioPage = segment(QStringLiteral("Audio"));
    m_videoPage = segment(QStringLiteral("Video FX"));
    line->addWidget(m_picker, 0, Qt::AlignVCenter);
    VideoTimelineEditorSession* session = &m_session;
    // `clicked` is not raised by setChecked(), so sync() can mark the page without setting it in
    // the session again.
    connect(m_audioPage, &QPushButton::clicked, this, [session] { session->setMixerPage(audioPage); });
    connect(m_videoPage, &QPushButton::clicked, this, [session] { session->setMixerPage(videoPage); });

    m_inputMenu = new QMenu(this);
    // Empty until syncMenus() fills it, as is the preview output menu further down.
    m_recordingInputs = m_inputMenu->addMenu(QStringLiteral("Recording input"));
    m_recordVoiceover = m_inputMenu->addAction(QStringLiteral("Record voiceover…"));
    m_duckMusic = m_inputMenu->addAction(QStringLiteral("Duck music for voiceover"));
    m_duckMusic->setCheckable(true);
    m_input = menuButton(QStringLiteral("Input"), QStringLiteral("mic"), m_inputMenu, header);
    creatorHelp(m_input, QStringLiteral("Choose the recording input, record a voiceover, or lower music during voiceover"));
    line->addWidget(m_input, 0, Qt::AlignVCenter);
    connect(m_recordVoiceover, &QAction::triggered, this, [session] { session->setVoiceVisible(true); });
    connect(m_duckMusic, &QAction::triggered, this, [session](bool on) {
        // Nothing is written when the design already has this value. Otherwise a copy of the whole
        // design is changed in one field and set, which leaves the other settings as they are.
        if (session->design().duckMusic == on)
            return;
        VideoDesign next = session->design();
        next.duckMusic = on;
        session->setDesign(next);
    });

    // The stretch takes the spare width and pushes the output menu and the Timeline button to the
    // right edge.
    line->addStretch(1);

    m_outputMenu = new QMenu(this);
    m_previewOutputs = m_outputMenu->addMenu(QStringLiteral("Preview output"));
    m_refreshDevices = m_outputMenu->addAction(QStringLiteral("Refresh devices"));
    m_output = menuButton(QStringLiteral("Output"), QStringLiteral("speaker.wave.2"), m_outputMenu, header);
    creatorHelp(m_output, QStringLiteral("Changes editor playback only"));
    line->addWidget(m_output, 0, Qt::AlignVCenter);
    connect(m_refreshDevices, &QAction::triggered, this, [session] { session->refreshAudioOutputs(); });

    m_timeline = new QPushButton(QStringLiteral("Timeline"), header);
    line->addWidget(m_timeline, 0, Qt::AlignVCenter);
    // Only the session's flag changes; the mixer does not hide itself.
    connect(m_timeline, &QPushButton::clicked, this, [session] { session->setMixerVisible(false); });
    return header;
}

QList<MixerChannel*> MixerWorkspace::channels() const
{
    QList<MixerChannel*> shown;
    // Asked from the layout at each call instead of being kept in a member, so the list follows a
    // rebuild or a reorder at once.
    for (QWidget* strip : m_channels->channelStrips())
        if (auto* channel = qobject_cast<MixerChannel*>(strip))
            shown.append(channel);
    return shown;
}

void MixerWorkspace::sync()
{
    // The calls below can make the session raise stateChanged, which leads back here; the nested
    // call returns and the outer one finishes the work.
    if (m_syncing)
        return;
    m_syncing = true;
    const bool audio = m_session.mixerPage() == audioPage;
    (audio ? m_audioPage : m_videoPage)->setChecked(true);
    syncMenus();
    syncNotices();
    syncChannels();
    const std::optional<QUuid>& selected = m_session.selectedTrackID();
    // Selecting another track does not rebuild the channels, so the mark is set on the existing
    // strips. Video boxes have none and are passed over.
    for (MixerChannel* channel : channels())
        if (auto* strip = qobject_cast<AudioMixerChannelStrip*>(channel->body()))
            strip->setSelected(selected == channel->trackID());
    if (isVisible())
        m_session.followMeterAnalysis(true);
    m_syncing = false;
    // Called even when nothing about playback changed, because a switch to the video page has to
    // stop the meter timer.
    followPlayback();
}

void MixerWorkspace::syncMenus()
{
    VideoTimelineEditorSession* session = &m_session;
    // An empty id means the system default. This entry is present even without any device, so an
    // empty stored id has a row to check.
    QList<std::pair<QString, QString>> inputs{{QStringLiteral("System default"), QString()}};
    for (const VoiceoverInput& input : m_session.voiceoverInputs())
        inputs.append({input.name, input.id});
    fillPicker(m_recordingInputs, inputs, m_session.voiceoverInputUID(),
               [session](const QString& id) { session->setVoiceoverInputUID(id); });
    // setChecked() does not raise `triggered`, so the handler that writes the design stays quiet.
    if (m_duckMusic->isChecked() != m_session.design().duckMusic)
        m_duckMusic->setChecked(m_session.design().duckMusic);

    const QString chosen = m_session.previewAudioOutputUID();
    const QList<PreviewAudioOutput>& devices = m_session.previewAudioOutputs();
    QList<std::pair<QString, QString>> outputs{{QStringLiteral("System default"), QString()}};
    const bool listed = std::any_of(devices.cbegin(), devices.cend(),
                                    [&chosen](const PreviewAudioOutput& device) { return device.id == chosen; });
    // Keeps a chosen device visible while it is absent. With "x" chosen and devices a and b found,
    // the menu lists the default, the unavailable entry with value "x" and its check mark, then a
    // and b. Without this row no entry would be checked.
    if (!chosen.isEmpty() && !listed)
        outputs.append({QStringLiteral("Saved output unavailable · using system default"), chosen});
    for (const PreviewAudioOutput& device : devices)
        outputs.append({device.name, device.id});
    fillPicker(m_previewOutputs, outputs, chosen,
               [session](const QString& id) { session->choosePreviewAudioOutput(id); });
}

void MixerWorkspace::syncNotices()
{
    // The meter notice belongs to the audio page; the other two show on both pages.
    const bool audio = m_session.mixerPage() == audioPage;
    showNotice(m_meterNotice, audio ? m_session.mixerMeters().notice() : std::nullopt);
    showNotice(m_outputNotice, m_session.controller().audioOutputNotice());
    showNotice(m_discoveryError, m_session.audioOutputDiscoveryError());
}

void MixerWorkspace::syncChannels()
{
    const QString page = m_session.mixerPage();
    const QList<VideoTimelineTrack> tracks = m_session.mixerTracks();
    // Id and name are all that decides about a rebuild. Gain, mute or hidden are left out on
    // purpose of the comparison, since the existing strips can refresh them.
    QList<std::pair<QUuid, QString>> shown;
    for (const VideoTimelineTrack& track : tracks)
        shown.append({track.id, track.name});
    // Set before the early return below, so it holds on every call.
    m_channels->setMasterShown(page == audioPage);
    if (page == m_shownPage && shown == m_shownTracks)
        return;
    // A reorder keeps the channels: a drop may come while the dragged handle still runs its drag.
    QList<std::pair<QUuid, QString>> sortedShown = shown;
    QList<std::pair<QUuid, QString>> sortedBefore = m_shownTracks;
    // Sorted copies compare the tracks regardless of order. A, B, C becoming C, A, B gives equal
    // copies and so a reorder; a renamed, added or removed track gives different ones and so a
    // rebuild.
    std::sort(sortedShown.begin(), sortedShown.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    // Sorting puts equal ids side by side, so looking at neighbours is enough. With a repeated id
    // the search below would return the same channel twice, so such a list is rebuilt instead.
    const bool distinct = std::adjacent_find(sortedShown.cbegin(), sortedShown.cend(), [](const auto& a, const auto& b) {
                              return a.first == b.first;
                          }) == sortedShown.cend();
    if (page == m_shownPage && sortedShown == sortedBefore && distinct) {
        const QList<MixerChannel*> before = channels();
        QList<QWidget*> order;
        for (const auto& [id, name] : shown) {
            // The result is used without a test: equal sorted lists mean that each id had its
            // channel made in the last rebuild. m_shownTracks must therefore always describe the
            // channels in the layout.
            const auto found = std::find_if(before.cbegin(), before.cend(),
                                            [&track = id](const MixerChannel* channel) { return channel->trackID() == track; });
            order.append(*found);
        }
        m_channels->reorderChannelStrips(order);
        // The new order is recorded, or the next call would see a difference and reorder again.
        m_shownTracks = shown;
        return;
    }
    m_shownPage = page;
    m_shownTracks = shown;
    m_channels->clearChannelStrips();
    VideoTimelineEditorSession* session = &m_session;
    const std::optional<QUuid> selected = m_session.selectedTrackID();
    // Parent for the new widgets; each body then passes to its MixerChannel, which takes it over
    // in its constructor.
    QWidget* row = m_channels->widget();
    for (const VideoTimelineTrack& track : tracks) {
        // A copy, since the strip's callback outlives both `track` and the local list.
        const QUuid id = track.id;
        QWidget* body = nullptr;
        const bool video = track.kind == VideoTrackKind::video;
        if (video) {
            body = new MixerVideoBox(m_session, id, track.name, row);
        } else {
            // The strip gets bindings for gain, pan, mute, solo and effects, so it can read and
            // write the track itself. Selection and levels are only starting values here; sync()
            // and showLevels() keep them current.
            body = new AudioMixerChannelStrip(
                track.name, selected == id, m_session.trackValue(id, &VideoTimelineTrack::gain, 1.0),
                m_session.trackValue(id, &VideoTimelineTrack::pan, 0.0),
                m_session.trackValue(id, &VideoTimelineTrack::muted, false),
                m_session.trackValue(id, &VideoTimelineTrack::solo, false),
                m_session.trackValue(id, &VideoTimelineTrack::audioEffects, VideoAudioEffects{}),
                m_session.meterLevels(id, 0), m_session.meterLevels(id, 1.0),
                [session, id] { session->inspectAudioChannel(id); }, row);
        }
        m_channels->addChannelStrip(new MixerChannel(m_session, id, track.name, video, body, row));
    }
}

void MixerWorkspace::followPlayback()
{
    // All three have to hold. A hidden mixer, the video page or meters that are not live each stop
    // the timer.
    const bool moving = isVisible() && m_session.mixerPage() == audioPage && m_session.metersLive();
    if (moving) {
        if (!m_meterTimer->isActive())
            m_meterTimer->start();
        // Shows the current levels right away instead of waiting for the first tick.
        showLevels();
        return;
    }
    // Read before the stop, to tell a change from a repeat. While playback rests on a visible
    // mixer, repeated calls find the timer already stopped and leave the meters untouched; the
    // silence is written when movement ends or the mixer is hidden.
    const bool wasMoving = m_meterTimer->isActive();
    m_meterTimer->stop();
    if (wasMoving || !isVisible())
        showSilence();
}

void MixerWorkspace::showLevels()
{
    // The meters can stop being live between two ticks. followPlayback() then takes its stopping
    // branch, which does not call this method, so the two do not go round in circles.
    if (!m_session.metersLive()) {
        followPlayback();
        return;
    }
    // No track id asks for the levels of the master strip; the loop below passes each channel's
    // own id.
    m_master->setLevels(m_session.meterLevels(std::nullopt, 0), m_session.meterLevels(std::nullopt, 1.0));
    for (MixerChannel* channel : channels())
        if (auto* strip = qobject_cast<AudioMixerChannelStrip*>(channel->body()))
            strip->setLevels(m_session.meterLevels(channel->trackID(), 0),
                             m_session.meterLevels(channel->trackID(), 1.0));
}

void MixerWorkspace::showSilence()
{
    // Empty levels clear the master and every audio strip, so no meter stays at the last value it
    // showed.
    m_master->setLevels({}, {});
    for (MixerChannel* channel : channels())
        if (auto* strip = qobject_cast<AudioMixerChannelStrip*>(channel->body()))
            strip->setLevels({}, {});
}

void MixerWorkspace::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt marks the widget visible before it delivers this event, so followPlayback() sees
    // isVisible() as true and can start the timer.
    m_session.followMeterAnalysis(true);
    followPlayback();
}

void MixerWorkspace::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_session.followMeterAnalysis(false);
    // The widget already counts as hidden, so this stops the timer and silences the meters; the
    // next showing does not begin with old levels.
    followPlayback();
}
