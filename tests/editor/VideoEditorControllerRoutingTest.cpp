/*
 * Sends edits through designChanged and checks how each is handled: dropping or adding single
 * previews, taking the change live, marking the previews stale, or clearing them when no content
 * is left. Most tests build a project first, keep a copy of its players, and then compare player
 * pointers, planner requests, the phase text and the ready and busy flags. A fake planner can
 * hold, fail or report media offline, which lets the tests step in during a build. Duration and
 * playhead follow the edited design even where the previews themselves are left alone.
 */
#include "EditorControllerFixture.h"

namespace {

using Routing = EditorControllerFixture;

const QString folder = QStringLiteral("/creation");
// The phase text that marks previews as out of date; tests compare with it to tell a stale edit
// from one that was taken.
const QString stale = QStringLiteral("Update previews to see your edits.");

// Starts at 0, so the end alone decides whether the title reaches past the clips and lengthens the
// project.
VideoTitle title(const QString& text, double end)
{
    VideoTitle result;
    result.text = text;
    result.start = 0;
    result.end = end;
    return result;
}

} // namespace

TEST_F(Routing, HidingOnePreviewRemovesOnlyItsPlayer)
{
    VideoDesign design = project();
    build(design);
    const VideoPreviewPlayers before = controller->players();
    // Drops the requests of the build, so whatever is listed later was caused by the edit.
    planner->requests.clear();

    design.hiddenPreviewProfiles = {ids(design)[0]};
    controller->designChanged(design, folder, false);
    // Hiding needs no planning, because the remaining previews keep their players.
    EXPECT_TRUE(planner->requests.isEmpty());
    EXPECT_EQ(controller->players().keys(), (QList<QString>{ids(design)[1], ids(design)[2]}));
    EXPECT_EQ(controller->players().value(ids(design)[1]), before.value(ids(design)[1]));
    EXPECT_EQ(controller->players().value(ids(design)[2]), before.value(ids(design)[2]));
    // The copy above keeps the removed player alive, which makes it possible to see that its item
    // was taken away.
    EXPECT_FALSE(before.value(ids(design)[0])->currentItem());
    EXPECT_TRUE(controller->ready());
    // The next profile is now the one heard.
    EXPECT_FALSE(player(ids(design)[1]).isMuted());
    EXPECT_TRUE(player(ids(design)[2]).isMuted());
}

TEST_F(Routing, ShowingAPreviewAgainBuildsOnlyThatOne)
{
    struct Case {
        const char* name;
        bool playing;
        QSet<QString> offline;
        QString phase;
    };
    const QList<Case> cases{
        {"paused", false, {}, QStringLiteral("Previews ready.")},
        {"playing", true, {}, QStringLiteral("Previews ready.")},
        {"missing media", false, {QStringLiteral("/media/gone.mov")},
         QStringLiteral("Previewing available media · missing sources are skipped. Relink before export.")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        VideoDesign design = project();
        const QString shown = ids(design)[1];
        design.hiddenPreviewProfiles = {shown};
        build(design);
        // Set after the build, so the missing file is met only when the hidden preview is added.
        // Assigning it in each case also clears what the case before had set.
        planner->offline = test.offline;
        planner->requests.clear();
        if (test.playing)
            controller->playAll();
        // Players that must survive the addition; they are compared by pointer further down.
        const auto kept = controller->players();

        design.hiddenPreviewProfiles.clear();
        controller->designChanged(design, folder, false);
        // Adding a preview interrupts playback and readiness for all of them, including those
        // already built.
        EXPECT_TRUE(controller->busy());
        EXPECT_FALSE(controller->ready());
        EXPECT_FALSE(controller->playing());
        // Published as soon as it exists, before it is ready.
        ASSERT_TRUE(runUntil([&] { return controller->players().contains(shown); }));
        EXPECT_TRUE(controller->busy());
        // The second function marks players ready while the loop waits; the new player has to
        // become ready before the controller stops being busy.
        ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] { readyAll(); }));
        // A single request, for the profile shown again: the two kept previews are not planned a
        // second time.
        ASSERT_EQ(planner->requests.size(), 1);
        EXPECT_EQ(planner->requests[0].profileID, shown);
        EXPECT_EQ(controller->players().size(), 3);
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            EXPECT_EQ(controller->players().value(it.key()), it.value());
        EXPECT_TRUE(controller->ready());
        EXPECT_EQ(controller->phase(), test.phase);
        // The new player is brought to the playhead with the others.
        EXPECT_TRUE(player(shown).hasPendingSeek());
        if (test.playing) {
            // Resumes at rate 1 once that seek is done.
            settleSeeks();
            EXPECT_TRUE(controller->playing());
            EXPECT_EQ(controller->playbackRate(), 1);
            EXPECT_EQ(player(shown).rate(), 1);
        }
        // Leaves the shared controller paused and without pending seeks for the next case.
        controller->pause(false);
        settleSeeks();
    }
}

