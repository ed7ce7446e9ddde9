/*
 * Drives the mask overlay's editing with simulated clicks, drags and keys and compares what it
 * publishes with what it keeps. `Editing` sets up a 200 × 200 preview with a starting mask, and
 * `Recorder` collects the signals, so results are read both from getters and from the recorded
 * lists. Drawing builds a draft that replaces the mask once it is closed, while dragging, deleting
 * and inserting change the current mask directly. The parameterised suites hold the distance and
 * count limits, the single tests the sequences of events.
 */
#include "effects/CreatorMaskOverlayEditing.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Geometry::Point;
using Key = CreatorMaskOverlayEditing::Key;
using Mode = CreatorMaskConfiguration::Mode;

// A 200 × 200 preview showing the whole source: a source point (x, y) lies at (200 x, 200 y).
const CreatorMaskGeometry square(Geometry::Rect{{0, 0}, {200, 200}});

// Everything the editing publishes, in order.
struct Recorder {
    QList<std::optional<CreatorMaskConfiguration>> published;
    QList<bool> drawing;
    QList<bool> editing;
    int beeps = 0;

    // The lambdas hold `this`, so a recorder has to stay where it was built; a copy would receive
    // nothing.
    explicit Recorder(CreatorMaskOverlayEditing& editing)
    {
        QObject::connect(&editing, &CreatorMaskOverlayEditing::changed,
                         [this](const std::optional<CreatorMaskConfiguration>& value) { published.append(value); });
        QObject::connect(&editing, &CreatorMaskOverlayEditing::drawingChanged,
                         [this](bool value) { drawing.append(value); });
        // The constructor parameter hides the member of the same name, hence `this->`.
        QObject::connect(&editing, &CreatorMaskOverlayEditing::editingChanged,
                         [this](bool value) { this->editing.append(value); });
        QObject::connect(&editing, &CreatorMaskOverlayEditing::beep, [this] { ++beeps; });
    }
};

void expectPoints(const QList<CreatorMaskPoint>& actual, const QList<CreatorMaskPoint>& expected)
{
    // Sizes must agree before the loop, which uses the indices of `actual` on `expected`.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "point " << i;
    }
}

CreatorMaskConfiguration polygonWith(QList<CreatorMaskPoint> points)
{
    CreatorMaskConfiguration mask(Mode::polygon);
    mask.points = std::move(points);
    return mask;
}

// The rectangle outline has its vertices at (40, 30), (160, 30), (160, 170) and (40, 170).
struct Editing {
    // Declared first because `recorder` connects to it during its own initialisation.
    CreatorMaskOverlayEditing editing;
    Recorder recorder{editing};

    // Without an argument the mask is the default rectangle; `std::nullopt` starts with no mask at
    // all.
    explicit Editing(std::optional<CreatorMaskConfiguration> mask = CreatorMaskConfiguration())
    {
        editing.setGeometry(square);
        editing.setConfiguration(mask);
    }

    // Presses and releases at one spot with no drag in between. A click count of 2 is sent alone:
    // a test that wants the first click of a double click must make it separately.
    void click(Point location, int clickCount = 1, bool option = false)
    {
        editing.pressed(location, clickCount, option);
        editing.released(location, 0);
    }
};

// Draft positions far enough apart that none closes the outline or falls under the minimum step.
QList<Point> gridPoints(int count)
{
    QList<Point> points;
    // Eight points a row, 20 apart: index 8 is (20, 40), still 20 from the first point, and index
    // 63 is (160, 160), inside the preview.
    for (int i = 0; i < count; ++i)
        points.append({20.0 + 20 * (i % 8), 20.0 + 20 * (i / 8)});
    return points;
}

struct DrawingCase {
    // Becomes part of the generated test's name, so it must be unique in the suite and free of
    // spaces and punctuation.
    const char* name;
    int draftBefore;
    Point click;
    int clickCount;
    qsizetype draftAfter; // -1: the outline was completed
    int beeps;
};

class CreatorMaskOverlayDrawing : public testing::TestWithParam<DrawingCase> {};

