/*
 * Builds a VideoEffectRack over one effects binding and ties it to the editor session: white
 * balance requests go from the rack to the session, and the session's analysing slot is passed
 * back on each state change.
 */
#include "inspector/ui/VisualEffects.h"

#include "inspector/ui/VideoEffectRack.h"

#include "editor/VideoTimelineEditorSession.h"
#include "editor/VideoEditorImport.h"

#include <QPointer>

VideoEffectRack* visualEffects(VideoTimelineEditorSession& session, EditorBinding<VideoVisualEffects> effects,
                               QWidget* parent, ColorWheelsEditorFactory wheels, std::optional<QUuid> trackID)
{
    // The rack keeps the white balance callback, so it holds the session weakly and a call made
    // after the session is gone does nothing.
    QPointer<VideoTimelineEditorSession> owner(&session);
    auto* rack = new VideoEffectRack(
        effects, false,
        [owner, effects, trackID](const QUuid& slotID) {
            if (owner)
                owner->autoWhiteBalance(slotID, effects, trackID);
        },
        session.analyzingSlotID(), parent);
    rack->setFileDialogs(session.editorImport().fileDialogs());
    if (wheels)
        rack->setColorWheelsEditorFactory(std::move(wheels));
    QObject::connect(&session, &VideoTimelineEditorSession::stateChanged, rack,
                     [rack, owner] {
                         if (owner)
                             rack->setAnalyzingSlotID(owner->analyzingSlotID());
                     });
    return rack;
}
