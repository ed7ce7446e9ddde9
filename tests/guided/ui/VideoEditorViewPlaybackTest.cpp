/*
 * Runs the editor against real media work instead of the recording controller: it writes a small
 * movie, builds the preview, plays, seeks, pauses and exports. Builds and exports run in the
 * background, so each is started by a click and awaited through the controller's busy state, after
 * which the error is checked before any result. The order is fixed, since playback needs the built
 * preview.
 */
#include "GuidedViewFixture.h"

#include "guided/ui/GuidedPreviewMosaic.h"

#include "viewer/ui/TimelinePlayerSurface.h"

#include "support/MediaFixtures.h"
#include "support/ScreenGrab.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The real controller on a one-second clip made here: previews, playback, a seek, a pause and the
// export of the one output.
TEST(VideoEditorViewPlayback, BuildsPlaysSeeksPausesAndExportsWithTheRealController)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Resolves symbolic links, as the temporary folder on macOS lies behind one, so that paths
    // have a single spelling.
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    const QString clipPath = root + "/clip.mp4";
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 30;
    MediaFixtures::writeVideo(clipPath, spec);

    VideoDesign design = guidedDesign({VideoDestination::tikTok});
    design.timelineShortEdge = 720;
    design.previewShortEdge = 360;
    VideoClip clip = guidedClip(1, clipPath);
    clip.sourceAudioEnabled = false;
    design.clips = {clip};

    // The binding and the list are declared before the view, which refers to both, so they outlive
    // it.
    VideoDesignBinding binding(design);
    QList<QUrl> exported;
    VideoEditorView view(binding, root + "/creation", [&](const QUrl& url) { exported.append(url); });
    view.resize(1100, 720);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const VideoEditorControllerInterface& controller = view.session().controller();
    // The length is known from the design before any preview has been built.
    EXPECT_EQ(controller.duration(), 1);

    QTest::mouseClick(view.updateButton(), Qt::LeftButton);
    // The wait also ends at once if the work never began, so the ready check below is what proves
    // a build.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.busy(); }, 120000));
    ASSERT_FALSE(controller.error()) << controller.error()->toStdString();
    ASSERT_TRUE(controller.ready());
    ASSERT_EQ(view.mosaic()->tiles().size(), 1);
    EXPECT_TRUE(view.mosaic()->tiles().first()->surface()->isVisible());
    ASSERT_TRUE(view.playButton()->isEnabled());

    QTest::mouseClick(view.playButton(), Qt::LeftButton);
    // Playback has to pass 0.2 first. A position below 0.2 after the pause then shows that Home
    // really went back to the start; it need not be exactly 0, since playback runs on until the
    // pause.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.playing() && controller.position() > 0.2; }, 60000));
    view.transport()->setFocus();
    QTest::keyClick(view.transport(), Qt::Key_Home);
    QTest::mouseClick(view.playButton(), Qt::LeftButton);
    EXPECT_FALSE(controller.playing());
    EXPECT_LT(controller.position(), 0.2);
    EXPECT_EQ(view.timeLabel()->text(), GuidedEditorSession::timeText(controller.position(), 1));
    saveLaidOut(view);

    ASSERT_EQ(view.exportButton()->text(), "Export 1 output");
    QTest::mouseClick(view.exportButton(), Qt::LeftButton);
    // Busy must be set by the click itself, or the next wait would end before the export had
    // begun.
    ASSERT_TRUE(controller.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.busy(); }, 120000));
    ASSERT_FALSE(controller.error()) << controller.error()->toStdString();
    ASSERT_EQ(exported.size(), 1);
    EXPECT_TRUE(QFileInfo(exported.first().toLocalFile()).isFile());
    EXPECT_GT(QFileInfo(exported.first().toLocalFile()).size(), 0);
    EXPECT_EQ(controller.phase(), "Export complete. Files are ready to attach to your posts.");
}
