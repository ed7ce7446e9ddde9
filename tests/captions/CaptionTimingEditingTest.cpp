/*
 * Checks the timing arithmetic behind caption edits: rounding to frames, limiting a requested
 * delta, shifting captions and editing single words. Each test builds a small VideoDesign, calls
 * CaptionTimingEditing on it in place and compares the result. Deltas are in seconds, while word
 * times are fractions of their caption's length, so the expected values depend on that length.
 * Edits that cannot be made must leave the design equal to a copy taken before.
 */
#include "captions/CaptionTimingEditing.h"

#include "model/CaptionAnimation.h"
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using D = VideoDestination;
using E = CaptionTimingEdit;

constexpr double infinity = std::numeric_limits<double>::infinity();

// The number fills the first field of the id, so different numbers give different ids. Without
// words, captionWords keeps its default.
VideoTitle caption(quint8 n, const QString& text, double start, double end, QList<CaptionWord> words = {})
{
    VideoTitle title;
    title.id = QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    title.isCaption = true;
    title.text = text;
    title.start = start;
    title.end = end;
    if (!words.isEmpty())
        title.captionWords = words;
    return title;
}

// Three words of a ten-second caption at 0-2, 4-6 and 8-10 s, on a 10 fps grid.
VideoDesign spaced()
{
    VideoDesign design;
    design.timelineFPS = 10;
    // One frame is 0.1 s, which is 0.01 of this caption's length; that is the shortest word the
    // edits below leave.
    design.titles = {caption(1, "a b c", 0, 10, {{"a", 0, 0.2}, {"b", 0.4, 0.6}, {"c", 0.8, 1}})};
    return design;
}

// Returns fractions of the first caption's length, not seconds, and does not check the index.
std::pair<double, double> span(const VideoDesign& design, qsizetype word)
{
    const CaptionWord w = CaptionAnimation::words(design.titles[0])[word];
    return {w.start, w.end};
}

} // namespace

TEST(CaptionTimingEditing, QuantizeRoundsHalvesAwayFromZero)
{
    // 0.05 s at 30 fps is 1.5 frames, which rounds to 2; 0.01 s is 0.3 frames, which rounds to 0.
    EXPECT_DOUBLE_EQ(CaptionTimingEditing::quantize(0.05, 30), 2.0 / 30);
    EXPECT_EQ(CaptionTimingEditing::quantize(0.01, 30), 0);
    EXPECT_EQ(CaptionTimingEditing::quantize(-0.5, 1), -1);
    EXPECT_EQ(CaptionTimingEditing::quantize(0.4, 0), 0);
    // Rates below 1 count as 1 fps, so 1.5 s rounds to 2 s; on a 24 fps grid it would have stayed
    // 1.5.
    EXPECT_EQ(CaptionTimingEditing::quantize(1.5, -24), 2);
}

// One request and the delta that may be applied: edge says what moves, lower and upper bound the
// item, and delta is what was asked for.
struct Delta {
    E edge;
    double lower, upper, delta;
    int fps;
    double expected;
};

void PrintTo(const Delta& c, std::ostream* out)
{
    *out << "edge " << int(c.edge) << " within " << c.lower << "-" << c.upper << " by " << c.delta << " at " << c.fps;
}

class CaptionTimingDelta : public testing::TestWithParam<Delta> {};

// An item from 1 s to 2 s.
TEST_P(CaptionTimingDelta, StaysOnTheGridAndWithinBounds)
{
    const Delta& c = GetParam();
    EXPECT_NEAR(CaptionTimingEditing::constrainedDelta(1, 2, c.lower, c.upper, c.edge, c.delta, c.fps), c.expected,
                1e-12);
}

