#pragma once

class Pasteboard;
class QWidget;
class VideoEditorControllerInterface;
class VideoTimelineEditorSession;

// The editor's timeline pane: the timeline panel bound to the session's tool, project, selections
// and track keys, following the controller's playhead and the output the viewer edits. Copies go to
// the pasteboard (by default the desktop's clipboard).
QWidget* makeEditorTimelinePane(VideoTimelineEditorSession& session, VideoEditorControllerInterface& controller,
                                QWidget* parent, Pasteboard* pasteboard = nullptr);
