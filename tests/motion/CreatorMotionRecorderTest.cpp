/*
 * Checks the recorder that wraps a movement take: begin starts one, change, setManipulating and
 * advance feed it forward in time, and commit or cancel ends it. The preview object carries the
 * pose last shown and outlives the take, so the tests read it before, during and after recording.
 * A counter on the activeChanged signal shows that refused calls announce nothing.
 */
#include "MotionDesigns.h"

#include "motion/CreatorMotionRecorder.h"

#include "support/FailureMessage.h"

#include <QCoreApplication>


using namespace motiontest;

namespace {

using Mode = CreatorMotionRecordingMode;
using Pose = CreatorMotionPose;

// The id has to match the title numbered 1 in design(), since begin looks the item up in the
// project.
const Item chosen = Item::title(idNumber(1));
// Differs in all four values from the title's own pose {0.2, 0, 1, 0}, so a refused call that
// moved the preview would show.
const Pose shownBefore{0.4, 0.3, 2, 45};

// How often the recorder announced a change of `active`.
struct ActiveChanges {
    int count = 0;
    // The connection keeps this object's address, so the counter must stay in place and outlast
    // the last signal it is meant to count.
    explicit ActiveChanges(CreatorMotionRecorder& recorder)
    {
        QObject::connect(&recorder, &CreatorMotionRecorder::activeChanged, [this] { ++count; });
    }
};

// A title over 0...4 s standing at x 0.2, shown in TikTok only; a second title elsewhere.
VideoDesign design()
{
    VideoDesign made = project();
    VideoTitle first = title(1, 0, 4, still(0.2));
    first.destinationScope = QSet<D>{D::tikTok};
    made.titles = {first, title(2, 0, 4)};
    return made;
}

} // namespace

TEST(CreatorMotionRecorder, IdleCallsChangeNothing)
{
    CreatorMotionRecorder recorder;
    recorder.preview()->setPose(shownBefore);
    const VideoDesign project = design();
    // The feeding calls return whether the take is finished; with no take they answer false
    // instead of throwing.
    EXPECT_FALSE(recorder.advance(1));
    EXPECT_FALSE(recorder.change({0.1, 0, 1, 0}, 1));
    EXPECT_FALSE(recorder.setManipulating(true, 1));
    EXPECT_EQ(recorder.commit(project), project);
    EXPECT_FALSE(recorder.affects(chosen, portraitID, project));
    EXPECT_EQ(recorder.previewPose(shownBefore, D::tikTok, chosen), shownBefore);
    EXPECT_FALSE(recorder.active());
    EXPECT_FALSE(recorder.take());
    EXPECT_EQ(recorder.preview()->pose(), shownBefore);
}

TEST(CreatorMotionRecorder, AFailedBeginLeavesItAsItWas)
{
    CreatorMotionRecorder recorder;
    ActiveChanges activeChanges(recorder);
    recorder.preview()->setPose(shownBefore);
    // At 3.98 s only 0.02 s of the 4 s title remain, less than the 0.033 s of a frame at 30 fps.
    EXPECT_EQ(failureMessage([&] { recorder.begin(design(), chosen, portraitID, 3.98, Mode::overwrite); }),
              QStringLiteral("Leave at least one frame to record movement."));
    EXPECT_FALSE(recorder.active());
    EXPECT_FALSE(recorder.take());
    EXPECT_EQ(recorder.preview()->pose(), shownBefore);
    EXPECT_EQ(activeChanges.count, 0);

    // A running take keeps running.
    recorder.begin(design(), chosen, portraitID, 1, Mode::overwrite);
    EXPECT_ANY_THROW(recorder.begin(design(), chosen, landscapeID, 1, Mode::add));
    EXPECT_TRUE(recorder.active());
    // The mode tells the two takes apart: add here would mean the refused begin had replaced the
    // running one.
    EXPECT_EQ(recorder.take()->mode(), Mode::overwrite);
}

