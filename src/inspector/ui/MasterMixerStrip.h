#pragma once

#include "inspector/MasterMixerStripState.h"

#include "base/EditorBinding.h"

#include <QWidget>

class AudioEffectRack;
class MixerLevelMeter;
class MixerParameterSlider;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// The mixer's first strip: the master effect stage, the master output level with its fader, meter
// and scale, mute and a reset to 0 dB. It writes the project only through the design binding;
// refresh() reads it again after any change of the project (undo and redo included).
class MasterMixerStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripWidth = 150;
    static constexpr int padding = 9;
    static constexpr int spacing = 8;
    static constexpr int rackHeight = 94;
    static constexpr int faderRowHeight = 112;

    explicit MasterMixerStrip(EditorBinding<VideoDesign> design, QWidget* parent = nullptr);

    MasterMixerStripState* state() const { return m_state; }
    // The master level and held peak, already scaled by the effective master gain.
    void setLevels(VideoStereoPeak levels, VideoStereoPeak held);
    void refresh();

    // ---- parts, for tests ----
    QLabel* titleLabel() const { return m_title; }
    QScrollArea* rackScroll() const { return m_rackScroll; }
    AudioEffectRack* rack() const { return m_rack; }
    QLabel* timelineLabel() const { return m_timeline; }
    QPushButton* muteButton() const { return m_mute; }
    QToolButton* resetButton() const { return m_reset; }
    MixerParameterSlider* fader() const { return m_fader; }
    MixerLevelMeter* meter() const { return m_meter; }
    QList<QLabel*> scaleLabels() const { return m_scale; }
    QLabel* levelLabel() const { return m_level; }
    QLabel* destinationLabel() const { return m_destination; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();

    MasterMixerStripState* m_state;
    QLabel* m_title;
    QScrollArea* m_rackScroll;
    AudioEffectRack* m_rack;
    QLabel* m_timeline;
    QPushButton* m_mute;
    QToolButton* m_reset;
    MixerParameterSlider* m_fader;
    MixerLevelMeter* m_meter;
    QList<QLabel*> m_scale;
    QLabel* m_level;
    QLabel* m_destination;
};
