/*
 * Checks the timeline's clip block from its layout numbers up to its gestures, thumbnails, drawing
 * and accessibility. Layout tests ask a block directly for widths, texts and pointer shapes. The
 * others put blocks into a small host widget that feeds the mouse to a gesture object, and the
 * block's callbacks write what happened into a log. Hovering, dragging and stills are not kept in
 * the block but in a states object, looked up by the block's item, which the host, the gesture and
 * the tests share.
 */
#include "timeline/ui/TimelineClipBlock.h"
#include "timeline/ui/TimelineClipBlockAccessible.h"
#include "timeline/ui/TimelineClipBlockGesture.h"
#include "timeline/ui/TimelineClipBlockStates.h"

#include "timeline/TimelineThumbnail.h"
#include "timeline/ui/EditorCursor.h"

#include "ui/AppStyle.h"

#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"
#include "support/ScreenGrab.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using Selection = VideoTimelineSelection;
using Edge = VideoTimelineTrimEdge;
using Part = TimelineClipBlock::Part;

namespace {

// Pads the number to the twelve digits of the last group, so 40 ends in 000000000040 and equal
// numbers give equal ids.
QUuid uid(int n)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// The third value is duration times speed: 4 s at speed 2 gives 8, and at the default speed 1 it
// is the duration itself.
VideoTimelineRange span(double position, double duration, double speed = 1)
{
    return {position, 0, duration * speed, 1e9, speed};
}

// A block of `kind` at 42 points a second, with every callback writing into `log`.
TimelineClipBlock block(Selection::Kind kind, VideoTimelineRange range, QStringList* log = nullptr)
{
    TimelineClipBlock b;
    // The id follows from the kind, so two blocks of one kind get the same item and would share
    // their state. A test that shows several of a kind gives them ids of their own.
    b.item = {kind, uid(int(kind) + 1)};
    b.range = range;
    b.label = QStringLiteral("Clip");
    b.color = QColor(0x3b, 0x82, 0xf6);
    b.symbol = QStringLiteral("film");
    b.pixelsPerSecond = 42;
    b.minY = -20;
    b.maxY = 30;
    b.showThumbnails = true;
    // Without a log the callbacks stay unset, which is enough for layout and drawing.
    if (!log)
        return b;
    const auto edge = [](Edge e) { return e == Edge::start ? QStringLiteral("start") : QStringLiteral("end"); };
    const auto number = [](double v) { return QString::number(v, 'f', 2); };
    // The callbacks copy the pointer, not the list, so the log has to outlive the block and its
    // copies. Flags are written as 0 or 1, as in select(1) for an extending click.
    b.onSelect = [=](bool extend) { log->append(QStringLiteral("select(%1)").arg(extend)); };
    b.onClickTime = [=](double x) { log->append(QStringLiteral("clickTime(%1)").arg(number(x))); };
    b.onBegin = [=](bool move) { log->append(QStringLiteral("begin(%1)").arg(move)); };
    b.onPreviewMove = [=](double dt, double dy) {
        log->append(QStringLiteral("previewMove(%1,%2)").arg(number(dt), number(dy)));
    };
    b.onPreviewTrim = [=](Edge e, double dt) {
        log->append(QStringLiteral("previewTrim(%1,%2)").arg(edge(e), number(dt)));
    };
    b.onFinish = [=] { log->append(QStringLiteral("finish")); };
    b.onMove = [=](double start, double dy) { log->append(QStringLiteral("move(%1,%2)").arg(number(start), number(dy))); };
    b.onTrim = [=](Edge e, double dt) { log->append(QStringLiteral("trim(%1,%2)").arg(edge(e), number(dt))); };
    b.onBlade = [=](double x) { log->append(QStringLiteral("blade(%1)").arg(number(x))); };
    b.onToggleLink = [=] { log->append(QStringLiteral("toggleLink")); };
    return b;
}

// The part of the lanes widget that blocks need: it draws them at their places, keeps their state,
// feeds the pointer to the gesture and shows the pointer shape and help of the part under it.
class BlockHost : public QWidget, public TimelineClipBlockElements {
public:
    // The gesture works on the same states as the painting, so a drag it marks as interacting is
    // seen by paint and cursorAt. A change in the states, such as a still that arrives, repaints
    // the host.
    explicit BlockHost(TimelineClipBlockStates& states) : states(states), gesture(states)
    {
        TimelineClipBlockAccessibleHost::install();
        setMouseTracking(true);
        connect(&states, &TimelineClipBlockStates::changed, this, qOverload<>(&QWidget::update));
    }

