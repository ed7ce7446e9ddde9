/*
 * Checks how a selected element's movement keys, its pose at the playhead and the unsaved draft
 * follow selection, playhead moves, path drags and saves. The fixture opens a session on
 * posingProject(); tests pick an element through select(), move the playhead on the controller and
 * read the outcome from the session, its motion() part or the controller's call log. That log is
 * shared by setup and checks, so it is emptied right before a step whose calls are compared.
 */
#include "EditorSessionFixture.h"

#include "motion/MotionDesigns.h"

#include <vector>

using namespace motiontest;
using S = VideoTimelineSelection;

namespace {

// Title 1 over 1...3 s moving right through keys at 1, 2 and 3 s; clip 3 over 0...4 s; sound 5.
VideoDesign posingProject()
{
    VideoDesign design = project();
    // Key times are fractions of the title's span, so 0.5 lies at 1 + 0.5 × 2 = 2 s. Poses between
    // keys are interpolated: 1.5 s is halfway from 0.1 to 0.2 and gives x = 0.15.
    design.titles = {title(1, 1, 3, Keys{key(0, 0.1), key(0.5, 0.2), key(1, 0.3)})};
    design.clips = {clip(3, 0, 0, 4)};
    design.audio = {TimelineTestProject::sound(5, 0, 0, 4)};
    return design;
}

} // namespace

class EditorFramePose : public EditorSessionFixture {
protected:
    void SetUp() override
    {
        makeSession(posingProject());
        appearAndSettle();
    }
    void select(const std::optional<S>& item)
    {
        session->setSelection(item);
        // Drops the calls caused by the selection itself, so the log holds what the test does
        // next.
        controller.clear();
    }
    EditorMotion& motion() { return session->motion(); }
};