TEST(CreatorMotionRecorder, RecordsAndCommitsATake)
{
    CreatorMotionRecorder recorder;
    const CreatorMotionPreview* preview = recorder.preview();
    ActiveChanges activeChanges(recorder);
    const VideoDesign project = design();
    recorder.begin(project, chosen, portraitID, 1, Mode::overwrite);
    EXPECT_TRUE(recorder.active());
    EXPECT_EQ(activeChanges.count, 1);
    // begin moves the preview to the title's pose at 1 s, which is x 0.2 all along its path.
    EXPECT_EQ(recorder.preview()->pose(), (Pose{0.2, 0, 1, 0}));

    EXPECT_TRUE(recorder.affects(chosen, portraitID, project));
    EXPECT_FALSE(recorder.affects(chosen, landscapeID, project));
    EXPECT_FALSE(recorder.affects(Item::title(idNumber(2)), portraitID, project));

    EXPECT_FALSE(recorder.change({0.5, 0, 1, 0}, 1.5));
    EXPECT_EQ(preview->pose(), (Pose{0.5, 0, 1, 0}));
    EXPECT_EQ(failureMessage([&] { recorder.change({0.6, 0, 1, 0}, 1.4); }),
              QStringLiteral("Movement recording needs forward playback and finite position, scale and rotation values."));
    EXPECT_EQ(preview->pose(), (Pose{0.5, 0, 1, 0}));
    EXPECT_FALSE(recorder.setManipulating(true, 1.6));
    EXPECT_FALSE(recorder.advance(2));
    // Samples remain at 1 s, 1.5 s and 2 s. The pose holds x 0.5 from 1.5 s on, so nothing in
    // between needs a key.
    EXPECT_EQ(recorder.take()->samples().size(), 3);

    // A project changed under the take keeps it running.
    VideoDesign edited = project;
    edited.titles[0].text = QStringLiteral("changed");
    EXPECT_EQ(failureMessage([&] { recorder.commit(edited); }),
              QStringLiteral("The item or its linked formats changed during this take. Cancel and record again."));
    EXPECT_TRUE(recorder.active());

    // The refused commit left the take whole, so it can still be kept with the project it began
    // on.
    const VideoDesign kept = recorder.commit(project);
    EXPECT_NE(kept, project);
    EXPECT_FALSE(recorder.active());
    EXPECT_FALSE(recorder.take());
    // One signal came from begin and one from the successful commit.
    EXPECT_EQ(activeChanges.count, 2);
    // Views may hold on to this pointer, so ending a take must not replace the preview object.
    EXPECT_EQ(recorder.preview(), preview);
    EXPECT_EQ(preview->pose(), (Pose{0.5, 0, 1, 0}));
}

TEST(CreatorMotionRecorder, CancelKeepsTheLastPoseShown)
{
    CreatorMotionRecorder recorder;
    recorder.begin(design(), chosen, portraitID, 1, Mode::touch);
    // The press has to come before the change: a touch take ignores poses fed while nothing is
    // held.
    recorder.setManipulating(true, 1.2);
    recorder.change({0.7, 0.1, 1.2, 5}, 1.5);
    EXPECT_EQ(recorder.previewPose(recorder.preview()->pose(), D::tikTok), (Pose{0.7, 0.1, 1.2, 5}));
    recorder.cancel();
    EXPECT_FALSE(recorder.active());
    EXPECT_FALSE(recorder.take());
    EXPECT_EQ(recorder.preview()->pose(), (Pose{0.7, 0.1, 1.2, 5}));
}

TEST(CreatorMotionRecorder, TheInactivePreviewIsSharedAndAtRest)
{
    CreatorMotionPreview* shared = CreatorMotionRecorder::inactivePreview();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, CreatorMotionRecorder::inactivePreview());
    EXPECT_EQ(shared->pose(), Pose());
    // Needs a running QCoreApplication, because instance() is null without one.
    EXPECT_EQ(shared->thread(), QCoreApplication::instance()->thread());
}
