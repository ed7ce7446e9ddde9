/*
 * Checks how the preview overlay maps a design to title and graphic items and turns gestures on
 * them into writes to the host. A fake host holds the design, selection and tool and logs each
 * write, so tests change the host, let the overlay catch up, act, and read the log. The first
 * fixture runs a single overlay with raster requests that stay unanswered, so its items work
 * without images. The second puts three outputs side by side on one host to show how far a
 * selection reaches. Further tests cover when a frame takes the pointer and how guided tiles are
 * laid out.
 */
#include "viewer/ui/VideoPreviewOverlay.h"

#include "viewer/OverlayMotionRecorder.h"
#include "viewer/ui/BufferedTitleInput.h"
#include "viewer/ui/OverlayHandles.h"
#include "viewer/ui/PreviewGraphicItem.h"
#include "viewer/ui/PreviewOverlayFrame.h"
#include "viewer/ui/PreviewTitleItem.h"

#include "../FakeViewerHost.h"
#include "PreviewItemFixture.h"

#include "support/ScreenGrab.h"

#include <algorithm>
#include <memory>

namespace {

const QString sharedKey = QStringLiteral("shared");

// Gives the same id for the same number, so tests can name elements without keeping them. Zero
// would give the null id, so numbers start at 1.
QUuid id(int n)
{
    return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Shown from `start` up to but not including `end`, in seconds.
VideoTitle title(int n, double start, double end, const QString& text = QStringLiteral("Hello"))
{
    VideoTitle made;
    made.id = id(n);
    made.text = text;
    made.start = start;
    made.end = end;
    return made;
}

// Has no placement of its own and so starts at the default one, in the middle of the preview.
VideoGraphic graphic(int n, double start, double end)
{
    VideoGraphic made;
    made.id = id(n);
    made.kind = VideoGraphicKind::rectangle;
    made.start = start;
    made.end = end;
    return made;
}

// A take that moves only the elements in `moves`.
class FakeRecorder final : public OverlayMotionRecorder {
public:
    bool active() const override { return running; }
    CreatorMotionPreview* preview() const override { return &pose; }
    // Both conditions count: with `moves` left empty, a running take affects no element.
    bool affects(const CreatorMotionItem& item, const QString&, const VideoDesign&) const override
    {
        return running && moves.contains(item);
    }
    std::optional<CreatorMotionPose> previewPose(const CreatorMotionPose& p, VideoDestination,
                                                 const CreatorMotionItem&) const override
    {
        return p;
    }

    bool running = true;
    QSet<CreatorMotionItem> moves;
    // Mutable because preview() is const but hands out a pointer through which the pose can be
    // changed.
    mutable CreatorMotionPreview pose;
};

// The graphic's placements as the output shows them.
QMap<QString, VideoGraphicLayout> placements(const VideoDesign& design, const QString& profileID)
{
    return design.graphics[0].resolved(design.destination(profileID)).layouts;
}

// Paints the tiles' footage as a dark fill, so the grabs show the overlay's strokes.
void darken(QWidget& window)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(40, 44, 52));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

QPoint at(Geometry::Point p)
{
    return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
}

// An overlay of one output over a 270 × 480 preview, on a fake editor.
class VideoPreviewOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two titles meet at 2, where `position` starts, while the graphic spans that point
        // from 1 to 3.
        design.titles = {title(1, 0, 2), title(2, 2, 4)};
        // Above the graphic, measured or not.
        design.titles[1].layouts = {{sharedKey, VideoTextLayout{0.5, 0.1, 0.8, 0}}};
        design.graphics = {graphic(3, 1, 3)};
        // The host starts from the design as it is here; later changes have to go through
        // writeDesign().
        host = std::make_unique<FakeViewerHost>(design);
        profileID = design.profiles().first().id();
    }

    // The selection is read from the host at the time of the call, and a missing recorder is
    // passed as null, which means no take.
    VideoPreviewOverlay::Inputs inputs()
    {
        VideoPreviewOverlay::Inputs in;
        in.profileID = profileID;
        in.size = {270, 480};
        in.position = position;
        in.selection = host->overlaySelection(profileID);
        in.manipulating = EditorBinding<bool>::to(manipulating);
        in.renderedDesign = rendered;
        in.motionRecorder = recorder.get();
        in.recordMotion = [this](const CreatorMotionPose& pose, const CreatorMotionItem& item) {
            recorded.append(item);
            (void)pose;
        };
        in.compositedContent = composited;
        in.onSelect = [this] { ++selects; };
        return in;
    }

    // Builds the overlay from the current members, so a selection or design meant for its start
    // has to be set before. Its fixed size equals the size in the inputs, which makes item
    // positions usable as viewport points.
    void show()
    {
        overlay = std::make_unique<VideoPreviewOverlay>(*host, inputs(), rasters.source());
        overlay->setFixedSize(270, 480);
        overlay->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.get()));
        HeldRasters::settle();
    }
    void refeed()
    {
        overlay->setInputs(inputs());
        HeldRasters::settle();
    }

    QWidget* viewport() const { return overlay->viewport(); }
    void click(QPoint p)
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, p);
        HeldRasters::settle();
    }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport(), from + (to - from) / 4);
        HeldRasters::settle();
        QTest::mouseMove(viewport(), to);
        HeldRasters::settle();
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
        HeldRasters::settle();
    }
    // The graphic must be showing at the current position, as its item is used without a check.
    QPoint graphicCenter(const QUuid& graphicID) const { return at(overlay->graphicItem(graphicID)->center()); }

    VideoDesign design;
    std::unique_ptr<FakeViewerHost> host;
    QString profileID;
    double position = 2;
    bool manipulating = false;
    bool composited = false;
    std::optional<VideoDesign> rendered;
    std::unique_ptr<FakeRecorder> recorder;
    QList<CreatorMotionItem> recorded;
    int selects = 0;
    HeldRasters rasters;
    // Declared after the host, recorder and rasters it uses, so it is destroyed before them.
    std::unique_ptr<VideoPreviewOverlay> overlay;
};

