/*
 * Builds the header widget of one video or audio track and keeps it in step with the design held
 * by the shared view state. The header stores the track's id and kind rather than the track
 * itself. Controls that change a track property go through edit(), which finds the track by id in
 * a fresh copy of the design and writes that copy back. In the other direction, sync() reads the
 * track through current() and refreshes the name, eye, toggles, effects and background. Selection,
 * the mixer and track deletion are handed to the view state or its input callbacks.
 */
#include "timeline/ui/TimelineMediaTrackHeader.h"

#include "timeline/TimelineBlockPlacement.h"
#include "timeline/TimelineEffectChain.h"
#include "timeline/VideoTimelineViewState.h"
#include "timeline/ui/TimelineEffectStrips.h"
#include "timeline/ui/TimelineTrackGrip.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The colour is taken by value, so the caller's colour keeps its own alpha.
QColor tinted(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor kindColour(VideoTrackKind kind)
{
    using TimelineBlockPlacement::Tint;
    return TimelineBlockPlacement::color(kind == VideoTrackKind::video ? Tint::purple : Tint::green);
}

QFont smallCaption(QFont::Weight weight)
{
    QFont font = AppStyle::font(AppStyle::TextStyle::caption);
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() - 1);
    else
        font.setPointSizeF(font.pointSizeF() - 1);
    font.setWeight(weight);
    return font;
}

// The button is checkable, so clicked(bool) carries the new state and the caller can store that
// value directly instead of flipping the stored one.
QToolButton* toggleButton(const QString& text, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setCheckable(true);
    button->setFont(smallCaption(QFont::Bold));
    button->setAccessibleName(help);
    creatorHelp(button, help);
    return button;
}

// Looks through both clip lists, so it works for either kind of track. An id that no clip refers
// to counts as empty, even when no such track exists.
bool emptyTrack(const VideoDesign& design, const QUuid& id)
{
    return std::none_of(design.clips.cbegin(), design.clips.cend(), [&id](const auto& clip) { return clip.trackID == id; })
           && std::none_of(design.audio.cbegin(), design.audio.cend(),
                           [&id](const auto& clip) { return clip.trackID == id; });
}

} // namespace