TEST_F(Routing, AFailureWhileAddingKeepsThePlayersAdded)
{
    VideoDesign design = project();
    // One preview is built and two are added later, of which the second fails.
    design.hiddenPreviewProfiles = {ids(design)[1], ids(design)[2]};
    build(design);
    planner->failures.insert(ids(design)[2], QStringLiteral("That file is not a movie."));
    design.hiddenPreviewProfiles.clear();
    controller->designChanged(design, folder, false);
    ASSERT_TRUE(runUntil([&] { return !controller->busy(); }));
    EXPECT_EQ(controller->error(), QStringLiteral("That file is not a movie."));
    EXPECT_EQ(controller->phase(), QStringLiteral("Preview unavailable."));
    EXPECT_FALSE(controller->ready());
    // The player from the build and the one added before the failure remain: 1 + 1 = 2. The
    // controller is still not ready, because one visible preview is missing.
    EXPECT_EQ(controller->players().keys().size(), 2);
    EXPECT_TRUE(controller->players().contains(ids(design)[1]));
}

TEST_F(Routing, HidingTheLastPreviewSaysSo)
{
    VideoDesign design = project();
    design.hiddenPreviewProfiles = {ids(design)[1], ids(design)[2]};
    build(design);
    design.hiddenPreviewProfiles = idSet(design);
    controller->designChanged(design, folder, false);
    EXPECT_TRUE(controller->players().isEmpty());
    // Hiding all previews is not an error, and the text says that the outputs themselves stay
    // selected.
    EXPECT_EQ(controller->phase(), QStringLiteral("Previews hidden. Outputs are still selected for export."));
}

