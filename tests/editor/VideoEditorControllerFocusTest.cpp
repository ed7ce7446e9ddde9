/*
 * Checks how the editor controller reacts when the focused output, the set of visible outputs or
 * the guided reference flag changes: it may do nothing, add or drop single players, or rebuild.
 * Most tests build previews from a design, clear the fake planner's request log, make one change,
 * and read from the log which outputs were planned again. Setting the planner's hold flag keeps a
 * build unfinished so that the state in between can be read, and runUntil with readyAll and
 * releaseSeeks then carries it to the end.
 */
#include "EditorControllerFixture.h"

namespace {

using Focus = EditorControllerFixture;

const QString folder = QStringLiteral("/creation");

// Keeps the order of planning and any repeats, so an equality check against a list also catches an
// output planned twice or in another order.
QList<QString> plannedIDs(const FakePreviewPlanner& planner)
{
    QList<QString> result;
    for (const FakePreviewPlanner::Request& request : planner.requests)
        result.append(request.profileID);
    return result;
}

} // namespace

TEST_F(Focus, AnUnchangedChoiceDoesNothingWhileReadyOrBuilding)
{
    const VideoDesign design = project();
    const QString a = ids(design)[0];
    struct Case {
        const char* name;
        std::optional<QString> focus;
        std::optional<QSet<QString>> visible;
        bool building; // a build runs instead of ready previews
    };
    // The rows build on each other, since one controller lives through the loop. The first row
    // finds no previews and builds them, the second repeats the same choice, and the third narrows
    // it to output a.
    const QList<Case> cases{
        {"no focus, no visible set, ready", std::nullopt, std::nullopt, false},
        {"no focus, no visible set, building", std::nullopt, std::nullopt, true},
        {"a focus and a visible set, ready", a, QSet<QString>{a}, false},
        {"a focus and a visible set, building", a, QSet<QString>{a}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        controller->focusPreview(test.focus, design, folder, test.visible);
        ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] {
            readyAll();
            releaseSeeks();
        }));
        settleSeeks();
        ASSERT_TRUE(controller->ready());
        if (test.building) {
            planner->hold = true;
            controller->prepare(design, folder);
        }
        planner->requests.clear();
        const VideoPreviewPlayers players = controller->players();
        const QString phase = controller->phase();

        // Equal to the stored choice, even for a design that differs from the built one.
        controller->focusPreview(test.focus, project(12), folder, test.visible);
        // Lets queued work run first, as a rebuild that starts late would otherwise go unseen by
        // the checks.
        turns(3);
        EXPECT_EQ(controller->players(), players);
        EXPECT_EQ(controller->phase(), phase);
        EXPECT_EQ(controller->busy(), test.building);
        EXPECT_TRUE(planner->requests.isEmpty());
        if (test.building) {
            // The running build goes on and finishes.
            planner->hold = false;
            planner->release();
            ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] {
                readyAll();
                releaseSeeks();
            }));
            EXPECT_TRUE(controller->ready());
        }
        settleSeeks();
    }
}

// A new controller has neither a focus nor a visible set, so this call matches the stored choice.
// It still has to act, because no players exist yet, and it builds them for all three outputs.
TEST_F(Focus, AnUnchangedChoiceWithoutPreviewsBuildsThem)
{
    const VideoDesign design = project();
    controller->focusPreview(std::nullopt, design, folder, std::nullopt);
    EXPECT_TRUE(controller->busy());
    ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] {
        readyAll();
        releaseSeeks();
    }));
    EXPECT_TRUE(controller->ready());
    EXPECT_EQ(controller->players().keys().size(), 3);
}