// Video and audio tracks fill different members: m_eye stays null on an audio header, while
// m_mixer, m_mute and m_solo stay null on a video one. sync() relies on those nulls to tell which
// controls exist, so a control added to one branch needs the same test there.
TimelineMediaTrackHeader::TimelineMediaTrackHeader(VideoTimelineViewState& state, TimelineTrackReorder& reorder,
                                                   AddTrack addTrack, const VideoTimelineTrack& track, QWidget* parent)
    : QWidget(parent), m_state(state), m_addTrack(std::move(addTrack)), m_id(track.id), m_kind(track.kind)
{
    const bool video = m_kind == VideoTrackKind::video;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(5);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    column->addLayout(top);

    m_grip = new TimelineTrackGrip(reorder, VideoTimelineViewLayout::trackKey(m_id), false, this);
    top->addWidget(m_grip);
    auto* symbol = new QLabel(this);
    symbol->setTextFormat(Qt::PlainText);
    symbol->setPixmap(SymbolIcons::icon(video ? QStringLiteral("film") : QStringLiteral("waveform"), 12,
                                        kindColour(m_kind))
                          .pixmap(12, 12));
    top->addWidget(symbol);

    m_name = new QLineEdit(this);
    m_name->setFrame(false);
    m_name->setPlaceholderText(tr("Track name"));
    m_name->setAccessibleName(video ? tr("Video track name") : tr("Audio track name"));
    QFont nameFont = AppStyle::font(AppStyle::TextStyle::caption);
    nameFont.setWeight(QFont::Medium);
    m_name->setFont(nameFont);
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // A press on the field goes to the line edit and not to the header's mousePressEvent(), so the
    // filter is what lets a click in the name select the track as well.
    m_name->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText(), so the name that sync() puts
    // in the field is not written back to the design as another edit.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit([&text](VideoTimelineTrack& track) { track.name = text; }); });
    top->addWidget(m_name, 1);

    m_options = new QToolButton(this);
    m_options->setIcon(SymbolIcons::icon(QStringLiteral("ellipsis"), 14));
    m_options->setAutoRaise(true);
    m_options->setPopupMode(QToolButton::InstantPopup);
    m_options->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // setMenu() does not take ownership; the menu is freed because the button is its parent.
    m_options->setMenu(new QMenu(m_options));
    // The entries are rebuilt at each opening because their labels depend on the design at that
    // moment. Without the clear(), they would pile up from one opening to the next.
    connect(m_options->menu(), &QMenu::aboutToShow, this, [this] {
        m_options->menu()->clear();
        fillMenu(*m_options->menu());
    });
    top->addWidget(m_options);

    if (video) {
        m_eye = new QToolButton(this);
        m_eye->setAutoRaise(true);
        creatorHelp(m_eye, tr("Hide this video layer; audio is controlled separately"));
        // The eye is not checkable, so the click flips the stored flag. Its icon changes only when
        // sync() runs.
        connect(m_eye, &QToolButton::clicked, this,
                [this] { edit([](VideoTimelineTrack& track) { track.hidden = !track.hidden; }); });
        top->addWidget(m_eye);

        const QUuid id = m_id;
        VideoTimelineViewState* owner = &m_state;
        // The slots get a reader and a writer instead of a copy of the effects, so they work on
        // the design as it is when called. If the track is gone, the reader returns the effects of
        // a default track and the writer changes nothing.
        m_effects = new TimelineVisualSlots(
            {[this] { return current().value_or(VideoTimelineTrack{}).videoEffects; },
             [this](const VideoVisualEffects& effects) {
                 edit([&effects](VideoTimelineTrack& track) { track.videoEffects = effects; });
             }},
            TimelineEffectChain::allKinds(), [owner, id] { owner->inputs().onSelectTrack(id); }, this);
        column->addWidget(m_effects, 1);
    } else {
        auto* second = new QHBoxLayout;
        second->setSpacing(5);
        second->setAlignment(Qt::AlignTop);
        const QUuid id = m_id;
        VideoTimelineViewState* owner = &m_state;
        // Same reader and writer pair as for video, but on audioEffects. The name passed here is
        // only the starting one; sync() replaces it after a rename.
        m_effects = new TimelineAudioSlots(
            {[this] { return current().value_or(VideoTimelineTrack{}).audioEffects; },
             [this](const VideoAudioEffects& effects) {
                 edit([&effects](VideoTimelineTrack& track) { track.audioEffects = effects; });
             }},
            track.name, [owner, id] { owner->inputs().onSelectTrack(id); }, this);
        second->addWidget(m_effects, 1);

        auto* mix = new QVBoxLayout;
        mix->setSpacing(3);
        mix->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_mixer = new QToolButton(this);
        m_mixer->setAutoRaise(true);
        m_mixer->setIcon(SymbolIcons::icon(QStringLiteral("slider.vertical.3"), 14));
        m_mixer->setAccessibleName(tr("Open audio mixer"));
        creatorHelp(m_mixer, tr("Open audio mixer"));
        connect(m_mixer, &QToolButton::clicked, this, [this] { m_state.inputs().onOpenMixer(); });
        mix->addWidget(m_mixer, 0, Qt::AlignHCenter);
        auto* toggles = new QHBoxLayout;
        toggles->setSpacing(3);
        m_mute = toggleButton(QStringLiteral("M"), tr("Mute this track"), this);
        // clicked comes from the user, whereas setChecked() in sync() emits toggled, so refreshing
        // the buttons does not write to the design.
        connect(m_mute, &QToolButton::clicked, this,
                [this](bool on) { edit([on](VideoTimelineTrack& track) { track.muted = on; }); });
        m_solo = toggleButton(QStringLiteral("S"), tr("Solo this track"), this);
        connect(m_solo, &QToolButton::clicked, this,
                [this](bool on) { edit([on](VideoTimelineTrack& track) { track.solo = on; }); });
        toggles->addWidget(m_mute);
        toggles->addWidget(m_solo);
        mix->addLayout(toggles);
        second->addLayout(mix);
        column->addLayout(second, 1);
    }
    // Has to come last: sync() uses m_name, m_options and m_effects without testing them for null.
    sync();
}

// Returns a copy, so the result stays valid when the design is replaced afterwards. Callers must
// handle the empty result, which means that the track has left the design.
std::optional<VideoTimelineTrack> TimelineMediaTrackHeader::current() const
{
    for (const VideoTimelineTrack& track : m_state.design().tracks)
        if (track.id == m_id)
            return track;
    return std::nullopt;
}

// The change runs before edit() returns, which is why callers may pass lambdas that capture their
// arguments by reference.
void TimelineMediaTrackHeader::edit(const std::function<void(VideoTimelineTrack&)>& change)
{
    // The change is made on a copy and handed over whole by writeDesign(). Muting one track, for
    // example, copies the design, sets muted on the matching entry and writes once; with no match
    // there is no write at all.
    VideoDesign next = m_state.design();
    for (VideoTimelineTrack& track : next.tracks)
        if (track.id == m_id) {
            change(track);
            m_state.writeDesign(next);
            return;
        }
}

void TimelineMediaTrackHeader::select()
{
    m_state.inputs().onSelectTrack(m_id);
}

