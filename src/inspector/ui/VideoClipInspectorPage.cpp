/*
 * Builds one clip's whole inspector page up front, then shows, hides and fills its parts from the
 * session's design. The page keeps the clip's id rather than the clip, so clip() searches the
 * design anew whenever current values are needed. User actions write to the session, and refresh()
 * brings the page back in line with it. The framing controls also ask for the edited profile at
 * each read and write, so the same widgets serve whichever format is current. Both halves must be
 * built before the constructor's closing refresh(), which uses their widgets without null checks.
 */
#include "inspector/ui/VideoClipInspectorPage.h"

#include "inspector/ClipInspectorRows.h"
#include "inspector/ui/ClipInspectorHeader.h"
#include "inspector/ui/ClipInspectorParts.h"
#include "inspector/ui/ClipSpeedRow.h"
#include "inspector/ui/InspectorPanel.h"
#include "inspector/ui/InspectorSection.h"
#include "inspector/ui/SourceAudioInspector.h"
#include "inspector/ui/VideoEffectRack.h"
#include "inspector/ui/VisualEffects.h"

#include "editor/VideoTimelineEditorSession.h"
#include "viewer/ui/FramingPositionPad.h"
#include "viewer/ui/FramingZoomSlider.h"

#include "model/VideoBlendMode.h"

#include "ui/AppStyle.h"
#include "ui/DisclosureGroup.h"
#include "ui/SymbolIcons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClipInspectorParts;

namespace {

// Each string is both a segment's caption and the value passed to setInspectorPage(), so rewording
// a caption also changes the page name the session receives.
const QString effectsPage = QStringLiteral("Effects");
const QString editPage = QStringLiteral("Edit");

// A labelled segmented picker of two segments; the segments are returned.
std::pair<QPushButton*, QPushButton*> segments(const QString& title, const QString& first, const QString& second,
                                               QWidget* parent, QVBoxLayout* into)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(title, row);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    layout->addWidget(label);
    layout->addSpacing(8);
    // The group keeps exactly one segment checked once a choice is made. Clicking the checked
    // segment leaves it checked but still emits clicked, so the handlers must tolerate a repeated
    // choice.
    auto* group = new QButtonGroup(row);
    QPushButton* made[2];
    const QString texts[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        made[i] = new QPushButton(texts[i], row);
        made[i]->setCheckable(true);
        made[i]->setAutoExclusive(true); // read as a radio button
        made[i]->setProperty("segment", true);
        // A screen reader hears the picker's title along with the segment, for example "Clip
        // controls: Edit".
        made[i]->setAccessibleName(title + QStringLiteral(": ") + texts[i]);
        AppStyle::setTextStyle(made[i], AppStyle::TextStyle::caption);
        group->addButton(made[i]);
        layout->addWidget(made[i]);
    }
    layout->addStretch(1);
    into->addWidget(row);
    return {made[0], made[1]};
}

// Shows a state on a segment without emitting its signals. Qt refuses to uncheck the checked
// button of an exclusive group, so passing false works only once the partner is checked; callers
// therefore set both segments.
void check(QPushButton* button, bool on)
{
    const QSignalBlocker quiet(button);
    button->setChecked(on);
}

} // namespace

// Yields null when no video clip is selected. The page is tied to the clip selected now and does
// not follow a later selection by itself.
QWidget* VideoClipInspectorPage::make(InspectorPanel& panel, QWidget* parent)
{
    const std::optional<VideoClip> clip = panel.session().selectedVideo();
    return clip ? new VideoClipInspectorPage(panel.session(), clip->id, parent) : nullptr;
}

