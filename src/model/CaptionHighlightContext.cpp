/*
 * Walks the titles in time order, collects runs of one-word highlight captions and writes the
 * finished phrase into each member. A run closes when the next caption does not continue it, at
 * four words or at a sentence end.
 */
#include "CaptionHighlightContext.h"

#include "model/CaptionAnimation.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace CaptionHighlightContext {

namespace {

constexpr double maximumOverlap = 0.001; // seconds
constexpr double maximumGap = 0.65;      // seconds
constexpr qsizetype maximumWords = 4;

bool takesPart(const VideoTitle& title)
{
    return title.isCaption == true && title.captionStyle == CaptionStyle::highlight
        && CaptionAnimation::tokens(title.text).size() == 1;
}

bool continues(const VideoTitle& previous, const VideoTitle& title)
{
    // When the later title has a sequence id, that alone decides; tracks are compared only without
    // one.
    const bool sameRun = title.captionSequenceID
        ? title.captionSequenceID == previous.captionSequenceID
        : title.titleTrackID && previous.titleTrackID && title.titleTrackID == previous.titleTrackID
            && title.appliedCaptionStyle.has_value();
    if (!sameRun)
        return false;
    // With the previous caption ending at 2.0, the next may start from 1.999 to 2.65.
    if (title.start < previous.end - maximumOverlap || title.start - previous.end > maximumGap)
        return false;
    return title.font == previous.font && title.size == previous.size && title.layouts == previous.layouts;
}

bool endsSentence(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar last = text.back();
    return last == QLatin1Char('.') || last == QLatin1Char('!') || last == QLatin1Char('?');
}

} // namespace

QList<VideoTitle> applying(QList<VideoTitle> titles)
{
    // Indexes are sorted instead of titles, so the list keeps its order; equal starts stay in list
    // order.
    std::vector<qsizetype> order(size_t(titles.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    const QList<VideoTitle>& view = std::as_const(titles);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return view[a].start < view[b].start; });

    QList<qsizetype> group;
    auto close = [&] {
        // A group of one gets no context and is left as it came in.
        if (group.size() >= 2) {
            QList<QString> texts;
            texts.reserve(group.size());
            for (qsizetype index : group)
                texts.append(view[index].text);
            for (qsizetype position = 0; position < group.size(); ++position) {
                VideoTitle& member = titles[group[position]];
                member.highlightContext = texts;
                member.highlightContextIndex = int(position);
            }
        }
        group.clear();
    };

    for (qsizetype index : order) {
        const VideoTitle& title = view[index];
        // A title that takes no part is skipped without closing the group, so a phrase can run
        // past it.
        if (!takesPart(title))
            continue;
        if (!group.isEmpty() && !continues(view[group.last()], title))
            close();
        group.append(index);
        if (group.size() == maximumWords || endsSentence(title.text))
            close(); // a single word ending a sentence is simply dropped
    }
    close();
    return titles;
}

} // namespace CaptionHighlightContext
