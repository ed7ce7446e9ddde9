#pragma once

#include "captions/CaptionCue.h"

#include <QList>

// Gives the words of a first transcription pass the times of a second, timing-only pass, where the
// two agree: an order-keeping alignment over folded tokens and start times.
namespace CaptionWordAlignment {

// `words` with the start and end of their paired timing words. Words, texts and order always come
// from `words`; they come back unchanged when the lists are out of bounds, a text is not exactly
// one word, a timing is invalid, fewer than 65 % of the words pair, or the refined times would not
// increase strictly.
QList<CaptionCue> refine(const QList<CaptionCue>& words, const QList<CaptionCue>& timing);

} // namespace CaptionWordAlignment
