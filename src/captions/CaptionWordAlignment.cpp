/*
 * Moves the times of one word list onto another by a weighted, order-keeping alignment. refine
 * turns unsuitable input away through withinBounds, folds the texts with token, and scores word
 * and timing pairs with pairValue. It fills a table row by row, noting the winning move per cell,
 * then walks the moves back from the last cell, which gives a word at most one partner. The new
 * times stand if enough words paired and the result still runs strictly forward; otherwise the
 * caller gets its own list back.
 */
#include "captions/CaptionWordAlignment.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr qsizetype maximumWords = 2000;
// Caps the table by area as well as by side: 1000 × 1000 words fit, 2000 × 501 do not.
constexpr qsizetype maximumCells = 1'000'000;
constexpr double maximumStartDifference = 0.75;
constexpr double exactValue = 2.0;
// Even at the largest start difference an exact pair is worth 1.925, more than two near pairs
// together, so near matches cannot displace it.
constexpr double nearValue = 0.8;
constexpr double penaltyPerSecond = 0.1;
constexpr double acceptedShare = 0.65;

// Where a cell's best score came from: the row above, the cell to the left, or the diagonal.
enum Move : std::uint8_t { wordSkip, timingSkip, pair };

bool isOneWord(const QString& text)
{
    // Counts runs of non-space characters: " hello " has one, "a b" has two, and a blank text has
    // none and fails.
    int pieces = 0;
    bool inPiece = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inPiece = false;
        } else if (!inPiece) {
            inPiece = true;
            if (++pieces > 1)
                return false;
        }
    }
    return pieces == 1;
}