TEST_F(VideoPreviewOverlayTest, ShowsTheElementsAtThePlayheadAndKeepsTheirItems)
{
    show();
    // Title 1 ends at 2 and is gone; title 2 starts at 2 and shows.
    EXPECT_EQ(overlay->titleIDs(), QList<QUuid>{id(2)});
    EXPECT_EQ(overlay->graphicIDs(), QList<QUuid>{id(3)});
    // Titles lie above graphics, so a title wins the pointer where the two overlap.
    EXPECT_GT(overlay->titleItem(id(2))->zValue(), overlay->graphicItem(id(3))->zValue());
    PreviewGraphicItem* item = overlay->graphicItem(id(3));

    drag(graphicCenter(id(3)), graphicCenter(id(3)) + QPoint(27, 0));
    ASSERT_EQ(host->writes.size(), 1);
    EXPECT_NE(host->writes[0].graphics, design.graphics);
    // The write feeds a changed design back to the overlay. The item must survive that, or the
    // object under the pointer would be replaced by its own drag.
    EXPECT_EQ(overlay->graphicItem(id(3)), item);

    // The graphic ends at 3 and is gone at exactly 3; the title runs on to 4.
    position = 3;
    refeed();
    EXPECT_TRUE(overlay->graphicIDs().isEmpty());
    EXPECT_EQ(overlay->titleIDs(), QList<QUuid>{id(2)});
}

