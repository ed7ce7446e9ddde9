#include "planner/ui/ContentPlannerView.h"

#include "planner/ContentStore.h"

#include "library/CreationLibraryFixture.h"

#include "support/EventLoopWait.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ContentPlannerViewTest : public CreationLibraryTest {
protected:
    std::unique_ptr<ContentPlannerView> view()
    {
        auto made = std::make_unique<ContentPlannerView>(*content, *store, CreationActions{}, dialogs, clock, uuids);
        made->resize(900, 600);
        made->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(made.get()));
        return made;
    }

    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    SequentialUuidSource uuids;
};

TEST_F(ContentPlannerViewTest, NothingOverlapsOrIsCutOffAtTheWindowsSizes)
{
    auto planner = view();
    // The screen's share of the application window at its default and minimum sizes.
    for (const QSize size : {QSize(1145, 900), QSize(885, 760)}) {
        const QStringList faults = layoutFaultsAt(*planner, size);
        EXPECT_EQ(faults, QStringList()) << size.width() << "\n" << faults.join(QLatin1Char('\n')).toStdString();
        saveScreen(*planner, QString::number(size.width()));
    }
}

TEST_F(ContentPlannerViewTest, NewPostOpensTheChooserWhoseFileOpensTheEditorOnTheDraft)
{
    auto planner = view();
    QTest::mouseClick(planner->newPostButton(), Qt::LeftButton);
    ASSERT_TRUE(planner->startSheet());
    EXPECT_TRUE(planner->startSheet()->isVisible());
    EXPECT_FALSE(planner->startSheet()->state().preservePostDetails());
    saveScreen(*planner->window(), QStringLiteral("chooser"));

    // Cancel closes the chooser and clears its draft.
    QTest::mouseClick(planner->startSheet()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(planner->state().startingPost(), std::nullopt);
    EXPECT_FALSE(planner->startSheet());

    QTest::mouseClick(planner->newPostButton(), Qt::LeftButton);
    ContentPostStart* sheet = planner->startSheet();
    ASSERT_TRUE(sheet);
    sheet->state().choose(CreationKind::graphic);
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(path(QStringLiteral("Cover.png"))));
    dialogs->enqueue({QUrl::fromLocalFile(path(QStringLiteral("Cover.png")))});
    sheet->state().attach(CreationKind::graphic);
    EXPECT_EQ(planner->state().startingPost(), std::nullopt);
    EXPECT_FALSE(planner->startSheet());
    ASSERT_TRUE(waitUntil([&] { return planner->state().editingPost().has_value(); }));
    EXPECT_EQ(planner->state().editingPost()->title, QStringLiteral("Cover"));
}

TEST_F(ContentPlannerViewTest, AFailedNewPostShowsTheAlertAndAReadOnlyStoreDisablesNewPost)
{
    auto planner = view();
    writeBytes(planPath(), readBytes(planPath()) + "\n");
    QTest::mouseClick(planner->newPostButton(), Qt::LeftButton);
    ASSERT_TRUE(planner->feedbackAlert());
    EXPECT_EQ(planner->feedbackAlert()->text(), QStringLiteral("Could not finish"));
    EXPECT_EQ(planner->feedbackAlert()->informativeText(), *planner->state().feedback());
    EXPECT_FALSE(planner->startSheet());
    saveScreen(*planner->feedbackAlert(), QStringLiteral("alert"));
    QTest::mouseClick(planner->feedbackAlert()->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_EQ(planner->state().feedback(), std::nullopt);

    planner.reset();
    breakPlanFile();
    content = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
    auto readOnly = view();
    EXPECT_FALSE(readOnly->newPostButton()->isEnabled());
}

} // namespace
