#include "inspector/ui/VisualEffects.h"

#include "inspector/ui/VideoEffectRack.h"

#include "editor/VideoTimelineEditorSession.h"
#include "import/VideoEditorImport.h"

#include <QPointer>

VideoEffectRack* visualEffects(VideoTimelineEditorSession& session, EditorBinding<VideoVisualEffects> effects,
                               QWidget* parent, ColorWheelsEditorFactory wheels)
{
    QPointer<VideoTimelineEditorSession> owner(&session);
    auto* rack = new VideoEffectRack(
        effects, false,
        [owner, effects](const QUuid& slotID) {
            if (owner)
                owner->autoWhiteBalance(slotID, effects, std::nullopt);
        },
        session.analyzingSlotID(), parent);
    rack->setFileDialogs(session.editorImport().fileDialogs());
    rack->setColorWheelsEditorFactory(std::move(wheels));
    QObject::connect(&session, &VideoTimelineEditorSession::stateChanged, rack,
                     [rack, owner] {
                         if (owner)
                             rack->setAnalyzingSlotID(owner->analyzingSlotID());
                     });
    return rack;
}