TEST_P(CreatorMaskOverlayDrawing, ClickAddsClosesIgnoresOrBeeps)
{
    const DrawingCase& c = GetParam();
    Editing e;
    const CreatorMaskConfiguration before = *e.editing.configuration();
    e.editing.setDrawing(true);
    for (Point point : gridPoints(c.draftBefore))
        e.click(point);
    // A set-up click that got lost or closed the outline would otherwise look like the result of
    // the click under test.
    ASSERT_EQ(e.editing.draft().size(), c.draftBefore);

    e.click(c.click, c.clickCount);

    EXPECT_EQ(e.recorder.beeps, c.beeps);
    if (c.draftAfter < 0) {
        EXPECT_FALSE(e.editing.isDrawing());
        EXPECT_TRUE(e.editing.draft().isEmpty());
        ASSERT_EQ(e.recorder.published.size(), 1);
        const CreatorMaskConfiguration drawn = *e.recorder.published.first();
        // The closing click adds no vertex, so the mask has as many points as the draft had.
        EXPECT_EQ(drawn.points.size(), c.draftBefore);
        EXPECT_EQ(drawn.mode, Mode::polygon);
        EXPECT_EQ(e.editing.configuration(), drawn);
        // Only the end of drawing is signalled; the test's own `setDrawing(true)` is not echoed.
        EXPECT_EQ(e.recorder.drawing, QList<bool>{false});
        EXPECT_EQ(e.recorder.editing, (QList<bool>{true, false}));
    } else {
        EXPECT_TRUE(e.editing.isDrawing());
        EXPECT_EQ(e.editing.draft().size(), c.draftAfter);
        // The old mask stays until the new outline is closed.
        EXPECT_TRUE(e.recorder.published.isEmpty());
        EXPECT_EQ(e.editing.configuration(), before);
    }
}

// The draft starts at (20, 20): (26, 27) is √85 ≈ 9.2 away and closes it, while (30, 20) is
// exactly 10 away and becomes a vertex. Closing needs three points, by position or by double
// click. With two points the last is (40, 20), and (41, 21) is √2 ≈ 1.41 from it, under the
// minimum step of 2. A click at y = 201 maps to 1.005, outside the source, and beeps instead of
// being clamped.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreatorMaskOverlayDrawing,
    testing::Values(DrawingCase{"CloseWithinTenOfFirst", 3, {26, 27}, 1, -1, 0},
                    DrawingCase{"TenFromFirstAddsAPoint", 3, {30, 20}, 1, 4, 0},
                    DrawingCase{"NearFirstOfTwoAddsAPoint", 2, {22, 22}, 1, 3, 0},
                    DrawingCase{"DoubleClickClosesAtThree", 3, {100, 150}, 2, -1, 0},
                    DrawingCase{"DoubleClickBelowThreeAddsAPoint", 2, {100, 150}, 2, 3, 0},
                    DrawingCase{"UnderTwoFromLastIsIgnored", 2, {41, 21}, 1, 2, 0},
                    DrawingCase{"SixtyFifthClickBeeps", 64, {190, 190}, 1, 64, 1},
                    DrawingCase{"OutsideTheSourceBeeps", 1, {100, 201}, 1, 1, 1}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return info.param.name; });

TEST(CreatorMaskOverlayEditing, DoubleClickFirstClickMayAddTheThirdPoint)
{
    Editing e;
    e.editing.setDrawing(true);
    e.click({20, 20});
    e.click({120, 20});
    e.click({100, 150});
    // This click lands exactly on the third point, under the minimum step. It has to close the
    // outline all the same, and must not add a fourth vertex.
    e.click({100, 150}, 2);
    ASSERT_EQ(e.recorder.published.size(), 1);
    expectPoints(e.recorder.published.first()->points, {{0.1, 0.1}, {0.6, 0.1}, {0.5, 0.75}});
}