    // Stores a copy: later edits of the caller's block don't reach the host. The two lists are
    // matched by index, so whatever is added to or removed from one must be added to or removed
    // from the other. Adding also asks for the block's still.
    void add(const TimelineClipBlock& block, const QPointF& origin)
    {
        blocks.append(block);
        origins.append(origin);
        states.refreshThumbnail(block);
        update();
    }

    // Built anew from the current lists on each call, so a removed block is gone from the next
    // answer. Frames are widened to whole points.
    QList<Element> accessibleBlocks() const override
    {
        QList<Element> elements;
        for (qsizetype i = 0; i < blocks.size(); ++i)
            elements.append({blocks[i].item, blocks[i].accessibility(), blocks[i].frame(origins[i]).toAlignedRect(),
                             blocks[i].selected});
        return elements;
    }

    QList<TimelineClipBlock> blocks;
    QList<QPointF> origins;
    TimelineClipBlockStates& states;
    TimelineClipBlockGesture gesture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppStyle::colors().window);
        // Later blocks are painted over earlier ones, the order the press handler has to mirror.
        for (qsizetype i = 0; i < blocks.size(); ++i)
            blocks[i].paint(painter, origins[i], states.state(blocks[i].item));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Goes from the topmost block down and stops at the first that takes the press, so a
        // covered block doesn't react as well.
        for (qsizetype i = blocks.size() - 1; i >= 0; --i)
            if (gesture.press(blocks[i], origins[i], event->position(), event->modifiers()))
                return;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Passed on for every move; the gesture knows from its press whether a drag is running.
        gesture.move(event->position());
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const bool over = blocks[i].frame(origins[i]).contains(event->position());
            // Set for blocks the pointer is not over too, which ends the hovering of the one just
            // left. It comes before the cursor and help are asked for, since both read the state.
            states.setHovering(blocks[i].item, over);
            if (over) {
                editorCursor(this, blocks[i].cursorAt(event->position(), origins[i], states.state(blocks[i].item)));
                setToolTip(blocks[i].helpAt(event->position(), origins[i], states.state(blocks[i].item).hovering));
            }
        }
    }
    // Sent wherever the pointer is, because a drag may end outside the block it began on.
    void mouseReleaseEvent(QMouseEvent* event) override { gesture.release(event->position()); }
};

// A short movie of a beach: sand above the sea.
QString beachMovie(const QTemporaryDir& folder)
{
    // The file lies in the caller's temporary folder and vanishes with it, so the folder must live
    // until the still has been decoded.
    const QString path = folder.filePath("beach.mp4");
    MediaFixtures::VideoSpec spec;
    spec.width = 160;
    spec.height = 90;
    spec.preset = "ultrafast";
    // The frame number is ignored: all frames look alike, so the picture doesn't depend on the
    // time that is sampled.
    spec.paint = [](QImage& picture, int) {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(0xf5, 0x9e, 0x0b));
        painter.fillRect(QRect(0, 60, 160, 30), QColor(0x0e, 0xa5, 0xe9));
    };
    MediaFixtures::writeVideo(path, spec);
    return path;
}

// One block of 4 s at (20, 10) in a host, driven by QTest.
class TimelineClipBlockTest : public ::testing::Test {
protected:
    // At 42 points a second, 4 s are 168 points, so the block covers x 20 to 188 in a host 260
    // wide.
    void open(const TimelineClipBlock& b)
    {
        host.add(b, QPointF(20, 10));
        host.resize(260, 80);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Presses at `from`, moves through `path` and releases at the last point.
    void drag(QPoint from, const QList<QPoint>& path, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(&host, Qt::LeftButton, modifiers, from);
        for (const QPoint& point : path)
            QTest::mouseMove(&host, point);
        // An empty path releases where it pressed, which makes the drag a click. The modifiers go
        // with the press and the release, not with the moves between.
        QTest::mouseRelease(&host, Qt::LeftButton, modifiers, path.isEmpty() ? from : path.last());
    }

    // The order of these members matters: the states refer to the thumbnails and the host to the
    // states, and members are destroyed in reverse.
    QStringList log;
    TimelineThumbnail thumbnails;
    TimelineClipBlockStates states{thumbnails};
    BlockHost host{states};
};

} // namespace

