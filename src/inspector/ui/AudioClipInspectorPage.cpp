/*
 * Builds the inspector column of one audio clip and keeps its pickers in step with the design. The
 * page holds the session and the clip's id, not the clip, so each read looks the clip up again and
 * each edit goes through a session binding. The constructor creates the widgets once and ends with
 * refresh(), which fills in the role, the source channels and the track list.
 */
#include "inspector/ui/AudioClipInspectorPage.h"

#include "inspector/ClipInspectorRows.h"
#include "inspector/ui/AudioEffectRack.h"
#include "inspector/ui/ClipInspectorHeader.h"
#include "inspector/ui/ClipInspectorParts.h"
#include "inspector/ui/ClipSpeedRow.h"
#include "inspector/ui/InspectorPanel.h"
#include "inspector/ui/SourceAudioInspector.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/DisclosureGroup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClipInspectorParts;

// Returns null when no audio clip is selected, so the caller must handle having no page.
QWidget* AudioClipInspectorPage::make(InspectorPanel& panel, QWidget* parent)
{
    const std::optional<VideoAudioClip> clip = panel.session().selectedAudio();
    return clip ? new AudioClipInspectorPage(panel.session(), clip->id, parent) : nullptr;
}

// The session is kept by reference and must outlive the page and its callbacks.
AudioClipInspectorPage::AudioClipInspectorPage(VideoTimelineEditorSession& session, const QUuid& clipID,
                                               QWidget* parent)
    : InspectorControl(parent), m_session(session), m_id(clipID)
{
    QVBoxLayout* stack = column(this, 14);
    m_header = new ClipInspectorHeader(session, VideoTimelineSelection::audio(clipID), this);
    stack->addWidget(m_header);
    // A pointer lets the callback below capture the session by value without copying the session
    // itself.
    VideoTimelineEditorSession* s = &session;
    m_speed = new ClipSpeedRow(
        session,
        [s, clipID] {
            // Searched by id on each call, so the row sees the current speed and duration and
            // holds no reference into the clip list. A clip that is gone gives a default Timing.
            for (const VideoAudioClip& clip : s->design().audio)
                if (clip.id == clipID)
                    return ClipSpeedRow::Timing{clip.speed, clip.duration()};
            return ClipSpeedRow::Timing{};
        },
        this);
    stack->addWidget(m_speed);
    // Stays a default reference if the clip isn't found.
    VideoMediaReference source;
    for (const VideoAudioClip& clip : session.design().audio)
        if (clip.id == clipID)
            source = clip.source;
    m_channels = new SourceAudioInspector(source, session.audio(clipID, &VideoAudioClip::sourceChannels), this);
    stack->addWidget(m_channels);
    m_rack = new AudioEffectRack(session.audio(clipID, &VideoAudioClip::audioEffects), false, this);
    stack->addWidget(m_rack);

    stack->addWidget(InspectorFields::gainControl(QStringLiteral("Clip level"),
                                                  session.audio(clipID, &VideoAudioClip::gain, 1.0), this));
    auto* fades = new QHBoxLayout;
    fades->setSpacing(12);
    fades->addWidget(InspectorFields::numeric(QStringLiteral("Fade in"), session.audio(clipID, &VideoAudioClip::fadeIn),
                                              this));
    fades->addWidget(InspectorFields::numeric(QStringLiteral("Out"), session.audio(clipID, &VideoAudioClip::fadeOut),
                                              this));
    stack->addLayout(fades);

    m_role = picker(QStringLiteral("Role"), this);
    // The raw value is both the label and the item data. The handler below turns the data back
    // into a role, and refresh() finds the item by it, so neither depends on the item order.
    for (const VideoAudioRole role : allCases<VideoAudioRole>())
        m_role->addItem(rawValue(role), rawValue(role));
    // QComboBox::activated comes from a user's choice, not from setCurrentIndex(), so showing a
    // role doesn't write it back.
    connect(m_role, &QComboBox::activated, this, [this](int index) {
        if (const std::optional<VideoAudioRole> role = fromRaw<VideoAudioRole>(m_role->itemData(index).toString()))
            m_session.audio(m_id, &VideoAudioClip::role).setValue(*role);
    });
    stack->addWidget(m_role->parentWidget());

    m_timing = new DisclosureGroup(QStringLiteral("Timing and source"), this);
    QPushButton* relink = smallButton(QStringLiteral("Relink audio…"), m_timing);
    connect(relink, &QPushButton::clicked, this, [this] { m_session.editorImport().relinkAudio(m_id); });
    m_timing->content()->addWidget(relink, 0, Qt::AlignLeft);
    m_timing->content()->addWidget(InspectorFields::numeric(
        QStringLiteral("Start on timeline"), session.audio(clipID, &VideoAudioClip::position), m_timing));
    m_timing->content()->addWidget(
        InspectorFields::numeric(QStringLiteral("Source in"), session.audio(clipID, &VideoAudioClip::inPoint), m_timing));
    m_timing->content()->addWidget(InspectorFields::numeric(
        QStringLiteral("Source out"), session.audio(clipID, &VideoAudioClip::outPoint), m_timing));
    m_track = picker(QStringLiteral("Audio track"), m_timing);
    // The picked index is looked up in m_trackIDs, which must list the same tracks in the same
    // order as the picker. The range check also covers an index of -1.
    connect(m_track, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_trackIDs.size())
            m_session.audio(m_id, &VideoAudioClip::trackID).setValue(m_trackIDs[index]);
    });
    m_timing->content()->addWidget(m_track->parentWidget());
    stack->addWidget(m_timing);
    // Comes last because it uses the role picker, the channel view and the track picker created
    // above.
    refresh();
}

void AudioClipInspectorPage::refresh()
{
    // If the clip is no longer in the design, nothing matches and the page keeps what it last
    // showed.
    for (const VideoAudioClip& clip : m_session.design().audio) {
        if (clip.id != m_id)
            continue;
        {
            // Keeps listeners of the picker quiet while the index is set from the design. A role
            // without an item gives -1 from findData(), which leaves the picker with no selection.
            const QSignalBlocker quiet(m_role);
            m_role->setCurrentIndex(m_role->findData(rawValue(clip.role)));
        }
        // The clip's source may have changed since construction, so the view gets the current
        // source and a new binding before it is refreshed.
        m_channels->setSource(clip.source, m_session.audio(m_id, &VideoAudioClip::sourceChannels));
        m_channels->refresh();
        // m_trackIDs is passed along with the picker because the activated handler maps picked
        // indexes through it.
        ClipInspectorParts::showTracks(m_track, m_trackIDs,
                                       ClipInspectorRows::trackChoices(m_session.design(), VideoTrackKind::audio),
                                       clip.trackID);
        return;
    }
}
