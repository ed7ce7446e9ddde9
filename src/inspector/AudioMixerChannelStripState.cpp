/*
 * Puts drafts in front of a track's gain and pan, so a drag shows on the strip without writing to
 * the track. Previews set a draft, which the readouts prefer over the bound value; commits and
 * reset write through the bindings and give the drafts up. The static functions turn values into
 * texts and positions and use no strip state.
 */
#include "inspector/AudioMixerChannelStripState.h"

#include "inspector/MixerChannelStripActions.h"
#include "inspector/MixerGainScale.h"

#include <cmath>

AudioMixerChannelStripState::AudioMixerChannelStripState(QString name, Bindings bindings, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_bindings(std::move(bindings))
{
}

double AudioMixerChannelStripState::db() const
{
    return m_draftDB ? *m_draftDB : MixerGainScale::decibels(m_bindings.gain.value());
}

double AudioMixerChannelStripState::shownPan() const
{
    return m_draftPan ? *m_draftPan : m_bindings.pan.value();
}

void AudioMixerChannelStripState::previewDB(double decibels)
{
    m_draftDB = decibels;
    emit changed();
}

void AudioMixerChannelStripState::commitDB(double decibels)
{
    MixerChannelStripActions::commitGain(decibels, m_bindings.gain, m_draftDB);
    emit changed();
}

void AudioMixerChannelStripState::previewPan(double pan)
{
    m_draftPan = pan;
    emit changed();
}

void AudioMixerChannelStripState::commitPan(double pan)
{
    // Writes before dropping the draft, so a reader in between sees the draft and not the old pan.
    m_bindings.pan.setValue(pan);
    m_draftPan.reset();
    emit changed();
}

void AudioMixerChannelStripState::reset()
{
    MixerChannelStripActions::reset(m_bindings.gain, m_bindings.pan, m_draftDB, m_draftPan);
    emit changed();
}

void AudioMixerChannelStripState::toggleMuted()
{
    m_bindings.muted.setValue(!m_bindings.muted.value());
    emit changed();
}

void AudioMixerChannelStripState::toggleSolo()
{
    m_bindings.solo.setValue(!m_bindings.solo.value());
    emit changed();
}

QString AudioMixerChannelStripState::panText(double pan)
{
    const double magnitude = std::abs(pan);
    // Written as a negation so that a NaN also reads "Center". A pan of -0.25 gives "L 25".
    if (!(magnitude >= 0.005))
        return QStringLiteral("Center");
    return (pan < 0 ? QStringLiteral("L ") : QStringLiteral("R ")) + QString::number(magnitude * 100, 'f', 0);
}

QString AudioMixerChannelStripState::decibelText(double decibels)
{
    // The negation sends a NaN to the minus infinity text too.
    if (!(decibels > MixerGainScale::minimum))
        return QStringLiteral("\u2212\u221E dB");
    return QString::asprintf("%+.1f dB", decibels);
}

const QList<AudioMixerChannelStripState::ScaleMark>& AudioMixerChannelStripState::scaleMarks()
{
    // Built on the first call and shared afterwards. The texts are fixed and do not follow the
    // scale's constants, so both need changing together.
    static const QList<ScaleMark> marks{
        {MixerGainScale::maximum, QStringLiteral("+9.5")},
        {0, QStringLiteral("0")},
        {-12, QStringLiteral("-12")},
        {-24, QStringLiteral("-24")},
        {-36, QStringLiteral("-36")},
        {-48, QStringLiteral("-48")},
        {MixerGainScale::minimum, QStringLiteral("\u2212\u221E")},
    };
    return marks;
}

double AudioMixerChannelStripState::markY(double decibels, double height)
{
    const double span = MixerGainScale::maximum - MixerGainScale::minimum;
    // At a height of 114 the marks span 100: the maximum lands at 7 and the minimum at 107.
    return (height - 14) * (1 - (decibels - MixerGainScale::minimum) / span) + 7;
}