VideoClipInspectorPage::VideoClipInspectorPage(VideoTimelineEditorSession& session, const QUuid& clipID,
                                               QWidget* parent)
    : InspectorControl(parent), m_session(session), m_id(clipID)
{
    QVBoxLayout* stack = column(this, 14);
    m_header = new ClipInspectorHeader(session, VideoTimelineSelection::video(clipID), this);
    stack->addWidget(m_header);

    m_freeze = new QWidget(this);
    auto* freezeRow = new QHBoxLayout(m_freeze);
    freezeRow->setContentsMargins(0, 0, 0, 0);
    freezeRow->setSpacing(6);
    // The pause symbol is drawn as tall as the text beside it. pixelSize() is -1 for a font sized
    // in points, so this text style has to be sized in pixels.
    const int size = AppStyle::font(AppStyle::TextStyle::callout).pixelSize();
    auto* pause = new QLabel(m_freeze);
    pause->setPixmap(SymbolIcons::icon(QStringLiteral("pause.rectangle"), size).pixmap(size, size));
    freezeRow->addWidget(pause);
    m_freezeText = new QLabel(m_freeze);
    AppStyle::setTextStyle(m_freezeText, AppStyle::TextStyle::callout);
    freezeRow->addWidget(m_freezeText, 1);
    stack->addWidget(m_freeze);
    // The row gets a function instead of fixed values, so it can ask for the speed and duration as
    // they are at that moment. Once the clip is gone it receives a default Timing.
    m_speed = new ClipSpeedRow(
        session,
        [this] {
            const std::optional<VideoClip> now = clip();
            return now ? ClipSpeedRow::Timing{now->speed, now->duration()} : ClipSpeedRow::Timing{};
        },
        this);
    stack->addWidget(m_speed);

    // The companion audio clip's source channels; refresh() points it at the clip's companion.
    m_companion = new SourceAudioInspector(VideoMediaReference(), {}, this);
    stack->addWidget(m_companion);
    m_separate = smallButton(QStringLiteral("Separate existing audio"), this);
    // Acts on this page's clip by id, whatever is selected at the time of the click.
    connect(m_separate, &QPushButton::clicked, this, [this] { m_session.detachAudio(m_id); });
    stack->addWidget(m_separate, 0, Qt::AlignLeft);

    std::tie(m_edit, m_effects) = segments(QStringLiteral("Clip controls"), editPage, effectsPage, this, stack);
    // The segments only report the chosen page. The halves are switched in refresh(), which reads
    // the page name back from the session, so a change made elsewhere shows the same way.
    connect(m_edit, &QPushButton::clicked, this, [this] { m_session.setInspectorPage(editPage); });
    connect(m_effects, &QPushButton::clicked, this, [this] { m_session.setInspectorPage(effectsPage); });

    m_effectsHalf = buildEffectsHalf();
    stack->addWidget(m_effectsHalf);
    m_editHalf = buildEditHalf();
    stack->addWidget(m_editHalf);
    // Fills texts, picker entries and visibility, none of which the building steps above have set
    // from the clip.
    refresh();
}

// Returns a copy, so a caller may keep using it after a write has changed the design. The result
// is empty once the clip has been removed, and callers have to check for that.
std::optional<VideoClip> VideoClipInspectorPage::clip() const
{
    for (const VideoClip& clip : m_session.design().clips)
        if (clip.id == m_id)
            return clip;
    return std::nullopt;
}

// The id of the format whose framing is being edited. It can be empty; framing reads then give
// defaults, framing writes are dropped and refresh() hides the controls.
std::optional<QString> VideoClipInspectorPage::profileID() const
{
    return m_session.editedProfileID();
}

QWidget* VideoClipInspectorPage::buildEffectsHalf()
{
    auto* half = new QWidget(this);
    QVBoxLayout* stack = column(half, 14);
    m_rack = visualEffects(m_session, m_session.video(m_id, &VideoClip::videoEffects), half);
    stack->addWidget(m_rack);

    m_projectColor = new DisclosureGroup(QStringLiteral("Existing project color"), half);
    // The bindings below outlive this function, so they copy this pointer and the member pointer
    // instead of referring to locals. The session has to outlive the page.
    VideoTimelineEditorSession* session = &m_session;
    // Makes a binding for one number of the whole design, not of this clip. A write copies the
    // current design, changes that one field and hands the result to setDesign(). Setting
    // brightness to 0.2, for instance, keeps contrast and saturation as they are at that moment,
    // because the copy is taken during the write and not when the binding is made.
    const auto projectField = [session](double VideoDesign::*field) {
        return EditorBinding<double>{[session, field] { return session->design().*field; },
                                     [session, field](const double& value) {
                                         VideoDesign next = session->design();
                                         next.*field = value;
                                         session->setDesign(next);
                                     }};
    };
    m_projectColor->content()->addWidget(InspectorFields::adjustable(
        QStringLiteral("Brightness"), projectField(&VideoDesign::brightness), -0.5, 0.5, m_projectColor));
    m_projectColor->content()->addWidget(InspectorFields::adjustable(
        QStringLiteral("Contrast"), projectField(&VideoDesign::contrast), 0.5, 2, m_projectColor));
    m_projectColor->content()->addWidget(InspectorFields::adjustable(
        QStringLiteral("Saturation"), projectField(&VideoDesign::saturation), 0, 2, m_projectColor));
    QPushButton* reset = smallButton(QStringLiteral("Reset project color"), m_projectColor);
    connect(reset, &QPushButton::clicked, this, [this] { m_session.resetProjectColor(); });
    m_projectColor->content()->addWidget(reset, 0, Qt::AlignLeft);
    stack->addWidget(m_projectColor);
    return half;
}

