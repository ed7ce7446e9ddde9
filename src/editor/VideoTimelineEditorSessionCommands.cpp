#include "editor/VideoTimelineEditorSession.h"

void VideoTimelineEditorSession::splitSelected() {}

void VideoTimelineEditorSession::refreshAudioOutputs() {}

void VideoTimelineEditorSession::selectSelectTool() {}
