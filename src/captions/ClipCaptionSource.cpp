/*
 * Finds the clip behind a timeline selection and groups its recognised words into caption phrases.
 * The first step copies the clip's span, position, speed and channels out of the design, so the
 * second works from those numbers alone. Words come in as source seconds counted from the in point
 * and leave as phrases in timeline seconds.
 */
#include "captions/ClipCaptionSource.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

ClipCaptionSource ClipCaptionSource::selected(const VideoTimelineSelection& item, const VideoDesign& design)
{
    switch (item.kind) {
    case VideoTimelineSelection::Kind::audio: {
        for (const VideoAudioClip& clip : design.audio) {
            if (clip.id == item.id)
                return {item, clip.source, clip.inPoint, clip.outPoint, clip.position, clip.speed,
                        clip.sourceChannels};
        }
        throw VideoEditorError(QStringLiteral("This audio clip is no longer in the timeline."));
    }
    case VideoTimelineSelection::Kind::video: {
        for (const VideoClip& clip : design.clips) {
            if (clip.id != item.id)
                continue;
            // Leaving the loop sends a freeze frame to the same throw as an id that is not found.
            if (clip.freezeDuration)
                break;
            std::optional<QList<EmbeddedAudioChannel>> channels;
            // The channel choice of a linked clip lives on its companion audio clip. When there is
            // no companion, the list stays absent, which stands for every channel.
            if (clip.linkedAV && clip.companionAudioID) {
                for (const VideoAudioClip& audio : design.audio) {
                    if (audio.id == *clip.companionAudioID) {
                        channels = audio.sourceChannels;
                        break;
                    }
                }
            }
            return {item, clip.source, clip.inPoint, clip.outPoint, clip.position, clip.speed, channels};
        }
        throw VideoEditorError(QStringLiteral("Choose a moving video or audio clip to caption."));
    }
    case VideoTimelineSelection::Kind::title:
    case VideoTimelineSelection::Kind::graphic:
        break;
    }
    throw VideoEditorError(QStringLiteral("Select a video or audio clip first."));
}

QList<CaptionCue> ClipCaptionSource::timelineCues(const QList<CaptionCue>& words, int wordsPerCaption) const
{
    constexpr double closedGap = 0.12; // timeline seconds
    constexpr double pause = 0.65;     // source seconds
    const double span = end - start;

    QList<CaptionCue> sorted;
    for (const CaptionCue& word : words) {
        // A word may still begin before 0 or end past the span here; flush trims the phrase
        // instead.
        if (std::isfinite(word.start) && std::isfinite(word.end) && word.start < word.end && word.start < span
            && !word.text.trimmed().isEmpty())
            sorted.append(word);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CaptionCue& a, const CaptionCue& b) { return a.start < b.start; });

    QList<CaptionCue> phrases;
    QList<CaptionCue> phrase;
    const auto flush = [&] {
        if (phrase.isEmpty())
            return;
        const double a = std::max(phrase.first().start, 0.0);
        const double b = std::min(phrase.last().end, span);
        // With position 10, speed 2 and a span of 6, a phrase from 1 to 7 is cut to 1 to 6 and
        // lands at 10.5 to 13.
        if (a < b) {
            QStringList texts;
            for (const CaptionCue& word : phrase)
                texts.append(word.text);
            phrases.append({position + a / speed, position + b / speed, texts.join(u' ')});
        }
        phrase.clear();
    };

    for (qsizetype i = 0; i < sorted.size(); ++i) {
        CaptionCue word = sorted[i];
        if (i + 1 < sorted.size()) {
            // Dividing by speed measures the gap as the viewer sees it: 0.2 source seconds close
            // at speed 2 (0.1) but stay open at speed 1.
            const double gap = (sorted[i + 1].start - word.end) / speed;
            if (gap > 0 && gap <= closedGap)
                word.end = sorted[i + 1].start;
        }
        if (!phrase.isEmpty() && word.start - phrase.last().end > pause)
            flush();
        phrase.append(word);
        const bool sentenceEnd = word.text.endsWith(u'.') || word.text.endsWith(u'!') || word.text.endsWith(u'?');
        // A limit below 1 gives each word its own phrase.
        if (wordsPerCaption < 1 || phrase.size() >= wordsPerCaption || sentenceEnd)
            flush();
    }
    flush();
    return phrases;
}
