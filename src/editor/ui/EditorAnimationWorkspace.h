#pragma once

#include "model/CreatorMotionCapture.h"

#include <QWidget>

class CreatorMotionControls;
class CreatorMotionKeyStrip;
class EditorTitleGroupMenu;
class EditorWorkspaceSelection;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class VideoTimelineEditorSession;

// The Animation panel: the header with "Animation", the element chooser, the title-group menu,
// "Path guides" and "Back to timeline"; for a chosen element with a span the capture controls (live
// takes or frame-by-frame poses), the scale and rotation sliders with "Delete point" and "Reset
// recording", and the element's key strip; otherwise the request to choose an element. It holds no
// state: everything is read from the session and every intent goes to it. The sections are made once
// and shown or hidden; a playhead move updates the strip and the sliders in place. GUI thread.
class EditorAnimationWorkspace final : public QWidget {
    Q_OBJECT
public:
    explicit EditorAnimationWorkspace(VideoTimelineEditorSession& session, QWidget* parent = nullptr);

    EditorWorkspaceSelection* selection() const { return m_selection; }
    EditorTitleGroupMenu* groupMenu() const { return m_groupMenu; }
    QPushButton* pathGuidesButton() const { return m_pathGuides; }
    QPushButton* backButton() const { return m_back; }
    // The capture, pose and strip sections of a chosen element with a span.
    QWidget* body() const { return m_body; }
    QPushButton* captureButton(CreatorMotionCapture capture) const;
    QWidget* liveSection() const { return m_live; }
    QComboBox* modeBox() const { return m_mode; }
    QLabel* modeHelp() const { return m_modeHelp; }
    QPushButton* recordButton() const { return m_record; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* framesSection() const { return m_frames; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* nextButton() const { return m_next; }
    CreatorMotionControls* controls() const { return m_controls; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* resetButton() const { return m_reset; }
    CreatorMotionKeyStrip* strip() const { return m_strip; }
    // The request shown without a chosen element, or the freeze-frame note.
    QLabel* prompt() const { return m_prompt; }

    // The help under "Record mode".
    static QString modeHelpText(int modeIndex);

    QScrollArea* scrollArea() const { return m_scroll; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    QWidget* buildCaptureColumn(QWidget* parent);
    QWidget* buildPoseColumn(QWidget* parent);
    void sync();
    void syncPosition();

    VideoTimelineEditorSession& m_session;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    EditorWorkspaceSelection* m_selection = nullptr;
    EditorTitleGroupMenu* m_groupMenu = nullptr;
    QPushButton* m_pathGuides = nullptr;
    QPushButton* m_back = nullptr;
    QWidget* m_body = nullptr;
    QButtonGroup* m_capture = nullptr;
    QWidget* m_live = nullptr;
    QComboBox* m_mode = nullptr;
    QLabel* m_modeHelp = nullptr;
    QPushButton* m_record = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_frames = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_next = nullptr;
    CreatorMotionControls* m_controls = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_reset = nullptr;
    CreatorMotionKeyStrip* m_strip = nullptr;
    QLabel* m_prompt = nullptr;
};
