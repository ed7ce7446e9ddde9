#pragma once

#include <QWidget>

class CaptionTimingKeys;
class CaptionTimingPhraseList;
class CaptionTimingPreview;
class CaptionTimingWorkspaceState;
class QLabel;
class QSlider;
class QSplitter;
class QToolButton;
class QPushButton;

// The caption timing window's content: header, phrase list beside the preview with its transport
// and the caption controls' place, the word timing header's and word timeline's places, and the
// footer. The keys act while the window is active.
class CaptionTimingWorkspace final : public QWidget {
    Q_OBJECT
public:
    static constexpr int sliderSteps = 10000;

    explicit CaptionTimingWorkspace(CaptionTimingWorkspaceState& state, QWidget* parent = nullptr);

    CaptionTimingWorkspaceState& state() const { return m_state; }
    CaptionTimingPhraseList* phraseList() const { return m_phrases; }
    CaptionTimingPreview* preview() const { return m_preview; }
    QSplitter* splitter() const { return m_splitter; }
    QLabel* heading() const { return m_heading; }
    QLabel* footer() const { return m_footer; }
    QLabel* positionLabel() const { return m_position; }
    QToolButton* undoButton() const { return m_undo; }
    QToolButton* redoButton() const { return m_redo; }
    QPushButton* returnButton() const { return m_return; }
    QToolButton* previousFrameButton() const { return m_previous; }
    QToolButton* playButton() const { return m_play; }
    QToolButton* nextFrameButton() const { return m_next; }
    QSlider* positionSlider() const { return m_slider; }
    QPushButton* playFromCaptionButton() const { return m_playFromCaption; }
    // The caption and word controls under the transport, and the word timing header and word
    // timeline under the split view; their places stay hidden until they are given.
    void setControls(QWidget* controls);
    void setWordTiming(QWidget* header, QWidget* timeline);
    QWidget* controlsPlace() const { return m_controls; }
    QWidget* wordHeaderPlace() const { return m_wordHeader; }
    QWidget* wordTimelinePlace() const { return m_wordTimeline; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* header();
    QWidget* phrasePane();
    QWidget* transport();
    void refreshTexts();
    void refreshTransport();

    CaptionTimingWorkspaceState& m_state;
    bool m_appeared = false;
    QLabel* m_heading = nullptr;
    QLabel* m_footer = nullptr;
    QLabel* m_position = nullptr;
    QToolButton* m_undo = nullptr;
    QToolButton* m_redo = nullptr;
    QPushButton* m_return = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_next = nullptr;
    QSlider* m_slider = nullptr;
    QPushButton* m_playFromCaption = nullptr;
    CaptionTimingPhraseList* m_phrases = nullptr;
    CaptionTimingPreview* m_preview = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_controlsDivider = nullptr;
    QWidget* m_controls = nullptr;
    QWidget* m_wordHeader = nullptr;
    QWidget* m_wordTimeline = nullptr;
    CaptionTimingKeys* m_keys = nullptr;
};