TEST(CreatorMaskOverlayEditing, CompletedOutlineKeepsInversionAndFeatherOfTheOldMask)
{
    CreatorMaskConfiguration person(Mode::person);
    person.inverted = true;
    person.feather = 0.03;
    person.enabled = false;
    Editing e(person);
    e.editing.setDrawing(true);
    for (Point point : gridPoints(3))
        e.click(point);
    EXPECT_TRUE(e.editing.keyPressed(Key::complete));
    ASSERT_EQ(e.recorder.published.size(), 1);
    const CreatorMaskConfiguration drawn = *e.recorder.published.first();
    EXPECT_EQ(drawn.mode, Mode::polygon);
    // Unlike inversion and feather, the mode and the switched-off state of the old mask are not
    // carried over.
    EXPECT_TRUE(drawn.enabled);
    EXPECT_TRUE(drawn.inverted);
    EXPECT_EQ(drawn.feather, 0.03);
}

// `keyPressed` returns whether the overlay took the key, so it is true even for a key that beeps
// or finds nothing to do.
TEST(CreatorMaskOverlayEditing, KeysWhileDrawing)
{
    Editing e;
    e.editing.setDrawing(true);
    for (Point point : gridPoints(2))
        e.click(point);
    // Return with two points beeps and keeps drawing; Delete takes back the last point.
    EXPECT_TRUE(e.editing.keyPressed(Key::complete));
    EXPECT_EQ(e.recorder.beeps, 1);
    EXPECT_TRUE(e.editing.keyPressed(Key::remove));
    EXPECT_EQ(e.editing.draft().size(), 1);
    EXPECT_TRUE(e.editing.keyPressed(Key::remove));
    // The draft is already empty here. The key is still taken, silently: the one beep counted
    // below came from Return.
    EXPECT_TRUE(e.editing.keyPressed(Key::remove));
    EXPECT_TRUE(e.editing.draft().isEmpty());
    EXPECT_EQ(e.recorder.beeps, 1);

    // Escape stops drawing and leaves the old mask unchanged and unpublished.
    e.click({100, 100});
    EXPECT_TRUE(e.editing.keyPressed(Key::cancel));
    EXPECT_FALSE(e.editing.isDrawing());
    EXPECT_TRUE(e.editing.draft().isEmpty());
    EXPECT_EQ(e.editing.configuration(), CreatorMaskConfiguration());
    EXPECT_TRUE(e.recorder.published.isEmpty());
    EXPECT_EQ(e.recorder.drawing, QList<bool>{false});

    // Return is not the overlay's when it is not drawing.
    EXPECT_FALSE(e.editing.keyPressed(Key::complete));
}

TEST(CreatorMaskOverlayEditing, DragPublishesAtMostThirtyTimesASecondAndAlwaysOnRelease)
{
    Editing e;
    // About 2.2 from the vertex at (40, 30), close enough to catch vertex 0.
    e.editing.pressed({42, 31}, 1, false);
    ASSERT_TRUE(e.editing.isDragging());
    EXPECT_EQ(e.editing.selected(), 0);
    EXPECT_EQ(e.recorder.editing, QList<bool>{true});

    e.editing.dragged({50, 30}, 0.01); // too soon after the start of the clock
    e.editing.dragged({60, 30}, 0.05);
    e.editing.dragged({70, 30}, 0.06);
    e.editing.dragged({80, 30}, 0.09);
    // The shortest interval is 1/30 ≈ 0.033 s: 0.05 is published, 0.06 comes 0.01 later and is
    // held back, and 0.09 comes 0.04 after the last publication and goes out.
    ASSERT_EQ(e.recorder.published.size(), 2);
    // The vertex moves to the pointer itself, without keeping the grab offset of (2, 1): 60 / 200
    // = 0.3 and 30 / 200 = 0.15.
    expectPoints(e.recorder.published[0]->points.first(1), {{0.3, 0.15}});
    expectPoints(e.recorder.published[1]->points.first(1), {{0.4, 0.15}});

    // Dragging out of the picture clamps to its edge; release publishes the final position.
    e.editing.released({-20, 30}, 0.1);
    ASSERT_EQ(e.recorder.published.size(), 3);
    expectPoints(e.recorder.published[2]->points.first(1), {{0, 0.15}});
    EXPECT_EQ(e.editing.configuration(), e.recorder.published[2]);
    EXPECT_FALSE(e.editing.isDragging());
    EXPECT_EQ(e.recorder.editing, (QList<bool>{true, false}));
    // The dragged vertex stays selected so that Delete can remove it.
    EXPECT_EQ(e.editing.selected(), 0);
}

