/*
 * Tests the mosaic of preview columns, single columns and single tiles against a FakeViewerHost.
 * The host holds the design and the viewer state; a test changes them there or clicks a widget,
 * then checks that the other side followed. Fields set directly on the fakes announce nothing, so
 * those steps are followed by refresh(), sync() or an update that does. Widgets take the host by
 * reference and are declared after it, so they are destroyed first. User defaults are shared by
 * the process, so tests that write settings install an in-memory store before and a new one after.
 */
#include "viewer/ui/ViewerMosaic.h"

#include "viewer/FramingSession.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ui/FootagePanControl.h"
#include "viewer/ui/FootagePanView.h"
#include "viewer/ui/PreviewOverlayFrame.h"

#include "../FakeViewerHost.h"
#include "../PreviewGroupLookup.h"

#include "settings/CreatorSettingsState.h"
#include "settings/ui/CreatorSafeAreaGuide.h"
#include "base/UserDefaults.h"
#include "support/RecordingEditorController.h"
#include "support/ScreenGrab.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using D = VideoDestination;

// Destinations in `combined` share one preview group. Left empty, each destination gets its own
// column, as with the five of the narrow mosaic below.
VideoDesign project(QList<D> destinations, QSet<D> combined = {})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    design.combinedPreviewPlatforms = std::move(combined);
    return design;
}

// TikTok and Instagram Reels share one column; YouTube and Snapchat Spotlight have their own.
VideoDesign threeColumns()
{
    return project({D::tikTok, D::instagramReels, D::youtube, D::snapchat}, {D::tikTok, D::instagramReels});
}

// Reads the widgets' present widths, not their targets, so values in the middle of an animation
// show up here.
QList<int> widths(const ViewerMosaic& mosaic)
{
    QList<int> result;
    for (const MosaicColumn* column : mosaic.columns())
        result.append(column->width());
    return result;
}

// Names each group by its destinations, so a combined pair is one entry and orders can be compared
// without group ids.
QList<QList<D>> order(const VideoDesign& design)
{
    QList<QList<D>> result;
    for (const VideoPreviewGroup& group : design.workspaceGroups())
        result.append(group.destinations);
    return result;
}

// Sends a drag of `text` (none: no text at all) onto the column and returns whether it was accepted.
bool drop(MosaicColumn* column, const std::optional<QString>& text)
{
    // The events keep only a pointer to this data, so it has to outlive both of them.
    QMimeData data;
    if (text)
        data.setText(*text);
    const QPoint at = column->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(column, &enter);
    // Sent whether or not the enter was accepted, where Qt would withhold the drop from a widget
    // that refused it. The drop handler is thus tested by itself.
    QDropEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(column, &event);
    // Both parts are needed: a new drop event already carries a proposed action, and a handler can
    // accept the event yet set IgnoreAction.
    return event.isAccepted() && event.dropAction() != Qt::IgnoreAction;
}

// A destination in a combined group finds the shared column. The result is null when no column has
// it, and most callers use it unchecked.
MosaicColumn* columnOf(const ViewerMosaic& mosaic, D destination)
{
    for (MosaicColumn* column : mosaic.columns())
        if (column->group().destinations.contains(destination))
            return column;
    return nullptr;
}

} // namespace

