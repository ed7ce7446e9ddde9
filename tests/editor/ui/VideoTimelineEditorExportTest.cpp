/*
 * Takes one editor window from a clip on disk to a finished MP4, driving it through menus, keys
 * and clicks. A temporary directory holds the source clip, the creation folder and the project
 * folder. The binding carries the design, and the view's edits are read back from it. Time is
 * split in two: the delay before a run belongs to a fake scheduler that the test fires by hand,
 * while the review's checks and the export itself take real time and are waited for.
 */
#include "editor/ui/CreatorExportReview.h"
#include "editor/ui/EditorShortcutButton.h"
#include "editor/ui/EditorSidebar.h"
#include "editor/ui/EditorWindowSheets.h"
#include "editor/ui/VideoTimelineEditorView.h"

#include "settings/CreatorTimelineSettingsContext.h"

#include "support/EventLoopWait.h"
#include "support/FakeEditorScheduler.h"
#include "support/MediaFixtures.h"

#include "base/UserDefaults.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The editor on the application's controller and a generated clip: a title is added, undone and
// redone, and an export of the file alone writes its MP4 into the project media folder.
TEST(VideoTimelineEditorExport, EditsThenExportsWithTheRealController)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir().mkpath(root.filePath("media"));
    const QString clipPath = root.filePath("media/clip.mp4");
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 15;
    MediaFixtures::writeVideo(clipPath, spec);

    VideoDesign design;
    design.timelineShortEdge = 720;
    design.timelineFPS = 30;
    design.destinations = {VideoDestination::tikTok};
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = clipPath;
    // At the timeline's 30 fps, 15 frames last 15 / 30 = 0.5 s. The out point equals the source
    // duration, so the clip runs to the end of its source.
    clip.sourceDuration = 0.5;
    clip.outPoint = 0.5;
    clip.sourceAudioEnabled = false;
    design.clips = {clip};

    // The project media folder the export resolves for this creation.
    const QString creationID = QStringLiteral("7A1C0DE5-0000-4000-8000-000000000001");
    const QString creation = root.filePath("creation/" + creationID);
    QDir().mkpath(creation);
    const QString projectFolder = root.filePath("Project");
    // This goes into the process-wide defaults, not into the in-memory ones handed to the view
    // below. It would outlast the test, which is why the last line removes the same key.
    UserDefaults::standard().setValue(QStringLiteral("vellumtide.project-folder.") + creationID, projectFolder);

    // The view gets raw pointers to the scheduler, defaults and settings, and its callbacks
    // capture the counter and the list by reference. All of them are declared before the view, so
    // they outlive it.
    VideoDesignBinding binding(design);
    FakeEditorScheduler scheduler;
    MemoryUserDefaults defaults;
    CreatorTimelineSettingsContext settings;
    int finished = 0;
    QStringList reported;
    VideoTimelineEditorSession::Inputs inputs;
    inputs.outputDirectory = creation;
    inputs.projectName = QStringLiteral("Teaser");
    inputs.onExportFinished = [&finished] { ++finished; };
    inputs.onExport = [&reported](const QUrl& url) { reported.append(url.toLocalFile()); };
    VideoTimelineEditorView::Options options;
    options.services.scheduler = &scheduler;
    options.services.defaults = &defaults;
    options.services.settingsContext = &settings;
    auto view = std::make_unique<VideoTimelineEditorView>(binding, inputs, std::move(options));
    view->session().setAudioDevices({});
    view->resize(1280, 800);
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    QMenu* text = view->shortcutControls().control(EditorShortcut::text, true)->menu();
    text->actions().first()->trigger(); // "Add text title"
    ASSERT_EQ(binding.value().titles.size(), 1);
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(binding.value().titles.isEmpty());
    QTest::mouseClick(view->toolbar()->redoButton(), Qt::LeftButton);
    ASSERT_EQ(binding.value().titles.size(), 1);

    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    CreatorExportReview* review = view->windowSheets().exportReview();
    ASSERT_TRUE(review);
    // The button becomes enabled some time after the review opens. A click on a disabled button
    // does nothing, so the wait has to come first.
    ASSERT_TRUE(waitUntil([&] { return review->exportButton()->isEnabled(); }, 60));
    review->exportButton()->click();
    // The lock is there as soon as the review is accepted, before the run itself has begun.
    EXPECT_TRUE(view->session().locked());
    EXPECT_FALSE(view->exportButton()->isEnabled());
    scheduler.fireAll(); // the run starts 0.35 s after the review closed
    // Without this check the next wait would pass at once for a run that never started, because
    // "not exporting" would already be true.
    ASSERT_TRUE(view->session().exporting());
    ASSERT_TRUE(waitUntil([&] { return !view->session().exporting(); }, 240));

    EXPECT_EQ(view->controller().error(), std::nullopt);
    EXPECT_EQ(finished, 1);
    // Fatal, because the lines below read the first element of the list.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(reported.first()));
    // The path lies under the folder stored in the defaults, not under the creation folder given
    // as output directory.
    EXPECT_TRUE(reported.first().startsWith(QDir(projectFolder).filePath("Exports/")));
    EXPECT_TRUE(reported.first().endsWith(QStringLiteral(".mp4")));
    EXPECT_TRUE(view->toolbar()->isEnabled());
    view.reset();
    UserDefaults::standard().remove(QStringLiteral("vellumtide.project-folder.") + creationID);
}
