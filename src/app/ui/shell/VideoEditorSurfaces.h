#pragma once

#include "library/ui/CreationEditorSurfaces.h"

// The application's editor widgets: the video editor screen for a video creation, the graphic
// designer for a graphic one; the post editor as the library's standard surfaces make it.
class VideoEditorSurfaces final : public CreationEditorSurfaces {
public:
    QWidget* videoEditor(const VideoEditorSetup& setup, QWidget* parent) override;
    QWidget* graphicEditor(const GraphicEditorSetup& setup, QWidget* parent) override;
    PostDraftEditor* postEditor(const PostEditorSetup& setup, QWidget* parent) override;

    static VideoEditorSurfaces& shared();
};