TEST(CreatorMaskOverlayEditing, EscapeDuringADragRestoresAndPublishes)
{
    Editing e;
    const CreatorMaskConfiguration original = *e.editing.configuration();
    e.editing.pressed({160, 170}, 1, false);
    e.editing.dragged({180, 190}, 1);
    ASSERT_NE(e.editing.configuration(), original);

    EXPECT_TRUE(e.editing.keyPressed(Key::cancel));
    EXPECT_EQ(e.editing.configuration(), original);
    // One publication comes from the drag and one takes it back. Listeners have already seen the
    // moved vertex, so a silent restore would leave them with it.
    ASSERT_EQ(e.recorder.published.size(), 2);
    EXPECT_EQ(e.recorder.published.last(), original);
    EXPECT_EQ(e.recorder.editing, (QList<bool>{true, false}));
    EXPECT_TRUE(e.recorder.drawing.isEmpty());

    // The release that follows changes nothing.
    e.editing.released({180, 190}, 2);
    EXPECT_EQ(e.recorder.published.size(), 2);
}

TEST(CreatorMaskOverlayEditing, DiscardForgetsTheDragWithoutPublishing)
{
    Editing e;
    e.editing.pressed({40, 30}, 1, false);
    e.editing.dragged({60, 60}, 1);
    e.editing.discardInteraction();
    EXPECT_FALSE(e.editing.isDragging());
    EXPECT_FALSE(e.editing.selected());
    // The single publication is that of the drag; discarding adds none but still ends the editing
    // state.
    EXPECT_EQ(e.recorder.published.size(), 1);
    EXPECT_EQ(e.recorder.editing, (QList<bool>{true, false}));
    e.editing.discardInteraction();
    // A second call finds no interaction, so it must not signal another end without a start.
    EXPECT_EQ(e.recorder.editing.size(), 2);
}

struct DeleteCase {
    const char* name;
    std::optional<CreatorMaskConfiguration> mask;
    std::optional<Point> select; // a click that selects a vertex first
    qsizetype pointsAfter;       // -1: nothing published
};

class CreatorMaskOverlayDelete : public testing::TestWithParam<DeleteCase> {};

TEST_P(CreatorMaskOverlayDelete, RemovesTheSelectedVertexOrBeeps)
{
    const DeleteCase& c = GetParam();
    Editing e(c.mask);
    if (c.select)
        e.click(*c.select);
    // The selecting click reports editing on press and release, so the lists are cleared to leave
    // only what the key causes. Beeps are not cleared: the click must be silent too.
    e.recorder.published.clear();
    e.recorder.editing.clear();

    EXPECT_TRUE(e.editing.keyPressed(Key::remove));

    if (c.pointsAfter < 0) {
        EXPECT_EQ(e.recorder.beeps, 1);
        EXPECT_TRUE(e.recorder.published.isEmpty());
        EXPECT_EQ(e.editing.configuration(), c.mask);
    } else {
        EXPECT_EQ(e.recorder.beeps, 0);
        ASSERT_EQ(e.recorder.published.size(), 1);
        EXPECT_EQ(e.recorder.published.first()->points.size(), c.pointsAfter);
        // (160, 30) / 200 is (0.8, 0.15), the vertex selected by the click.
        EXPECT_FALSE(e.recorder.published.first()->points.contains(CreatorMaskPoint{0.8, 0.15}));
        EXPECT_EQ(e.recorder.editing, (QList<bool>{true, false}));
        // The index now belongs to the following vertex; if it stayed selected, a repeated Delete
        // would remove that one unasked.
        EXPECT_FALSE(e.editing.selected());
    }
}

// A polygon needs three points, so the triangle keeps its selected vertex. On the person mask the
// click at (160, 30) selects nothing, as that mode has no outline to hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreatorMaskOverlayDelete,
    testing::Values(DeleteCase{"FourPointsLeaveThree", CreatorMaskConfiguration(), Point{160, 30}, 3},
                    DeleteCase{"ThreePointsOnlyBeep", polygonWith({{0.2, 0.15}, {0.8, 0.15}, {0.8, 0.85}}),
                               Point{160, 30}, -1},
                    DeleteCase{"NoSelectionBeeps", CreatorMaskConfiguration(), std::nullopt, -1},
                    DeleteCase{"PersonMaskBeeps", CreatorMaskConfiguration(Mode::person), Point{160, 30}, -1},
                    DeleteCase{"NoMaskBeeps", std::nullopt, std::nullopt, -1}),
    [](const testing::TestParamInfo<DeleteCase>& info) { return info.param.name; });

