/*
 * Creates the timeline view and wires it to the session and the controller. Editing state passes
 * through pairs of functions that read from and write to the session, so the view asks for the
 * current value instead of keeping its own. Plain values are copied at creation and then kept
 * current by the signal connections made after it.
 */
#include "editor/ui/EditorTimelinePane.h"

#include "controller/VideoEditorControllerInterface.h"
#include "controller/VideoTimelineEditorQueries.h"
#include "editor/VideoTimelineEditorSession.h"

#include "timeline/ui/VideoTimelineView.h"

#include "platform/pasteboard/SystemPasteboard.h"

#include <memory>

QWidget* makeEditorTimelinePane(VideoTimelineEditorSession& session, VideoEditorControllerInterface& controller,
                                QWidget* parent, Pasteboard* pasteboard)
{
    // Created on the first call and kept until the program ends, so the reference given to a view
    // stays valid. It is shared by the panes that bring no pasteboard.
    static SystemPasteboard systemPasteboard;
    // The functions below capture this pointer, so the session must outlive the timeline.
    VideoTimelineEditorSession* editor = &session;

    VideoTimelineView::Inputs inputs;
    inputs.tool = {[editor] { return editor->tool(); }, [editor](const EditorTool& tool) { editor->setTool(tool); }};
    inputs.design = &session.designBinding();
    inputs.selection = {[editor] { return editor->regionSelection(); },
                        [editor](const auto& selection) { editor->setRegionSelection(selection); }};
    inputs.selectedTitleTrackID = {[editor] { return editor->selectedTitleTrackID(); },
                                   [editor](const auto& id) { editor->setSelectedTitleTrackID(id); }};
    // This, the position and the selected track keys are snapshots; without the connections below
    // they would stay at their first values.
    inputs.activeProfileID = session.editedProfileID();
    inputs.position = controller.position();
    inputs.onSeek = [editor](double time) { editor->onSeek(time); };
    inputs.onScrub = [editor](double time, bool finished) { editor->onScrub(time, finished); };
    inputs.onSelectTrack = [editor](const QUuid& id) {
        // Ordinary tracks arrive as an id and overlay tracks as a ready key; converting the id
        // lets both use the same session call.
        editor->selectTrackHeader(VideoTimelineEditorQueries::trackKey(id));
    };
    inputs.onSelectOverlayTrack = [editor](const QString& key) { editor->selectTrackHeader(key); };
    inputs.onOpenMixer = [editor] { editor->setMixerVisible(true); };
    inputs.onProjectStyle = [editor] { editor->setProjectStyleVisible(true); };
    inputs.onCaptionTiming = [editor] { editor->openCaptionTiming(); };
    inputs.onAutoCaption = [editor](const VideoTimelineSelection& item) { editor->openCaptions(item); };
    inputs.onHook = [editor](CreatorHook kind, const VideoTimelineSelection& item) { editor->openHook(kind, item); };
    inputs.onEditingChanged = [editor](bool editing) { editor->onEditingChanged(editing); };
    inputs.selectedItems = {[editor] { return editor->timelineSelection(); },
                            [editor](const auto& items) { editor->setTimelineSelection(items); }};
    inputs.selectedTrackKeys = session.selectedTrackKeys();

    auto* timeline = new VideoTimelineView(std::move(inputs), pasteboard ? *pasteboard : systemPasteboard, parent);

    // The session reports every change at once; the timeline reacts to the selection only when it moved.
    auto seen = std::make_shared<VideoTimelineEditorSession::Selection>(session.regionSelection());
    // The copies of this function share the last seen selection through the shared pointer. With
    // the timeline as context, the connection ends when the timeline is destroyed.
    QObject::connect(&session, &VideoTimelineEditorSession::stateChanged, timeline, [timeline, editor, seen] {
        timeline->setActiveProfileID(editor->editedProfileID());
        timeline->setSelectedTrackKeys(editor->selectedTrackKeys());
        timeline->syncToolbar();
        if (editor->regionSelection() != *seen) {
            *seen = editor->regionSelection();
            // The seen value is updated first, so a stateChanged raised from inside this call
            // finds no difference and does not repeat it.
            timeline->selectionChanged();
        }
    });
    VideoEditorControllerInterface* playback = &controller;
    QObject::connect(playback, &VideoEditorControllerInterface::positionChanged, timeline,
                     [timeline, playback] { timeline->setPosition(playback->position()); });
    return timeline;
}