TEST_F(Focus, OnlyTheVisibleSetChangingOnTheBuiltDesignAddsAndRemovesWithoutARebuild)
{
    const VideoDesign design = project();
    const QString a = ids(design)[0], b = ids(design)[1], c = ids(design)[2];
    build(design);
    controller->playAll();
    settleSeeks();
    // Holding this copy keeps the old players alive, so a new player cannot reuse an old address
    // and pass the pointer comparisons below.
    const VideoPreviewPlayers before = controller->players();
    planner->requests.clear();

    // Output b leaves the set, so its player goes while those of a and c stay and play on. Nothing
    // has to be planned, because the design equals the built one.
    controller->focusPreview(std::nullopt, design, folder, QSet<QString>{a, c});
    EXPECT_EQ(controller->workspacePreviewIDs(), (QSet<QString>{a, c}));
    EXPECT_TRUE(planner->requests.isEmpty());
    EXPECT_EQ(controller->players().keys(), (QList<QString>{a, c}));
    EXPECT_EQ(controller->players().value(a), before.value(a));
    EXPECT_EQ(controller->players().value(c), before.value(c));
    EXPECT_TRUE(controller->ready());
    EXPECT_TRUE(controller->playing());

    // Focusing one of them keeps its player too.
    controller->focusPreview(c, design, folder, QSet<QString>{a, c});
    EXPECT_EQ(controller->focusedPreviewID(), c);
    // The focus outranks the visible set: a is still in the set {a, c}, yet only c keeps a player.
    EXPECT_EQ(controller->players().keys(), (QList<QString>{c}));
    EXPECT_EQ(controller->players().value(c), before.value(c));
    EXPECT_TRUE(planner->requests.isEmpty());

    // Dropping the focus brings back only what is missing.
    controller->focusPreview(std::nullopt, design, folder, std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] { readyAll(); }));
    EXPECT_EQ(plannedIDs(*planner), (QList<QString>{a, b}));
    EXPECT_EQ(controller->players().value(c), before.value(c));
    EXPECT_EQ(controller->players().size(), 3);
}

TEST_F(Focus, AChoiceOnAnotherDesignRebuildsAndDropsUnwantedPreviewsAtOnce)
{
    const VideoDesign built = project(30);
    const QString a = ids(built)[0], b = ids(built)[1];
    build(built);
    // Both pointers are held through the rebuild: dropped so that its item can still be checked
    // after the controller lets go of the player, and kept so that the final inequality compares
    // two live players.
    const std::shared_ptr<MediaPlayer> kept = controller->players().value(b);
    const std::shared_ptr<MediaPlayer> dropped = controller->players().value(a);
    planner->requests.clear();
    planner->hold = true;

    const VideoDesign edited = project(12);
    controller->focusPreview(b, edited, folder, std::nullopt);
    EXPECT_TRUE(controller->busy());
    EXPECT_FALSE(controller->ready());
    // The old preview of the focused output stays on show until the new one is published.
    EXPECT_EQ(controller->players().keys(), (QList<QString>{b}));
    EXPECT_EQ(controller->players().value(b), kept);
    EXPECT_FALSE(dropped->currentItem());

    planner->hold = false;
    planner->release();
    ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] {
        readyAll();
        releaseSeeks();
    }));
    EXPECT_EQ(plannedIDs(*planner), (QList<QString>{b}));
    EXPECT_EQ(controller->players().keys(), (QList<QString>{b}));
    EXPECT_NE(controller->players().value(b), kept);
    EXPECT_EQ(controller->duration(), 12);
}

TEST_F(Focus, ARebuildResumesAtNormalSpeedOnlyIfPlayingAndNotSuperseded)
{
    struct Case {
        const char* name;
        bool playing;
        bool newerBuild; // another build starts before this one is done
        bool resumes;
    };
    const QList<Case> cases{
        {"paused stays paused", false, false, false},
        {"playing resumes at 1×", true, false, true},
        {"a newer build stops the resume", true, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Undoes the focus left by the previous row, so each row starts from all outputs at a
        // duration of 30. The later call uses a duration of 20 and so has to rebuild.
        controller->focusPreview(std::nullopt, project(30), folder, std::nullopt);
        build(project(30));
        const QString b = ids(project())[1];
        if (test.playing) {
            // Two shuttle steps reach rate 2. A resume at rate 1 can then be told apart from one
            // that restores the earlier speed.
            controller->shuttle(1);
            controller->shuttle(1);
            settleSeeks();
            ASSERT_EQ(controller->playbackRate(), 2);
        }
        planner->hold = true;

        controller->focusPreview(b, project(20), folder, std::nullopt);
        EXPECT_FALSE(controller->playing());
        // The newer build uses the same design as the one it replaces, so only the fact that it
        // started later cancels the resume.
        if (test.newerBuild)
            controller->prepare(project(20), folder);
        planner->hold = false;
        planner->release();
        ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] {
            readyAll();
            releaseSeeks();
        }));
        settleSeeks();
        turns(5);
        EXPECT_TRUE(controller->ready());
        EXPECT_EQ(controller->playing(), test.resumes);
        if (test.resumes) {
            EXPECT_EQ(controller->playbackRate(), 1);
            EXPECT_EQ(player(b).rate(), 1);
        }
        controller->pause(false);
        settleSeeks();
    }
}