TEST(CreatorMaskOverlayEditing, OptionClickOnAnEdgeAddsAVertexUpToSixtyFour)
{
    Editing e;
    // Without Option a click on an edge does nothing.
    e.click({100, 33});
    EXPECT_TRUE(e.recorder.published.isEmpty());

    e.click({100, 33}, 1, true);
    ASSERT_EQ(e.recorder.published.size(), 1);
    // The new vertex takes the click position, 33 / 200 = 0.165, and not the nearest point of the
    // edge at y = 30. It goes in after vertex 0, where that edge starts.
    expectPoints(e.recorder.published.first()->points,
                 {{0.2, 0.15}, {0.5, 0.165}, {0.8, 0.15}, {0.8, 0.85}, {0.2, 0.85}});
    EXPECT_EQ(e.editing.selected(), 1);
    EXPECT_EQ(e.recorder.editing, (QList<bool>{true, false}));

    // The closing edge, from the last point back to the first, inserts at the end.
    e.click({38, 100}, 1, true);
    // There are five points by now, so the closing edge starts at vertex 4 and the new vertex
    // becomes the sixth, at 38 / 200 = 0.19.
    expectPoints(e.editing.configuration()->points.last(1), {{0.19, 0.5}});

    // A full outline takes no more points, silently.
    QList<CreatorMaskPoint> full;
    for (int i = 0; i < 64; ++i)
        full.append({0.2 + 0.6 * (i / 63.0), i % 2 ? 0.3 : 0.2});
    // Puts the last point at (100, 180) in the view. The closing edge then runs to (40, 40), and
    // its midpoint (70, 110) is far from all vertices and other edges.
    full.last() = {0.5, 0.9};
    Editing f(polygonWith(full));
    // Makes sure the click hits an edge, so that the missing publication can only come from the
    // limit.
    ASSERT_EQ(f.editing.nearestEdge({70, 110}), 63);
    f.click({70, 110}, 1, true);
    EXPECT_TRUE(f.recorder.published.isEmpty());
    EXPECT_EQ(f.recorder.beeps, 0);
}

struct HitCase {
    const char* name;
    Point location;
    std::optional<qsizetype> vertex;
    // Edge i runs from vertex i to the next one; the last edge returns to vertex 0.
    std::optional<qsizetype> edge;
    bool caught;
};

class CreatorMaskOverlayHit : public testing::TestWithParam<HitCase> {};

TEST_P(CreatorMaskOverlayHit, VerticesWithinNineEdgesBelowNine)
{
    const HitCase& c = GetParam();
    Editing e;
    EXPECT_EQ(e.editing.nearestVertex(c.location), c.vertex);
    EXPECT_EQ(e.editing.nearestEdge(c.location), c.edge);
    EXPECT_EQ(e.editing.catches(c.location, {200, 200}), c.caught);
}