TEST(TimelineClipBlockLayout, WidthsHandlesAndRowsFollowTheBlock)
{
    using K = Selection::Kind;
    const struct {
        K kind;
        double duration;
        double height;
        double width;
        double handle;
        bool thumbnail; // with a still at hand
        bool duration_;
    } rows[] = {
        {K::video, 0, 51, 15, 3.75, false, false},   {K::audio, 0.1, 51, 15, 3.75, false, false},
        {K::title, 0, 51, 1, 3, false, false},       {K::graphic, 0.2, 51, 8.4, 3, false, false},
        {K::video, 2, 51, 84, 9, false, true},        {K::video, 2.1, 51, 88.2, 9, true, true},
        {K::video, 3, 38, 126, 9, true, false},      {K::audio, 1.75, 51, 73.5, 9, false, false},
        {K::title, 1.81, 39, 76.02, 9, false, true},
    };
    // Stands for a still that has arrived; its pixels are not looked at, so they are left unset.
    const QImage still(16, 9, QImage::Format_ARGB32_Premultiplied);
    for (const auto& row : rows) {
        TimelineClipBlock b = block(row.kind, span(1, row.duration));
        b.blockHeight = row.height;
        EXPECT_DOUBLE_EQ(b.width(), row.width) << row.duration;
        const QRectF frame = b.frame({0, 0});
        EXPECT_DOUBLE_EQ(b.handleRect(Edge::end, frame).width(), row.handle) << row.duration;
        // The end handle is flush with the right edge, even on a block of 1 point, where a handle
        // of 3 points reaches past the left edge.
        EXPECT_DOUBLE_EQ(b.handleRect(Edge::end, frame).right(), row.width) << row.duration;
        EXPECT_EQ(b.thumbnailShown(still), row.thumbnail) << row.duration;
        EXPECT_EQ(b.durationShown(), row.duration_) << row.duration;
        EXPECT_EQ(b.gripSize(), b.item.isOverlay() ? QSizeF(2, 10) : QSizeF(3, 18));
    }
    // 126 points would be wide enough, so here the setting alone keeps the still away.
    TimelineClipBlock off = block(K::video, span(0, 3));
    off.showThumbnails = false;
    EXPECT_FALSE(off.thumbnailShown(still));
}

// The blade hides both handles even on a selected, hovered block, and the speed tool leaves just
// the end one. Without a tool a video has both at any width, while titles and graphics need to be
// selected or hovered. A title must also be wide enough: 0.4 s is 16.8 points and has none, 0.43 s
// is 18.06 points and has both.
TEST(TimelineClipBlockLayout, TrimHandlesDependOnToolKindWidthAndSelection)
{
    using K = Selection::Kind;
    const struct {
        K kind;
        double duration;
        bool blade, speed, selected, hovering;
        bool start, end;
    } rows[] = {
        {K::video, 0, false, false, false, false, true, true},
        {K::video, 2, true, false, true, true, false, false},
        {K::audio, 2, false, true, false, false, false, true},
        {K::title, 2, false, false, false, false, false, false},
        {K::title, 2, false, false, true, false, true, true},
        {K::graphic, 2, false, false, false, true, true, true},
        {K::title, 0.4, false, false, true, true, false, false}, // 16.8 points
        {K::title, 0.43, false, false, true, false, true, true}, // 18.06 points
        {K::title, 2, false, true, true, false, false, true},
    };
    for (const auto& row : rows) {
        TimelineClipBlock b = block(row.kind, span(0, row.duration));
        b.blade = row.blade;
        b.speedTool = row.speed;
        b.selected = row.selected;
        EXPECT_EQ(b.handleShown(Edge::start, row.hovering), row.start) << int(row.kind) << " " << row.duration;
        EXPECT_EQ(b.handleShown(Edge::end, row.hovering), row.end) << int(row.kind) << " " << row.duration;
    }
}