// An infinite delta gives 0, and so does a move between 1.5 and 1.55, where an item of 1 s has no
// room. At 10 fps an edge stops one frame from the other: the start moves at most 0.9, to 1.9, and
// the end at most -0.9, to 1.1. A move stops when either side meets its bound. At 0 fps the grid
// is whole seconds, so 0.4 becomes 0 and 0.6 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionTimingDelta,
    testing::Values(Delta{E::start, 0, 3, infinity, 10, 0}, Delta{E::move, 1.5, 1.55, 0.5, 10, 0},
                    Delta{E::start, 0, 3, 0.05, 30, 2.0 / 30}, Delta{E::start, 0, 3, 0.01, 30, 0},
                    Delta{E::start, 0, 3, 5, 10, 0.9}, Delta{E::start, 0.5, 3, -5, 10, -0.5},
                    Delta{E::end, 0, 3, -5, 10, -0.9}, Delta{E::end, 0, 3, 5, 10, 1},
                    Delta{E::move, 0.5, 3, 5, 10, 1}, Delta{E::move, 0.5, 3, -5, 10, -0.5},
                    Delta{E::end, 0, 3, 0.4, 0, 0}, Delta{E::end, 0, 3, 0.6, 0, 1}));

TEST(CaptionTimingEditing, ShiftKeepsCaptionsFromStartingBeforeZero)
{
    VideoDesign design;
    design.timelineFPS = 30;
    design.titles = {caption(1, "a", 3, 4), caption(2, "b", 5, 7), caption(3, "c", 1, 2)};
    const QSet<QUuid> moved{design.titles[0].id, design.titles[1].id};
    // The earliest moved caption starts at 3, so -10 is cut to -3 for the whole set and the gap
    // between the two is kept: 3 and 5 become 0 and 2. The third is not in the set and stays at 1.
    CaptionTimingEditing::shift(moved, -10, design);
    EXPECT_EQ(design.titles[0].start, 0);
    EXPECT_EQ(design.titles[0].end, 1);
    EXPECT_EQ(design.titles[1].start, 2);
    EXPECT_EQ(design.titles[2].start, 1);

    // A delta that is not a number and an id that no caption has must both leave the design as it
    // was.
    const VideoDesign before = design;
    CaptionTimingEditing::shift(moved, std::nan(""), design);
    CaptionTimingEditing::shift({QUuid(9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)}, 1, design);
    EXPECT_EQ(design, before);
    CaptionTimingEditing::shift(moved, 0.05, design); // 30 fps
    EXPECT_DOUBLE_EQ(design.titles[1].end, 4 + 2.0 / 30);
}

TEST(CaptionTimingEditing, WordEdgesStopAtTheirNeighbours)
{
    struct Case {
        E edge;
        double delta;
        std::pair<double, double> expected;
    };
    // Word b runs from 0.4 to 0.6, with neighbours ending at 0.2 and starting at 0.8. Five seconds
    // are 0.5 of the caption, so each delta overshoots and meets a limit: a neighbour, or one
    // frame (0.01) from the word's own other edge. Moves keep the length of 0.2.
    const QList<Case> cases{{E::start, -5, {0.2, 0.6}}, {E::start, 5, {0.59, 0.6}}, {E::end, 5, {0.4, 0.8}},
                            {E::end, -5, {0.4, 0.41}},  {E::move, 5, {0.6, 0.8}},  {E::move, -5, {0.2, 0.4}}};
    for (const Case& c : cases) {
        VideoDesign design = spaced();
        CaptionTimingEditing::word(design.titles[0].id, 1, c.edge, c.delta, std::nullopt, design);
        const auto [start, end] = span(design, 1);
        EXPECT_NEAR(start, c.expected.first, 1e-12) << int(c.edge) << " " << c.delta;
        EXPECT_NEAR(end, c.expected.second, 1e-12) << int(c.edge) << " " << c.delta;
        EXPECT_EQ(design.titles[0].start, 0);
        EXPECT_EQ(design.titles[0].end, 10);
        EXPECT_EQ(span(design, 0), (std::pair<double, double>{0, 0.2}));
    }
}