TEST_F(VideoPreviewOverlayTest, MovingAGraphicWritesOnlyThisOutputsPlacement)
{
    // The project holds a shared placement and another output's; the movement draft an older one.
    const QString other = QStringLiteral("other-output");
    const VideoGraphicLayout shared{0.3, 0.3, 0.2, 0.2, 0};
    const VideoGraphicLayout fresh{0.7, 0.7, 0.2, 0.2, 0};
    const VideoGraphicLayout stale{0.1, 0.9, 0.2, 0.2, 0};
    VideoDesign current = design;
    // Only another output has a placement here, and it must not be taken for this one's.
    current.graphics[0].layouts = {{other, fresh}};
    host->writeDesign(current);
    rendered = current;
    // The draft differs from the project in the other output's placement. If a move wrote the
    // draft back, the stale value would replace the fresh one.
    rendered->graphics[0].layouts = {{other, stale}};
    // Drops what the setup logged, so the counts below cover only the gestures.
    host->writes.clear();
    show();

    // Neither its own nor a shared placement: the default one.
    EXPECT_EQ(overlay->layout(rendered->graphics[0]).value(), VideoGraphicLayout());
    // The default placement is centred at 135, 240. Moving by 27 of 270 adds 0.1, so x becomes
    // 0.6.
    drag(at({135, 240}), at({135 + 27, 240}));
    ASSERT_EQ(host->writes.size(), 1);
    QMap<QString, VideoGraphicLayout> written = placements(host->writes[0], profileID);
    EXPECT_EQ(written.value(other), fresh);
    EXPECT_NEAR(written.value(profileID).x, 0.6, 1e-9);
    // Just the other output's placement and this one's: the move adds no shared entry.
    EXPECT_EQ(written.size(), 2);

    // With a shared placement it reads that one, and moving keeps it.
    current = host->design();
    current.graphics[0].layouts = {{sharedKey, shared}};
    // Cleared together with the layouts, so nothing from the first move carries over into the
    // second half.
    current.graphics[0].variants.reset();
    host->writeDesign(current);
    // Without a draft the overlay reads the project's own design.
    rendered.reset();
    host->writes.clear();
    refeed();
    EXPECT_EQ(overlay->layout(current.graphics[0]).value(), shared);
    // 48 of 480 adds 0.1 to the shared y of 0.3. The result goes to this output, and the shared
    // placement stays at 0.3.
    drag(graphicCenter(id(3)), graphicCenter(id(3)) + QPoint(0, 48));
    ASSERT_EQ(host->writes.size(), 1);
    written = placements(host->writes[0], profileID);
    EXPECT_EQ(written.value(sharedKey), shared);
    EXPECT_NEAR(written.value(profileID).y, 0.4, 1e-9);
}

TEST_F(VideoPreviewOverlayTest, TitleBindings)
{
    VideoDesign current = design;
    VideoTitle plain = title(4, 0, 5), threeD = title(5, 0, 5), caption = title(6, 0, 5);
    threeD.threeD = Creator3DTextConfiguration();
    threeD.threeD->depth = 12;
    // A caption keeps its 3D settings in the data but gets no orientation binding, as checked
    // below.
    caption.threeD = Creator3DTextConfiguration();
    caption.isCaption = true;
    current.titles = {plain, threeD, caption};
    host->writeDesign(current);
    show();

    EXPECT_FALSE(overlay->titleItem(plain.id)->inputs().orientation);
    EXPECT_TRUE(overlay->titleItem(threeD.id)->inputs().orientation);
    EXPECT_FALSE(overlay->titleItem(caption.id)->inputs().orientation);

    // A title the project no longer holds reads the values it was built from.
    current.titles = {plain};
    host->writeDesign(current);
    VideoTitle gone = threeD;
    // The project never held this word for the title, so reading it back proves the value comes
    // from the title passed in.
    gone.text = QStringLiteral("Built");
    EXPECT_EQ(overlay->titleText(gone).value(), QStringLiteral("Built"));
    EXPECT_EQ(overlay->titleOrientation(gone).value().depth, 12);
    // With neither a title in the project nor 3D settings of its own, the binding yields the
    // defaults.
    EXPECT_EQ(overlay->titleOrientation(title(7, 0, 1)).value(), Creator3DTextConfiguration());

    // Text written goes through one model operation.
    host->writes.clear();
    overlay->titleText(plain).setValue(QStringLiteral("New"));
    ASSERT_EQ(host->writes.size(), 1);
    EXPECT_EQ(host->writes[0].titles[0].text, QStringLiteral("New"));
}

TEST_F(VideoPreviewOverlayTest, CompositedFramesLeaveItemsUndrawnButEditable)
{
    composited = true;
    show();
    // The frames below already contain these elements; drawing them again would show them twice.
    EXPECT_FALSE(overlay->graphicItem(id(3))->inputs().rendersContent);
    EXPECT_FALSE(overlay->titleItem(id(2))->inputs().rendersContent);

    click(graphicCenter(id(3)));
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(host->selection, VideoTimelineSelection::graphic(id(3)));
    drag(graphicCenter(id(3)), graphicCenter(id(3)) + QPoint(27, 0));
    // One write for the click and the drag together: selecting an element does not change the
    // design.
    EXPECT_EQ(host->writes.size(), 1);

    // During a take the frames cannot show the live pose: the items draw again.
    recorder = std::make_unique<FakeRecorder>();
    refeed();
    EXPECT_TRUE(overlay->graphicItem(id(3))->inputs().rendersContent);
}