// Builds the Edit half and sets the blend picker, framing controls and track picker that refresh()
// later fills. The values edited here have three scopes: framing belongs to the clip in one
// format, opacity, transform and timing to the clip, and blend mode to its track.
QWidget* VideoClipInspectorPage::buildEditHalf()
{
    auto* half = new QWidget(this);
    QVBoxLayout* stack = column(half, 14);

    auto* actions = new QHBoxLayout;
    QPushButton* relink = smallButton(QStringLiteral("Relink…"), half);
    connect(relink, &QPushButton::clicked, this, [this] { m_session.editorImport().relinkVideo(m_id); });
    actions->addWidget(relink);
    actions->addStretch(1);
    QPushButton* split = smallButton(QStringLiteral("Split at playhead"), half);
    // Unlike relinking, this acts on the session's selection and not on the id this page holds.
    connect(split, &QPushButton::clicked, this, [this] { m_session.splitSelected(); });
    actions->addWidget(split);
    stack->addLayout(actions);

    InspectorSection* framing = inspectorSection(QStringLiteral("Framing for this format"), half);
    framing->content()->addWidget(InspectorFields::outputSelector(m_session, framing));
    // The framing controls share one widget so that refresh() can hide them together when no
    // format is being edited. The output selector stays outside it and remains visible, so a
    // format can still be chosen.
    m_framing = buildFraming(framing);
    framing->content()->addWidget(m_framing);
    stack->addWidget(framing);

    InspectorSection* opacity = inspectorSection(QStringLiteral("Clip opacity"), half);
    opacity->content()->addWidget(InspectorFields::adjustable(
        QStringLiteral("Opacity"), m_session.video(m_id, &VideoClip::opacity, 1.0), 0, 1, opacity));
    m_blend = picker(QStringLiteral("Track blend"), opacity);
    for (const VideoBlendMode mode : allCases<VideoBlendMode>())
        m_blend->addItem(title(mode), rawValue(mode));
    // The clip is looked up at the moment of choice, because the track picker below may have moved
    // it to another track since the page was built. The blend mode is written to the track the
    // clip is on now; a missing clip or an unreadable item value writes nothing.
    connect(m_blend, &QComboBox::activated, this, [this](int index) {
        const std::optional<VideoClip> now = clip();
        const std::optional<VideoBlendMode> mode = fromRaw<VideoBlendMode>(m_blend->itemData(index).toString());
        if (now && mode)
            m_session.trackValue(now->trackID, &VideoTimelineTrack::blendMode).setValue(*mode);
    });
    opacity->content()->addWidget(m_blend->parentWidget());
    opacity->content()->addWidget(note(QStringLiteral("Screen hides black in light leaks; Multiply hides white. Soft "
                                                      "light works well for textures. Blend applies to this video "
                                                      "track."),
                                       opacity));
    stack->addWidget(opacity);

    m_transform = new DisclosureGroup(QStringLiteral("All-format layer transform"), half);
    struct Slider {
        QString label;
        double VideoClip::*field;
        double minimum;
        double maximum;
    };
    // One entry makes one slider: the member pointer picks the clip field that is both read and
    // written. A Rotation entry, for example, binds VideoClip::rotation between -180 and 180.
    // These values sit on the clip itself, so they apply in every format, unlike the framing
    // above.
    for (const Slider& s : {Slider{QStringLiteral("Scale"), &VideoClip::scale, 0.1, 3},
                            Slider{QStringLiteral("Position X"), &VideoClip::offsetX, -1, 1},
                            Slider{QStringLiteral("Position Y"), &VideoClip::offsetY, -1, 1},
                            Slider{QStringLiteral("Rotation"), &VideoClip::rotation, -180, 180}})
        m_transform->content()->addWidget(InspectorFields::adjustable(
            s.label, m_session.video(m_id, s.field), s.minimum, s.maximum, m_transform));
    stack->addWidget(m_transform);

    m_timing = new DisclosureGroup(QStringLiteral("Timing and track"), half);
    m_timing->content()->addWidget(InspectorFields::numeric(QStringLiteral("Start on timeline"),
                                                            m_session.video(m_id, &VideoClip::position), m_timing));
    m_timing->content()->addWidget(
        InspectorFields::numeric(QStringLiteral("Source in"), m_session.video(m_id, &VideoClip::inPoint), m_timing));
    m_timing->content()->addWidget(
        InspectorFields::numeric(QStringLiteral("Source out"), m_session.video(m_id, &VideoClip::outPoint), m_timing));
    m_track = picker(QStringLiteral("Video track"), m_timing);
    // The picker's index is looked up in m_trackIDs, so that list must stay in the order of the
    // picker's entries; refresh() passes both to showTracks() together. The range check rejects -1
    // and an index beyond the list.
    connect(m_track, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_trackIDs.size())
            m_session.video(m_id, &VideoClip::trackID).setValue(m_trackIDs[index]);
    });
    m_timing->content()->addWidget(m_track->parentWidget());
    stack->addWidget(m_timing);
    return half;
}

