#include "../ImportTestSupport.h"

#include "import/AirDropImportGuideState.h"
#include "import/MediaImportStorageChoice.h"
#include "import/ui/AirDropImportGuide.h"

#include "ui/AppStyle.h"
#include "base/DesktopServices.h"
#include "editor/ui/EditorSheets.h"

#include "support/ScreenGrab.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using ImportTest::Folder;

namespace {

class AirDropImportGuideTest : public ::testing::Test {
protected:
    AirDropImportGuideTest() { desktop->setAnswering(FakeDesktopServices::Answering::later); }

    std::unique_ptr<AirDropImportGuide> makeGuide(const QString& airDrop)
    {
        auto guide = std::make_unique<AirDropImportGuide>([this] { ++chosen; }, [this] { ++closed; }, desktop, airDrop);
        guide->show();
        guide->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(guide.get()));
        return guide;
    }

    Folder folder;
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    int chosen = 0;
    int closed = 0;
};

TEST_F(AirDropImportGuideTest, ShowsTheStepsAndTheButtons)
{
    auto guide = makeGuide(AirDropImportGuide::defaultAirDrop());
    EXPECT_EQ(guide->width(), 520);
    QStringList texts;
    QList<QLabel*> numbers;
    for (QLabel* label : guide->findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        texts << label->text();
        if (label->text().size() == 1)
            numbers << label;
    }
    for (const QString& text :
         {QStringLiteral("Import from iPhone"),
          QStringLiteral("Send your footage to this computer with AirDrop, then choose it here."),
          QStringLiteral("On your iPhone, select your videos in Photos or Files."),
          QStringLiteral("Tap Share \u2192 AirDrop, then choose this computer."),
          QStringLiteral("Accept the transfer if asked. Save the files to Downloads, then choose them below."),
          QStringLiteral("Keep Wi-Fi and Bluetooth on. If you saved the transfer elsewhere, browse to that folder in the "
                         "file chooser.")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    ASSERT_EQ(numbers.size(), 3);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(numbers[index]->text(), QString::number(index + 1));
        EXPECT_EQ(numbers[index]->width(), 20);
    }
    EXPECT_EQ(guide->closeButton()->accessibleName(), QStringLiteral("Close iPhone import"));
    EXPECT_FALSE(guide->closeButton()->icon().isNull());
    EXPECT_EQ(guide->openAirDropButton()->text(), QStringLiteral("Open AirDrop"));
    EXPECT_EQ(guide->openDownloadsButton()->text(), QStringLiteral("Open Downloads"));
    EXPECT_EQ(guide->cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(guide->chooseButton()->text(), QStringLiteral("Choose received footage\u2026"));
    EXPECT_FALSE(guide->errorLabel()->isVisible());
    saveScreen(*guide);
}

TEST_F(AirDropImportGuideTest, KeysAndButtonsRunTheirActions)
{
    struct Case {
        const char* name;
        std::function<void(AirDropImportGuide&)> act;
        int chosen;
        int closed;
    };
    const QList<Case> cases{
        {"Escape", [](AirDropImportGuide& guide) { QTest::keyClick(guide.openAirDropButton(), Qt::Key_Escape); }, 0, 1},
        {"Return", [](AirDropImportGuide& guide) { QTest::keyClick(guide.openAirDropButton(), Qt::Key_Return); }, 1, 0},
        {"close symbol", [](AirDropImportGuide& guide) { QTest::mouseClick(guide.closeButton(), Qt::LeftButton); }, 0, 1},
        {"Cancel", [](AirDropImportGuide& guide) { QTest::mouseClick(guide.cancelButton(), Qt::LeftButton); }, 0, 1},
        {"Choose", [](AirDropImportGuide& guide) { QTest::mouseClick(guide.chooseButton(), Qt::LeftButton); }, 1, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        chosen = closed = 0;
        auto guide = makeGuide(AirDropImportGuide::defaultAirDrop());
        each.act(*guide);
        EXPECT_EQ(chosen, each.chosen);
        EXPECT_EQ(closed, each.closed);
    }
    EXPECT_TRUE(desktop->opened().isEmpty());
}

TEST_F(AirDropImportGuideTest, TheOpenButtonsReportWhatCouldNotBeOpened)
{
    // Without the AirDrop application: the hint, and nothing opened.
    auto guide = makeGuide(folder.filePath(QStringLiteral("Missing.app")));
    QTest::mouseClick(guide->openAirDropButton(), Qt::LeftButton);
    EXPECT_TRUE(desktop->opened().isEmpty());
    EXPECT_EQ(guide->openError(), AirDropImportGuideState::airDropUnavailable);
    ASSERT_TRUE(guide->errorLabel()->isVisible());
    EXPECT_EQ(guide->errorLabel()->text(), QStringLiteral("AirDrop is not available on this computer. Receive the "
                                                          "files in your Downloads folder, then choose them here."));
    EXPECT_EQ(guide->errorLabel()->palette().color(QPalette::WindowText), AppStyle::colors().warning);
    saveScreen(*guide, QStringLiteral("no-airdrop"));

    // Downloads opened: the hint stays.
    QTest::mouseClick(guide->openDownloadsButton(), Qt::LeftButton);
    desktop->answerHeld();
    EXPECT_EQ(desktop->opened(), QList<QUrl>{MediaImportPanel::downloadsDirectory()});
    EXPECT_TRUE(guide->errorLabel()->isVisible());

    // With the application: a failed Downloads, then AirDrop opened, which clears the message.
    const QString airDrop = folder.filePath(QStringLiteral("AirDrop.app"));
    ImportTest::writeFile(airDrop, "app");
    guide = makeGuide(airDrop);
    desktop->failOpening(MediaImportPanel::downloadsDirectory(), QStringLiteral("No application could open it."));
    QTest::mouseClick(guide->openDownloadsButton(), Qt::LeftButton);
    EXPECT_FALSE(guide->errorLabel()->isVisible()); // not before the answer
    desktop->answerHeld();
    EXPECT_EQ(guide->errorLabel()->text(),
              QStringLiteral("Could not open Downloads. You can still choose received files below."));
    QTest::mouseClick(guide->openAirDropButton(), Qt::LeftButton);
    desktop->answerHeld();
    EXPECT_EQ(desktop->opened().last(), QUrl::fromLocalFile(airDrop));
    EXPECT_FALSE(guide->errorLabel()->isVisible());
    EXPECT_EQ(closed + chosen, 0);
}

TEST_F(AirDropImportGuideTest, FillsTheEditorsPhoneImportGuide)
{
    EditorSheetContents contents;
    contents.importGuide = AirDropImportGuide::maker(desktop);
    QWidget host;
    QPointer<QWidget> made = contents.importGuide([this] { ++chosen; }, [this] { ++closed; }, &host);
    auto* guide = qobject_cast<AirDropImportGuide*>(made.data());
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->parentWidget(), &host);
    guide->chooseButton()->click();
    guide->closeButton()->click();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(closed, 1);
}

} // namespace