TEST_F(Focus, ARebuildThatFailsDoesNotResume)
{
    build(project(30));
    controller->playAll();
    settleSeeks();
    const QString b = ids(project())[1];
    // Registered after the first build, which has to succeed for playback to start. The failure
    // then hits only the rebuild.
    planner->failures.insert(b, QStringLiteral("That file is not a movie."));
    controller->focusPreview(b, project(20), folder, std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !controller->busy(); }));
    turns(5);
    EXPECT_EQ(controller->error(), QStringLiteral("That file is not a movie."));
    EXPECT_FALSE(controller->playing());
}

TEST_F(Focus, AnUnchangedGuidedReferenceFlagIsOnlyAFocusChange)
{
    const VideoDesign design = project();
    const QString a = ids(design)[0], b = ids(design)[1];
    build(design);
    const VideoPreviewPlayers before = controller->players();
    planner->requests.clear();

    // The flag is already false, so only the choice changes: the visible set becomes {a, b}, b
    // gets the focus, and its existing player is reused without planning.
    controller->setGuidedReferencePreview(false, design, folder, QSet<QString>{a, b}, b);
    EXPECT_FALSE(controller->guidedReferencePreview());
    EXPECT_EQ(controller->focusedPreviewID(), b);
    EXPECT_EQ(controller->workspacePreviewIDs(), (QSet<QString>{a, b}));
    EXPECT_TRUE(planner->requests.isEmpty());
    EXPECT_EQ(controller->players().keys(), (QList<QString>{b}));
    EXPECT_EQ(controller->players().value(b), before.value(b));

    // Again with the same choice: nothing.
    const QString phase = controller->phase();
    // The design differs from the built one, but the flag, the visible set and the focus all
    // match, so no rebuild follows.
    controller->setGuidedReferencePreview(false, project(12), folder, QSet<QString>{a, b}, b);
    EXPECT_EQ(controller->phase(), phase);
    EXPECT_FALSE(controller->busy());
}

TEST_F(Focus, SwitchingTheGuidedReferenceRebuildsAndResumesOnlyIfPlaying)
{
    VideoDesign design = project();
    design.guidedCanvas = true;
    const QString a = ids(design)[0], c = ids(design)[2];
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "playing" : "paused");
        // On the second pass the flag is still true from the pass before. Resetting it here makes
        // the call below a real switch again.
        controller->setGuidedReferencePreview(false, design, folder, std::nullopt, std::nullopt);
        build(design);
        if (playing) {
            controller->playAll();
            settleSeeks();
        }
        planner->requests.clear();

        // The same design: a change of the flag still rebuilds.
        controller->setGuidedReferencePreview(true, design, folder, QSet<QString>{a, c}, c);
        EXPECT_TRUE(controller->guidedReferencePreview());
        EXPECT_EQ(controller->focusedPreviewID(), c);
        EXPECT_EQ(controller->workspacePreviewIDs(), (QSet<QString>{a, c}));
        EXPECT_TRUE(controller->busy());
        EXPECT_FALSE(controller->playing());
        ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] {
            readyAll();
            releaseSeeks();
        }));
        settleSeeks();
        turns(5);
        // One request, although the visible set names a and c: the focus on c limits the build to
        // that output.
        ASSERT_EQ(planner->requests.size(), 1);
        EXPECT_EQ(planner->requests[0].profileID, c);
        EXPECT_TRUE(planner->requests[0].profile.guidedCanvasPreview);
        EXPECT_EQ(controller->players().keys(), (QList<QString>{c}));
        EXPECT_EQ(controller->playing(), playing);
        if (playing) {
            EXPECT_EQ(player(c).rate(), 1);
        }
        controller->pause(false);
        settleSeeks();
    }
}
