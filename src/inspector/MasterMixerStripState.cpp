#include "inspector/MasterMixerStripState.h"

#include "inspector/MixerControls.h"
#include "inspector/MixerGainScale.h"

#include <algorithm>

MasterMixerStripState::MasterMixerStripState(EditorBinding<VideoDesign> design, QObject* parent)
    : QObject(parent), m_design(std::move(design))
{
}

double MasterMixerStripState::shownDecibels() const
{
    return m_draft ? *m_draft : MixerGainScale::decibels(m_design.value().masterGain);
}

QString MasterMixerStripState::levelText() const
{
    return MixerControls::decibelText(shownDecibels(), QStringLiteral("dB"));
}

bool MasterMixerStripState::muted() const { return m_design.value().masterMuted; }

EditorBinding<VideoAudioEffects> MasterMixerStripState::effects()
{
    return {[design = m_design] { return design.value().masterAudioEffects; },
            [this](const VideoAudioEffects& effects) {
                VideoDesign next = m_design.value();
                next.masterAudioEffects = effects;
                write(next);
            }};
}

void MasterMixerStripState::setLevels(VideoStereoPeak levels, VideoStereoPeak held)
{
    if (m_levels == levels && m_held == held)
        return;
    m_levels = levels;
    m_held = held;
    emit changed();
}

void MasterMixerStripState::preview(double decibels)
{
    if (m_draft == decibels)
        return;
    m_draft = decibels;
    emit changed();
}

void MasterMixerStripState::commit(double decibels)
{
    VideoDesign next = m_design.value();
    next.masterGain = std::min(MixerGainScale::gain(decibels), 1.0);
    m_draft.reset();
    write(next);
    emit changed();
}

void MasterMixerStripState::reset()
{
    VideoDesign next = m_design.value();
    next.masterGain = 1;
    m_draft.reset();
    write(next);
    emit changed();
}

void MasterMixerStripState::setMuted(bool muted)
{
    VideoDesign next = m_design.value();
    if (next.masterMuted == muted)
        return;
    next.masterMuted = muted;
    write(next);
    emit changed();
}

void MasterMixerStripState::write(const VideoDesign& design)
{
    if (design == m_design.value())
        return;
    m_design.setValue(design);
}
