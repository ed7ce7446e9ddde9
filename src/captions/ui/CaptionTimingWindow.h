#pragma once

#include "captions/CaptionTimingDocument.h"
#include "captions/CaptionTimingWorkspaceState.h"
#include "editor/CaptionTimingWindowInterface.h"
#include "controller/VideoEditorControllerInterface.h"

#include <QPointer>
#include <QWidget>

class CaptionTimingWorkspace;

// The separate "Caption Timing" window of one editor: it times the captions of one output on a live
// copy of the editor's project and writes every edit straight back. Opening it again only raises
// it; closing pauses playback and drops window, document and controller. GUI thread.
class CaptionTimingWindow final : public CaptionTimingWindowInterface {
    Q_OBJECT
public:
    explicit CaptionTimingWindow(QObject* parent = nullptr);
    ~CaptionTimingWindow() override;

    bool isVisible() const override { return m_visible; }
    std::optional<VideoDesign> documentDesign() const override;
    void setDocumentDesign(const VideoDesign& design) override;
    void open(VideoDesignBinding& design, VideoEditorControllerInterface& controller, const QString& profileID,
              const std::optional<QUuid>& selected, std::function<void(bool)> onHistory) override;
    void close() override;
    void raise() override;

    // The open window and its parts; none while closed.
    QWidget* window() const { return m_window; }
    CaptionTimingWorkspace* workspace() const { return m_workspace; }
    CaptionTimingDocument* document() const { return m_document; }

private:
    class Frame;
    void windowWillClose();

    QPointer<QWidget> m_window;
    CaptionTimingWorkspace* m_workspace = nullptr; // a child of the window
    QPointer<CaptionTimingDocument> m_document;
    QPointer<CaptionTimingWorkspaceState> m_state;
    QPointer<VideoEditorControllerInterface> m_controller;
    bool m_visible = false;
};
