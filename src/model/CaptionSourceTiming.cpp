/*
 * Keeps captions in step with the audio or video clip named by their captionSourceID. That clip's
 * Clock ties timeline time to source time: reconcile uses the clocks before and after an edit to
 * move captions along, visible and effectiveEnd limit a caption to the part its clip covers, and
 * split divides captions where a clip is cut. Both visible and split rely on cropped to cut the
 * words and rescale their timing. Apart from split, which needs no clock, these leave a caption
 * without a valid clock as it is.
 */
#include "CaptionSourceTiming.h"

#include "model/CaptionAnimation.h"
#include "model/VideoDesign.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace CaptionSourceTiming {

namespace {

bool isTied(const VideoTitle& title)
{
    return title.isCaption == true && title.captionSourceID.has_value();
}

// Clocks looked up once per source id.
class ClockCache {
public:
    // The design is held by reference and each clock is read once, so clips must not change while
    // the cache is in use; reconcile writes only to titles.
    explicit ClockCache(const VideoDesign& design) : m_design(design) {}

    const std::optional<Clock>& operator()(const QUuid& sourceID)
    {
        // A clip that is not found is stored as nullopt, so it is searched for only once. The
        // returned reference is good until the next insertion into this cache.
        auto found = m_clocks.find(sourceID);
        if (found == m_clocks.end())
            found = m_clocks.insert(sourceID, clock(sourceID, m_design));
        return *found;
    }

private:
    const VideoDesign& m_design;
    QHash<QUuid, std::optional<Clock>> m_clocks;
};

// The caption's valid clock, if it has one.
std::optional<Clock> validClock(const VideoTitle& title, const VideoDesign& design)
{
    if (!isTied(title))
        return std::nullopt;
    std::optional<Clock> found = clock(*title.captionSourceID, design);
    if (found && !found->valid())
        return std::nullopt;
    return found;
}

// The part of the title's span inside the clip's span on the timeline.
std::pair<double, double> visibleSpan(const VideoTitle& title, const Clock& clock)
{
    // Callers must test that the first value is below the second: a title at 4–8 with a clip at
    // 5–7 gives 5 and 7, but with a clip at 9–12 it gives 9 and 8, no overlap.
    return {std::max(title.start, clock.position), std::min(clock.timelineEnd(), title.end)};
}

VideoTitle emptied(VideoTitle title, double start, double end)
{
    title.text.clear();
    title.captionWords.reset();
    title.start = start;
    title.end = end;
    return title;
}

// One side of a split caption: the caption and each of its variants cut to the span. None when
// neither the caption nor any variant keeps a word.
std::optional<VideoTitle> splitPiece(const VideoTitle& title, double spanStart, double spanEnd,
                                     const std::function<bool(double)>& filter)
{
    const std::optional<VideoTitle> main = cropped(title, spanStart, spanEnd, filter);
    VideoTitle piece = main ? *main : emptied(title, spanStart, spanEnd);
    piece.start = spanStart;
    piece.end = spanEnd;

    bool variantKept = false;
    if (title.variants) {
        QMap<QString, VideoTitle> variants;
        for (auto it = title.variants->cbegin(); it != title.variants->cend(); ++it) {
            VideoTitle version = it.value();
            // Word times are fractions of a span, so each variant is measured against the
            // caption's span, not its own.
            version.start = title.start;
            version.end = title.end;
            if (std::optional<VideoTitle> cut = cropped(version, spanStart, spanEnd, filter)) {
                variants.insert(it.key(), std::move(*cut));
                variantKept = true;
            } else {
                // A variant left without words stays as an empty entry, so its key is not lost
                // from the piece.
                variants.insert(it.key(), emptied(std::move(version), spanStart, spanEnd));
            }
        }
        piece.variants = std::move(variants);
    }

    if (piece.text.isEmpty() && !variantKept)
        return std::nullopt;
    return piece;
}

} // namespace

bool Clock::valid() const
{
    return std::isfinite(start) && std::isfinite(end) && std::isfinite(position) && std::isfinite(speed) && speed > 0
        && position >= 0 && start >= 0 && start < end;
}

// Audio clips are searched first and the first match wins. An audio clock has no scope, so visible
// never hides its captions by destination. A frozen video clip gives no clock.
std::optional<Clock> clock(const QUuid& sourceID, const VideoDesign& design)
{
    for (const VideoAudioClip& clip : design.audio) {
        if (clip.id == sourceID)
            return Clock{clip.source, clip.inPoint, clip.outPoint, clip.position, clip.speed, std::nullopt};
    }
    for (const VideoClip& clip : design.clips) {
        if (clip.id != sourceID)
            continue;
        if (clip.freezeDuration)
            return std::nullopt;
        return Clock{clip.source, clip.inPoint, clip.outPoint, clip.position, clip.speed, clip.destinationScope};
    }
    return std::nullopt;
}

