/*
 * Works out what the clip pages display: button texts, whether a row appears, the companion audio
 * clip and the entries of the track picker. Nothing is kept between calls, so a page has to ask
 * again after the clip or design changes.
 */
#include "inspector/ClipInspectorRows.h"

#include "model/ClipTiming.h"

#include <exception>

namespace ClipInspectorRows {

QString speedText(double speed, double duration)
{
    // asprintf formats in the C locale, so the decimal point stays a point here, while freezeText
    // follows its locale argument.
    return ClipTiming::label(speed) + QStringLiteral(" · ") + QString::asprintf("%.2f", duration) + QStringLiteral("s");
}

QString freezeText(double duration, const QLocale& locale)
{
    return QStringLiteral("Freeze frame · ") + locale.toString(duration, 'f', 2) + QStringLiteral("s");
}

bool separateAudioShown(const VideoClip& clip)
{
    // An empty hasSourceAudio counts as present: the row is hidden only once the value is known to
    // be false.
    return clip.sourceAudioEnabled && clip.hasSourceAudio.value_or(true);
}

bool effectsHalfShown(const QString& inspectorPage)
{
    return inspectorPage == QStringLiteral("Effects");
}

bool projectColorShown(const VideoDesign& design)
{
    return !(design.brightness == 0 && design.contrast == 1 && design.saturation == 1);
}

bool sourceMissing(const VideoMediaReference& source)
{
    // Only whether resolve() throws matters; its result is dropped.
    try {
        source.resolve();
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

std::optional<VideoAudioClip> companionAudio(const VideoDesign& design, const VideoClip& clip)
{
    if (!clip.companionAudioID)
        return std::nullopt;
    // The match is returned as a copy, so editing it leaves the design unchanged. An ID that
    // matches no audio clip gives none.
    for (const VideoAudioClip& audio : design.audio)
        if (audio.id == *clip.companionAudioID)
            return audio;
    return std::nullopt;
}

FramingReset framingReset(const VideoDesign& design, const std::optional<QString>& profileID)
{
    if (design.localEditDestination(profileID))
        return {QStringLiteral("Reset this format"), QStringLiteral("Unlinked: framing changes only this platform.")};
    return {QStringLiteral("Reset linked framing"), QStringLiteral("Framing follows the checked format links.")};
}

QList<TrackChoice> trackChoices(const VideoDesign& design, VideoTrackKind kind)
{
    QList<TrackChoice> choices;
    for (const VideoTimelineTrack& track : design.tracks)
        if (track.kind == kind)
            choices.append({track.name, track.id});
    return choices;
}

} // namespace ClipInspectorRows
