/*
 * Decides whether a hook can be previewed and, if not, which sentence the sheet shows; it also
 * turns a prepared hook's titles back into text. requirement() works from the project down to the
 * chosen clip, then to the background or the speech, and returns the message of the first failing
 * check, so later checks can rely on earlier ones. No value means nothing is missing.
 */
#include "hooks/CreatorHooks.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace CreatorHooks {

namespace {

// Big Words listens to the clip's speech; a clip that cannot give any stops here.
std::optional<QString> speechRequirement(const VideoClip& clip, const VideoDesign& design, bool loadingLanguages,
                                         bool speechAvailable, bool hasLanguages)
{
    if (clip.freezeDuration)
        return QStringLiteral("Big Words needs a moving video with speech. Choose another clip.");
    if (clip.hasSourceAudio == false)
        return QStringLiteral("This video has no source audio. Choose a video with recorded speech.");
    // A channel list that is set but empty blocks the hook. An unset list passes, and so does a
    // companion id that matches no audio clip.
    if (clip.companionAudioID && clip.linkedAV) {
        const auto sound = std::find_if(design.audio.cbegin(), design.audio.cend(),
                                        [&](const VideoAudioClip& audio) { return audio.id == *clip.companionAudioID; });
        if (sound != design.audio.cend() && sound->sourceChannels && sound->sourceChannels->isEmpty())
            return QStringLiteral("Enable a speech channel in this clip\u2019s audio inspector first.");
    }
    if (!speechAvailable)
        return QStringLiteral(
            "Big Words requires local speech transcription with the on-device speech model installed.");
    // Tested before the language list, which is still empty while loading and would otherwise
    // report that no languages exist.
    if (loadingLanguages)
        return QStringLiteral("Checking available speech languages\u2026");
    if (hasLanguages)
        return std::nullopt;
    return QStringLiteral(
        "No local speech languages are available on this computer. Big Words cannot transcribe this clip yet.");
}

} // namespace

std::optional<QString> requirement(CreatorHook kind, const VideoDesign& design, const std::optional<QUuid>& clipID,
                                   double at, bool hasBackground, bool loadingLanguages, bool speechAvailable,
                                   bool hasLanguages)
{
    if (!existingItems(design).isEmpty())
        return existingMessage();
    // With no clip id the result is the end iterator, so the test below covers both no choice and
    // an id that is gone, before anything is dereferenced.
    const auto found = clipID ? std::find_if(design.clips.cbegin(), design.clips.cend(),
                                             [&](const VideoClip& clip) { return clip.id == *clipID; })
                              : design.clips.cend();
    if (found == design.clips.cend() || found->source.isHookStillImage())
        return QStringLiteral("Choose the video clip you want this hook to use.");
    const VideoClip& clip = *found;
    try {
        clip.source.resolve();
    } catch (const VideoEditorError&) {
        return QStringLiteral("This video is missing. Relink it before creating a hook.");
    }
    // The span is half open: a clip at 2 s lasting 3 s accepts 2 up to, but not including, 5. NaN
    // needs the finite test, because both comparisons would let it through.
    if (!std::isfinite(at) || at < clip.position || at >= clip.position + clip.duration())
        return QStringLiteral("Move the playhead inside this clip, or choose Use clip start.");
    if (kind != CreatorHook::bigWords) {
        if (hasBackground)
            return std::nullopt;
        return QStringLiteral("Choose a background image or video before previewing this hook.");
    }
    return speechRequirement(clip, design, loadingLanguages, speechAvailable, hasLanguages);
}

QString detectedWords(const std::optional<CreatorHookResult>& result)
{
    if (!result)
        return {};
    QList<VideoTitle> titles;
    for (const VideoTitle& title : result->after.titles) {
        // Titles that were in the project before the hook are not among its items and stay out of
        // the text.
        if (result->items.contains(VideoTimelineSelection::title(title.id)))
            titles << title;
    }
    // Stored order need not be time order; the stable sort keeps stored order for titles that
    // start together.
    std::stable_sort(titles.begin(), titles.end(),
                     [](const VideoTitle& a, const VideoTitle& b) { return a.start < b.start; });
    QStringList words;
    for (const VideoTitle& title : std::as_const(titles))
        words << title.text;
    return words.join(QLatin1Char(' '));
}

} // namespace CreatorHooks