QWidget* VideoClipInspectorPage::buildFraming(QWidget* parent)
{
    auto* controls = new QWidget(parent);
    QVBoxLayout* stack = column(controls, 11);
    VideoTimelineEditorSession* session = &m_session;
    const QUuid id = m_id;
    // Every read and write follows the format chosen at that moment.
    const auto field = [this](auto VideoFraming::*key) {
        using T = std::remove_reference_t<decltype(std::declval<VideoFraming>().*key)>;
        // T is the type of the chosen member, so one lambda makes a bool binding for fill and
        // bindings of the right type for panX and panY. Without an edited format a read gives the
        // member's value in a default VideoFraming, and a write is dropped.
        return EditorBinding<T>{[this, key] {
                                    const std::optional<QString> output = profileID();
                                    return output ? m_session.framing(m_id, *output, key).value() : VideoFraming().*key;
                                },
                                [this, key](const T& value) {
                                    if (const std::optional<QString> output = profileID())
                                        m_session.framing(m_id, *output, key).setValue(value);
                                }};
    };

    std::tie(m_fit, m_fill) = segments(QStringLiteral("Fit mode"), QStringLiteral("Fit (conform)"),
                                       QStringLiteral("Fill"), controls, stack);
    // Both handlers keep a copy of this binding, since the local ends with the function. The
    // format is still resolved on the click, inside the binding.
    const EditorBinding<bool> fill = field(&VideoFraming::fill);
    connect(m_fit, &QPushButton::clicked, this, [fill] { fill.setValue(false); });
    connect(m_fill, &QPushButton::clicked, this, [fill] { fill.setValue(true); });

    // The pad and the zoom slider work on a whole VideoFraming instead of one member, so they
    // share this binding. It has the same fallback as the field bindings: default framing on read,
    // no write without a format.
    const FramingControlBinding frame{[session, id, this] {
                                          const std::optional<QString> output = profileID();
                                          return output ? session->frameBinding(id, *output).get() : VideoFraming();
                                      },
                                      [session, id, this](const VideoFraming& value) {
                                          if (const std::optional<QString> output = profileID())
                                              session->frameBinding(id, *output).set(value);
                                      }};
    // Brackets a drag on the pad or slider with beginFraming() and endFraming(). The end is passed
    // on without asking for a format, so an edit that was begun is still closed if the format has
    // gone away in the meantime.
    const auto onEditing = [session, id, this](bool editing) {
        if (!editing) {
            session->endFraming();
            return;
        }
        if (const std::optional<QString> output = profileID())
            session->beginFraming(id, *output);
    };
    m_pad = new FramingPositionPad(frame, onEditing, controls);
    stack->addWidget(m_pad);
    m_zoom = new FramingZoomSlider(frame, onEditing, controls);
    stack->addWidget(m_zoom);
    // The clip's framing keyframes fill this place.
    m_keyframes = place(QStringLiteral("reframeKeyframes"), controls);
    stack->addWidget(m_keyframes);
    stack->addWidget(InspectorFields::positionField(QStringLiteral("Horizontal"), field(&VideoFraming::panX), controls));
    stack->addWidget(InspectorFields::positionField(QStringLiteral("Vertical"), field(&VideoFraming::panY), controls));
    // Made without text: the label and the note below depend on the design and the edited format,
    // and refresh() sets both from framingReset().
    m_resetFraming = smallButton({}, controls);
    connect(m_resetFraming, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> output = profileID())
            m_session.resetFraming(m_id, *output);
    });
    stack->addWidget(m_resetFraming, 0, Qt::AlignLeft);
    m_framingNote = note({}, controls);
    stack->addWidget(m_framingNote);
    return controls;
}