// The key joins the path, the time in tenths of a second and the raw settings. Tenths are cut off,
// not rounded: 12.38 gives 123. Stills are fetched per key, so times within the same tenth share
// one.
TEST(TimelineClipBlockLayout, ThumbnailKeyCountsTenthsAndIsOffOutsideWideVideoBlocks)
{
    TimelineClipBlock b = block(Selection::Kind::video, {0, 12.38, 16.38, 30, 1});
    b.source = VideoMediaReference();
    b.source->path = QStringLiteral("/media/a.mov");
    EXPECT_EQ(b.thumbnailKey(), "/media/a.mov:123:bnVsbA==");
    // A sample time, when set, takes the place of the range's own start: 12.41 gives 124.
    b.sourceSampleTime = 12.41;
    EXPECT_EQ(b.thumbnailKey(), "/media/a.mov:124:bnVsbA==");
    b.thumbnailRaw = REDRawSettings();
    EXPECT_EQ(b.thumbnailKey(), "/media/a.mov:124:" + TimelineThumbnail::rawKey(REDRawSettings()));
    // A missing source empties the path but leaves the other two parts, so the key isn't "off".
    b.source.reset();
    EXPECT_EQ(b.thumbnailKey(), ":124:" + TimelineThumbnail::rawKey(REDRawSettings()));

    TimelineClipBlock narrow = block(Selection::Kind::video, span(0, 2)); // 84 points
    EXPECT_EQ(narrow.thumbnailKey(), "off");
    // 5 s are 210 points, so the width would do; the kind alone turns the key off.
    TimelineClipBlock audio = block(Selection::Kind::audio, span(0, 5));
    EXPECT_EQ(audio.thumbnailKey(), "off");
    TimelineClipBlock hidden = block(Selection::Kind::video, span(0, 5));
    hidden.showThumbnails = false;
    EXPECT_EQ(hidden.thumbnailKey(), "off");
}

TEST(TimelineClipBlockLayout, ButtonTextsAndPointerShapes)
{
    TimelineClipBlock b = block(Selection::Kind::audio, span(0, 4));
    // Whether captions exist decides the symbol and the help; whether they are visible changes
    // only the label.
    const struct {
        bool exist, visible;
        const char *symbol, *help, *label;
    } captions[] = {
        {true, true, "captions.bubble.fill",
         "Toggle this clip's captions. Text and timing stay saved; unlinked platforms stay unchanged.",
         "Hide this clip's captions"},
        {true, false, "captions.bubble.fill",
         "Toggle this clip's captions. Text and timing stay saved; unlinked platforms stay unchanged.",
         "Show this clip's captions"},
        {false, false, "captions.bubble", "Create captions from this audio clip", "Caption this audio clip"},
    };
    for (const auto& row : captions) {
        b.captionsExist = row.exist;
        b.captionsVisible = row.visible;
        EXPECT_EQ(b.captionSymbol(), row.symbol);
        EXPECT_EQ(b.captionHelp(), row.help);
        EXPECT_EQ(b.captionLabel(), row.label);
    }
    // The button needs an action as well as room: it shows at 168 points and is gone at 44.
    b.captionAction = [] {};
    EXPECT_TRUE(b.captionButtonShown());
    b.pixelsPerSecond = 11; // 44 points
    EXPECT_FALSE(b.captionButtonShown());

    using K = Selection::Kind;
    // An unlinked clip offers to relink, with another symbol. The title rows keep the unlink
    // symbol and label even with linked false, and differ in their help.
    const struct {
        K kind;
        bool linked;
        double height;
        const char *symbol, *help, *label;
    } links[] = {
        {K::video, true, 51, "link", "Unlink audio and video", "Unlink audio and video"},
        {K::audio, false, 51, "link.badge.plus", "Relink audio and video, keeping current timing",
         "Relink audio and video"},
        {K::title, true, 51, "link", "Unlink title pieces to move, copy or delete them separately",
         "Unlink title pieces"},
        {K::title, false, 36, "link", "Unlink title pieces to edit their timeline placement separately",
         "Unlink title pieces"},
    };
    for (const auto& row : links) {
        TimelineClipBlock l = block(row.kind, span(0, 4));
        l.linked = row.linked;
        l.blockHeight = row.height;
        EXPECT_EQ(l.linkSymbol(), row.symbol);
        EXPECT_EQ(l.linkHelp(), row.help);
        EXPECT_EQ(l.linkLabel(), row.label);
    }
    // The compact first-row link only on low blocks; the second-row one on wider taller blocks.
    TimelineClipBlock piece = block(K::title, span(0, 4));
    piece.hasCompanion = true;
    // At height 36 the button belongs in the upper half, at 51 below the middle; the frame passed
    // in has to match blockHeight.
    piece.blockHeight = 36;
    EXPECT_FALSE(piece.linkButtonRect({0, 0, 168, 36}).isEmpty());
    EXPECT_LT(piece.linkButtonRect({0, 0, 168, 36}).top(), 18);
    piece.blockHeight = 51;
    EXPECT_GT(piece.linkButtonRect({0, 0, 168, 51}).top(), 25);
    piece.pixelsPerSecond = 18; // 72 points: no second row
    EXPECT_TRUE(piece.linkButtonRect({0, 0, 72, 51}).isEmpty());

    // copy > trim > blade > closed hand > arrow.
    const struct {
        // Each row drops the strongest condition of the row before, so every shape is seen to win
        // over the weaker ones.
        bool copying, speed, blade, interacting;
        EditorToolCursor cursor;
    } cursors[] = {
        {true, true, true, true, EditorToolCursor::copy},        {false, true, true, true, EditorToolCursor::trim},
        {false, false, true, true, EditorToolCursor::blade},     {false, false, false, true, EditorToolCursor::closedHand},
        {false, false, false, false, EditorToolCursor::arrow},
    };
    TimelineClipMotion motion;
    for (const auto& row : cursors) {
        TimelineClipBlock c = block(K::video, span(0, 4));
        c.motion = &motion;
        // One motion serves all rows, so it is cleared where nothing is copied. The last value,
        // true, marks a copy; the place is unchanged, so only the shape differs.
        motion.setPresentation(row.copying ? std::optional(TimelineClipMotion::Presentation{span(0, 4), 0, true})
                                           : std::nullopt);
        c.speedTool = row.speed;
        c.blade = row.blade;
        TimelineClipBlockState state;
        state.interacting = row.interacting;
        // x 80 is near the middle of a 168-point block, well clear of the 9-point handles, which
        // have a shape of their own.
        EXPECT_EQ(c.cursorAt({80, 25}, {0, 0}, state), row.cursor);
    }
    // Over a trim handle: the trim shape.
    EXPECT_EQ(block(K::video, span(0, 4)).cursorAt({2, 25}, {0, 0}, {}), EditorToolCursor::trim);
}

