/*
 * Checks how a click on a track changes the selected keys and the anchor. Calls pass the clicked
 * key, the selected keys, the anchor, the shown order and then the range and toggle flags. The
 * result pairs the new selection with the new anchor.
 */
#include "timeline/TimelineTrackSelection.h"

#include <gtest/gtest.h>

using TimelineTrackSelection::Result;
using TimelineTrackSelection::selecting;

namespace {

const QList<QString> order{"A", "B", "C", "D"};

} // namespace

TEST(TimelineTrackSelection, RangeClickAddsFromTheAnchorAndKeepsIt)
{
    EXPECT_EQ(selecting("D", {"A"}, "B", order, true, false), (Result{{"A", "B", "C", "D"}, "B"}));
    // The range also runs upwards: A to B joins D, which was already selected, and C stays out.
    EXPECT_EQ(selecting("A", {"D"}, "B", order, true, false), (Result{{"A", "B", "D"}, "B"}));
    // A range never removes keys, also with toggle held.
    EXPECT_EQ(selecting("C", {"B", "C"}, "B", order, true, true), (Result{{"B", "C"}, "B"}));
}

TEST(TimelineTrackSelection, RangeClickWithoutAShownAnchorFallsBack)
{
    struct Case {
        const char* name;
        std::optional<QString> anchor;
        QString key;
        bool toggle;
        Result expected;
    };
    // Every case starts with A selected and the range flag set. Without a usable range the click
    // acts as a plain or toggle click, so toggling A off leaves nothing selected yet still makes A
    // the anchor.
    const QList<Case> cases{
        {"no anchor, plain", std::nullopt, "C", false, {{"C"}, "C"}},
        {"no anchor, toggle", std::nullopt, "C", true, {{"A", "C"}, "C"}},
        {"anchor gone, plain", "Z", "C", false, {{"C"}, "C"}},
        {"anchor gone, toggle", "Z", "A", true, {{}, "A"}},
        {"key not shown, plain", "B", "Z", false, {{"Z"}, "Z"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selecting(c.key, {"A"}, c.anchor, order, true, c.toggle), c.expected) << c.name;
}

TEST(TimelineTrackSelection, ToggleAndPlainClicks)
{
    // Toggling B off still moves the anchor to B.
    EXPECT_EQ(selecting("B", {"A", "B"}, "A", order, false, true), (Result{{"A"}, "B"}));
    EXPECT_EQ(selecting("C", {"A", "B"}, "A", order, false, true), (Result{{"A", "B", "C"}, "C"}));
    EXPECT_EQ(selecting("C", {"A", "B"}, "A", order, false, false), (Result{{"C"}, "C"}));
    // Keys that are no longer shown never survive a click.
    EXPECT_EQ(selecting("C", {"A", "gone"}, "A", order, false, true), (Result{{"A", "C"}, "C"}));
    EXPECT_EQ(selecting("D", {"gone"}, "A", order, true, false), (Result{{"A", "B", "C", "D"}, "A"}));
}
