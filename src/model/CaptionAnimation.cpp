/*
 * Works out what a title shows at one instant. The text is cut into words, each word gets a share
 * of the title's span, the word active at t is found, and the caption style turns the time since
 * that word began into text, highlight, scale, offset and rotation. The title's motion path is
 * then laid on top. Nothing is kept between calls, so instants can be asked for in any order.
 */
#include "CaptionAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace CaptionAnimation {

namespace {

// One bad entry rejects the whole list, and words() then divides the span evenly. Overlaps pass as
// long as starts never go back: 0–0.5 then 0.4–1 is usable, 0.5–1 then 0.4–0.6 is not.
bool usableTiming(const QList<CaptionWord>& stored)
{
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const CaptionWord& word = stored[i];
        if (!std::isfinite(word.start) || !std::isfinite(word.end))
            return false;
        if (!(word.start >= 0 && word.start < word.end && word.end <= 1))
            return false;
        if (i > 0 && word.start < stored[i - 1].start)
            return false;
    }
    return true;
}

// The attack time of a word animation: at least 1 ms, at most `cap`.
double attack(double d, double cap)
{
    return d >= 0.001 ? std::min(d, cap) : 0.001;
}

// Progress through the attack, 0 to 1; a value that is not a number counts as settled.
double progress(double elapsed, double attackTime)
{
    const double p = elapsed / attackTime;
    return std::isnan(p) ? 1 : std::min(p, 1.0);
}

std::optional<qsizetype> activeIn(const QList<CaptionWord>& timed, const VideoTitle& title, double t)
{
    if (timed.isEmpty())
        return std::nullopt;
    if (!(title.start < title.end && title.start <= t && t < title.end))
        return std::nullopt;
    // For a title from 2 to 6, t = 3 gives f = 0.25, the second of four even words, since a word
    // includes its start but not its end. In a gap between stored words none is active.
    const double f = (t - title.start) / (title.end - title.start);
    for (qsizetype i = timed.size() - 1; i >= 0; --i) {
        if (timed[i].start <= f && f < timed[i].end)
            return i;
    }
    return std::nullopt;
}

CaptionPresentation captionPresentation(const VideoTitle& title, double t)
{
    CaptionPresentation result{title, std::nullopt, 1, 0, 0, 0};
    if (title.isCaption != true || !title.captionStyle || *title.captionStyle == CaptionStyle::clean)
        return result;
    const CaptionStyle style = *title.captionStyle;

    const QList<CaptionWord> timed = words(title);
    const auto active = activeIn(timed, title, t);
    if (!active) {
        // Between words the highlight style keeps its text with nothing lit, while the one-word
        // styles show no text.
        if (style != CaptionStyle::highlight)
            result.title.text.clear();
        return result;
    }

    if (style == CaptionStyle::highlight) {
        // The context index counts within the joined phrase, so text and index must be replaced
        // together.
        if (title.highlightContext && title.highlightContextIndex) {
            result.title.text = title.highlightContext->join(QLatin1Char(' '));
            result.highlight = *title.highlightContextIndex;
        } else {
            result.highlight = *active;
        }
        return result;
    }

    const CaptionWord& word = timed[*active];
    result.title.text = word.text;
    const double span = title.end - title.start;
    double elapsed = (t - title.start) - word.start * span;
    if (!(elapsed >= 0))
        elapsed = 0;
    // 60% of the word's seconds, to leave time at rest: a 0.2 s word gives 0.12, below every cap;
    // a 1 s word gives 0.6, which the style's cap then cuts.
    const double d = (word.end - word.start) * span * 0.6;

    switch (style) {
    case CaptionStyle::wordPop: {
        const double p = elapsed / attack(d, 0.16);
        // Grows from 0.82 to 1.08 at p = 0.55, then shrinks to 1. Both formulas give 1.08 at the
        // join, so there is no jump.
        if (p >= 1 || std::isnan(p))
            result.scale = 1;
        else if (p >= 0.55)
            result.scale = 1.08 - 0.08 * (p - 0.55) / 0.45;
        else
            result.scale = 0.82 + 0.26 * p / 0.55;
        break;
    }
    case CaptionStyle::wordShake: {
        const double p = progress(elapsed, attack(d, 0.24));
        // k falls from 1 to 0, so the shake fades and ends exactly at rest.
        const double k = (1 - p) * (1 - p);
        result.x = k * 0.006 * std::sin(8 * std::numbers::pi * p);
        result.y = k * 0.003 * std::sin(10 * std::numbers::pi * p);
        result.rotation = k * 2.5 * std::sin(8 * std::numbers::pi * p);
        break;
    }
    case CaptionStyle::wordRise: {
        const double p = progress(elapsed, attack(d, 0.2));
        const double r = (1 - p) * (1 - p) * (1 - p);
        result.scale = 1 - 0.04 * r;
        result.y = 0.055 * r;
        break;
    }
    case CaptionStyle::clean:
    case CaptionStyle::highlight:
        break;
    }
    return result;
}

} // namespace

QList<QString> tokens(const QString& text)
{
    QList<QString> result;
    qsizetype begin = -1;
    // The extra step past the last character acts as a space and closes a word that runs to the
    // end of the text.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // Every White_Space character lies in the Basic Multilingual Plane.
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && begin >= 0) {
            result.append(text.mid(begin, i - begin));
            begin = -1;
        } else if (!space && begin < 0) {
            begin = i;
        }
    }
    return result;
}

QList<CaptionWord> words(const VideoTitle& title)
{
    const QList<QString> pieces = tokens(title.text);
    const qsizetype n = pieces.size();
    QList<CaptionWord> result;
    result.reserve(n);
    // The text comes from the title as it is now; stored entries lend only their times. Without
    // usable ones, three words get 0–1/3, 1/3–2/3 and 2/3–1.
    if (n > 0 && title.captionWords && title.captionWords->size() == n && usableTiming(*title.captionWords)) {
        for (qsizetype i = 0; i < n; ++i)
            result.append({pieces[i], (*title.captionWords)[i].start, (*title.captionWords)[i].end});
        return result;
    }
    for (qsizetype i = 0; i < n; ++i)
        result.append({pieces[i], double(i) / double(n), double(i + 1) / double(n)});
    return result;
}

std::optional<qsizetype> activeWord(const VideoTitle& title, double t)
{
    return activeIn(words(title), title, t);
}

CaptionPresentation presentation(const VideoTitle& title, double t)
{
    CaptionPresentation result = captionPresentation(title, t);
    // An unset motionEnabled counts as on. The span check protects the division below.
    if (title.motionEnabled == false || !(title.start < title.end))
        return result;
    const auto key = TitleMotionKeyframe::sample(title.motionPath, (t - title.start) / (title.end - title.start));
    if (!key)
        return result;
    // Offsets and angles add, scales multiply: a pop at 1.08 under a key scale of 1.5 gives 1.62.
    result.x += key->x;
    result.y += key->y;
    result.scale *= key->scale;
    result.rotation += key->rotation;
    return result;
}

} // namespace CaptionAnimation
