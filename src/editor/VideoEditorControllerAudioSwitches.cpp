/*
 * Decides whether an edit touches nothing but sound switches, by copying those values into the
 * last applied design and comparing the result with the new one. If so, mixes are replaced on the
 * existing player items and their meter sources without a rebuild. Every refusal returns false
 * before anything is altered, leaving the edit to the caller.
 */
#include "VideoEditorController.h"

#include <algorithm>

// Edits of the master level and of track mute and solo, applied to the running previews and the
// source-audio override through new audio mixes made from their stored mix inputs.

bool VideoEditorController::updateAudioSwitches(const VideoDesign& design)
{
    if (lastDesign && m_ready && !m_busy) {
        VideoDesign level = *lastDesign;
        level.masterGain = design.masterGain;
        level.masterMuted = design.masterMuted;
        // Equal here means only the master level differs, such as a gain moved from 1 to 0.5, or
        // nothing at all. This path comes before the tests for master effects and ducking, so
        // those don't block a level change.
        if (level == design) {
            applyMasterLevel(design);
            lastDesign = design;
            return true;
        }
    }

    if (design.masterAudioEffects.isActive() || !m_ready || m_busy || !lastDesign)
        return false;
    if (lastDesign->tracks.size() != design.tracks.size())
        return false;
    // Ducking follows the voice-overs, which the stored mixes cannot redo.
    if (design.duckMusic && std::any_of(design.audio.cbegin(), design.audio.cend(), [](const VideoAudioClip& clip) {
            return clip.role == VideoAudioRole::voiceover;
        }))
        return false;
    VideoDesign switched = *lastDesign;
    for (qsizetype i = 0; i < design.tracks.size(); ++i) {
        VideoTimelineTrack& track = switched.tracks[i];
        // Tracks are matched by position, so a reordered list is refused even when only its order
        // changed.
        if (track.id != design.tracks[i].id)
            return false;
        track.muted = design.tracks[i].muted;
        track.solo = design.tracks[i].solo;
    }
    if (switched != design)
        return false;
    // All mixes are checked before the first is applied, so a missing one can't leave some
    // previews switched and others not.
    for (const QString& id : m_players.keys()) {
        if (!previewMixes.contains(id))
            return false;
    }

    for (auto it = m_players.cbegin(); it != m_players.cend(); ++it) {
        const std::shared_ptr<const MediaAudioMix> mix = previewMixes.value(it.key()).mix(design);
        if (const std::shared_ptr<MediaPlayerItem> item = it.value()->currentItem())
            item->setAudioMix(mix);
        const auto meter = meterSources.find(it.key());
        if (meter != meterSources.end())
            *meter = meter->replacingMix(mix);
    }
    if (audioOverrideMix) {
        const std::shared_ptr<const MediaAudioMix> mix = audioOverrideMix->mix(design);
        if (const std::shared_ptr<MediaPlayerItem> item = audioOverride ? audioOverride->currentItem() : nullptr)
            item->setAudioMix(mix);
        if (overrideMeterSource)
            overrideMeterSource = overrideMeterSource->replacingMix(mix);
    }
    // The published meter follows the player that is heard: the override if there is one, else the
    // master.
    if (m_meterSource) {
        const std::shared_ptr<MediaPlayer> heard =
            audioOverride ? audioOverride : m_players.value(masterID.value_or(QString()));
        const std::shared_ptr<MediaPlayerItem> item = heard ? heard->currentItem() : nullptr;
        if (item && item->audioMix())
            setMeterSource(m_meterSource->replacingMix(item->audioMix()));
    }
    lastDesign = design;
    return true;
}