void VideoClipInspectorPage::refresh()
{
    const std::optional<VideoClip> now = clip();
    // The clip has been removed. The widgets keep their last state, because nothing below can be
    // computed without it.
    if (!now)
        return;
    const VideoDesign& design = m_session.design();
    const bool frozen = now->freezeDuration.has_value();
    // A clip with a freeze duration is a still, so its length is shown in place of the speed
    // controls. Exactly one of the two rows is visible.
    m_freeze->setVisible(frozen);
    m_speed->setVisible(!frozen);
    if (frozen)
        m_freezeText->setText(ClipInspectorRows::freezeText(now->duration()));
    const std::optional<VideoAudioClip> companion = ClipInspectorRows::companionAudio(design, *now);
    // The companion is searched for on each refresh, as edits may add, replace or remove it. The
    // inspector must be given its source and binding before it is refreshed. With no companion it
    // keeps the old source but is hidden.
    if (companion) {
        m_companion->setSource(companion->source,
                               m_session.audio(companion->id, &VideoAudioClip::sourceChannels));
        m_companion->refresh();
    }
    m_companion->setVisible(companion.has_value());
    m_separate->setVisible(ClipInspectorRows::separateAudioShown(*now));

    const bool effects = ClipInspectorRows::effectsHalfShown(m_session.inspectorPage());
    // Going from Effects to Edit, the first call has no effect because Effects is still the
    // checked button; checking Edit then releases it. The pair ends up right in either direction.
    check(m_effects, effects);
    check(m_edit, !effects);
    m_effectsHalf->setVisible(effects);
    m_editHalf->setVisible(!effects);
    m_projectColor->setVisible(ClipInspectorRows::projectColorShown(design));

    const std::optional<QString> output = profileID();
    m_framing->setVisible(output.has_value());
    // The profile id is dereferenced here, so this part must be skipped without a format. The old
    // texts and positions left behind are not seen, as the whole framing widget is hidden.
    if (output) {
        const bool filled = m_session.framing(m_id, *output, &VideoFraming::fill).value();
        check(m_fill, filled);
        check(m_fit, !filled);
        m_zoom->refresh();
        m_pad->update();
        const ClipInspectorRows::FramingReset reset = ClipInspectorRows::framingReset(design, output);
        m_resetFraming->setText(reset.label);
        m_framingNote->setText(reset.note);
    }

    // Stays normal if the design has no track with the clip's track id.
    VideoBlendMode blend = VideoBlendMode::normal;
    for (const VideoTimelineTrack& track : design.tracks)
        if (track.id == now->trackID)
            blend = track.blendMode;
    {
        // Keeps this programmatic change silent. The choice is found by raw value and not by
        // position, so the order of the modes does not matter.
        const QSignalBlocker quiet(m_blend);
        m_blend->setCurrentIndex(m_blend->findData(rawValue(blend)));
    }
    // Passes the picker and m_trackIDs in one call, so that an index chosen later still leads to
    // the track shown at that place.
    ClipInspectorParts::showTracks(m_track, m_trackIDs, ClipInspectorRows::trackChoices(design, VideoTrackKind::video),
                                   now->trackID);
}