QHash<QUuid, std::optional<Clock>> clocks(const VideoDesign& design)
{
    QHash<QUuid, std::optional<Clock>> result;
    for (const VideoAudioClip& clip : design.audio) {
        if (!result.contains(clip.id))
            result.insert(clip.id, Clock{clip.source, clip.inPoint, clip.outPoint, clip.position, clip.speed, std::nullopt});
    }
    for (const VideoClip& clip : design.clips) {
        if (result.contains(clip.id))
            continue;
        // The empty entry matters: it makes contains() skip a later clip with the same id, just as
        // clock() stops at the first match.
        if (clip.freezeDuration)
            result.insert(clip.id, std::nullopt);
        else
            result.insert(clip.id, Clock{clip.source, clip.inPoint, clip.outPoint, clip.position, clip.speed,
                                         clip.destinationScope});
    }
    return result;
}

// Each caption is taken back to source time with the old clock and forward to the timeline with
// the new one, so it stays on the same moment of the source.
void reconcile(const VideoDesign& before, VideoDesign& after, const QSet<QUuid>& excluding)
{
    QHash<QUuid, const VideoTitle*> earlier;
    earlier.reserve(before.titles.size());
    for (const VideoTitle& title : before.titles)
        if (!earlier.contains(title.id))
            earlier.insert(title.id, &title);

    ClockCache beforeClocks(before);
    ClockCache afterClocks(after);
    const QList<VideoTitle>& titles = std::as_const(after.titles);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const VideoTitle& title = titles[i];
        if (title.isCaption != true || excluding.contains(title.id))
            continue;
        const VideoTitle* previous = earlier.value(title.id);
        // A caption that is new, or that the edit has already moved or resized, keeps the span it
        // has.
        if (!previous || previous->start != title.start || previous->end != title.end)
            continue;
        if (!title.captionSourceID || title.captionSourceID != previous->captionSourceID)
            continue;

        const std::optional<Clock>& b = beforeClocks(*title.captionSourceID);
        const std::optional<Clock>& a = afterClocks(*title.captionSourceID);
        if (!b || !a || !b->valid() || !a->valid() || b->source != a->source || *b == *a)
            continue;
        // Compares where source time zero would fall on the timeline. Trimming a clip's start from
        // 0 to 2 while its position goes from 10 to 12 at speed 1 leaves that point at 10, so the
        // captions stay put.
        const double zeroShift = std::abs((b->position - b->start / b->speed) - (a->position - a->start / a->speed));
        if (b->speed == a->speed && !(zeroShift >= 1e-9))
            continue;

        double newStart = a->timelineTime(b->sourceTime(title.start));
        double newEnd = a->timelineTime(b->sourceTime(title.end));
        if (!std::isfinite(newStart) || !std::isfinite(newEnd) || newStart >= newEnd)
            continue;
        // A caption pushed before zero is shifted back whole, keeping its length: -0.5 to 1.5
        // becomes 0 to 2.
        if (newStart <= 0) {
            newEnd -= newStart;
            newStart = 0;
        }
        VideoTitle& moved = after.titles[i];
        moved.start = newStart;
        moved.end = newEnd;
    }
}

double effectiveEnd(const VideoTitle& title, const std::optional<Clock>& clock)
{
    if (!isTied(title) || !clock || !clock->valid())
        return title.end;
    const auto [lo, hi] = visibleSpan(title, *clock);
    return lo < hi ? hi : 0;
}

double effectiveEnd(const VideoTitle& title, const VideoDesign& design)
{
    if (!isTied(title))
        return title.end;
    return effectiveEnd(title, clock(*title.captionSourceID, design));
}

std::optional<VideoTitle> visible(const VideoTitle& title, const VideoDesign& design, const QString& profileID)
{
    const std::optional<Clock> found = validClock(title, design);
    if (!found)
        return title;
    return visible(title, found, found->scope ? design.destination(profileID) : std::nullopt);
}

std::optional<VideoTitle> visible(const VideoTitle& title, const std::optional<Clock>& clock,
                                  std::optional<VideoDestination> destination)
{
    if (!isTied(title) || !clock || !clock->valid())
        return title;
    const std::optional<Clock>& found = clock;
    // An unscoped clock or a missing destination hides nothing.
    if (found->scope && destination && !found->scope->contains(*destination))
        return std::nullopt;
    const auto [lo, hi] = visibleSpan(title, *found);
    if (!(lo < hi))
        return std::nullopt;
    // A fully covered caption is returned as stored; cropped would rebuild its text with single
    // spaces and replace its word timing.
    if (lo == title.start && hi == title.end)
        return title;
    return cropped(title, lo, hi);
}

