/*
 * Builds the inspector page for one track and keeps its heading and blend picker in step with the
 * design. The constructor branches on the track kind, so a page holds either the video controls or
 * the audio controls, and the members of the other branch stay null. Edits go out through bindings
 * made for the track's id; refresh() finds the track again by that id.
 */
#include "inspector/ui/TrackInspectorPage.h"

#include "inspector/ui/AudioEffectRack.h"
#include "inspector/ui/ClipInspectorParts.h"
#include "inspector/ui/VideoEffectRack.h"
#include "inspector/ui/VisualEffects.h"

#include "editor/VideoTimelineEditorSession.h"
#include "model/VideoBlendMode.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

void TrackInspectorPage::registerPage(InspectorPageTable& pages)
{
    pages.insert(InspectorPageKind::track, [](InspectorPanel& panel, QWidget* parent) -> QWidget* {
        // With no track selected the factory yields null instead of a page. Otherwise the page
        // keeps the id and is laid out for the kind the track has now.
        const std::optional<VideoTimelineTrack> track = panel.session().selectedTrack();
        return track ? new TrackInspectorPage(panel.session(), track->id, track->kind, parent) : nullptr;
    });
}

TrackInspectorPage::TrackInspectorPage(VideoTimelineEditorSession& session, const QUuid& trackID,
                                       VideoTrackKind kind, QWidget* parent)
    : InspectorControl(parent), m_session(session), m_id(trackID)
{
    QVBoxLayout* stack = ClipInspectorParts::column(this, 14);
    m_heading = ClipInspectorParts::headline(this);
    stack->addWidget(m_heading);
    stack->addWidget(ClipInspectorParts::note(QStringLiteral("Effects for this whole track"), this));

    if (kind == VideoTrackKind::video) {
        m_opacity = InspectorFields::adjustable(QStringLiteral("Track opacity"),
                                                session.trackValue(trackID, &VideoTimelineTrack::opacity, 1.0), 0, 1,
                                                this);
        stack->addWidget(m_opacity);
        m_blend = ClipInspectorParts::picker(QStringLiteral("Blend mode"), this);
        for (const VideoBlendMode mode : allCases<VideoBlendMode>())
            m_blend->addItem(title(mode), rawValue(mode));
        // activated comes from a user's choice, not from setCurrentIndex(), so refresh() cannot
        // cause a write here.
        connect(m_blend, &QComboBox::activated, this, [this](int index) {
            if (const std::optional<VideoBlendMode> mode = fromRaw<VideoBlendMode>(m_blend->itemData(index).toString()))
                m_session.trackValue(m_id, &VideoTimelineTrack::blendMode, VideoBlendMode::normal).setValue(*mode);
        });
        // picker() returns the combo box inside a wrapper, and it is the wrapper that belongs in
        // the layout.
        stack->addWidget(m_blend->parentWidget());
        m_videoRack = visualEffects(
            session, session.trackValue(trackID, &VideoTimelineTrack::videoEffects, VideoVisualEffects{}), this);
        stack->addWidget(m_videoRack);
    } else {
        m_audioRack = new AudioEffectRack(
            session.trackValue(trackID, &VideoTimelineTrack::audioEffects, VideoAudioEffects{}), false, this);
        stack->addWidget(m_audioRack);
        m_level = InspectorFields::gainControl(QStringLiteral("Track level"),
                                               session.trackValue(trackID, &VideoTimelineTrack::gain, 1.0), this);
        stack->addWidget(m_level);
        m_balance = InspectorFields::adjustable(QStringLiteral("Balance · L / R"),
                                                session.trackValue(trackID, &VideoTimelineTrack::pan, 0.0), -1, 1,
                                                this);
        stack->addWidget(m_balance);
    }
    refresh();
}

void TrackInspectorPage::refresh()
{
    // When no track has this id any more, the page keeps what it last showed.
    for (const VideoTimelineTrack& track : m_session.design().tracks) {
        if (track.id != m_id)
            continue;
        m_heading->setText(track.name);
        // Null on an audio page.
        if (m_blend) {
            // findData() gives -1 for a value not in the list, which leaves the picker without a
            // selection.
            const QSignalBlocker quiet(m_blend);
            m_blend->setCurrentIndex(m_blend->findData(rawValue(track.blendMode)));
        }
        return;
    }
}