TEST_F(VideoPreviewOverlayTest, DuringATakeOnlyRecordedElementsTakeThePointer)
{
    // Selected before the take so that there is a rotation knob for the take to remove.
    host->setRegionSelection(VideoTimelineSelection::graphic(id(3)));
    show();
    ASSERT_NE(overlay->rotationHandle(), nullptr);

    recorder = std::make_unique<FakeRecorder>();
    recorder->moves = {CreatorMotionItem::title(id(2))};
    refeed();
    EXPECT_EQ(overlay->rotationHandle(), nullptr);
    // Disabled, so it takes no mouse events; the drag below shows that nothing is written.
    EXPECT_FALSE(overlay->graphicItem(id(3))->isEnabled());
    EXPECT_TRUE(overlay->titleItem(id(2))->isEnabled());
    EXPECT_TRUE(overlay->titleItem(id(2))->inputs().recordMotion);
    EXPECT_FALSE(overlay->graphicItem(id(3))->inputs().recordMotion);

    host->writes.clear();
    drag(graphicCenter(id(3)), graphicCenter(id(3)) + QPoint(27, 0));
    EXPECT_TRUE(host->writes.isEmpty());
    const QPoint titleAt = at(overlay->titleItem(id(2))->center());
    drag(titleAt, titleAt + QPoint(20, 20));
    // The title's movement goes to the recorder as poses and leaves the design untouched until the
    // take is used.
    EXPECT_TRUE(host->writes.isEmpty());
    ASSERT_FALSE(recorded.isEmpty());
    EXPECT_EQ(recorded.last(), CreatorMotionItem::title(id(2)));
}

TEST_F(VideoPreviewOverlayTest, TheKnobTurnsTheSelectedGraphicInOneWrite)
{
    host->setRegionSelection(VideoTimelineSelection::graphic(id(3)));
    show();
    OverlayRotationHandle* knob = overlay->rotationHandle();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->value().center, (Geometry::Point{135, 240}));
    // 0.5 × 480 × 0.5 + 20 = 140: half the height of the graphic plus a gap of 20.
    EXPECT_DOUBLE_EQ(knob->value().radius, 0.5 * 480 * 0.5 + 20);
    EXPECT_GT(knob->zValue(), overlay->titleItem(id(2))->zValue());

    const QPoint grip = knob->knob()->sceneBoundingRect().center().toPoint();
    // Straight to the right of the centre, at the knob's distance, which reads as 90 degrees. x
    // 275 lies just outside the 270 wide viewport, and the drag still follows it.
    const QPoint right(135 + 140, 240);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(viewport(), grip + QPoint(30, 10));
    HeldRasters::settle();
    QTest::mouseMove(viewport(), right);
    HeldRasters::settle();
    EXPECT_TRUE(manipulating);
    ASSERT_TRUE(overlay->rotationDraft());
    // Pointer positions are whole pixels, hence the tolerance of one degree.
    EXPECT_NEAR(*overlay->rotationDraft(), 90, 1);
    // While the button is down the angle lives in the draft and the item shows it from there. The
    // project gets it once, on release, so a turn is a single change.
    EXPECT_EQ(overlay->graphicItem(id(3))->inputs().previewRotation, overlay->rotationDraft());
    EXPECT_TRUE(host->writes.isEmpty());
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, right);
    HeldRasters::settle();

    ASSERT_EQ(host->writes.size(), 1);
    EXPECT_NEAR(placements(host->writes[0], profileID).value(profileID).rotation, 90, 1);
    EXPECT_FALSE(manipulating);
    // Cleared after the write, so the graphic shows the project's rotation again.
    EXPECT_FALSE(overlay->rotationDraft());
}

