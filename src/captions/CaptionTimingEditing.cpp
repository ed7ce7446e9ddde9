/*
 * Snaps requested changes to whole frames and limits them before they reach a design.
 * constrainedDelta only calculates, while shift and word edit the design passed in. Captions are
 * timed in seconds but their words in fractions of the caption's span, so word converts to
 * seconds, limits the edit there and converts back.
 */
#include "captions/CaptionTimingEditing.h"

#include "model/CaptionAnimation.h"
#include "model/VideoDesign.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cmath>

namespace CaptionTimingEditing {

namespace {

int gridRate(int fps)
{
    return std::max(fps, 1);
}

double frame(int fps)
{
    return 1.0 / gridRate(fps);
}

} // namespace

double quantize(double time, int fps)
{
    const int rate = gridRate(fps);
    // At 25 fps a time of 0.5 is 12.5 frames, which rounds to 13 and gives 0.52.
    return Numeric::roundHalfAwayFromZero(time * rate) / rate;
}

double constrainedDelta(double start, double end, double lower, double upper, CaptionTimingEdit edge, double delta,
                        int fps)
{
    const double f = frame(fps);
    if (!std::isfinite(delta) || upper - lower < f)
        return 0;
    const double change = quantize(delta, fps);
    switch (edge) {
    // The result is a change, not a position: for an item from 1 to 2 with lower 0.5 at 10 fps, a
    // delta of 1.5 is held at 1.9 and returns 0.9.
    case CaptionTimingEdit::start: return std::max(std::min(start + change, end - f), lower) - start;
    case CaptionTimingEdit::end: return std::min(std::max(start + f, end + change), upper) - end;
    case CaptionTimingEdit::move: break;
    }
    return std::max(std::min(change, upper - end), lower - start);
}

void shift(const QSet<QUuid>& titleIDs, double delta, VideoDesign& design)
{
    if (!std::isfinite(delta))
        return;
    std::optional<double> earliest;
    for (const VideoTitle& title : design.titles) {
        if (titleIDs.contains(title.id))
            earliest = std::min(earliest.value_or(title.start), title.start);
    }
    if (!earliest)
        return;
    // One change serves all the captions, so their spacing survives: with starts at 0.4 and 2, a
    // delta of -1 becomes -0.4 for both.
    const double change = std::max(quantize(delta, design.timelineFPS), -*earliest);
    for (VideoTitle& title : design.titles) {
        if (titleIDs.contains(title.id)) {
            title.start += change;
            title.end += change;
        }
    }
}

void word(const QUuid& titleID, qsizetype index, CaptionTimingEdit edge, double delta,
          const std::optional<QString>& profileID, VideoDesign& design)
{
    if (!std::isfinite(delta))
        return;
    const auto found = std::find_if(design.titles.cbegin(), design.titles.cend(),
                                    [&](const VideoTitle& title) { return title.id == titleID; });
    if (found == design.titles.cend())
        return;
    const VideoTitle shown = found->resolved(profileID ? design.destination(*profileID) : std::nullopt);
    QList<CaptionWord> words = CaptionAnimation::words(shown);
    // The span test also protects the divisions by span further down.
    if (index < 0 || index >= words.size() || !(shown.start < shown.end))
        return;
    const double change = quantize(delta, design.timelineFPS);
    const double f = frame(design.timelineFPS);
    const double u = shown.start;
    const double v = shown.end;

    if (words.size() == 1) {
        double start = u;
        double end = v;
        switch (edge) {
        case CaptionTimingEdit::start: start = std::max(std::min(u + change, v - f), 0.0); break;
        case CaptionTimingEdit::end: end = std::max(u + f, v + change); break;
        case CaptionTimingEdit::move: {
            const double moved = std::max(change, -u);
            start = u + moved;
            end = v + moved;
            break;
        }
        }
        design.setTitle(titleID, &VideoTitle::start, start, profileID);
        design.setTitle(titleID, &VideoTitle::end, end, profileID);
        words[0].start = 0;
        words[0].end = 1;
    } else {
        // With a caption from 10 to 14, a word at 0.25 to 0.5 runs from 11 to 12; moving its end
        // by 0.5 gives 12.5, stored as 0.625.
        const double span = v - u;
        const double ws = u + span * words[index].start;
        const double we = u + span * words[index].end;
        const double lower = index > 0 ? u + span * words[index - 1].end : u;
        const double upper = index + 1 < words.size() ? u + span * words[index + 1].start : v;
        if (upper - lower < f)
            return;
        double start = ws;
        double end = we;
        switch (edge) {
        case CaptionTimingEdit::start: start = std::max(std::min(ws + change, we - f), lower); break;
        case CaptionTimingEdit::end: end = std::min(std::max(ws + f, we + change), upper); break;
        case CaptionTimingEdit::move: {
            const double moved = std::max(std::min(change, upper - we), lower - ws);
            start = ws + moved;
            end = we + moved;
            break;
        }
        }
        // Neighbours that overlap can push the limits past each other; such a result is dropped
        // before anything is written, so stored fractions stay ordered within 0 to 1.
        if (!(u <= start && start < end && end <= v))
            return;
        words[index].start = (start - u) / span;
        words[index].end = (end - u) / span;
    }
    design.setTitle(titleID, &VideoTitle::captionWords, std::optional(words), profileID);
}

} // namespace CaptionTimingEditing
