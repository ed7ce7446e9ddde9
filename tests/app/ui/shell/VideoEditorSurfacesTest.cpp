#include "app/ui/shell/VideoEditorSurfaces.h"

#include "editor/ui/EditorContainers.h"
#include "editor/ui/EditorWindowSheets.h"
#include "editor/ui/VideoTimelineEditorView.h"
#include "viewer/ui/DestinationSheetContent.h"

#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

TEST(VideoEditorSurfaces, TheFormatsFlagShowsTheDestinationSheet)
{
    QTemporaryDir folder;
    VideoDesign stored;
    stored.destinations = {VideoDestination::tikTok};
    int writes = 0;
    VideoEditorSetup setup;
    setup.design = [&stored] { return stored; };
    setup.setDesign = [&](const VideoDesign& design) {
        stored = design;
        ++writes;
    };
    setup.outputDirectory = QUrl::fromLocalFile(folder.path());
    std::unique_ptr<QWidget> surface(VideoEditorSurfaces::shared().videoEditor(setup, nullptr));
    auto* view = qobject_cast<VideoTimelineEditorView*>(surface.get());
    ASSERT_NE(view, nullptr);
    view->resize(1200, 800);
    view->show();

    view->session().setDestinationsVisible(true);
    auto* sheet = qobject_cast<DestinationSheet*>(view->windowSheets().shown(QStringLiteral("destinations")));
    ASSERT_NE(sheet, nullptr);
    auto* content = sheet->findChild<DestinationSheetContent*>();
    ASSERT_NE(content, nullptr);
    saveScreen(*sheet);

    // One platform turned on is one project write; "Done" closes the sheet.
    content->box(VideoDestination::youtube)->click();
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(stored.destinations.contains(VideoDestination::youtube));
    content->doneButton()->click();
    EXPECT_FALSE(view->session().destinationsVisible());
    EXPECT_EQ(view->windowSheets().shown(QStringLiteral("destinations")), nullptr);
}