TEST(TimelineClipBlockLayout, AccessibilityNamesTheStartDurationAndLinks)
{
    // The default locale is global to the process; it is kept here and put back at the end so that
    // other tests don't run in German.
    const QLocale before;
    using K = Selection::Kind;
    // The start is minutes, seconds and hundredths with a point in either locale: 65.5 gives
    // 01:05.50. The duration follows the locale, 3,20 in German, and is rounded, 0.126 to 0.13.
    // The link is named just when there is one.
    const struct {
        const char* locale;
        K kind;
        double position, duration;
        bool linked;
        const char* value;
    } rows[] = {
        {"en_US", K::video, 65.5, 3.2, true, "Starts at 01:05.50, duration 3.20 seconds, linked audio and video"},
        {"en_US", K::audio, 0, 0.126, false, "Starts at 00:00.00, duration 0.13 seconds"},
        {"en_US", K::title, 2, 1, true, "Starts at 00:02.00, duration 1.00 seconds, linked title pieces"},
        {"de_DE", K::graphic, 75.5, 3.2, false, "Starts at 01:15.50, duration 3,20 seconds"},
    };
    for (const auto& row : rows) {
        QLocale::setDefault(QLocale(QString::fromLatin1(row.locale)));
        const auto a = TimelineClipBlock::accessibility(QStringLiteral("Intro"), {row.kind, uid(1)},
                                                         span(row.position, row.duration), row.linked);
        EXPECT_EQ(a.label, "Intro");
        EXPECT_EQ(a.value, row.value);
    }
    QLocale::setDefault(before);
}