TEST_F(EditorFramePose, KeysAndSpanFollowTheSelectedElement)
{
    struct Case {
        const char* name;
        std::optional<S> selection;
        qsizetype keys;
        std::optional<EditorMotion::Range> range;
    };
    // The span does not depend on keys: the clip has none and still reports 0 to 4 s. Sound has no
    // span, and limits are expected exactly where a range exists.
    const QList<Case> cases{
        {"title", S::title(idNumber(1)), 3, EditorMotion::Range{1, 3}},
        {"clip without framing keys", S::video(idNumber(3)), 0, EditorMotion::Range{0, 4}},
        {"audio", S::audio(idNumber(5)), 0, std::nullopt},
        {"nothing", std::nullopt, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        select(c.selection);
        EXPECT_EQ(motion().motionKeys(*session).size(), c.keys) << c.name;
        EXPECT_EQ(motion().motionRange(*session), c.range) << c.name;
        EXPECT_EQ(motion().motionLimits(*session).has_value(), c.range.has_value()) << c.name;
    }
}

TEST_F(EditorFramePose, ThePoseFollowsThePlayheadAndLeavesTheDraft)
{
    select(S::title(idNumber(1)));
    controller.setPosition(2);
    expectPose(motion().previewedPose(*session), CreatorMotionPose(0.2, 0, 1, 0));

    // A changed pose shows a draft; the next playhead move drops it and reads the path again.
    session->changePreviewPose(CreatorMotionPose(0.5, 0, 1, 0));
    EXPECT_TRUE(session->framePoseChanged());
    EXPECT_TRUE(session->motionDraft().has_value());
    controller.clear();
    controller.setPosition(1.5);
    // The whole log is compared, so dropping the draft costs one visual update and no rebuild or
    // seek.
    EXPECT_EQ(controller.calls, QStringList{"updateVisuals"});
    EXPECT_FALSE(session->motionDraft().has_value());
    EXPECT_FALSE(session->framePoseChanged());
    expectPose(motion().previewedPose(*session), CreatorMotionPose(0.15, 0, 1, 0));

    // Nothing moves while the element is held.
    session->setPreviewManipulating(true);
    controller.setPosition(3);
    // The path gives x = 0.3 at 3 s; the unchanged 0.15 shows that a held element ignores the
    // playhead.
    expectPose(motion().previewedPose(*session), CreatorMotionPose(0.15, 0, 1, 0));
}

TEST_F(EditorFramePose, TheDraftIsShownWhereThePreviewsCanShowIt)
{
    struct Case {
        const char* name;
        S selection;
        bool composited;
        bool frameCached;
        // Calls expected from updateMotionDraft() alone. An empty list means the draft is stored
        // in the session without any refresh of the previews.
        QStringList calls;
    };
    const QList<Case> cases{
        {"title without composited overlays", S::title(idNumber(1)), false, false, {}},
        {"title with composited overlays", S::title(idNumber(1)), true, false, {"updateVisuals"}},
        {"clip", S::video(idNumber(3)), false, false, {"updateVisuals"}},
        {"clip with an open framing preview", S::video(idNumber(3)), false, true, {"updateFramingPreview"}},
    };
    for (const Case& c : cases) {
        select(c.selection);
        controller.setPosition(2);
        controller.overlaysComposited = c.composited;
        session->setMotionFrameCached(c.frameCached);
        // Earlier steps may have left a draft; clearing it makes the later check prove that
        // updateMotionDraft() created one.
        session->setMotionDraft(std::nullopt);
        motion().setPreviewedPose(*session, CreatorMotionPose(0.25, 0, 1, 0));
        controller.clear();
        motion().updateMotionDraft(*session);
        EXPECT_TRUE(session->motionDraft().has_value()) << c.name;
        EXPECT_EQ(controller.calls, c.calls) << c.name;
    }
}

TEST_F(EditorFramePose, DraggingAPathKeySavesItAtTheKeyTimeAsOneUndoStep)
{
    const VideoDesign before = session->design();
    select(S::title(idNumber(1)));
    // The playhead is deliberately off the key, so the save must go to the key's own time, 2 s,
    // and not to 1.2 s.
    controller.setPosition(1.2);
    session->dragMotionPathKey(1, false, CreatorMotionPose(0.4, 0, 1, 0));
    // A drag step with false only previews; the project is written by the call with true, which
    // ends the drag.
    EXPECT_EQ(session->design(), before);
    session->dragMotionPathKey(1, true, CreatorMotionPose(0.6, 0.1, 1, 0));

    EXPECT_EQ(controller.seeks.last(), 2);
    const Keys keys = motion().motionKeys(*session);
    ASSERT_EQ(keys.size(), 3);
    // The neighbouring keys must stay exactly equal, and the dragged key keeps its fraction, so
    // only its pose changes.
    EXPECT_EQ(keys[0], key(0, 0.1));
    EXPECT_EQ(keys[1].fraction, 0.5);
    expectPose(CreatorMotionPose(keys[1]), CreatorMotionPose(0.6, 0.1, 1, 0));
    EXPECT_EQ(keys[2], key(1, 0.3));
    EXPECT_FALSE(session->framePoseChanged());
    EXPECT_FALSE(session->motionDraft().has_value());
    EXPECT_FALSE(session->previewManipulating());
    expectPose(motion().previewedPose(*session), CreatorMotionPose(0.6, 0.1, 1, 0));

    // Two drag calls leave one snapshot, and it holds the project from before the first call.
    ASSERT_EQ(session->history().undoSnapshots().size(), 1);
    EXPECT_EQ(session->history().undoSnapshots().first(), before);
}

TEST_F(EditorFramePose, AFailedSaveLeavesTheProjectAndShowsWhy)
{
    const VideoDesign before = session->design();
    select(S::title(idNumber(1)));
    // 3.5 s is past the title's end at 3 s, so there is no place on the path for a key.
    controller.setPosition(3.5);
    session->changePreviewPose(CreatorMotionPose(0.5, 0, 1, 0));
    session->saveFramePose();
    EXPECT_EQ(session->message(),
              QStringLiteral("Place the playhead inside this item before editing a movement key."));
    EXPECT_EQ(session->design(), before);
    EXPECT_FALSE(session->history().canUndo());
    // The refused pose stays marked as changed, so the user's adjustment is not lost with the
    // failed save.
    EXPECT_TRUE(session->framePoseChanged());
}

TEST_F(EditorFramePose, OpeningAWorkspaceBringsThePlayheadIntoTheElement)
{
    struct Case {
        const char* name;
        CreatorEditingWorkspace workspace;
        S selection;
        double playhead;
        QList<double> seeks;
    };
    // The end does not count as inside: with the playhead at 3 s on the 1 to 3 s title, the
    // session seeks back to 1 s. The edit workspace and elements without a span leave the playhead
    // alone.
    const QList<Case> cases{
        {"before the title", CreatorEditingWorkspace::animation, S::title(idNumber(1)), 0.5, {1}},
        {"at the title's end", CreatorEditingWorkspace::animation, S::title(idNumber(1)), 3, {1}},
        {"inside the title", CreatorEditingWorkspace::animation, S::title(idNumber(1)), 2, {}},
        {"edit workspace", CreatorEditingWorkspace::edit, S::title(idNumber(1)), 0.5, {}},
        {"mask workspace past the clip", CreatorEditingWorkspace::mask, S::video(idNumber(3)), 4.5, {0}},
        {"audio has no span", CreatorEditingWorkspace::animation, S::audio(idNumber(5)), 4.5, {}},
    };
    for (const Case& c : cases) {
        session->setCreativeWorkspace(c.workspace);
        select(c.selection);
        controller.setPosition(c.playhead);
        // Must come after workspace, selection and position are set, because the seeks and pauses
        // counted below may come only from the alignment.
        controller.clear();
        session->alignWorkspacePlayhead();
        // As vectors: comparing two empty lists reads through a null pointer in Qt.
        EXPECT_EQ(std::vector<double>(controller.seeks.begin(), controller.seeks.end()),
                  std::vector<double>(c.seeks.begin(), c.seeks.end()))
            << c.name;
        // Playback is paused once for each seek, and not at all when the playhead may stay.
        EXPECT_EQ(controller.count("pause"), c.seeks.size()) << c.name;
    }
}
