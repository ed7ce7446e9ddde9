#pragma once

#include "inspector/AudioMixerChannelStripState.h"

#include "model/VideoAudioEffects.h"
#include "render/meters/VideoStereoPeak.h"

#include "base/EditorBinding.h"

#include <QAbstractButton>
#include <QStaticText>
#include <QUuid>
#include <QWidget>

#include <functional>

class AudioEffectRack;
class MixerChannelTitleLabel;
class MixerLevelMeter;
class MixerParameterSlider;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class VideoTimelineEditorSession;
struct VideoTimelineTrack;

// A mute or solo switch of a channel strip: the letter on a rounded face, black on its colour when
// on, secondary text on a faint face when off.
class MixerChannelSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QSize faceSize{27, 21};

    MixerChannelSwitch(const QString& letter, const QColor& onColor, const QString& label, QWidget* parent = nullptr);

    bool on() const { return m_on; }
    void setOn(bool on);
    QColor faceColor() const;
    QColor letterColor() const;

    QSize sizeHint() const override { return faceSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_onColor;
    bool m_on = false;
};

// The dB marks beside a strip's fader, linear in dB like the fader; the texts are laid out once.
class MixerDecibelScale final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize scaleSize{30, 112};

    explicit MixerDecibelScale(QWidget* parent = nullptr);
    QSize sizeHint() const override { return scaleSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QStaticText> m_texts;
    QFont m_font;
};

// One track's strip of the mixer: the name (inspects the track), the compact audio rack, the pan
// knob, mute and solo, a reset, the fader with its meter and scale, and the dB readout. Fader and
// knob drags are drafts; the track is written on release. refresh() reads the bindings again.
class AudioMixerChannelStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripWidth = 150;
    static constexpr int padding = 9;
    static constexpr int spacing = 6;
    static constexpr int rackHeight = 94;

    AudioMixerChannelStrip(const QString& name, bool selected, EditorBinding<double> gain, EditorBinding<double> pan,
                           EditorBinding<bool> muted, EditorBinding<bool> solo,
                           EditorBinding<VideoAudioEffects> effects, VideoStereoPeak levels, VideoStereoPeak held,
                           std::function<void()> inspect, QWidget* parent = nullptr);

    // The strip of one track over the session's track bindings, with silent meters; its name
    // selects the track so that the inspector shows it.
    static AudioMixerChannelStrip* forTrack(VideoTimelineEditorSession& session, const VideoTimelineTrack& track,
                                            QWidget* parent = nullptr);

    AudioMixerChannelStripState* state() const { return m_state; }
    // The track a strip of forTrack stands for.
    QUuid trackID() const { return m_trackID; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    void setLevels(VideoStereoPeak levels, VideoStereoPeak held);
    void refresh();

    // ---- parts, for tests ----
    QPushButton* nameButton() const { return m_nameButton; }
    AudioEffectRack* rack() const { return m_rack; }
    MixerParameterSlider* knob() const { return m_knob; }
    QLabel* panReadout() const { return m_panReadout; }
    MixerChannelSwitch* muteSwitch() const { return m_mute; }
    MixerChannelSwitch* soloSwitch() const { return m_solo; }
    QToolButton* resetButton() const { return m_reset; }
    MixerParameterSlider* fader() const { return m_fader; }
    MixerLevelMeter* meter() const { return m_meter; }
    QLabel* readout() const { return m_readout; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();

    AudioMixerChannelStripState* m_state;
    bool m_selected;
    QUuid m_trackID;
    QPushButton* m_nameButton;
    AudioEffectRack* m_rack;
    MixerParameterSlider* m_knob;
    QLabel* m_panReadout;
    MixerChannelSwitch* m_mute;
    MixerChannelSwitch* m_solo;
    QToolButton* m_reset;
    MixerParameterSlider* m_fader;
    MixerLevelMeter* m_meter;
    QLabel* m_readout;
};