// Each row is one press, path and release, with the exact calls in order. Previews are announced
// by a begin, 1 for a move and 0 for a trim, and a finished drag calls the final move or trim
// before finish. The log holds finish twice after such a drag. A click selects and reports its
// place, but with Shift it only extends the selection.
TEST_F(TimelineClipBlockTest, GesturesBecomeTheirCallbacks)
{
    using K = Selection::Kind;
    const QPoint body(100, 35), start(21, 35), end(187, 35); // the block spans 20 … 188 points
    // Distances are divided by 42: from 100 to 121 is 0.50 s. The drop to y 90 is 55 points, held
    // at maxY 30, and the rise to 0 is -35, held at minY -20. A move of -1.50 s from 1 s previews
    // as it is but lands at 0.00. Two points on the body are still a click at the pressed place,
    // while one point on a handle already trims by 0.02.
    const struct {
        const char* name;
        K kind;
        bool blade, speed, selected;
        QPoint from;
        QList<QPoint> path;
        Qt::KeyboardModifiers modifiers;
        QStringList calls;
    } rows[] = {
        {"click", K::video, false, false, false, body, {}, {}, {"select(0)", "clickTime(80.00)"}},
        {"shift-click", K::video, false, false, false, body, {}, Qt::ShiftModifier, {"select(1)"}},
        {"blade click", K::video, true, false, false, body, {}, {}, {"blade(80.00)"}},
        {"two points are still a click", K::video, false, false, false, body, {{102, 35}}, {},
         {"select(0)", "clickTime(80.00)"}},
        {"move", K::video, false, false, false, body, {{121, 45}, {142, 90}}, {},
         {"begin(1)", "previewMove(0.50,10.00)", "begin(1)", "previewMove(1.00,30.00)", "move(2.00,30.00)", "finish",
          "finish"}},
        {"move before zero, above the lanes", K::video, false, false, false, body, {{37, 0}}, {},
         {"begin(1)", "previewMove(-1.50,-20.00)", "move(0.00,-20.00)", "finish", "finish"}},
        {"speed stretch", K::audio, false, true, false, body, {{142, 60}}, {},
         {"begin(0)", "previewTrim(end,1.00)", "trim(end,1.00)", "finish", "finish"}},
        {"blade drag", K::video, true, false, false, body, {{142, 35}}, {}, {"finish"}},
        {"start handle", K::video, false, false, false, start, {{22, 35}, {42, 35}}, {},
         {"begin(0)", "previewTrim(start,0.02)", "begin(0)", "previewTrim(start,0.50)", "trim(start,0.50)", "finish",
          "finish"}},
        {"end handle", K::title, false, false, true, end, {{166, 36}}, {},
         {"begin(0)", "previewTrim(end,-0.50)", "trim(end,-0.50)", "finish", "finish"}},
        {"shift on a handle trims", K::video, false, false, false, end, {{208, 35}}, Qt::ShiftModifier,
         {"begin(0)", "previewTrim(end,0.50)", "trim(end,0.50)", "finish", "finish"}},
        {"a click on a handle does nothing", K::video, false, false, false, end, {}, {}, {}},
    };
    open(block(K::video, span(1, 4), &log));
    for (const auto& row : rows) {
        TimelineClipBlock b = block(row.kind, span(1, 4), &log);
        b.blade = row.blade;
        b.speedTool = row.speed;
        b.selected = row.selected;
        // Only the block is swapped; the origin added by open stays, so the two lists keep the
        // same length.
        host.blocks = {b};
        log.clear();
        drag(row.from, row.path, row.modifiers);
        EXPECT_EQ(log, row.calls) << row.name;
        // The state is looked up by item, so this checks the block that was just dragged, whatever
        // its kind.
        EXPECT_FALSE(host.states.state(b.item).interacting) << row.name;
    }
}