TEST_F(Routing, TitleEditsAreStaleOnlyWhenTheLengthChanges)
{
    struct Case {
        const char* name;
        // The flag varies to show that drawing the titles makes no difference to staleness here;
        // the length decides.
        bool renderOverlays;
        double titleEnd;
        bool stale;
    };
    const QList<Case> cases{
        {"undrawn titles, same length", false, 3, false},
        {"undrawn titles, longer project", false, 45, true},
        {"drawn titles, same length", true, 3, false},
        {"drawn titles, longer project", true, 45, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        controller->setRenderOverlaysInPreview(test.renderOverlays);
        VideoDesign design = project(30);
        design.titles = {title(QStringLiteral("Hello"), 3)};
        build(design);
        // Text and end change together. An end at 3 stays inside the 30-second project, while 45
        // extends it by 15 seconds.
        design.titles = {title(QStringLiteral("Goodbye"), test.titleEnd)};
        controller->designChanged(design, folder, false);
        // Ready and stale must be opposites, so both flags are checked against the same
        // expectation.
        EXPECT_EQ(!controller->ready(), test.stale);
        EXPECT_EQ(controller->phase() == stale, test.stale);
        // The duration is the edited design's in all four cases, including those where the
        // previews still show the old length.
        EXPECT_EQ(controller->duration(), design.duration());
    }
}

TEST_F(Routing, TheFirstEditWithoutABuildMarksThePreviewsStale)
{
    controller->designChanged(project(), folder, false);
    EXPECT_EQ(controller->phase(), stale);
    // The length comes from the design alone, as nothing has been built.
    EXPECT_EQ(controller->duration(), 30);
}

TEST_F(Routing, EveryRoutedEditClampsThePlayhead)
{
    build(project(30));
    // Beyond the 12 seconds of the next design, so the playhead has to be moved back to the new
    // end.
    controller->seek(25);
    settleSeeks();
    controller->designChanged(project(12), folder, false);
    EXPECT_EQ(controller->duration(), 12);
    EXPECT_EQ(controller->position(), 12);
    EXPECT_EQ(controller->phase(), stale);
}

TEST_F(Routing, AnEditDuringABuildLeavesTheBuildAlone)
{
    build(project(30));
    controller->seek(25);
    settleSeeks();
    const VideoPreviewPlayers players = controller->players();
    // With the planner held, the build started below stays unfinished for the rest of the test.
    planner->hold = true;
    controller->prepare(project(30), folder);
    const QString phase = controller->phase();

    controller->designChanged(project(12), folder, false);
    // The build's own phase stays in place instead of the stale text, and the earlier players
    // remain.
    EXPECT_EQ(controller->phase(), phase);
    EXPECT_FALSE(controller->ready());
    EXPECT_TRUE(controller->busy());
    EXPECT_EQ(controller->players(), players);
    // Length and playhead are updated at once, without waiting for the build: 25 is beyond 12, so
    // the playhead becomes 12.
    EXPECT_EQ(controller->duration(), 12);
    EXPECT_EQ(controller->position(), 12);
}

TEST_F(Routing, CancelDuringABuildKeepsThePreviousPlayers)
{
    const VideoDesign design = project();
    build(design);
    const VideoPreviewPlayers players = controller->players();
    planner->hold = true;
    controller->prepare(design, folder);
    controller->cancel();
    EXPECT_EQ(controller->phase(), QStringLiteral("Canceled."));
    EXPECT_FALSE(controller->busy());
    // Created after the cancel, so its own phase change is not counted and later signals must come
    // from the abandoned build.
    QSignalSpy published(controller.get(), &VideoEditorController::playersChanged);
    QSignalSpy phases(controller.get(), &VideoEditorController::phaseChanged);
    planner->hold = false;
    // Lets the planner answer after all. The late result must be dropped, or it would replace
    // players that the user still sees.
    planner->release();
    turns(10);
    // Marks players ready between two rounds of turns, in case the abandoned build would go on
    // only after that.
    readyAll();
    turns(10);
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(phases.count(), 0);
    EXPECT_EQ(controller->players(), players);
}

TEST_F(Routing, CancelLeavesPlayersReadinessErrorAndTheDesignAlone)
{
    VideoDesign design = project();
    build(design);
    controller->playAll();
    const VideoPreviewPlayers players = controller->players();
    // Set by hand to show that cancel stops playback without clearing a message shown before.
    controller->setError(QStringLiteral("Shown earlier."));
    controller->cancel();
    EXPECT_FALSE(controller->playing());
    EXPECT_EQ(controller->players(), players);
    EXPECT_TRUE(controller->ready());
    EXPECT_EQ(controller->error(), QStringLiteral("Shown earlier."));
    for (const auto& player : players)
        EXPECT_EQ(player->rate(), 0);
    // The design of the built previews is still known: hiding one is not a stale edit.
    design.hiddenPreviewProfiles = {ids(design)[2]};
    // Takes effect as a simple removal only because cancel left the built design known; otherwise
    // this edit would have nothing to be compared with.
    controller->designChanged(design, folder, false);
    EXPECT_TRUE(controller->ready());
    EXPECT_EQ(controller->players().size(), 2);
}

TEST_F(Routing, EditsThatALivePathTakesKeepThePreviewsReady)
{
    // The edit is a function applied to a freshly built design, so each case changes one thing.
    // The flag marks the case that needs the planner again.
    struct Case {
        const char* name;
        std::function<void(VideoDesign&)> edit;
        bool switching;
    };
    const QList<Case> cases{
        {"clip opacity", [](VideoDesign& d) { d.clips[0].opacity = 0.5; }, false},
        {"track mute", [](VideoDesign& d) { d.tracks[1].muted = true; }, false},
        {"master gain", [](VideoDesign& d) { d.masterGain = 0.5; }, false},
        {"source channels", [](VideoDesign& d) { d.audio[0].sourceChannels = QList<EmbeddedAudioChannel>{}; }, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        VideoDesign design = project();
        VideoMediaReference song;
        song.path = QStringLiteral("/media/song.wav");
        // Gives the source channel case a music clip at index 0 to change.
        design.audio = {VideoAudioClip(song, 10, VideoAudioRole::music, 0)};
        build(design);
        planner->requests.clear();
        test.edit(design);
        controller->designChanged(design, folder, false);
        EXPECT_TRUE(controller->ready());
        EXPECT_NE(controller->phase(), stale);
        // Other source channels need one planner request, and the previews stay ready while the
        // switch is under way. Opacity, mute and gain are taken without a request.
        EXPECT_EQ(controller->switchingSourceAudio(), test.switching);
        EXPECT_EQ(planner->requests.size(), test.switching ? 1 : 0);
        // Ends a switch still in progress, so it cannot run into the next case's build.
        controller->cancel();
    }
}

TEST_F(Routing, AProjectLeftWithoutContentDropsItsPreviewsAndInvitesFootage)
{
    // Destinations chosen before any footage: no stale previews to update.
    VideoDesign empty = project();
    // Destinations are still selected but there are no clips, so there is nothing to plan.
    empty.clips.clear();
    controller->designChanged(empty, folder, false);
    EXPECT_EQ(controller->phase(), QStringLiteral("Add footage, then build your previews."));
    EXPECT_FALSE(controller->ready());
    EXPECT_TRUE(planner->requests.isEmpty());

    // The last clip deleted while the previews play.
    build(project());
    controller->toggle();
    ASSERT_TRUE(controller->playing());
    // Holds on to the players so that their items can be checked after the controller has dropped
    // them.
    const auto old = alive();
    controller->designChanged(empty, folder, false);
    EXPECT_FALSE(controller->playing());
    EXPECT_TRUE(controller->players().isEmpty());
    // An empty project has no length, and this is a normal state: no error is reported and the
    // invitation replaces the stale text.
    EXPECT_EQ(controller->duration(), 0);
    EXPECT_EQ(controller->error(), std::nullopt);
    EXPECT_EQ(controller->phase(), QStringLiteral("Add footage, then build your previews."));
    for (const auto& player : old)
        EXPECT_FALSE(player->currentItem());
}