TEST(ViewerMosaic, ColumnsStripsAndScrolling)
{
    VideoDesign design = threeColumns();
    FakeViewerHost host(design);
    ViewerMosaic mosaic(host);
    mosaic.resize(1000, 480);
    mosaic.show();
    ASSERT_EQ(mosaic.columns().size(), 3);
    EXPECT_EQ(widths(mosaic), (QList<int>{332, 332, 332}));
    saveScreen(mosaic, QStringLiteral("three"));

    MosaicColumn* kept = mosaic.columns().first();
    // Kept only to compare addresses later, which shows whether the tile was replaced.
    const PreviewTile* tile = kept->tile();
    // The change goes to the host alone; the mosaic has to notice it without being called.
    ViewerFormatGroups::setGroupCollapsed(host, groupOf(host.design(), D::youtube), true);
    ASSERT_EQ(mosaic.columns().size(), 3);
    EXPECT_EQ(mosaic.columns().first(), kept) << "columns are kept by group id";
    // The widths move to their new values over a short animation.
    EXPECT_EQ(mosaic.widthAnimation()->state(), QAbstractAnimation::Running);
    // Still short of the final width right after the change, so the column did not jump.
    EXPECT_LT(widths(mosaic).first(), 467);
    // Jumping to the halfway point gives a width in between without depending on timers.
    mosaic.widthAnimation()->setCurrentTime(mosaic.widthAnimation()->duration() / 2);
    EXPECT_GT(widths(mosaic).first(), 332);
    EXPECT_EQ(kept->tile(), tile) << "tiles keep their size while the width moves";
    ASSERT_TRUE(QTest::qWaitFor([&] { return mosaic.widthAnimation()->state() == QAbstractAnimation::Stopped; }));
    // Both layouts share out 998 of the 1000 pixels: 998 / 3 is 332 rounded down, and with a strip
    // of 64 the open columns get (998 - 64) / 2 = 467 each.
    EXPECT_EQ(widths(mosaic), (QList<int>{467, 64, 467}));
    // Later changes take effect at once, so the widths after collapsing the rest can be read
    // without waiting.
    mosaic.setWidthAnimationDuration(0);
    EXPECT_TRUE(columnOf(mosaic, D::youtube)->collapsed());
    MosaicColumn* strip = columnOf(mosaic, D::youtube);
    ASSERT_NE(strip->restoreButton(), nullptr);
    EXPECT_EQ(strip->restoreButton()->toolTip(), QStringLiteral("Restore this format group"));
    EXPECT_EQ(strip->restoreButton()->accessibleName(), QStringLiteral("Show 16:9 group"));
    saveScreen(mosaic, QStringLiteral("strip"));
    QTest::mouseClick(strip->restoreButton(), Qt::LeftButton);
    EXPECT_FALSE(columnOf(mosaic, D::youtube)->collapsed());

    for (const VideoPreviewGroup& group : host.design().workspaceGroups())
        ViewerFormatGroups::setGroupCollapsed(host, group, true);
    // With no open column left the strips stay at 64 and do not stretch to fill the mosaic.
    EXPECT_EQ(widths(mosaic), (QList<int>{64, 64, 64}));

    FakeViewerHost five(project({D::tikTok, D::instagramReels, D::youtube, D::snapchat, D::facebookReels}));
    ViewerMosaic narrow(five);
    narrow.resize(700, 400);
    narrow.show();
    ASSERT_EQ(narrow.columns().size(), 5);
    // Every column is as wide as the widest format bar needs for its whole label, at least 180.
    int needed = 0;
    for (const MosaicColumn* column : narrow.columns())
        needed = std::max(needed, column->barWidthNeeded());
    // Makes sure the labels, not the minimum of 180, decide the width compared next.
    EXPECT_GT(needed, 180);
    // The parentheses matter: they make five entries of `needed`, while braces would make a list
    // of the two numbers.
    EXPECT_EQ(widths(narrow), (QList<int>(5, needed)));
    // Text equal to the tooltip means the label was not shortened.
    for (const MosaicColumn* column : narrow.columns())
        EXPECT_EQ(column->selectButton()->text(), column->selectButton()->toolTip());
    // Five columns of more than 180 need over 900 pixels, and the mosaic has 700.
    EXPECT_GT(narrow.horizontalScrollBar()->maximum(), 0);
}

