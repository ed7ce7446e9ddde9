/*
 * Feeds pairs of word lists to CaptionWordAlignment::refine, one list with the caption's words and
 * one with separate timing words, and compares the whole result. Accepted rows show that the
 * caption keeps its own texts and word count while paired words take over the timing word's start
 * and end. Refused rows expect the input back unchanged, since refine gives up on the list as a
 * whole. The table is built by cases() from the small helpers above it, and each row runs as a
 * test of its own.
 */
#include "captions/CaptionWordAlignment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <ostream>

namespace {

// Each word lasts half a second whatever the step is, so a step below 0.5 makes neighbours
// overlap: with 0.1 the first two run from 0 to 0.5 and from 0.1 to 0.6.
QList<CaptionCue> spaced(qsizetype count, double step = 1)
{
    QList<CaptionCue> words;
    for (qsizetype i = 0; i < count; ++i)
        words.append({double(i) * step, double(i) * step + 0.5, QStringLiteral("w%1").arg(i)});
    return words;
}

// The same words, each shifted later by `shift` seconds and ending 0.25 s after its start.
QList<CaptionCue> shifted(QList<CaptionCue> words, double shift)
{
    for (CaptionCue& word : words) {
        word.start += shift;
        // The end counts from the start just moved. A word from 0 to 0.5 shifted by 0.25 becomes
        // 0.25 to 0.5.
        word.end = word.start + 0.25;
    }
    return words;
}

// The name also becomes the test's name once its punctuation is replaced, so two rows must differ
// in more than punctuation.
struct AlignmentCase {
    const char* name;
    QList<CaptionCue> words;
    QList<CaptionCue> timing;
    QList<CaptionCue> expected; // empty: the words come back unchanged
};

// googletest finds this function through the argument's namespace, so it has to stay beside
// AlignmentCase. Failures then print the row's name instead of its raw bytes.
void PrintTo(const AlignmentCase& c, std::ostream* out)
{
    *out << c.name;
}

// Comparisons such as less-than are false for this value, so a plain range check can let it
// through. It appears in timing input alone, because an expected list holding it would never
// compare equal.
const double nan = std::numeric_limits<double>::quiet_NaN();

QList<CaptionCue> three()
{
    return {{0, 0.5, "one"}, {1, 1.5, "two"}, {2, 2.5, "three"}};
}

// Replaces the whole cue, text included, and not just its times. The index must lie inside the
// list.
QList<CaptionCue> withTiming(QList<CaptionCue> words, int index, CaptionCue timing)
{
    words[index] = timing;
    return words;
}

// Words w0… of which the first `paired` have timing words 0.25 s later.
AlignmentCase share(const char* name, qsizetype count, qsizetype paired, bool accepted)
{
    // Paired words end at i + 0.5 and the next word starts no earlier than i + 1, so no trimming
    // is involved and the share of paired words alone decides the result. The paired count must
    // not exceed the word count.
    const QList<CaptionCue> words = spaced(count);
    const QList<CaptionCue> timing = shifted(words.first(paired), 0.25);
    QList<CaptionCue> expected;
    if (accepted) {
        expected = words;
        for (qsizetype i = 0; i < paired; ++i) {
            expected[i].start = timing[i].start;
            expected[i].end = timing[i].end;
        }
    }
    return {name, words, timing, expected};
}

// The first rows are refusals for size or bad input, then come pairing rules, the required share,
// and the repair of times after pairing. The size rows each break one limit: 1001 words by 1000
// timing words stay below 2000 on both sides but make 1,001,000 cells.
std::vector<AlignmentCase> cases()
{
    const QList<CaptionCue> words = three();
    // Two boundaries are pinned from both sides. Starts 0.75 s apart still pair and 0.76 s do not;
    // 13 of 20 words (0.65) are enough and 12 of 20 (0.60) are not. Trimming cuts a word at the
    // next start, so "one" from 0.25 to 1.5 ends at 1.25 when "two" starts there. A word with no
    // length or a start that does not increase refuses the whole list, even where enough words
    // pair.
    std::vector<AlignmentCase> table = {
        {"two words", words.first(2), shifted(words.first(2), 0.25), {}},
        {"more than 2000 words", spaced(2001, 0.1), shifted(spaced(2001, 0.1), 0.05), {}},
        {"more than 2000 timing words", spaced(3), spaced(2001, 0.001), {}},
        {"more than a million cells", spaced(1001, 0.1), shifted(spaced(1000, 0.1), 0.05), {}},
        {"no timing words", words, {}, {}},
        {"a word of two words", withTiming(words, 1, {1, 1.5, "two more"}), shifted(words, 0.25), {}},
        {"an empty word", withTiming(words, 1, {1, 1.5, " "}), shifted(words, 0.25), {}},
        {"a timing word of two words", words, withTiming(shifted(words, 0.25), 0, {0.25, 0.5, "one two"}), {}},
        {"a negative timing start", words, withTiming(shifted(words, 0.25), 0, {-0.25, 0.5, "one"}), {}},
        {"a timing start at its end", words, withTiming(shifted(words, 0.25), 2, {2.25, 2.25, "three"}), {}},
        {"a timing start that is not a number", words, withTiming(shifted(words, 0.25), 1, {nan, 1.5, "two"}),
         {}},
        {"all paired",
         words,
         shifted(words, 0.25),
         {{0.25, 0.5, "one"}, {1.25, 1.5, "two"}, {2.25, 2.5, "three"}}},
        {"case, accents and punctuation fold away",
         {{0, 0.5, " Café,"}, {1, 1.5, "DON'T"}, {2, 2.5, "Naïve!"}},
         {{0.5, 0.75, "cafe"}, {1.5, 1.75, "dont"}, {2.5, 2.75, "NAIVE"}},
         {{0.5, 0.75, " Café,"}, {1.5, 1.75, "DON'T"}, {2.5, 2.75, "Naïve!"}}},
        {"one letter different pairs near",
         words,
         {{0.5, 0.75, "one"}, {1.5, 1.75, "twa"}, {2.5, 2.75, "three"}},
         {{0.5, 0.75, "one"}, {1.5, 1.75, "two"}, {2.5, 2.75, "three"}}},
        {"one letter longer does not pair",
         {{0, 0.5, "cat"}, {1, 1.5, "dog"}, {2, 2.5, "bird"}},
         {{0.5, 0.75, "cats"}, {1.5, 1.75, "dogs"}, {2.5, 2.75, "bird"}},
         {}},
        {"the closer near match wins",
         words,
         {{0.25, 0.5, "one"}, {1.5, 1.75, "twa"}, {1.0, 1.25, "twe"}, {2.25, 2.5, "three"}},
         {{0.25, 0.5, "one"}, {1.0, 1.25, "two"}, {2.25, 2.5, "three"}}},
        {"0.75 s apart pairs", words, shifted(words, 0.75), {{0.75, 1, "one"}, {1.75, 2, "two"}, {2.75, 3, "three"}}},
        {"0.76 s apart does not pair", words, shifted(words, 0.76), {}},
        share("2 of 3 suffice", 3, 2, true),
        share("13 of 20 suffice", 20, 13, true),
        share("12 of 20 do not", 20, 12, false),
        share("65 of 100 suffice", 100, 65, true),
        {"starts that stop increasing",
         words,
         {{0.25, 0.5, "one"}, {0.25, 0.5, "two"}, {2.25, 2.5, "three"}},
         {}},
        {"overlaps are trimmed",
         words,
         {{0.25, 1.5, "one"}, {1.25, 1.75, "two"}, {2.25, 2.5, "three"}},
         {{0.25, 1.25, "one"}, {1.25, 1.75, "two"}, {2.25, 2.5, "three"}}},
        {"a word left without length",
         {{0, 0.5, "one"}, {1, 1, "two"}, {2, 2.5, "three"}},
         {{0.25, 0.5, "one"}, {2.25, 2.5, "three"}},
         {}},
        {"an unpaired word keeps its times and is trimmed",
         {{0, 2, "one"}, {1, 1.5, "two"}, {2, 2.5, "three"}},
         {{0.25, 0.5, "uno"}, {1.25, 1.5, "two"}, {2.25, 2.5, "three"}},
         {{0, 1.25, "one"}, {1.25, 1.5, "two"}, {2.25, 2.5, "three"}}},
        // Crossing pairs of equal value: skipping the later word beats skipping the timing word.
        {"a tie skips the word",
         {{1.0, 1.1, "alpha"}, {1.5, 1.6, "beta"}, {3, 3.5, "end"}},
         {{1.25, 1.3, "beta"}, {1.25, 1.4, "alpha"}, {3, 3.25, "end"}},
         {{1.25, 1.4, "alpha"}, {1.5, 1.6, "beta"}, {3, 3.25, "end"}}},
        // Two equal words for one timing word: the later pair does not strictly improve.
        {"a pair that does not improve loses",
         {{0, 0.4, "go"}, {0.5, 0.9, "go"}, {2, 2.5, "end"}},
         {{0.25, 0.45, "go"}, {2, 2.4, "end"}},
         {{0.25, 0.45, "go"}, {0.5, 0.9, "go"}, {2, 2.4, "end"}}},
    };
    return table;
}

class CaptionWordAlignmentTest : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(CaptionWordAlignmentTest, Refines)
{
    const AlignmentCase& c = GetParam();
    const QList<CaptionCue> expected = c.expected.isEmpty() ? c.words : c.expected;
    EXPECT_EQ(CaptionWordAlignment::refine(c.words, c.timing), expected);
}

// googletest accepts letters, digits and underscores in these names, so other characters become
// underscores: "0.75 s apart pairs" turns into 0_75_s_apart_pairs.
INSTANTIATE_TEST_SUITE_P(Cases, CaptionWordAlignmentTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<AlignmentCase>& info) {
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