TEST_F(TimelineClipBlockTest, ButtonsAndLeavingTheScreen)
{
    TimelineClipBlock b = block(Selection::Kind::audio, span(0, 4), &log);
    b.hasCompanion = true;
    b.linked = true;
    // Set before open, because the host keeps a copy of the block as it is then.
    b.captionAction = [this] { log.append(QStringLiteral("caption")); };
    open(b);
    // Must be the origin open uses, or the button centres below would miss the buttons.
    const QPointF origin(20, 10);
    const QPoint caption = b.captionButtonRect(b.frame(origin)).center().toPoint();
    const QPoint link = b.linkButtonRect(b.frame(origin)).center().toPoint();
    drag(caption, {});
    drag(link, {});
    // Neither button reports a clickTime, as a click on the body would; toggling the link comes
    // with a plain select.
    EXPECT_EQ(log, (QStringList{"caption", "select(0)", "toggleLink"}));

    // Help where the pointer rests.
    QTest::mouseMove(&host, link);
    EXPECT_EQ(host.toolTip(), "Unlink audio and video");
    // Two points into the block, inside the 9-point start handle.
    QTest::mouseMove(&host, QPoint(22, 35));
    EXPECT_EQ(host.toolTip(), "Drag to trim the start");
    EXPECT_EQ(host.cursor().shape(), Qt::SizeHorCursor);

    // Gone while dragged: the drag is abandoned, then the block reports leaving.
    log.clear();
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(100, 35));
    QTest::mouseMove(&host, QPoint(121, 35));
    EXPECT_TRUE(host.states.state(b.item).interacting);
    // Ends the drag without a move: the log holds the preview and two finishes, and the release
    // that follows adds nothing.
    host.gesture.leave(b);
    QTest::mouseRelease(&host, Qt::LeftButton, {}, QPoint(121, 35));
    EXPECT_EQ(log, (QStringList{"begin(1)", "previewMove(0.50,0.00)", "finish", "finish"}));
    EXPECT_FALSE(host.states.state(b.item).interacting);
}

TEST_F(TimelineClipBlockTest, AVideoBlockFetchesItsStillForItsKey)
{
    QTemporaryDir folder;
    TimelineClipBlock b = block(Selection::Kind::video, {0, 0.2, 1, 1, 1}, &log);
    // The range runs from 0.2 to 1, so 0.8 s at 200 points a second give 160 points, wide enough
    // for a still.
    b.pixelsPerSecond = 200; // 160 points
    b.label = QStringLiteral("beach.mp4");
    b.source = VideoMediaReference(QUrl::fromLocalFile(beachMovie(folder)));
    open(b);
    // The still arrives through the event loop, so the test waits for it; open has already asked
    // for it when adding the block.
    ASSERT_TRUE(waitUntil([&] { return !states.state(b.item).thumbnail.isNull(); }));
    EXPECT_EQ(states.state(b.item).thumbnail.size(), QSize(160, 90));
    EXPECT_EQ(thumbnails.decodes(), 1);
    // Redrawing with the same key asks nothing new; turning thumbnails off drops the still.
    states.refreshThumbnail(b);
    EXPECT_EQ(thumbnails.decodes(), 1);
    b.showThumbnails = false;
    // The host's copy is untouched by these edits, so the states are called with the changed block
    // itself.
    states.refreshThumbnail(b);
    EXPECT_TRUE(states.state(b.item).thumbnail.isNull());
    // A new key stops the request under way; only the newest key's still is shown.
    b.showThumbnails = true;
    // Two requests follow each other with no wait between them. Both count as decodes, 1 + 2 = 3,
    // though the first is replaced before its still is shown.
    b.sourceSampleTime = 0.5;
    states.refreshThumbnail(b);
    b.sourceSampleTime = 0.1;
    states.refreshThumbnail(b);
    ASSERT_TRUE(waitUntil([&] { return !states.state(b.item).thumbnail.isNull(); }));
    EXPECT_EQ(thumbnails.decodes(), 3);
    // Forgetting an item drops its still along with the rest of its state.
    states.forget(b.item);
    EXPECT_TRUE(states.state(b.item).thumbnail.isNull());
    // Media that does not resolve gives no still and no request.
    b.source = VideoMediaReference();
    // The file doesn't exist, so the count stays at 3.
    b.source->path = folder.filePath("gone.mp4");
    states.refreshThumbnail(b);
    EXPECT_EQ(thumbnails.decodes(), 3);
}

