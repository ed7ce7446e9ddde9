#pragma once

#include "model/CaptionPresentation.h"
#include "model/CaptionWord.h"
#include "model/VideoTitle.h"

#include <QList>
#include <QString>

#include <optional>

// How a title's caption words are timed and animated, and how its movement path moves it.
namespace CaptionAnimation {

// The pieces of text between white space (Unicode White_Space), without empty pieces.
QList<QString> tokens(const QString& text);

// The timed words of the title's current text: the stored timing when it is usable and has one
// entry per word, else the span divided evenly. Times are fractions of the title's span.
QList<CaptionWord> words(const VideoTitle& title);

// The index of the word spoken at timeline time t; where stored words overlap the later one wins.
std::optional<qsizetype> activeWord(const VideoTitle& title, double t);

// The title at timeline time t: the animation of its caption style, then its movement path.
CaptionPresentation presentation(const VideoTitle& title, double t);

} // namespace CaptionAnimation