TEST_F(VideoPreviewOverlayTest, AnUnmeasurableTitleGetsAKnobOnItsLayoutPoint)
{
    VideoDesign current = design;
    current.titles = {title(8, 0, 5, QString())};
    // The empty text leaves nothing to measure, so the knob falls back to the layout point: 0.25 ×
    // 270 = 67.5 and 0.5 × 480 = 240, with a fixed radius of 30.
    current.titles[0].layouts = {{sharedKey, VideoTextLayout{0.25, 0.5, 0.8, 0}}};
    host->writeDesign(current);
    host->setRegionSelection(VideoTimelineSelection::title(id(8)));
    show();
    ASSERT_NE(overlay->rotationHandle(), nullptr);
    EXPECT_EQ(overlay->rotationHandle()->value().center, (Geometry::Point{67.5, 240}));
    EXPECT_DOUBLE_EQ(overlay->rotationHandle()->value().radius, 30);
}

// Overlays of three outputs; Instagram Reels keeps its edits to itself.
class OverlayFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        design.destinations = {VideoDestination::tikTok, VideoDestination::instagramReels,
                               VideoDestination::youtubeShorts};
        design.separateDestinations = {VideoDestination::tikTok, VideoDestination::instagramReels,
                                       VideoDestination::youtubeShorts};
        design.unlinkedDestinations = {VideoDestination::instagramReels};
        VideoTitle shown = title(1, 0, 5, QStringLiteral("Linked"));
        shown.layouts = {{sharedKey, VideoTextLayout{0.5, 0.5, 0.8, 0}}};
        design.titles = {shown};
        host = std::make_unique<FakeViewerHost>(design);
        for (const VideoOutputProfile& profile : design.profiles()) {
            // Each output here serves a single destination, so the first one is enough to look its
            // frame up by.
            const VideoDestination destination = profile.destinations.first();
            auto* frame = new PreviewOverlayFrame(*host, profile, {180, 320}, rasters.source(), &window);
            // The size is read before the insertion, so the frames start at 0, 190 and 380: 180
            // wide with a gap of 10.
            frame->move(int(frames.size()) * 190, 0);
            frames.insert(destination, frame);
        }
        window.resize(570, 320);
        darken(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        HeldRasters::settle();
    }

    // No raster work may outlive the test.
    void TearDown() override
    {
        EXPECT_TRUE(waitUntil([&] {
            return std::all_of(frames.begin(), frames.end(), [](PreviewOverlayFrame* frame) {
                const PreviewTitleItem* item = frame->overlay()->titleItem(id(1));
                // A missing item counts as not ready, so the wait also fails if a title has
                // disappeared.
                return item && item->raster().has_value();
            });
        }));
    }

    // The same title appears in each of the frames, as a separate item; the destination picks
    // which one is meant.
    PreviewTitleItem* titleIn(VideoDestination destination) const
    {
        return frames.value(destination)->overlay()->titleItem(id(1));
    }
    void clickTitle(VideoDestination destination)
    {
        VideoPreviewOverlay* overlay = frames.value(destination)->overlay();
        QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, at(titleIn(destination)->center()));
        HeldRasters::settle();
    }

    VideoDesign design;
    std::unique_ptr<FakeViewerHost> host;
    // The window, declared after this and the host, is destroyed before them and takes its child
    // frames with it.
    CountedRasters rasters;
    QWidget window;
    QMap<VideoDestination, PreviewOverlayFrame*> frames;
};

TEST_F(OverlayFrames, TheSelectionShowsOnlyWhereTheEditReaches)
{
    using D = VideoDestination;
    ASSERT_EQ(frames.size(), 3);
    clickTitle(D::instagramReels);
    EXPECT_EQ(host->selection, VideoTimelineSelection::title(id(1)));
    EXPECT_EQ(host->overlaySelects, 1);
    // An edit in the unlinked output stays there, so the other two must not look selected although
    // the host has one selection for all three.
    EXPECT_TRUE(titleIn(D::instagramReels)->inputs().selected);
    EXPECT_FALSE(titleIn(D::tikTok)->inputs().selected);
    EXPECT_FALSE(titleIn(D::youtubeShorts)->inputs().selected);

    // The same title again, now from a linked output: the selection spreads to the other linked
    // output and leaves the unlinked one.
    clickTitle(D::tikTok);
    EXPECT_TRUE(titleIn(D::tikTok)->inputs().selected);
    EXPECT_TRUE(titleIn(D::youtubeShorts)->inputs().selected);
    EXPECT_FALSE(titleIn(D::instagramReels)->inputs().selected);
    saveScreen(window, QStringLiteral("preview-overlay-selection"));
}

