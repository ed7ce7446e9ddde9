/*
 * Drives a controller with fake players through edits made after a build, and checks which
 * previews get a new composition, when they get it and how many redraw seeks follow. Tests take
 * compositions and seek counts as a baseline, change their own copy of the design, hand it to
 * updateVisuals or configure, and compare per output id. Composition pointers are compared, so a
 * swap shows as a new object and an untouched preview as the same one. Paused edits go in at once;
 * edits during playback or a redraw wait, so those tests must run turns before they look for the
 * result.
 */
#include "LivePreviewFixture.h"

#include "editor/VideoPreviewPlanner.h"

#include "render/compositor/VideoFrameCompositor.h"

namespace {

using LiveVisuals = LivePreviewFixture;

const QString folder = QStringLiteral("/creation");

// Reads the first layer alone, so the instruction passed in needs at least one layer. Tests that
// change clip 0 use the default instruction, those that change clip 1 use index 1.
double layerOpacity(const VideoFrameInstruction& instruction)
{
    return instruction.layers().at(0).opacity;
}

} // namespace

TEST_F(LiveVisuals, APausedEditIsCommittedAtOnceAndRedrawnWhereThePlayheadIs)
{
    VideoDesign design = twoClips();
    build(design);
    controller->seek(3);
    settleSeeks();
    // Taken after the seeks have settled, so the seek to 3 is part of the baseline and the counts
    // below grow by redraws alone.
    const auto before = compositions();
    const auto seeks = seekCounts();

    design.clips[0].opacity = 0.5;
    ASSERT_TRUE(controller->updateVisuals(design));
    // One commit for each preview: three previews, three commits from a single edit.
    EXPECT_EQ(controller->visualCompositionCommitCount(), 3);
    for (const QString& id : ids(design)) {
        SCOPED_TRACE(id.toStdString());
        // The pointer must differ. A composition changed in place would keep its pointer, and
        // players still reading it would see its layers change under them.
        EXPECT_NE(compositionOf(id), before.value(id));
        EXPECT_EQ(layerOpacity(instruction(id)), 0.5);
        // The instructions handed to the players earlier stay as they were.
        EXPECT_EQ(layerOpacity(static_cast<const VideoFrameInstruction&>(*before.value(id)->instructions[0])), 1);
        // An ASSERT, because last() on the next line needs a list that is not empty.
        ASSERT_EQ(seeksOf(id).size(), seeks.value(id) + 1);
        const FakeMediaPlayer::Seek redraw = seeksOf(id).last();
        EXPECT_EQ(redraw.time, MediaTime::fromSeconds(3));
        EXPECT_EQ(redraw.toleranceBefore, MediaTime{});
        EXPECT_EQ(redraw.toleranceAfter, MediaTime{});
    }

    // An edit during the redraw waits for it, then goes in with one more redraw.
    const auto first = compositions();
    // The redraw seeks of the first edit have not been settled, so this edit arrives while they
    // are still pending.
    design.clips[0].opacity = 0.3;
    ASSERT_TRUE(controller->updateVisuals(design));
    // A true result means that the edit was accepted, not that it is visible: the compositions and
    // the count are still those of the first edit.
    EXPECT_EQ(compositions(), first);
    EXPECT_EQ(controller->visualCompositionCommitCount(), 3);
    // Ending the held redraws lets the waiting edit in, and the turns give the controller time to
    // commit it: 3 + 3 = 6 commits and a second redraw seek per preview.
    releaseSeeks();
    turns(3);
    EXPECT_EQ(controller->visualCompositionCommitCount(), 6);
    for (const QString& id : ids(design)) {
        EXPECT_EQ(layerOpacity(instruction(id)), 0.3);
        EXPECT_EQ(seeksOf(id).size(), seeks.value(id) + 2);
    }
    // Finishing the second redraw must not start a third, or a paused preview would go on
    // redrawing itself.
    settleSeeks();
    for (const QString& id : ids(design))
        EXPECT_EQ(seeksOf(id).size(), seeks.value(id) + 2);
    EXPECT_EQ(controller->visualCompositionCommitCount(), 6);
}