TEST(CaptionTimingEditing, WordEditsThatCannotBeMadeChangeNothing)
{
    VideoDesign design = spaced();
    // Word b lasts 0.05 s, half a frame, and touches both neighbours, so it has no room to move.
    design.titles[0].captionWords = QList<CaptionWord>{{"a", 0, 0.5}, {"b", 0.5, 0.505}, {"c", 0.505, 1}};
    const VideoDesign squeezed = design;
    const QUuid id = design.titles[0].id;
    CaptionTimingEditing::word(id, 1, E::move, 0.01, std::nullopt, design);
    CaptionTimingEditing::word(id, 3, E::end, 1, std::nullopt, design);
    CaptionTimingEditing::word(id, -1, E::end, 1, std::nullopt, design);
    CaptionTimingEditing::word(id, 0, E::end, infinity, std::nullopt, design);
    CaptionTimingEditing::word(QUuid(), 0, E::end, 1, std::nullopt, design);
    EXPECT_EQ(design, squeezed);

    // Seconds turn into word fractions by dividing by the caption's length, which is now zero.
    design.titles[0].end = design.titles[0].start;
    const VideoDesign collapsed = design;
    CaptionTimingEditing::word(id, 0, E::end, 1, std::nullopt, design);
    EXPECT_EQ(design, collapsed);
}

TEST(CaptionTimingEditing, AOneWordCaptionEditsItsOwnSpan)
{
    struct Case {
        E edge;
        double delta;
        int fps;
        double start, end;
    };
    // The single word has no neighbours, so the edit moves the caption itself: the start stops at
    // 0 or one frame before the end, and the end may run on to 102. At 0 fps 0.4 s rounds to
    // nothing and 0.6 s to a full second.
    const QList<Case> cases{{E::start, -5, 10, 0, 2},   {E::start, 5, 10, 1.9, 2}, {E::end, 100, 10, 1, 102},
                            {E::end, -5, 10, 1, 1.1},   {E::move, -5, 10, 0, 1},   {E::move, 0.5, 10, 1.5, 2.5},
                            {E::start, 0.4, 0, 1, 2},   {E::end, 0.6, 0, 1, 3}};
    for (const Case& c : cases) {
        VideoDesign design;
        design.timelineFPS = c.fps;
        design.titles = {caption(1, "hello", 1, 2, {{"hello", 0.2, 0.5}})};
        CaptionTimingEditing::word(design.titles[0].id, 0, c.edge, c.delta, std::nullopt, design);
        EXPECT_NEAR(design.titles[0].start, c.start, 1e-12) << int(c.edge) << " " << c.delta;
        EXPECT_NEAR(design.titles[0].end, c.end, 1e-12) << int(c.edge) << " " << c.delta;
        // The word ends up filling the caption, even when the delta rounds to zero.
        EXPECT_EQ(design.titles[0].captionWords, (QList<CaptionWord>{{"hello", 0, 1}}));
    }
}

TEST(CaptionTimingEditing, WordReadsAndWritesTheEditedOutput)
{
    VideoDesign design = spaced();
    design.unlinkedDestinations = {D::youtubeShorts};
    design.separateDestinations = {D::youtubeShorts};
    VideoTitle variant = design.titles[0];
    variant.text = QStringLiteral("x y");
    variant.captionWords = QList<CaptionWord>{{"x", 0, 0.5}, {"y", 0.5, 1}};
    // Gives one output its own text and words, so an edit made through that output must land here
    // and not in the shared caption.
    design.titles[0].variants = QMap<QString, VideoTitle>{{rawValue(D::youtubeShorts), variant}};
    const QString profile = design.servingProfileIDs().value(D::youtubeShorts);

    // -2 s is -0.2 of the ten-second caption, so x ends at 0.3 instead of 0.5.
    CaptionTimingEditing::word(design.titles[0].id, 0, E::end, -2, profile, design);
    EXPECT_EQ(CaptionAnimation::words(design.titles[0].resolved(D::youtubeShorts)),
              (QList<CaptionWord>{{"x", 0, 0.3}, {"y", 0.5, 1}}));
    EXPECT_EQ(CaptionAnimation::words(design.titles[0].resolved(D::tikTok)),
              (QList<CaptionWord>{{"a", 0, 0.2}, {"b", 0.4, 0.6}, {"c", 0.8, 1}}));
}