TEST(ViewerMosaic, TilesSizeAndShowTheirPlaceholders)
{
    VideoDesign design = threeColumns();
    const VideoPreviewGroup vertical = groupOf(design, D::tikTok);
    const VideoPreviewGroup wide = groupOf(design, D::youtube);
    FakeViewerHost host(design);
    struct Case {
        VideoPreviewGroup group;
        QSize tile;
    };
    // The tile fits the 400 by 300 area less 24 each way. Vertical: height 276, width 276 * 9 / 16
    // = 155.25, so 155. Wide: width 376, height 376 * 9 / 16 = 211.5, so 212.
    for (const Case& c : {Case{vertical, {155, 276}}, Case{wide, {376, 212}}}) {
        MosaicColumn column(host, c.group);
        // 300 is for the preview area and the other two numbers for what lies above and below it.
        // The ASSERT on the area's size stops the test if those heights change, before the tile
        // sizes mislead.
        column.resize(400, 32 + 300 + 30);
        column.show();
        ASSERT_EQ(column.previewArea()->size(), QSize(400, 300));
        ASSERT_NE(column.tile(), nullptr);
        EXPECT_EQ(column.tile()->size(), c.tile) << c.group.id().toStdString();
        EXPECT_EQ(column.tile()->geometry().center(), column.previewArea()->rect().center());
        EXPECT_EQ(column.tile()->placeholder()->text(), QStringLiteral("Update previews"));
        EXPECT_TRUE(column.tile()->overlay()->isVisibleTo(&column));
    }

    // A hidden output shows its placeholder and no overlay, unless it fills the one viewer.
    const VideoOutputProfile output = *ViewerFormatGroups::outputInGroup(design, {}, vertical);
    // Changes the local design, which a new host then receives; the first host is not used for
    // this part.
    design.hiddenPreviewProfiles.insert(output.id());
    FakeViewerHost hidden(design);
    PreviewTile tile(hidden, output, {90, 160});
    tile.show();
    EXPECT_EQ(tile.placeholder()->text(), QStringLiteral("Viewer hidden"));
    EXPECT_FALSE(tile.overlay()->isVisible());
    // The output is still in the hidden set, so the overlay returns through the viewer state
    // alone.
    hidden.updateState([](ViewerState& state) { state.singleViewer = true; });
    EXPECT_TRUE(tile.overlay()->isVisible());

    // With a player the picture replaces the placeholder.
    RecordingEditorController controller;
    // A key with a null player is enough, since the checks below look at the tap layer and not at
    // a picture.
    controller.m_players.insert(output.id(), nullptr);
    // Starts from a new design because the local one now has this output hidden.
    FakeViewerHost playing(threeColumns());
    playing.editorController = &controller;
    PreviewTile live(playing, output, {90, 160});
    live.show();
    EXPECT_FALSE(live.tapLayer()->testAttribute(Qt::WA_TransparentForMouseEvents));
    controller.setPlaying(true);
    EXPECT_TRUE(live.tapLayer()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "taps do nothing in playback";
    controller.setPlaying(false);
    // Playback has stopped by now, so the open framing is the only reason left for the tap layer
    // to let presses through.
    playing.updateState([&](ViewerState& state) { state.editingFormatID = output.id(); });
    EXPECT_TRUE(live.tapLayer()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "framing owns the pointer";
}

TEST(ViewerMosaic, FormatBarButtons)
{
    VideoDesign design = threeColumns();
    design.clips.append(VideoClip{});
    FakeViewerHost host(design);
    const VideoPreviewGroup vertical = groupOf(design, D::tikTok);
    const QString verticalID = ViewerFormatGroups::outputInGroup(design, {}, vertical)->id();
    // Stands alone without a mosaic, so what follows shows that a column listens to the host by
    // itself.
    MosaicColumn column(host, vertical);
    column.resize(400, 420);
    column.show();

    EXPECT_EQ(column.selectButton()->toolTip().isEmpty(), false);
    EXPECT_EQ(column.editButton()->toolTip(), QStringLiteral("Edit in format · drag, zoom, rotate, Fit or Fill"));
    EXPECT_EQ(column.editButton()->accessibleName(), QStringLiteral("Edit in format 9:16"));
    EXPECT_EQ(column.collapseButton()->toolTip(), QStringLiteral("Collapse this format group; keep all its exports"));
    EXPECT_EQ(column.collapseButton()->accessibleName(), QStringLiteral("Collapse 9:16 group"));
    EXPECT_EQ(column.collapseButton()->property("symbol").toString(), QStringLiteral("eye"));
    EXPECT_EQ(column.expandButton()->accessibleName(), QStringLiteral("Expand 9:16"));
    saveScreen(column);

    // Edit in format opens framing through the editor, and on the framed output closes it.
    QTest::mouseClick(column.editButton(), Qt::LeftButton);
    EXPECT_EQ(host.framingShown, QStringList{verticalID});
    EXPECT_EQ(host.state().editingFormatID, verticalID);
    QTest::mouseClick(column.editButton(), Qt::LeftButton);
    // Still one entry: closing goes through the viewer state and does not ask the host to show
    // framing again.
    EXPECT_EQ(host.framingShown, QStringList{verticalID});
    EXPECT_EQ(host.state().editingFormatID, std::nullopt);

    QTest::mouseClick(column.selectButton(), Qt::LeftButton);
    EXPECT_EQ(host.state().profileID, verticalID);

    // The lock is a plain field of the fake, so refresh() is needed before the buttons can show
    // it.
    host.isLocked = true;
    column.refresh();
    EXPECT_FALSE(column.editButton()->isEnabled());
    EXPECT_FALSE(column.collapseButton()->isEnabled());
    host.isLocked = false;
    column.refresh();
    QTest::mouseClick(column.collapseButton(), Qt::LeftButton);
    // The collapse must be recorded with the host as well as shown by the column.
    EXPECT_TRUE(ViewerFormatGroups::groupCollapsed(host.design(), host.state(), vertical));
    EXPECT_TRUE(column.collapsed());
}

TEST(ViewerMosaic, DropsReorderColumns)
{
    // The text is a prefix followed by destination names parted by bars. Names that match no
    // destination are dropped, so the second case still yields the pair.
    const QString payload = QStringLiteral("vellumtide-preview:TikTok|Instagram Reels");
    const QList<D> pair{D::tikTok, D::instagramReels};
    struct Case {
        const char* name;
        std::optional<QString> text;
        D onto;
        bool locked;
        bool moves;
    };
    const QList<Case> cases{
        {"moves the pair", payload, D::snapchat, false, true},
        {"skips unknown pieces", QStringLiteral("vellumtide-preview:TikTok|Nope|Instagram Reels"), D::snapchat, false,
         true},
        {"needs the prefix", QStringLiteral("TikTok|Instagram Reels"), D::snapchat, false, false},
        {"needs text", std::nullopt, D::snapchat, false, false},
        {"not while exporting", payload, D::snapchat, true, false},
        {"not onto itself", payload, D::tikTok, false, false},
    };
    for (const Case& c : cases) {
        // A new host and mosaic for each case keep one case's move out of the next.
        FakeViewerHost host(threeColumns());
        ViewerMosaic mosaic(host);
        mosaic.resize(900, 400);
        mosaic.show();
        const QList<QList<D>> before = order(host.design());
        // The pair must start in front, or a move to another column's place might change nothing.
        ASSERT_EQ(before.first(), pair);
        // Set after the mosaic is shown and without a refresh, so the drop has to ask the host at
        // that moment.
        host.isLocked = c.locked;
        // One flag serves two checks: whether the drop is accepted here, and whether the order
        // changes below.
        EXPECT_EQ(drop(columnOf(mosaic, c.onto), c.text), c.moves) << c.name;
        const QList<QList<D>> after = order(host.design());
        if (c.moves) {
            // The pair takes the target's place and the columns follow.
            EXPECT_EQ(after.indexOf(pair), before.indexOf(QList<D>{c.onto})) << c.name;
            // Looks the column up by its place in the new order, so the widgets must have moved
            // along with the design.
            EXPECT_EQ(mosaic.columns().at(after.indexOf(pair))->group().destinations, pair) << c.name;
        } else {
            EXPECT_EQ(after, before) << c.name;
        }
    }
}

TEST(ViewerMosaic, GuidedReferenceCanvasShowsGuides)
{
    // Comes before the flag is written, so the setting lands in a store of the test's own.
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    CreatorSettingsState::setFlag(CreatorSettingsState::safeAreasKey, true);
    VideoDesign design = project({D::tikTok, D::youtube});
    design.guidedCanvas = true;
    design.previewPresentation = CreatorPreviewPresentation::guided;
    FakeViewerHost host(design);
    ViewerMosaic mosaic(host);
    mosaic.resize(900, 520);
    mosaic.show();
    ASSERT_EQ(mosaic.columns().size(), 1) << "the guided canvas is the one viewer";
    const MosaicColumn* column = mosaic.columns().first();
    const PreviewTile* tile = column->tile();
    ASSERT_NE(tile, nullptr);
    // Sizes are whole pixels, so the ratio can only come close to 16:9.
    EXPECT_NEAR(double(tile->width()) / tile->height(), 16.0 / 9.0, 0.01);
    EXPECT_TRUE(tile->cropGuides()->isVisible());
    EXPECT_FALSE(tile->cropGuides()->guides().isEmpty());
    // Guides lie over the picture and must let presses through to what is below them.
    EXPECT_TRUE(tile->cropGuides()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tile->safeArea()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(column->expandButton()->toolTip(), QStringLiteral("Return to all formats"));
    saveScreen(mosaic);
    // Drops the safe area flag, which would otherwise reach later tests in this process.
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

TEST(ViewerMosaic, FramingOpensOnTheAffectedOutputs)
{
    VideoDesign design = project({D::tikTok, D::youtube});
    VideoClip clip;
    clip.id = QUuid::createUuid();
    // The out point equals the source length, so the clip runs for its full 10 s.
    clip.sourceDuration = clip.outPoint = 10;
    design.clips = {clip};
    // Gives YouTube edits of its own. Framing opened on the vertical output then leaves the wide
    // tile alone.
    design.setFormatLinked(false, D::youtube);
    // Read after the unlinking, so the ids belong to the design that the host receives.
    const QString vertical = *PlatformLinks::servingProfileID(design, D::tikTok);
    const QString wide = *PlatformLinks::servingProfileID(design, D::youtube);
    RecordingEditorController controller;
    controller.m_ready = true;
    FakeViewerHost host(design);
    host.editorController = &controller;
    FramingSession session(host);
    host.framing = &session;
    const auto outputOf = [&host](const QString& id) {
        for (const VideoOutputProfile& profile : host.design().profiles())
            if (profile.id() == id)
                return profile;
        // An unknown id gives a default profile, whose tile would then fail the checks below.
        return VideoOutputProfile();
    };
    PreviewTile tall(host, outputOf(vertical), {180, 320});
    PreviewTile flat(host, outputOf(wide), {320, 180});
    tall.show();
    flat.show();
    EXPECT_EQ(tall.framing(), nullptr);

    host.updateState([&](ViewerState& state) { state.editingFormatID = vertical; });
    ASSERT_NE(tall.framing(), nullptr);
    EXPECT_EQ(flat.framing(), nullptr) << "an output with its own edits keeps them";
    FootagePanView* view = tall.framing()->view();
    // The framing view covers the whole tile, so a drag can begin anywhere on it.
    EXPECT_EQ(view->geometry(), tall.rect());
    EXPECT_FALSE(view->testAttribute(Qt::WA_TransparentForMouseEvents));
    saveScreen(tall);

    controller.setPlaying(true);
    EXPECT_TRUE(tall.framing()->view()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "no framing in playback";
    controller.setPlaying(false);
    host.updateState([](ViewerState& state) { state.editingFormatID.reset(); });
    EXPECT_EQ(tall.framing(), nullptr);
}

namespace {

// Stands in for the host's path and mask views: keeps what the tile hands them, and the tile's
// callbacks, which a test calls as a click or drag on the view would.
struct LayerStandIns {
    // The widgets belong to the tile through their parent. QPointer turns null when the tile drops
    // a layer.
    QPointer<QWidget> path;
    QList<ViewerHost::MotionPathInputs> pathInputs;
    // Both callbacks are empty until the host's path factory has run, and calling an empty
    // std::function throws. A newly made path replaces them.
    std::function<void(qsizetype)> select;
    std::function<void(qsizetype, const CreatorMotionPose&, bool)> changed;
    QPointer<QWidget> mask;
    int masksMade = 0;
    QList<ViewerHost::MaskInputs> maskInputs;

    void install(FakeViewerHost& host)
    {
        host.pathFactory = [this](auto onSelect, auto onChanged, QWidget* parent) {
            select = std::move(onSelect);
            changed = std::move(onChanged);
            path = new QWidget(parent);
            // Hands back the widget together with the function that the tile calls with new
            // inputs. They are appended, so last() is what the tile sent most recently.
            return ViewerHost::MotionPathLayer{
                path, [this](const ViewerHost::MotionPathInputs& inputs) { pathInputs.append(inputs); }};
        };
        host.maskFactory = [this](QWidget* parent) {
            ++masksMade;
            mask = new QWidget(parent);
            return ViewerHost::MaskLayer{mask,
                                         [this](const ViewerHost::MaskInputs& inputs) { maskInputs.append(inputs); }};
        };
    }
};

// The clips here are copies of those in the design and serve for their ids; later edits reach the
// design alone.
struct LayerProject {
    VideoDesign design;
    VideoClip clip;
    VideoClip other;
    VideoOutputProfile output;
};

LayerProject layerProject()
{
    LayerProject made;
    made.design = project({D::tikTok});
    for (VideoClip* clip : {&made.clip, &made.other}) {
        clip->id = QUuid::createUuid();
        clip->sourceDuration = clip->outPoint = 10;
        // Appended only once its id and times are set, because the design takes a copy. `clip`
        // goes in before `other`, so it is the design's first clip.
        made.design.clips.append(*clip);
    }
    made.output = made.design.profiles().first();
    return made;
}

// The layer that takes a press at the tile's centre.
QWidget* underPointer(PreviewTile& tile)
{
    // childAt() passes over hidden children and those transparent for mouse events, so it finds
    // the widget a real press would reach.
    return tile.childAt(tile.rect().center());
}

} // namespace

TEST(ViewerMosaic, MovementLayersFollowTheWorkspaceAndTakeThePointerByTheirRules)
{
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    LayerProject made = layerProject();
    RecordingEditorController controller;
    controller.m_ready = true;
    controller.m_position = 4;
    FakeViewerHost host(made.design);
    host.editorController = &controller;
    FramingSession session(host);
    host.framing = &session;
    LayerStandIns layers;
    layers.install(host);
    host.selection = VideoTimelineSelection::video(made.clip.id);
    host.updateFramingState([&](FramingEditorState& state) { state.selection = host.selection; });
    host.motionItem = CreatorMotionItem::video(made.clip.id);
    // Key times are fractions of the motion range: with the range 2 to 6 below, 0, 0.5 and 1 stand
    // for 2, 4 and 6 s.
    host.keys = {CreatorMotionPose(0, 0, 1, 0).key(0), CreatorMotionPose(0.1, 0, 1, 0).key(0.5),
                 CreatorMotionPose(0.2, 0, 1, 0).key(1)};
    host.range = ViewerHost::MotionRange{2, 6};
    host.origin = {0.4, 0.3};

    PreviewTile tile(host, made.output, {180, 320});
    tile.show();
    EXPECT_EQ(tile.motionFraming(), nullptr);
    EXPECT_EQ(tile.motionPath(), nullptr);
    ASSERT_TRUE(tile.animationButton()->isVisible());
    EXPECT_EQ(underPointer(tile), tile.tapLayer()) << "presses off the overlay's items reach the tap layer";

    // "Animation" opens the workspace through the host, which pauses first.
    QTest::mouseClick(tile.animationButton(), Qt::LeftButton);
    EXPECT_EQ(host.state().creativeWorkspace, CreatorEditingWorkspace::animation);
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("pause")));
    EXPECT_FALSE(tile.animationButton()->isVisible());
    ASSERT_NE(tile.motionFraming(), nullptr);
    ASSERT_NE(tile.motionPath(), nullptr);
    EXPECT_EQ(host.motionBindings.last(), made.output.id());
    ASSERT_FALSE(layers.pathInputs.isEmpty());
    EXPECT_EQ(layers.pathInputs.last().keys, host.keys);
    EXPECT_EQ(layers.pathInputs.last().origin, (Geometry::Point{0.4, 0.3}));
    // The position 4 lies at (4 - 2) / (6 - 2) = 0.5 of the range.
    EXPECT_DOUBLE_EQ(layers.pathInputs.last().activeFraction, 0.5);
    EXPECT_EQ(tile.motionPath()->size(), tile.size());
    EXPECT_EQ(underPointer(tile), tile.motionPath()) << "the path lies over the framing";
    saveScreen(tile, QStringLiteral("movement"));

    // A drag on the movement framing reports its start and end to the host.
    tile.motionPath()->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With the path now transparent for the mouse, the framing is the next layer under the
    // pointer.
    QWidget* framing = underPointer(tile);
    ASSERT_EQ(framing, tile.motionFraming()->view());
    const QPoint centre = framing->rect().center();
    QTest::mousePress(framing, Qt::LeftButton, {}, centre);
    QTest::mouseMove(framing, centre + QPoint(12, 8));
    QTest::mouseRelease(framing, Qt::LeftButton, {}, centre + QPoint(12, 8));
    // One true at the start and one false at the end; the move between them adds no entry.
    EXPECT_EQ(host.motionVideoTouches, (QList<bool>{true, false}));

    // The playhead moves the active key; clicks and drags seek to the key's time.
    controller.setPosition(5);
    // (5 - 2) / (6 - 2) = 0.75.
    EXPECT_DOUBLE_EQ(layers.pathInputs.last().activeFraction, 0.75);
    controller.calls.clear();
    // Key 1 is at 0.5, so the seek goes to 2 + 0.5 * 4 = 4 s, after a pause.
    layers.select(1);
    EXPECT_EQ(controller.calls, (QStringList{QStringLiteral("pause"), QStringLiteral("seek")}));
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 4);
    layers.select(3);
    // The keys are 0 to 2, so index 3 is ignored. Clearing `calls` does not clear `seeks`, so the
    // size also shows that nothing had sought before key 1.
    EXPECT_EQ(controller.seeks.size(), 1) << "no key 3";
    // The last argument tells whether the drag has ended. While it is false the host is marked as
    // manipulating and nothing is saved; the call with true ends that and saves once. Key 2 is at
    // 1, hence the seek to 6 s.
    layers.changed(2, CreatorMotionPose(0.3, 0.1, 1, 0), false);
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 6);
    EXPECT_TRUE(host.manipulating);
    EXPECT_EQ(host.framePoseSaves, 0);
    layers.changed(2, CreatorMotionPose(0.3, 0.1, 1, 0), true);
    EXPECT_FALSE(host.manipulating);
    EXPECT_EQ(host.framePoseSaves, 1);

    // In playback only a take lets the movement framing take the pointer; the path never does.
    controller.setPlaying(true);
    EXPECT_TRUE(tile.motionPath()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tile.motionFraming()->view()->testAttribute(Qt::WA_TransparentForMouseEvents));
    host.recordingTake = true;
    // Setting the take flag announces nothing, so the tile is told to look again.
    tile.sync();
    EXPECT_FALSE(tile.motionFraming()->view()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(tile.motionPath(), nullptr) << "no path while a take records";
    host.recordingTake = false;
    controller.setPlaying(false);
    // The take flag was cleared first, so the update from stopping playback is enough to bring the
    // path back.
    ASSERT_NE(tile.motionPath(), nullptr);

    // The path guide setting is followed as it is written.
    UserDefaults::standard().setValue(QStringLiteral("creator.animationPathGuides"), false);
    EXPECT_EQ(tile.motionPath(), nullptr);
    // The setting governs the path alone; the movement framing stays.
    EXPECT_NE(tile.motionFraming(), nullptr);
    host.range.reset();
    tile.sync();
    EXPECT_EQ(tile.motionFraming(), nullptr) << "movement framing needs a range";
    // Removes the path guide setting written above from the process-wide defaults.
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

TEST(ViewerMosaic, MaskLayerEditsTheSelectedClipsMask)
{
    LayerProject made = layerProject();
    RecordingEditorController controller;
    controller.maskCorners = Geometry::Rect{{0.1, 0.2}, {0.8, 0.6}};
    // The function is called on the spot, so the host starts in the mask workspace and only the
    // missing clip keeps the layer away.
    FakeViewerHost host(made.design, [] {
        ViewerState state;
        state.creativeWorkspace = CreatorEditingWorkspace::mask;
        return state;
    }());
    host.editorController = &controller;
    FramingSession session(host);
    host.framing = &session;
    LayerStandIns layers;
    layers.install(host);

    PreviewTile tile(host, made.output, {180, 320});
    tile.show();
    EXPECT_EQ(tile.mask(), nullptr) << "no clip selected";
    const auto select = [&host](const QUuid& id) {
        host.updateFramingState([&](FramingEditorState& state) { state.selection = VideoTimelineSelection::video(id); });
        // Changes no field. It makes the host announce its state, so that the tile reads the new
        // selection.
        host.updateState([](ViewerState&) {});
    };
    select(made.clip.id);
    ASSERT_NE(tile.mask(), nullptr);
    EXPECT_EQ(underPointer(tile), tile.mask());
    // A copy, because each later update appends to the list and could move its entries while the
    // bindings are in use.
    ViewerHost::MaskInputs inputs = layers.maskInputs.last();
    // The rectangle is an origin and a size in fractions of the 180 by 320 tile. The first corner
    // is 0.1 * 180 = 18 and 0.2 * 320 = 64, the opposite one 0.9 * 180 = 162 and 0.8 * 320 = 256.
    EXPECT_EQ(inputs.geometry.corners.first(), (Geometry::Point{18, 64}));
    EXPECT_EQ(inputs.geometry.corners.at(2), (Geometry::Point{162, 256}));

    // The mask binding writes the clip's framing for this output; the drawing flag is the host's.
    CreatorMaskConfiguration mask;
    mask.points = {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}};
    inputs.configuration.set(mask);
    // The binding reads the present value, so inputs copied before the write return the new mask.
    EXPECT_EQ(inputs.configuration.get(), mask);
    EXPECT_EQ(host.design().clips.first().frames.value(made.output.id()).mask, mask);
    inputs.drawing.set(true);
    EXPECT_TRUE(host.drawing);
    // The start of an edit pauses playback and cancels the pending refresh; the end schedules one,
    // so previews are not rebuilt during a drag.
    inputs.editingChanged(true);
    EXPECT_TRUE(host.manipulating);
    EXPECT_EQ(host.refreshCancels, 1);
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("pause")));
    inputs.editingChanged(false);
    EXPECT_FALSE(host.manipulating);
    EXPECT_EQ(host.refreshSchedules, 1);

    // Playback takes the pointer away; another clip gets a layer of its own.
    controller.setPlaying(true);
    EXPECT_TRUE(tile.mask()->testAttribute(Qt::WA_TransparentForMouseEvents));
    controller.setPlaying(false);
    EXPECT_FALSE(tile.mask()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A plain pointer could match a new widget placed at the same address. QPointer turns null if
    // the old one is deleted, and the count of masks made settles the matter.
    QPointer<QWidget> first = tile.mask();
    select(made.other.id);
    EXPECT_EQ(layers.masksMade, 2);
    EXPECT_NE(tile.mask(), first.data());
    select(made.other.id);
    EXPECT_EQ(layers.masksMade, 2) << "the same clip keeps its layer";

    controller.maskCorners.reset();
    // The corners are a plain field of the fake, so the tile must be asked to read them again.
    tile.sync();
    EXPECT_EQ(tile.mask(), nullptr) << "no layer where the clip is not shown";
}

TEST(ViewerMosaic, TilesFollowTheGuideSettings)
{
    // An empty store, so the first two checks see the built-in defaults and not values left by
    // another test.
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    VideoDesign design = project({D::tikTok, D::youtube});
    design.guidedCanvas = true;
    design.previewPresentation = CreatorPreviewPresentation::guided;
    FakeViewerHost host(design);
    ViewerMosaic mosaic(host);
    mosaic.resize(900, 520);
    mosaic.show();
    const PreviewTile* tile = mosaic.columns().first()->tile();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->cropGuides()->isVisible()) << "crop guides are on by default";
    EXPECT_FALSE(tile->safeArea()->isVisible()) << "safe areas are off by default";
    UserDefaults::standard().setValue(QStringLiteral("creator.platformCropGuides"), false);
    UserDefaults::standard().setValue(QStringLiteral("creator.safeAreas"), true);
    // No refresh comes between the writes and these checks, so the tile must follow the settings
    // by itself.
    EXPECT_FALSE(tile->cropGuides()->isVisible());
    EXPECT_TRUE(tile->safeArea()->isVisible());
    // An explicit refresh must agree with what the tile has already picked up.
    mosaic.refreshGuides();
    EXPECT_TRUE(tile->safeArea()->isVisible());
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}
