#include "ImportTestSupport.h"

#include "import/AirDropImportGuideState.h"
#include "import/MediaImportStorageChoice.h"

#include "base/DesktopServices.h"

#include <gtest/gtest.h>

using ImportTest::Folder;

namespace {

const QString hint = AirDropImportGuideState::airDropUnavailable;
const QString noDownloads = QStringLiteral("Could not open Downloads. You can still choose received files below.");

class AirDropImportGuideStateTest : public ::testing::Test {
protected:
    AirDropImportGuideStateTest()
    {
        ImportTest::writeFile(airDrop, "app");
        desktop->setAnswering(FakeDesktopServices::Answering::later);
    }

    std::unique_ptr<AirDropImportGuideState> make(const QString& application)
    {
        return std::make_unique<AirDropImportGuideState>(desktop, application, downloads);
    }

    Folder folder;
    const QString airDrop = folder.filePath(QStringLiteral("AirDrop.app"));
    const QUrl downloads = QUrl::fromLocalFile(folder.filePath(QStringLiteral("Downloads")));
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
};

TEST_F(AirDropImportGuideStateTest, WithoutTheApplicationTheHintShowsAndNothingOpens)
{
    auto state = make(folder.filePath(QStringLiteral("Missing.app")));
    EXPECT_EQ(AirDropImportGuideState::airDropApplication,
              QStringLiteral("/System/Library/CoreServices/Finder.app/Contents/Applications/AirDrop.app"));
    EXPECT_EQ(hint, QStringLiteral("AirDrop is not available on this computer. Receive the files in your Downloads "
                                   "folder, then choose them here."));
    state->openAirDrop();
    EXPECT_EQ(state->openError(), hint);
    EXPECT_TRUE(desktop->opened().isEmpty());
}

// Each step opens one window; the answer is given before the next step.
TEST_F(AirDropImportGuideStateTest, OnlyASuccessfulAirDropClearsTheMessage)
{
    enum class Step { airDrop, airDropFails, downloads, downloadsFails };
    struct Case {
        const char* name;
        QList<Step> steps;
        std::optional<QString> message;
    };
    const QList<Case> cases{
        {"downloads opened", {Step::downloads}, std::nullopt},
        {"downloads failed", {Step::downloadsFails}, noDownloads},
        {"failed downloads, then AirDrop", {Step::downloadsFails, Step::airDrop}, std::nullopt},
        {"failed AirDrop, then downloads", {Step::airDropFails, Step::downloads}, hint},
        {"failed AirDrop, then failed downloads", {Step::airDropFails, Step::downloadsFails}, noDownloads},
        {"AirDrop opened", {Step::airDrop}, std::nullopt},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        desktop = std::make_shared<FakeDesktopServices>();
        desktop->setAnswering(FakeDesktopServices::Answering::later);
        auto state = make(airDrop);
        QList<QUrl> expected;
        for (const Step step : each.steps) {
            const bool airDropStep = step == Step::airDrop || step == Step::airDropFails;
            const QUrl target = airDropStep ? QUrl::fromLocalFile(airDrop) : downloads;
            if (step == Step::airDropFails || step == Step::downloadsFails)
                desktop->failOpening(target, QStringLiteral("No application could open it."));
            airDropStep ? state->openAirDrop() : state->openDownloads();
            expected.append(target);
            EXPECT_EQ(desktop->heldRequests(), 1); // the answer never comes inside the call
            desktop->answerHeld();
        }
        EXPECT_EQ(state->openError(), each.message);
        EXPECT_EQ(desktop->opened(), expected);
    }
}

TEST_F(AirDropImportGuideStateTest, AnswersAfterTheGuideHasGoneAreDropped)
{
    auto state = make(airDrop);
    desktop->failOpening(downloads, QStringLiteral("No application could open it."));
    state->openDownloads();
    state->openAirDrop();
    state.reset();
    desktop->answerHeld();
    EXPECT_EQ(desktop->opened().size(), 2);

    // A request that is never answered leaves nothing behind when the desktop goes.
    desktop->setAnswering(FakeDesktopServices::Answering::never);
    state = make(airDrop);
    state->openDownloads();
    desktop->answerHeld();
    EXPECT_EQ(state->openError(), std::nullopt);
    state.reset();
    desktop.reset();
}

TEST(AirDropImportGuideStateDefaults, OpensTheDownloadsFolderOfThePanel)
{
    auto desktop = std::make_shared<FakeDesktopServices>();
    desktop->setAnswering(FakeDesktopServices::Answering::later);
    AirDropImportGuideState state(desktop);
    state.openDownloads();
    desktop->answerHeld();
    EXPECT_EQ(desktop->opened(), QList<QUrl>{MediaImportPanel::downloadsDirectory()});
}

} // namespace