TEST_F(LiveVisuals, QuickEditsWhilePlayingMakeOneSwapPerPreviewBuiltOnEachOther)
{
    VideoDesign design = twoClips();
    VideoTitle title;
    title.text = QStringLiteral("Hello");
    design.titles = {title};
    build(design);
    controller->playAll();
    const auto before = compositions();
    const auto seeks = seekCounts();
    // Counted after playback has started, so that the difference below belongs to the edits.
    const int sleeps = sleep->count;

    // Three edits to different parts of the design with no turn between them. Each call passes the
    // design with the earlier changes still in it.
    design.titles[0].text = QStringLiteral("Goodbye");
    ASSERT_TRUE(controller->updateVisuals(design));
    design.clips[1].opacity = 0.5;
    ASSERT_TRUE(controller->updateVisuals(design));
    design.brightness = 0.1;
    ASSERT_TRUE(controller->updateVisuals(design));
    EXPECT_EQ(controller->visualCompositionCommitCount(), 0);
    EXPECT_EQ(compositions(), before);

    // Waits for the first commit, then runs further turns so that a surplus swap would show up.
    // Three edits for three previews could make nine commits; merged they make three.
    ASSERT_TRUE(runUntil([&] { return controller->visualCompositionCommitCount() > 0; }));
    turns(5);
    EXPECT_EQ(controller->visualCompositionCommitCount(), 3);
    // The three edits share a single wait.
    EXPECT_EQ(sleep->count, sleeps + 1);
    // Playback draws the new composition as it goes on, so no redraw seek is wanted here, unlike
    // in the paused case.
    EXPECT_EQ(seekCounts(), seeks);
    for (const QString& id : ids(design)) {
        SCOPED_TRACE(id.toStdString());
        // Index 1 is the part of the second clip, whose opacity was edited.
        const VideoFrameInstruction& second = instruction(id, 1);
        EXPECT_EQ(second.design(), design);
        EXPECT_EQ(layerOpacity(second), 0.5);
        // The title drawn by the first edit was kept by the later ones.
        ASSERT_EQ(second.titleImages().size(), 1);
        EXPECT_EQ(second.titleImages()[0].title().text, QStringLiteral("Goodbye"));
    }
}

TEST_F(LiveVisuals, AnEditThatOnePreviewCannotTakeChangesNoPreview)
{
    VideoDesign design = twoClips();
    // Limits the second clip to one destination, so that an edit to it concerns a single preview.
    design.clips[1].destinationScope = QSet<VideoDestination>{VideoDestination::tikTok};
    build(design);
    const VideoDesign built = design;
    const QString shows = design.servingProfileIDs().value(VideoDestination::tikTok);
    const auto before = compositions();
    const auto seeks = seekCounts();

    // Both changes go in with one call. The opacity alone would be accepted, so unchanged
    // compositions below show that the call is all or nothing.
    design.clips[0].opacity = 0.5;  // fine everywhere
    design.clips[1].scale = 0.005;  // not in the one preview that shows it
    EXPECT_FALSE(controller->updateVisuals(design));
    // Gives a commit that was merely delayed the chance to appear before the comparison.
    turns(3);
    EXPECT_EQ(compositions(), before);
    EXPECT_EQ(seekCounts(), seeks);
    EXPECT_EQ(controller->visualCompositionCommitCount(), 0);
    // The built project is still the base: taking it again changes nothing.
    EXPECT_TRUE(controller->updateVisuals(built));
    EXPECT_EQ(compositions(), before);
    EXPECT_EQ(controller->visualCompositionCommitCount(), 0);

    // Only the preview that shows the clip gets a new composition.
    design = built;
    // Starts again from the built design, since the copy still held the refused opacity and scale.
    design.clips[1].scale = 2;
    ASSERT_TRUE(controller->updateVisuals(design));
    EXPECT_EQ(controller->visualCompositionCommitCount(), 1);
    // Expects the old pointer exactly for the ids that differ from the one showing the clip, and a
    // new pointer for that one.
    for (const QString& id : ids(design))
        EXPECT_EQ(compositionOf(id) == before.value(id), id != shows) << id.toStdString();
}

TEST_F(LiveVisuals, NothingGoesLiveBeforeTheBuildOrDuringOne)
{
    VideoDesign design = twoClips();
    EXPECT_FALSE(controller->updateVisuals(design));
    build(design);
    // Holding the planner keeps prepare from finishing, so the edit below meets a build in
    // progress. It is refused although an earlier build succeeded.
    planner->hold = true;
    controller->prepare(design, folder);
    design.clips[0].opacity = 0.5;
    EXPECT_FALSE(controller->updateVisuals(design));
}

TEST_F(LiveVisuals, APendingCompositionIsOnlyEverSetOnTheItemItWasMadeFor)
{
    // With three previews, replacing the item of one leaves two commits; cancelling leaves none.
    struct Case {
        const char* name;
        bool replaceItem; // else cancel
        int commits;
    };
    for (const Case& test : {Case{"item replaced", true, 2}, Case{"cancelled", false, 0}}) {
        SCOPED_TRACE(test.name);
        VideoDesign design = twoClips();
        build(design);
        controller->playAll();
        // The controller and its counter carry over from one case to the next, so the check uses
        // the difference.
        const qint64 commits = controller->visualCompositionCommitCount();
        const QString id = ids(design)[1];
        design.clips[0].rotation = 10;
        ASSERT_TRUE(controller->updateVisuals(design));
        // The swap is still pending because the previews are playing, so this is the composition
        // from before the edit.
        const auto shown = compositionOf(id);
        // The new item carries the old composition. If the pending one were set on it, the pointer
        // check at the end would fail.
        if (test.replaceItem)
            player(id).replaceCurrentItem(std::make_shared<MediaPlayerItem>(MediaComposition(), shown));
        else
            controller->cancel();
        turns(10);
        EXPECT_EQ(controller->visualCompositionCommitCount() - commits, test.commits);
        EXPECT_EQ(compositionOf(id), shown);
        controller->pause(false);
    }
}

