#pragma once

#include "model/VideoAudioEffects.h"
#include "model/VideoDesign.h"
#include "render/meters/VideoStereoPeak.h"

#include "base/EditorBinding.h"

#include <QObject>
#include <QString>

#include <optional>

// The master strip's behaviour: the master level shown in dB with a draft while the fader is held,
// its commit, the reset to 0 dB and the mute switch, each written once through the design binding.
// changed() follows every change of what the strip shows; refresh() reads the design again.
class MasterMixerStripState final : public QObject {
    Q_OBJECT
public:
    // The fader's range: no boost above 0 dB.
    static constexpr double faderMinimum = -60;
    static constexpr double faderMaximum = 0;

    explicit MasterMixerStripState(EditorBinding<VideoDesign> design, QObject* parent = nullptr);

    const std::optional<double>& draft() const { return m_draft; }
    // The draft when set, otherwise the decibels of the stored master gain.
    double shownDecibels() const;
    // "−∞ dB" at or below -60, else "%.1f dB".
    QString levelText() const;
    bool muted() const;
    EditorBinding<VideoAudioEffects> effects();

    VideoStereoPeak levels() const { return m_levels; }
    VideoStereoPeak held() const { return m_held; }
    void setLevels(VideoStereoPeak levels, VideoStereoPeak held);

    // The fader's callbacks: a preview only moves the draft; a commit stores the value's gain,
    // at most 1, and clears the draft.
    void preview(double decibels);
    void commit(double decibels);
    // Master gain 1, the draft cleared; mute and effects stay.
    void reset();
    void setMuted(bool muted);

    void refresh() { emit changed(); }

signals:
    void changed();

private:
    void write(const VideoDesign& design);

    EditorBinding<VideoDesign> m_design;
    std::optional<double> m_draft;
    VideoStereoPeak m_levels;
    VideoStereoPeak m_held;
};