// Lays seven blocks in three rows for the saved picture, then reads the same host through the
// accessibility interface. Blocks of one kind get their own ids, since the states and the
// accessible elements go by item.
TEST_F(TimelineClipBlockTest, DrawsEachKindOfBlock)
{
    using K = Selection::Kind;
    QTemporaryDir folder;
    TimelineClipMotion copyMotion;
    const double lane = 60;
    // Row 1: a selected, linked clip beside its linked audio (companion selected) and a muted clip.
    TimelineClipBlock video = block(K::video, span(0, 3));
    video.label = QStringLiteral("Interview take 3");
    video.selected = video.hasCompanion = video.linked = true;
    TimelineClipBlock audio = block(K::audio, span(0, 3));
    audio.item.id = uid(40);
    audio.label = QStringLiteral("Interview take 3");
    audio.symbol = QStringLiteral("waveform");
    audio.color = QColor(0x10, 0xb9, 0x81);
    audio.companionSelected = audio.hasCompanion = audio.linked = true;
    audio.captionAction = [] {};
    audio.captionsExist = audio.captionsVisible = true;
    TimelineClipBlock muted = block(K::video, span(0, 2.5));
    muted.item.id = uid(41);
    muted.label = QStringLiteral("Muted B-roll");
    muted.muted = true;
    // Row 2: a clip with its still, a short title piece and a low linked title piece.
    TimelineClipBlock still = block(K::video, {0, 0.2, 5.2, 10, 1});
    still.item.id = uid(42);
    still.label = QStringLiteral("beach.mp4");
    still.source = VideoMediaReference(QUrl::fromLocalFile(beachMovie(folder)));
    TimelineClipBlock title = block(K::title, span(0, 2));
    title.label = QStringLiteral("Big words");
    title.symbol = QStringLiteral("textformat");
    title.color = QColor(0xa8, 0x55, 0xf7);
    title.selected = true;
    TimelineClipBlock piece = block(K::graphic, span(0, 2.2));
    piece.label = QStringLiteral("Logo");
    piece.symbol = QStringLiteral("photo");
    piece.color = QColor(0xf5, 0x9e, 0x0b);
    piece.blockHeight = 36;
    piece.hasCompanion = piece.linked = true;
    // Row 3: a copy being dragged right and down, its starting place left behind.
    TimelineClipBlock copy = block(K::video, span(1, 3));
    copy.item.id = uid(43);
    copy.label = QStringLiteral("Chorus");
    copy.motion = &copyMotion;
    copy.selected = true;
    // The copy is shown 1.5 s later than the block's own start, 63 points to the right, and 18
    // points down.
    copyMotion.setPresentation(TimelineClipMotion::Presentation{span(2.5, 3), 18, true});

    // The order matters below: the accessible children follow it, so the video is child 0.
    host.add(video, {10, 10});
    host.add(audio, {150, 10});
    host.add(muted, {290, 10});
    host.add(still, {10, 10 + lane});
    host.add(title, {230, 10 + lane});
    host.add(piece, {330, 10 + lane + 8});
    host.add(copy, {10, 10 + 2 * lane});
    host.resize(440, 210);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The picture is saved after the still has come, or it would show the block without one.
    ASSERT_TRUE(waitUntil([&] { return !states.state(still.item).thumbnail.isNull(); }));
    // The state passed is an empty one, so the copy shape comes from the motion alone.
    EXPECT_EQ(copy.cursorAt(copy.frame({10, 10 + 2 * lane}).center(), {10, 10 + 2 * lane}, {}), EditorToolCursor::copy);
    saveScreen(host);

    // Each block is an accessible child of the widget that draws it.
    QAccessibleInterface* lanes = QAccessible::queryAccessibleInterface(&host);
    ASSERT_NE(lanes, nullptr);
    ASSERT_EQ(lanes->childCount(), 7);
    QAccessibleInterface* first = lanes->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(QAccessible::Name), "Interview take 3");
    EXPECT_EQ(first->text(QAccessible::Value), video.accessibility().value);
    EXPECT_TRUE(first->state().selected);
    EXPECT_EQ(first->parent(), lanes);
    EXPECT_EQ(lanes->indexOfChild(first), 0);
    // childAt takes screen coordinates, so the block's centre is mapped from the host first.
    const QPoint overTitle = host.mapToGlobal(title.frame({230, 10 + lane}).center().toPoint());
    QAccessibleInterface* atTitle = lanes->childAt(overTitle.x(), overTitle.y());
    ASSERT_NE(atTitle, nullptr);
    EXPECT_EQ(atTitle->text(QAccessible::Name), "Big words");
    // A block that leaves the widget leaves its element invalid.
    host.blocks.removeFirst();
    // Removed from both lists, or the blocks left would be paired with their neighbours' origins.
    host.origins.removeFirst();
    // The element asked for earlier is still held here; it turns invalid once its block is gone
    // instead of standing for the next one.
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(lanes->childCount(), 6);
}