TEST_F(LiveVisuals, ConfigureTakesTheProjectWithoutTouchingThePreviews)
{
    controller->setRenderOverlaysInPreview(false); // overlays drawn live while playing
    VideoDesign design = project(30);
    build(design);
    controller->seek(25);
    settleSeeks();
    const auto before = compositions();

    VideoDesign shorter = design;
    // Trims the project to 12 seconds while the playhead stands at 25, so configure has to move
    // the playhead to the new end.
    shorter.clips[0].outPoint = 12;
    controller->configure(shorter);
    EXPECT_EQ(controller->duration(), 12);
    EXPECT_EQ(controller->position(), 12);
    EXPECT_EQ(compositions(), before);
    EXPECT_TRUE(controller->ready());
    // Paused: the compositors draw no live overlays.
    for (const QString& id : ids(design)) {
        // The cast gives null for another compositor type, which the ASSERT catches before the
        // pointer is used.
        auto* compositor = dynamic_cast<VideoFrameCompositor*>(player(id).currentItem()->customVideoCompositor().get());
        ASSERT_NE(compositor, nullptr);
        EXPECT_EQ(compositor->playbackOverlays(), std::nullopt);
    }

    // Edits are now compared with the configured project.
    VideoDesign edited = shorter;
    // Differs from the configured project in opacity alone. Against the built one, the trimmed out
    // point would count as a change too.
    edited.clips[0].opacity = 0.5;
    EXPECT_TRUE(controller->updateVisuals(edited));

    controller->seek(5);
    settleSeeks();
    controller->playAll();
    ASSERT_TRUE(controller->nativePlaybackOverlays());
    VideoTitle title;
    edited.titles = {title};
    // While playing, the same call hands the compositors the whole new design for their live
    // overlays.
    controller->configure(edited);
    for (const QString& id : ids(design)) {
        auto* compositor = dynamic_cast<VideoFrameCompositor*>(player(id).currentItem()->customVideoCompositor().get());
        EXPECT_EQ(compositor->playbackOverlays(), edited);
    }
}

// A zoom made while playing reaches each playing preview with its larger decode: the item decodes
// at the size the new composition needs by the time the composition is set (its player starts the
// run that shows it then), and every preview of the project decodes at it from its next start.
TEST_F(LiveVisuals, AZoomWhilePlayingReachesThePreviewsAtTheLargerDecode)
{
    // Gives the planner an upright 1080 × 1920 source, far larger than the canvas, so the decode
    // limit comes from the drawing size and not from the source.
    planner->plan = [](const VideoDesign& design, const VideoOutputProfile& profile) {
        return livePlan(design, profile, {1080, 1920});
    };
    VideoDesign design = twoClips();
    build(design);
    controller->playAll();
    QMap<QString, int> limitsWhenSet;
    const QList<QString> outputs = ids(design);
    for (const QString& id : outputs) {
        const std::shared_ptr<MediaPlayerItem> item = player(id).currentItem();
        // The canvas is 108 wide: the upright clip fills it at 108.
        EXPECT_EQ(item->sourceShortEdgeLimit(), 108);
        // The item is also the context object, so the connection ends with it. The lambda holds a
        // raw pointer, because a shared one stored in the item's own connection would keep the
        // item alive.
        QObject::connect(item.get(), &MediaPlayerItem::videoCompositionChanged, item.get(),
                         [&limitsWhenSet, id, raw = item.get()] {
                             limitsWhenSet.insert(id, raw->sourceShortEdgeLimit());
                         });
    }

    // The framing is stored per output id, so each preview needs its own entry. A zoom of 2.5 on a
    // width of 108 needs 108 × 2.5 = 270.
    for (const QString& id : outputs)
        design.clips[0].frames.insert(id, VideoFraming(true, 0.5, 0.5, 2.5, 0, 0, 0));
    ASSERT_TRUE(controller->updateVisuals(design));
    ASSERT_TRUE(runUntil([&] { return controller->visualCompositionCommitCount() >= outputs.size(); }));
    EXPECT_TRUE(controller->playing());
    for (const QString& id : outputs) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(VideoPreviewPlanner::sourceShortEdge(*compositionOf(id)), 270);
        // The limit recorded inside the signal proves the order: it was already raised when the
        // composition was set, not some time later.
        EXPECT_EQ(limitsWhenSet.value(id), 270);
        EXPECT_EQ(player(id).currentItem()->sourceShortEdgeLimit(), 270);
    }
}
