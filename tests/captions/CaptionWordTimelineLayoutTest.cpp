/*
 * Checks the arithmetic behind a timeline of caption words: where boxes, handles, playhead and
 * ruler marks lie in points, how a drag becomes a change in seconds, and how captions turn into
 * one lane per word. The tests work on plain values and create no widget. Times map to points as
 * (time - origin) × zoom, and the lane helper uses origin 2 and zoom 180, so half a second is 90
 * points. The later tests go from a single lane to rows, the scrolled content and the captions
 * that fall in view.
 */
#include "captions/CaptionWordLaneGeometry.h"
#include "captions/CaptionWordTimelineLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Edge = CaptionTimingEdit;
using Part = CaptionWordLaneGeometry::Part;

// The number fills the first field of the id. Zero would give a null id, so the tests count from
// 1.
QUuid idNumber(quint32 n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The text is built from the words, so the two agree. Start and end are seconds, while the word
// times are fractions of the caption's length.
VideoTitle caption(quint32 n, double start, double end, QList<CaptionWord> words)
{
    VideoTitle made;
    made.id = idNumber(n);
    made.isCaption = true;
    QStringList texts;
    for (const CaptionWord& word : words)
        texts.append(word.text);
    made.text = texts.join(' ');
    made.start = start;
    made.end = end;
    made.captionWords = words;
    return made;
}

// Shows 720 / 180 = 4 seconds, from 2 to 6.
CaptionWordLaneGeometry lane(double start, double end, double drag = 0, Edge edge = Edge::move)
{
    CaptionWordLaneGeometry made;
    made.start = start;
    made.end = end;
    made.origin = 2;
    made.zoom = 180;
    made.width = 720;
    made.drag = drag;
    made.edge = edge;
    return made;
}

TEST(CaptionWordLaneGeometry, TheBoxFollowsTheDragOfItsEdge)
{
    // At rest the box starts at (2.5 - 2) × 180 = 90 and is 0.5 × 180 = 90 long. A move changes x
    // alone, an end drag changes the length alone, and a start drag adds to x what it takes from
    // the length, as in 120 and 60 for 30 points. A drag of -95 would leave -5, so the length is
    // held at 2. The x value is not clamped and can lie left of the lane.
    const struct {
        const char* name;
        double start, end, drag;
        Edge edge;
        double x, length;
    } cases[] = {
        {"at rest", 2.5, 3, 0, Edge::move, 90, 90},
        {"moved", 2.5, 3, 30, Edge::move, 120, 90},
        {"start dragged later", 2.5, 3, 30, Edge::start, 120, 60},
        {"start dragged earlier", 2.5, 3, -45, Edge::start, 45, 135},
        {"end dragged later", 2.5, 3, 30, Edge::end, 90, 120},
        {"end dragged earlier", 2.5, 3, -60, Edge::end, 90, 30},
        {"trimmed below two points", 2.5, 3, -95, Edge::end, 90, 2},
        {"shorter than two points", 3, 3.005, 0, Edge::move, 180, 2},
        {"before the origin", 1, 1.5, 0, Edge::end, -180, 90},
    };
    for (const auto& c : cases) {
        const CaptionWordLaneGeometry g = lane(c.start, c.end, c.drag, c.edge);
        EXPECT_DOUBLE_EQ(g.x(), c.x) << c.name;
        EXPECT_DOUBLE_EQ(g.length(), c.length) << c.name;
    }
}

TEST(CaptionWordLaneGeometry, BoxHandlesPlayheadAndHits)
{
    const CaptionWordLaneGeometry g = lane(2.5, 3);
    EXPECT_EQ(g.box(), QRectF(90, 6, 90, 24));
    // Handles are 8 points wide and centred on the box's edges at 90 and 180. They reach 3 points
    // above and below the box.
    EXPECT_EQ(g.handle(Edge::start), QRectF(86, 3, 8, 30));
    EXPECT_EQ(g.handle(Edge::end), QRectF(176, 3, 8, 30));
    EXPECT_DOUBLE_EQ(g.timeAt(90), 2.5); // origin 2, zoom 180

    // The point at x 178 lies in both the box and the end handle, and the handle wins; x 88 is
    // outside the box and still hits the start handle. Beside the box but within the 720 by 36
    // lane the answer is background, and outside the lane it is none.
    const struct {
        QPointF point;
        Part part;
    } hits[] = {
        {{10, 18}, Part::background}, {{120, 18}, Part::box},       {{120, 3}, Part::background},
        {{88, 18}, Part::startHandle}, {{178, 18}, Part::endHandle}, {{178, 1}, Part::background},
        {{-1, 18}, Part::none},        {{10, 37}, Part::none},       {{719, 35}, Part::background},
    };
    for (const auto& h : hits)
        EXPECT_EQ(g.hit(h.point), h.part) << h.point.x() << "," << h.point.y();

    // Visible from origin to origin + width / zoom (2 … 6), both ends included.
    const struct {
        double position;
        bool shown;
    } playheads[] = {{2, true}, {6, true}, {4, true}, {1.999, false}, {6.001, false}};
    for (const auto& p : playheads) {
        CaptionWordLaneGeometry at = g;
        at.position = p.position;
        EXPECT_EQ(at.showsPlayhead(), p.shown) << p.position;
    }
    CaptionWordLaneGeometry at = g;
    at.position = 2.5;
    EXPECT_DOUBLE_EQ(at.playheadX(), 90);
}

TEST(CaptionWordLane, ADragSnapsToFramesAndStaysInItsBounds)
{
    CaptionWordLane word;
    // The word has half a second of room on either side, between 1.5 and 3.5.
    word.start = 2;
    word.end = 3;
    word.lower = 1.5;
    word.upper = 3.5;
    word.zoom = 180;
    word.fps = 30;
    const double f = 1.0 / 30;
    // The delta is a change in seconds against the resting word, not a new time. A dragged edge
    // stops one frame short of the opposite edge, so the word never loses its last frame here. A
    // move keeps the length and is stopped by the edge that meets a bound first: 3.5 - 3 = 0.5.
    // The 400 point drags ask for 2.2 s and so run into each limit.
    const struct {
        const char* name;
        Edge edge;
        double points;
        int fps;
        double delta;
    } cases[] = {
        {"no travel", Edge::move, 0, 30, 0},
        {"a frame and a bit", Edge::move, 7, 30, f},           // 0.0389 s → one frame
        {"start past the end", Edge::start, 400, 30, 1 - f},   // one frame before the end
        {"end before the start", Edge::end, -400, 30, -1 + f}, // one frame after the start
        {"move past upper", Edge::move, 400, 30, 0.5},
        {"move before lower", Edge::move, -400, 30, -0.5},
        {"whole seconds at 0 fps", Edge::end, 100, 0, 0.5},    // 0.56 s rounds to 1 s, held at upper 3.5
        {"whole seconds at 0 fps, earlier", Edge::start, -100, 0, -0.5}, // −1 s, held at lower
    };
    for (const auto& c : cases) {
        CaptionWordLane w = word;
        w.fps = c.fps;
        EXPECT_NEAR(w.delta(c.edge, c.points), c.delta, 1e-9) << c.name;
    }
    // At 0 fps a drag of 0.4 s rounds away to nothing, 0.6 s to a second.
    CaptionWordLane free = word;
    free.fps = 0;
    // The bounds are widened so that rounding alone decides. With the upper bound still at 3.5 the
    // one second move would be cut to 0.5.
    free.lower = 0;
    free.upper = 10;
    EXPECT_DOUBLE_EQ(free.delta(Edge::move, 0.4 * 180), 0);
    EXPECT_DOUBLE_EQ(free.delta(Edge::move, 0.6 * 180), 1);
}

TEST(CaptionWordTimelineLayout, LaneWidthAndRuler)
{
    // The width is the larger of span × zoom, here 4 × 180 = 720, and the available width less
    // 150. At 870 both come to 720, and at 1200 the available width wins with 1050.
    EXPECT_DOUBLE_EQ(CaptionWordTimelineLayout::laneWidth(600, 4, 180), 720);
    EXPECT_DOUBLE_EQ(CaptionWordTimelineLayout::laneWidth(870, 4, 180), 720);
    EXPECT_DOUBLE_EQ(CaptionWordTimelineLayout::laneWidth(1200, 4, 180), 1050);

    const QList<CaptionWordTimelineLayout::RulerMark> marks = CaptionWordTimelineLayout::rulerMarks(1.5, 4, 180);
    // Marks stand half a second apart, so 4 seconds take 8 steps and one closing mark. Each step
    // is 0.5 × 180 = 90 points.
    ASSERT_EQ(marks.size(), 9);
    EXPECT_EQ(marks.first(), (CaptionWordTimelineLayout::RulerMark{0, "1.5"}));
    EXPECT_EQ(marks[1], (CaptionWordTimelineLayout::RulerMark{90, "2.0"}));
    EXPECT_EQ(marks.last(), (CaptionWordTimelineLayout::RulerMark{720, "5.5"}));
    // The last mark is the last half second not past the span.
    EXPECT_EQ(CaptionWordTimelineLayout::rulerMarks(0, 4.4, 100).size(), 9);
    EXPECT_EQ(CaptionWordTimelineLayout::rulerMarks(0, 4.5, 100).last().text, "4.5");

    // The ruler's time area starts where the lanes' tracks start.
    EXPECT_DOUBLE_EQ(CaptionWordTimelineLayout::track(0, 720).left(),
                     CaptionWordTimelineLayout::padding + CaptionWordTimelineLayout::rulerLabelWidth);
    EXPECT_EQ(CaptionWordTimelineLayout::track(0, 720), QRectF(148, 31, 720, 36));
    // Rows repeat every 37 points, 36 for the track and 1 of spacing: 31 + 2 × 37 = 105.
    EXPECT_EQ(CaptionWordTimelineLayout::track(2, 720), QRectF(148, 105, 720, 36));
    // Takes a y position and the number of rows, and gives -1 where no row lies. With three rows
    // the last track ends at 141, so 140 is still row 2 and 150 is below it.
    EXPECT_EQ(CaptionWordTimelineLayout::laneAt(31, 3), 0);
    EXPECT_EQ(CaptionWordTimelineLayout::laneAt(67.5, 3), -1); // the row spacing
    EXPECT_EQ(CaptionWordTimelineLayout::laneAt(140, 3), 2);
    EXPECT_EQ(CaptionWordTimelineLayout::laneAt(150, 3), -1);
    EXPECT_EQ(CaptionWordTimelineLayout::laneAt(20, 3), -1); // the ruler
    // At least the available size; wider and taller content scrolls.
    EXPECT_EQ(CaptionWordTimelineLayout::contentSize({1000, 230}, 850, 1), QSizeF(1006, 230));
    // The content ends 8 points past the last track: 148 + 720 + 8 = 876 across, and 31 + 4 × 36 +
    // 3 + 8 = 186 down.
    EXPECT_EQ(CaptionWordTimelineLayout::contentSize({600, 120}, 720, 4), QSizeF(876, 186));
}

TEST(CaptionWordTimelineLayout, NearbyCaptionsOverlapTheViewportStrictly)
{
    // The view runs from 2 to 2 + 4 = 6. Touching a border is not enough, but a caption that
    // crosses one stays, such as the one from 1.5 to 2.1. The result keeps the order of this list.
    const QList<VideoTitle> captions{
        caption(1, 0, 2, {{"ends", 0, 1}}),          // ends at the origin
        caption(2, 1.5, 2.1, {{"overlaps", 0, 1}}),
        caption(3, 3, 5, {{"inside", 0, 1}}),
        caption(4, 6, 7, {{"starts", 0, 1}}),        // starts at origin + span
        caption(5, 5.9, 9, {{"late", 0, 1}}),
    };
    QList<QUuid> ids;
    for (const VideoTitle& each : CaptionWordTimelineLayout::nearby(captions, 2, 4))
        ids.append(each.id);
    EXPECT_EQ(ids, (QList<QUuid>{idNumber(2), idNumber(3), idNumber(5)}));
}

TEST(CaptionWordTimelineLayout, EachWordIsBoundedByItsNeighboursInItsCaption)
{
    // Fractions become seconds within the caption: "two" starts at 2 + 0.3 × 2 = 2.6 and ends at
    // 3.2. Its room runs from the end of "one" at 2.4 to the start of "three" at 3.4, while the
    // outer words are held by the caption's own start and end. A caption's sole word has no
    // neighbours and is not held by its caption either: its bounds are 0 and the largest double.
    const QList<VideoTitle> captions{
        caption(1, 2, 4, {{"one", 0, 0.2}, {"two", 0.3, 0.6}, {"three", 0.7, 0.9}}),
        caption(2, 5, 6, {{"alone", 0.1, 0.8}}),
    };
    CaptionWordTimelineLayout::Viewport viewport;
    viewport.origin = 1.5;
    viewport.zoom = 200;
    viewport.width = 900;
    viewport.position = 3;
    viewport.selectedCaption = idNumber(1);
    // The index counts within the selected caption, so both values must match for a lane to be
    // selected.
    viewport.wordIndex = 1;
    viewport.fps = 24;
    const QList<CaptionWordLane> lanes = CaptionWordTimelineLayout::lanes(captions, viewport);
    ASSERT_EQ(lanes.size(), 4);
    const struct {
        QString text;
        double start, end, lower, upper;
        bool selected;
    } expected[] = {
        {"one", 2, 2.4, 2, 2.6, false},
        {"two", 2.6, 3.2, 2.4, 3.4, true},
        {"three", 3.4, 3.8, 3.2, 4, false},
        {"alone", 5.1, 5.8, 0, std::numeric_limits<double>::max(), false},
    };
    for (int i = 0; i < 4; ++i) {
        const CaptionWordLane& l = lanes[i];
        const std::string name = l.text.toStdString();
        EXPECT_EQ(l.text, expected[i].text);
        EXPECT_NEAR(l.start, expected[i].start, 1e-12) << name;
        EXPECT_NEAR(l.end, expected[i].end, 1e-12) << name;
        EXPECT_NEAR(l.lower, expected[i].lower, 1e-12) << name;
        // Checked in both directions: the lone word must be unbounded and the other three must not
        // be.
        EXPECT_EQ(l.upper == std::numeric_limits<double>::max(), i == 3) << name;
        if (i < 3) {
            EXPECT_NEAR(l.upper, expected[i].upper, 1e-12) << name;
        }
        EXPECT_EQ(l.selected, expected[i].selected) << name;
        EXPECT_DOUBLE_EQ(l.origin, 1.5);
        EXPECT_DOUBLE_EQ(l.zoom, 200);
        EXPECT_DOUBLE_EQ(l.width, 900);
        EXPECT_DOUBLE_EQ(l.position, 3);
        EXPECT_EQ(l.fps, 24);
    }
    EXPECT_EQ(lanes[3].captionID, idNumber(2));
    // The lanes of both captions form one flat list, but the index starts again at 0 in each
    // caption, so a word is identified by caption id and index together.
    EXPECT_EQ(lanes[3].index, 0);
    EXPECT_EQ(lanes[2].index, 2);
}

} // namespace