// Both limits are 9, but a vertex is still caught at exactly 9 and an edge is not: (40, 21) hits
// vertex 0, (100, 39) misses the edge at y = 30. (31, 21) is 9 off on each axis, √162 ≈ 12.7 in a
// straight line, and misses. (45, 100) is 5 from the closing edge, index 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreatorMaskOverlayHit,
    testing::Values(HitCase{"VertexAtNine", {40, 21}, 0, std::nullopt, true},
                    HitCase{"VertexBeyondNine", {31, 21}, std::nullopt, std::nullopt, false},
                    HitCase{"EdgeJustBelowNine", {100, 38.99}, std::nullopt, 0, true},
                    HitCase{"EdgeAtNine", {100, 39}, std::nullopt, std::nullopt, false},
                    HitCase{"ClosingEdge", {45, 100}, std::nullopt, 3, true},
                    HitCase{"Inside", {100, 100}, std::nullopt, std::nullopt, false},
                    HitCase{"OutsideTheBounds", {100, 200}, std::nullopt, std::nullopt, false}),
    [](const testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST(CreatorMaskOverlayEditing, CatchesEverythingWhileDrawingAndNothingWithoutAnOutline)
{
    Editing e;
    e.editing.setDrawing(true);
    // Far from the old outline, but a draft point may go anywhere in the picture, so here only the
    // preview's size limits what is caught.
    EXPECT_TRUE(e.editing.catches({100, 100}, {200, 200}));
    EXPECT_FALSE(e.editing.catches({-1, 100}, {200, 200}));

    for (const std::optional<CreatorMaskConfiguration>& mask :
         {std::optional<CreatorMaskConfiguration>(), std::optional(CreatorMaskConfiguration(Mode::person))}) {
        Editing other(mask);
        EXPECT_FALSE(other.editing.catchesAny());
        // The default rectangle has its first vertex here, so an outline wrongly shown for these
        // masks would be caught.
        EXPECT_FALSE(other.editing.catches({40, 30}, {200, 200}));
        EXPECT_TRUE(other.editing.outline().points.isEmpty());
    }
}

TEST(CreatorMaskOverlayEditing, WithoutAValidGeometryNothingIsAccepted)
{
    Editing e;
    // Replaces the valid square. Four equal corners have no way back to the source, so no pointer
    // position can become a mask point.
    e.editing.setGeometry(CreatorMaskGeometry({{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_FALSE(e.editing.catchesAny());
    EXPECT_FALSE(e.editing.catches({0, 0}, {200, 200}));
    e.click({40, 30});
    EXPECT_FALSE(e.editing.isDragging());
    e.editing.setDrawing(true);
    e.click({100, 100});
    // With a valid geometry a position outside the source beeps; without one it is ignored like
    // any other.
    e.click({300, 300});
    EXPECT_TRUE(e.editing.draft().isEmpty());
    EXPECT_EQ(e.recorder.beeps, 0);
    EXPECT_TRUE(e.editing.outline().points.isEmpty());
    EXPECT_TRUE(e.recorder.published.isEmpty());
}

TEST(CreatorMaskOverlayEditing, OutlineShowsTheDraftOpenAndTheMaskClosed)
{
    CreatorMaskConfiguration off;
    off.enabled = false;
    Editing e(off);
    e.click({160, 30});
    CreatorMaskOverlayEditing::Outline outline = e.editing.outline();
    EXPECT_TRUE(outline.closed);
    // Dashes mark a mask that is switched off; its vertices can still be selected.
    EXPECT_TRUE(outline.dashed);
    EXPECT_EQ(outline.points.size(), 4);
    ASSERT_EQ(outline.handles.size(), 4);
    EXPECT_TRUE(outline.handles[1].selected);
    EXPECT_EQ(outline.handles[1].diameter, 10);
    EXPECT_EQ(outline.handles[0].diameter, 8);

    e.editing.setDrawing(true);
    // The old mask is hidden as soon as drawing starts, before there is a draft point.
    EXPECT_TRUE(e.editing.outline().points.isEmpty());
    e.click({20, 20});
    e.click({60, 20});
    e.editing.pointerMoved({90, 70});
    outline = e.editing.outline();
    EXPECT_FALSE(outline.closed);
    EXPECT_FALSE(outline.dashed);
    EXPECT_EQ(outline.hover, (Point{90, 70}));
    ASSERT_EQ(outline.handles.size(), 2);
    // In a draft the larger handle marks the first point, near which a click closes the outline,
    // and not a selection.
    EXPECT_EQ(outline.handles[0].diameter, 10);
    EXPECT_EQ(outline.handles[1].diameter, 8);
    EXPECT_FALSE(outline.handles[0].selected);

    // Leaving drawing mode forgets the draft.
    e.editing.setDrawing(false);
    e.editing.setDrawing(true);
    EXPECT_TRUE(e.editing.draft().isEmpty());
    // The pointer position goes with the draft, or the next one would start with a stale hover
    // point.
    EXPECT_FALSE(e.editing.hover());
}

} // namespace