// Tolerates a track that is no longer in the design: the name turns empty, the eye shows as open
// and both toggles are unchecked.
void TimelineMediaTrackHeader::sync()
{
    const std::optional<VideoTimelineTrack> track = current();
    const QString name = track ? track->name : QString();
    // setText() moves the cursor to the end and drops the selection and undo history, so an
    // unchanged name is left alone while the user may be typing in the field.
    if (m_name->text() != name)
        m_name->setText(name);
    m_options->setAccessibleName(tr("Options for %1").arg(name));
    if (m_eye) {
        // m_eyeHidden starts without a value, which differs from both true and false, so the first
        // call sets an icon in either case.
        const bool hidden = track && track->hidden;
        // Setting an icon repaints the button: only when it shows another one.
        if (m_eyeHidden != hidden)
            m_eye->setIcon(SymbolIcons::icon(hidden ? QStringLiteral("eye.slash") : QStringLiteral("eye"), 12));
        m_eyeHidden = hidden;
        m_eye->setAccessibleName(hidden ? tr("Show %1").arg(name) : tr("Hide %1").arg(name));
    }
    if (m_mute) {
        // Mute and solo are created together, so the one null test covers both.
        m_mute->setChecked(track && track->muted);
        m_solo->setChecked(track && track->solo);
    }
    if (auto* audio = qobject_cast<TimelineAudioSlots*>(m_effects))
        audio->setTrackName(name);
    else if (auto* video = qobject_cast<TimelineVisualSlots*>(m_effects))
        video->setTrackName(name);
    m_effects->sync();
    // The header paints only its background; repainting it repaints every control on it.
    if (const QColor shown = background(); shown != m_background) {
        // background() depends on the selection, so this is also where a selection change reaches
        // the screen. An equal colour leads to no repaint.
        m_background = shown;
        update();
    }
}

// Selection wins over kind: a selected track gets the accent at alpha 0.18, the others their
// kind's colour at 0.05.
QColor TimelineMediaTrackHeader::background() const
{
    if (m_state.inputs().selectedTrackKeys.contains(VideoTimelineViewLayout::trackKey(m_id)))
        return tinted(AppStyle::colors().accent, 0.18);
    return tinted(kindColour(m_kind), 0.05);
}

// Only appends, so it expects an empty menu. The options button clears its menu first, and
// contextMenuEvent() passes a new one.
void TimelineMediaTrackHeader::fillMenu(QMenu& menu)
{
    const QString key = VideoTimelineViewLayout::trackKey(m_id);
    VideoTimelineViewState& state = m_state;
    const QUuid id = m_id;
    menu.addAction(tr("Reset track height"), this, [&state, key] { state.resetTrackHeight(key); });
    menu.addAction(tr("Track effects…"), this, [this] { select(); });
    if (m_kind == VideoTrackKind::audio)
        menu.addAction(tr("Audio mixer…"), this, [&state] { state.inputs().onOpenMixer(); });
    const VideoTrackKind kind = m_kind;
    menu.addAction(kind == VideoTrackKind::video ? tr("Add video track") : tr("Add audio track"), this,
                   [this, kind] {
                       // The callback may be empty, and calling an empty std::function throws.
                       if (m_addTrack)
                           m_addTrack(kind);
                   });
    menu.addSeparator();
    // This result only picks the label. The action repeats the test when triggered, since clips
    // may have come or gone by then.
    const bool empty = emptyTrack(state.design(), id);
    menu.addAction(empty ? tr("Delete track") : tr("Delete track and its clips…"), this, [&state, id] {
        VideoDesign next = state.design();
        const auto track = std::find_if(next.tracks.cbegin(), next.tracks.cend(),
                                        [&id](const VideoTimelineTrack& each) { return each.id == id; });
        if (track == next.tracks.cend())
            return;
        // A track with clips goes to requestDeleteTrack() and the design is not written here; only
        // an empty track is removed directly.
        if (!emptyTrack(next, id)) {
            state.requestDeleteTrack(*track);
            return;
        }
        next.deleteMediaTrack(id);
        state.writeDesign(next);
    });
}

bool TimelineMediaTrackHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::MouseButtonPress)
        select();
    // The base result is passed on, so the line edit still receives the press and places its
    // cursor.
    return QWidget::eventFilter(watched, event);
}

void TimelineMediaTrackHeader::mousePressEvent(QMouseEvent* event)
{
    select();
    QWidget::mousePressEvent(event);
}

void TimelineMediaTrackHeader::paintEvent(QPaintEvent*)
{
    // On the column's own colour, so a row dragged over its neighbours hides them.
    QPainter painter(this);
    painter.fillRect(rect(), AppStyle::colors().controlBackground);
    // The tint has to go on second because it is translucent: at alpha 0.05, 95 percent of the
    // base colour still shows.
    painter.fillRect(rect(), background());
}

void TimelineMediaTrackHeader::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    fillMenu(menu);
    menu.exec(event->globalPos());
}
