#pragma once

#include "model/VideoTitle.h"

#include <QList>

// Gathers consecutive one-word captions in the highlight style into phrases of up to four words,
// so each shows the phrase with its own word highlighted.
namespace CaptionHighlightContext {

// The same titles in the same order; members of a phrase of 2 to 4 words get highlightContext (the
// phrase's texts) and highlightContextIndex (their own place in it). Other titles are unchanged.
QList<VideoTitle> applying(QList<VideoTitle> titles);

} // namespace CaptionHighlightContext
