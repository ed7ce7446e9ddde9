#pragma once

#include "guided/GuidedEditorSession.h"
#include "guided/ui/GuidedClipControls.h"
#include "guided/ui/GuidedVoiceoverSheet.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class GuidedAudioControls;
class GuidedColorControls;
class GuidedDestinationControls;
class GuidedPreviewMosaic;
class GuidedTextControls;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QToolButton;
class QVBoxLayout;

// The guided editor: the five steps beside one live preview per output, one transport for them,
// a status line and the export of every output. It edits the design only through the binding and
// drives a controller of its own, configured when shown and cancelled when hidden.
class VideoEditorView final : public QWidget {
    Q_OBJECT
public:
    struct Seams {
        // Default: a VideoEditorController.
        GuidedEditorSession::ControllerFactory makeController;
        // Default: the voiceover panel on this computer's microphones.
        GuidedVoiceoverPanelFactory makeVoiceoverPanel;
        // Default: the desktop's open panels.
        std::shared_ptr<FileDialogs> fileDialogs;
        // Default: the RED settings editor.
        GuidedRawSettingsEditorFactory rawSettingsEditor;
    };

    VideoEditorView(VideoDesignBinding& design, QString outputDirectory, GuidedEditorSession::ExportCallback onExport,
                    Seams seams = {}, QWidget* parent = nullptr);
    ~VideoEditorView() override;

    GuidedEditorSession& session() const { return *m_session; }

    // ---- parts, for tests ----
    QSplitter* splitter() const { return m_splitter; }
    QScrollArea* stepsPane() const { return m_stepsPane; }
    QWidget* stepsColumn() const { return m_steps; }
    GuidedDestinationControls* destinationControls() const { return m_destinations; }
    GuidedClipControls* clipControls() const { return m_clips; }
    GuidedTextControls* textControls() const { return m_texts; }
    GuidedAudioControls* audioControls() const { return m_audio; }
    GuidedColorControls* colorControls() const { return m_colors; }
    QComboBox* framingPicker() const { return m_framing; }
    QComboBox* qualityPicker() const { return m_quality; }
    QPushButton* updateButton() const { return m_update; }
    GuidedPreviewMosaic* mosaic() const { return m_mosaic; }
    QToolButton* playButton() const { return m_play; }
    QSlider* transport() const { return m_transport; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* helpLabel() const { return m_help; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* phaseLabel() const { return m_phase; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* exportButton() const { return m_export; }
    // The sheet while it is shown.
    GuidedVoiceoverSheet* voiceoverSheet() const { return m_sheet; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildSteps();
    QWidget* buildPreviews();
    void refresh();
    void refreshTransport();
    void refreshExport();
    void showVoiceSheet();

    Seams m_seams;
    std::unique_ptr<GuidedEditorSession> m_session;
    QSplitter* m_splitter;
    QScrollArea* m_stepsPane = nullptr;
    QWidget* m_steps = nullptr;
    GuidedDestinationControls* m_destinations = nullptr;
    GuidedClipControls* m_clips = nullptr;
    GuidedTextControls* m_texts = nullptr;
    GuidedAudioControls* m_audio = nullptr;
    GuidedColorControls* m_colors = nullptr;
    QComboBox* m_framing = nullptr;
    QComboBox* m_quality = nullptr;
    QPushButton* m_update = nullptr;
    GuidedPreviewMosaic* m_mosaic = nullptr;
    QToolButton* m_play = nullptr;
    QSlider* m_transport = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_help = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_phase = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_export = nullptr;
    QPointer<GuidedVoiceoverSheet> m_sheet;
    bool m_settingTransport = false;
};