TEST_F(OverlayFrames, ThePointerIsRefusedOutsideTheSelectTool)
{
    PreviewOverlayFrame* frame = frames.value(VideoDestination::tikTok);
    EXPECT_TRUE(frame->takesPointer());
    // The tool and the lock are plain members of the fake host, and assigning them announces
    // nothing. An empty state update makes the frames look at them again.
    const auto refresh = [&] {
        host->updateState([](ViewerState&) {});
        HeldRasters::settle();
    };
    host->editorTool = EditorTool::blade;
    refresh();
    EXPECT_FALSE(frame->takesPointer());
    EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Each reason to refuse is undone before the next one is set, so that each has to work on its
    // own.
    host->editorTool = EditorTool::select;
    host->updateState([](ViewerState& state) { state.editingFormatID = QStringLiteral("any"); });
    HeldRasters::settle();
    EXPECT_FALSE(frame->takesPointer());
    host->updateState([](ViewerState& state) {
        state.editingFormatID.reset();
        state.creativeWorkspace = CreatorEditingWorkspace::mask;
    });
    HeldRasters::settle();
    EXPECT_FALSE(frame->takesPointer());
    host->updateState([](ViewerState& state) { state.creativeWorkspace = CreatorEditingWorkspace::edit; });
    host->isLocked = true;
    refresh();
    EXPECT_FALSE(frame->takesPointer());
    // A lock goes further than the other cases and disables the frame as well.
    EXPECT_FALSE(frame->isEnabled());
    host->isLocked = false;
    refresh();
    // With every reason undone the frame takes the pointer again, so none of them sticks.
    EXPECT_TRUE(frame->takesPointer());
}

TEST(PreviewOverlayFrame, AGuidedTileEditsOnTheCoveringCanvas)
{
    VideoDesign design;
    design.guidedCanvas = true;
    design.destinations = {VideoDestination::tikTok, VideoDestination::youtube};
    VideoTitle shown = title(1, 0, 5, QStringLiteral("Guided"));
    shown.layouts = {{sharedKey, VideoTextLayout{0.5, 0.5, 0.4, 0}}};
    design.titles = {shown};
    // The host and the rasters come before the window, so they outlive the frames that use them.
    FakeViewerHost host(design);
    HeldRasters rasters;
    QWidget window;
    window.resize(430, 300);
    darken(window);
    const QList<VideoOutputProfile> profiles = design.profiles();
    auto* portrait = new PreviewOverlayFrame(host, profiles[0], {135, 240}, rasters.source(), &window);
    auto* guides = new PreviewCropGuides(host, profiles[1], {240, 135}, &window);
    guides->move(160, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    HeldRasters::settle();

    // Multiple previews: each tile edits its crop of the shared 16:9 canvas; no guides.
    const QRect cover = portrait->overlay()->geometry();
    // A 16:9 canvas 240 high is 426.67 wide, and the widget rounds that to 427. It is centred on
    // the 135 wide tile, whose edges cut off the rest.
    EXPECT_EQ(cover.size(), QSize(427, 240));
    EXPECT_EQ(cover.center().x(), 67);
    // The inputs keep the exact width, so placements are not computed from the rounded one.
    EXPECT_DOUBLE_EQ(portrait->overlay()->inputs().size.width, 240 * 16.0 / 9.0);
    EXPECT_FALSE(guides->isVisible());

    // The guided presentation shows the reference canvas, its overlay at the tile and the guides.
    design.previewPresentation = CreatorPreviewPresentation::guided;
    host.writeDesign(design);
    HeldRasters::settle();
    // Back to the tile's own size, no longer the wider canvas.
    EXPECT_EQ(portrait->overlay()->geometry(), QRect(0, 0, 135, 240));
    EXPECT_TRUE(guides->isVisible());
    ASSERT_EQ(guides->guides().size(), 2);
    // The guides lie over the canvas and let clicks through to what is below them.
    EXPECT_TRUE(guides->testAttribute(Qt::WA_TransparentForMouseEvents));
    saveScreen(window, QStringLiteral("preview-crop-guides"));
}

} // namespace