void reassign(const QUuid& oldSourceID, const QUuid& newSourceID, VideoDesign& design)
{
    const QList<VideoTitle>& titles = std::as_const(design.titles);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (titles[i].captionSourceID == oldSourceID)
            design.titles[i].captionSourceID = newSourceID;
    }
}

void split(const QMap<QUuid, QUuid>& sourceIDs, double at, VideoDesign& design, UuidSource& uuids)
{
    QList<VideoTitle> rebuilt;
    rebuilt.reserve(design.titles.size() + 1);
    bool changed = false;
    for (const VideoTitle& title : std::as_const(design.titles)) {
        // Captions that end by the cut keep the old source id, those that start at or after it
        // only change to the new one, and the rest are divided.
        const auto target = isTied(title) ? sourceIDs.constFind(*title.captionSourceID) : sourceIDs.cend();
        if (target == sourceIDs.cend() || at >= title.end) {
            rebuilt.append(title);
            continue;
        }
        changed = true;
        if (at <= title.start) {
            VideoTitle moved = title;
            moved.captionSourceID = *target;
            rebuilt.append(std::move(moved));
            continue;
        }

        // A word that begins before the cut stays whole on the left.
        const double s = title.start;
        const double e = title.end;
        const double d = e - s;
        double latestEnd = at;
        bool anyBefore = false;
        auto collect = [&](const VideoTitle& version) {
            for (const CaptionWord& word : CaptionAnimation::words(version)) {
                if (s + d * word.start < at) {
                    const double wordEnd = s + d * word.end;
                    latestEnd = anyBefore ? std::max(latestEnd, wordEnd) : wordEnd;
                    anyBefore = true;
                }
            }
        };
        collect(title);
        if (title.variants) {
            for (const VideoTitle& variant : *title.variants)
                collect(variant);
        }
        // With four even words over 0–4 and a cut at 1.5, the second word runs to 2, so the left
        // piece spans 0–2 and the right one 1.5–4 with the last two words. Words of the variants
        // count here too, so one that runs longer extends the left piece.
        const double leftEnd = std::min(std::max(at, latestEnd), e);

        // The two filters are opposites, so no word lands on both sides.
        std::optional<VideoTitle> left = splitPiece(title, s, leftEnd, [at](double wordStart) { return wordStart < at; });
        std::optional<VideoTitle> right = splitPiece(title, at, e, [at](double wordStart) { return wordStart >= at; });
        if (right) {
            // The right piece gets a new id only when a left piece keeps the old one; alone, it
            // remains the same caption.
            right->captionSourceID = *target;
            if (left)
                right->id = uuids.make();
        }
        if (left)
            rebuilt.append(std::move(*left));
        if (right)
            rebuilt.append(std::move(*right));
    }
    if (changed)
        design.titles = std::move(rebuilt);
}

std::optional<VideoTitle> cropped(const VideoTitle& title, double start, double end,
                                  const std::function<bool(double)>& wordFilter)
{
    if (!(start < end) || !(title.start < title.end))
        return std::nullopt;
    const double span = title.end - title.start;
    const double length = end - start;
    QList<CaptionWord> kept;
    QStringList texts;
    for (const CaptionWord& word : CaptionAnimation::words(title)) {
        const double wordStart = title.start + span * word.start;
        const double wordEnd = title.start + span * word.end;
        // The filter sees the word's full start on the timeline, before clipping, so it can turn
        // away a word that began before the span.
        if (wordFilter && !wordFilter(wordStart))
            continue;
        const double from = std::max(wordStart, start);
        const double to = std::min(wordEnd, end);
        if (!(to - from > 1e-9))
            continue;
        // Fractions are relative to the new span: cropping a title at 0–4 to 1–4 clips a word at
        // 0–2 to 1–2, stored as 0 to 1/3.
        kept.append(CaptionWord{word.text, (from - start) / length, (to - start) / length});
        texts.append(word.text);
    }
    if (kept.isEmpty())
        return std::nullopt;
    VideoTitle result = title;
    result.start = start;
    result.end = end;
    // Text and timing are rebuilt from the same words, so their counts agree, which words()
    // requires before it uses stored timing.
    result.text = texts.join(QLatin1Char(' '));
    result.captionWords = std::move(kept);
    return result;
}

} // namespace CaptionSourceTiming