// Decomposed, without combining marks, case-folded, letters and numbers only.
std::u32string token(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString value(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    if (U_SUCCESS(status))
        value = nfd->normalize(value, status);
    icu::UnicodeString unmarked;
    for (int32_t i = 0; i < value.length(); i = value.moveIndex32(i, 1)) {
        const UChar32 c = value.char32At(i);
        // After decomposition an accent is a mark of its own, so dropping marks turns "Café" into
        // "Cafe".
        if ((U_GET_GC_MASK(c) & U_GC_M_MASK) == 0)
            unmarked.append(c);
    }
    unmarked.foldCase(U_FOLD_CASE_DEFAULT);
    std::u32string result;
    for (int32_t i = 0; i < unmarked.length(); i = unmarked.moveIndex32(i, 1)) {
        const UChar32 c = unmarked.char32At(i);
        // "don't" becomes "dont". A text of punctuation alone becomes empty, and pairValue gives
        // an empty token no partner.
        if ((U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0)
            result.push_back(char32_t(c));
    }
    return result;
}

bool isNear(const std::u32string& word, const std::u32string& timing)
{
    // One substituted character in equal lengths: "cat" and "cut" are near, "cat" and "cats" are
    // not.
    if (word.size() < 3 || word.size() != timing.size())
        return false;
    int differences = 0;
    for (std::size_t i = 0; i < word.size(); ++i)
        differences += word[i] != timing[i] ? 1 : 0;
    return differences == 1;
}

// The value of pairing the two, or nothing when they are not eligible.
std::optional<double> pairValue(const std::u32string& word, double wordStart, const std::u32string& timing,
                                double timingStart)
{
    const double difference = std::abs(wordStart - timingStart);
    // Written as a negation so that a NaN difference is refused too; withinBounds does not check
    // the start times of `words`.
    if (!(difference <= maximumStartDifference))
        return std::nullopt;
    if (!word.empty() && word == timing)
        return exactValue - penaltyPerSecond * difference;
    if (isNear(word, timing))
        return nearValue - penaltyPerSecond * difference;
    return std::nullopt;
}

bool withinBounds(const QList<CaptionCue>& words, const QList<CaptionCue>& timing)
{
    const qsizetype n = words.size();
    const qsizetype m = timing.size();
    // The side limits are tested before the product, which keeps n * m small when it is computed.
    if (n < 3 || n > maximumWords || m < 1 || m > maximumWords || n * m > maximumCells)
        return false;
    for (const CaptionCue& word : words)
        if (!isOneWord(word.text))
            return false;
    for (const CaptionCue& word : timing)
        if (!isOneWord(word.text) || !std::isfinite(word.start) || !std::isfinite(word.end) || word.start < 0
            || !(word.start < word.end))
            return false;
    return true;
}

} // namespace

QList<CaptionCue> CaptionWordAlignment::refine(const QList<CaptionCue>& words, const QList<CaptionCue>& timing)
{
    if (!withinBounds(words, timing))
        return words;
    const std::size_t n = std::size_t(words.size());
    const std::size_t m = std::size_t(timing.size());

    std::vector<std::u32string> wordTokens;
    std::vector<std::u32string> timingTokens;
    wordTokens.reserve(n);
    timingTokens.reserve(m);
    for (const CaptionCue& word : words)
        wordTokens.push_back(token(word.text));
    for (const CaptionCue& word : timing)
        timingTokens.push_back(token(word.text));

    // The walk back needs the moves of the whole table, but scoring needs just the row above, so
    // scores live in two rows.
    std::vector<std::uint8_t> moves((n + 1) * (m + 1), wordSkip);
    std::vector<double> previous(m + 1, 0.0);
    std::vector<double> current(m + 1, 0.0);
    for (std::size_t r = 1; r <= n; ++r) {
        current[0] = 0;
        for (std::size_t c = 1; c <= m; ++c) {
            const double up = previous[c];
            const double left = current[c - 1];
            double best = up;
            Move move = wordSkip;
            if (left > up) {
                best = left;
                move = timingSkip;
            }
            const auto value = pairValue(wordTokens[r - 1], words[qsizetype(r - 1)].start, timingTokens[c - 1],
                                         timing[qsizetype(c - 1)].start);
            // A pair must beat both skips strictly; on a tie the skip stays.
            if (value && previous[c - 1] + *value > best) {
                best = previous[c - 1] + *value;
                move = pair;
            }
            current[c] = best;
            moves[r * (m + 1) + c] = move;
        }
        std::swap(previous, current);
    }

    std::vector<std::optional<std::size_t>> partner(n);
    std::size_t paired = 0;
    std::size_t r = n;
    std::size_t c = m;
    while (true) {
        const std::uint8_t move = moves[r * (m + 1) + c];
        if (move == pair) {
            // Table row r stands for word r - 1 and column c for timing c - 1, as row and column 0
            // mean "nothing used yet".
            partner[r - 1] = c - 1;
            ++paired;
            if (r < 2 || c < 2)
                break;
            --r;
            --c;
        } else if (move == timingSkip) {
            if (c <= 1)
                break;
            --c;
        } else {
            if (--r == 0)
                break;
        }
    }
    // With 10 words, 7 pairs pass (0.7) and 6 fail (0.6).
    if (double(paired) / double(n) < acceptedShare)
        return words;

    // Unpaired words keep their old times among the new ones, so the order has to be checked
    // afterwards.
    QList<CaptionCue> result = words;
    for (std::size_t i = 0; i < n; ++i) {
        if (!partner[i])
            continue;
        const CaptionCue& timed = timing[qsizetype(*partner[i])];
        result[qsizetype(i)].start = timed.start;
        result[qsizetype(i)].end = timed.end;
    }
    for (qsizetype i = 1; i < result.size(); ++i)
        if (!(result[i - 1].start < result[i].start))
            return words;
    for (qsizetype i = 0; i < result.size(); ++i) {
        // An overlap is trimmed: a word at 1.0–1.6 followed by one starting at 1.4 ends at 1.4.
        if (i + 1 < result.size() && result[i + 1].start < result[i].end)
            result[i].end = result[i + 1].start;
        if (!(result[i].start < result[i].end))
            return words;
    }
    return result;
}
