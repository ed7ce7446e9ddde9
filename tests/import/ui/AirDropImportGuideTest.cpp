/*
 * Drives the phone import guide as a shown window, with clicks and key presses, and checks its
 * wording, its callbacks and its error message. The fixture hands the guide two counting callbacks
 * and a fake desktop, so a test learns what a button did from the counters and the list of opened
 * addresses. The fake holds its answers back, so the result of opening a folder reaches the guide
 * only when a test calls answerHeld().
 */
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


namespace {

class AirDropImportGuideTest : public ::testing::Test {
protected:
    // With held answers a test can look at the guide between the click and the result of the
    // opening.
    AirDropImportGuideTest() { desktop->setAnswering(FakeDesktopServices::Answering::later); }

    // The callbacks capture the fixture, so the guide must not outlive it. The window is activated
    // before it is handed over because Qt matches shortcuts in the active window.
    std::unique_ptr<AirDropImportGuide> makeGuide()
    {
        auto guide = std::make_unique<AirDropImportGuide>([this] { ++chosen; }, [this] { ++closed; }, desktop);
        guide->show();
        guide->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(guide.get()));
        return guide;
    }

    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    int chosen = 0;
    int closed = 0;
};

TEST_F(AirDropImportGuideTest, ShowsTheStepsAndTheButtons)
{
    auto guide = makeGuide();
    EXPECT_EQ(guide->width(), 520);
    QStringList texts;
    QList<QLabel*> numbers;
    for (QLabel* label : guide->findChildren<QLabel*>()) {
        // findChildren() also returns hidden labels, such as the error label before a failure, and
        // their text must not count as shown.
        if (!label->isVisible())
            continue;
        texts << label->text();
        // A text of one character is taken for a step number, so another visible label that short
        // would break the count of three below.
        if (label->text().size() == 1)
            numbers << label;
    }
    for (const QString& text :
         {QStringLiteral("Import from phone"),
          QStringLiteral("Send your footage from your phone to this computer, then choose it here."),
          QStringLiteral("On your phone, select your videos in its gallery or files app."),
          QStringLiteral("Send them to this computer over a USB cable or with a phone-link app."),
          QStringLiteral("Accept the transfer if asked. Save the files to Downloads, then choose them below."),
          QStringLiteral("Over a cable, unlock the phone and allow file transfer when it asks. If you saved the files "
                         "elsewhere, browse to that folder in the file chooser.")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    ASSERT_EQ(numbers.size(), 3);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(numbers[index]->text(), QString::number(index + 1));
        EXPECT_EQ(numbers[index]->width(), 20);
    }
    EXPECT_EQ(guide->closeButton()->accessibleName(), QStringLiteral("Close phone import"));
    EXPECT_FALSE(guide->closeButton()->icon().isNull());
    QStringList buttons;
    for (QPushButton* button : guide->findChildren<QPushButton*>())
        buttons << button->text();
    // The order is that of findChildren(), so this pins the order of the buttons as well as their
    // texts. The close symbol is not in the list, so it must not be a QPushButton.
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Open Downloads"), QStringLiteral("Cancel"),
                                    QStringLiteral("Choose received footage\u2026")}));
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
    // Both keys go to the Open Downloads button, yet Return has to count as choosing (chosen 1,
    // closed 0). The check after the loop confirms that no case opened a folder.
    const QList<Case> cases{
        {"Escape", [](AirDropImportGuide& guide) { QTest::keyClick(guide.openDownloadsButton(), Qt::Key_Escape); }, 0, 1},
        {"Return", [](AirDropImportGuide& guide) { QTest::keyClick(guide.openDownloadsButton(), Qt::Key_Return); }, 1, 0},
        {"close symbol", [](AirDropImportGuide& guide) { QTest::mouseClick(guide.closeButton(), Qt::LeftButton); }, 0, 1},
        {"Cancel", [](AirDropImportGuide& guide) { QTest::mouseClick(guide.cancelButton(), Qt::LeftButton); }, 0, 1},
        {"Choose", [](AirDropImportGuide& guide) { QTest::mouseClick(guide.chooseButton(), Qt::LeftButton); }, 1, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The counters live in the fixture and outlast each round. Without the reset, Return would
        // find closed still at 1 from the Escape case and fail.
        chosen = closed = 0;
        auto guide = makeGuide();
        each.act(*guide);
        EXPECT_EQ(chosen, each.chosen);
        EXPECT_EQ(closed, each.closed);
    }
    EXPECT_TRUE(desktop->opened().isEmpty());
}

TEST_F(AirDropImportGuideTest, OpenDownloadsShowsTheFolderOrSaysItCouldNot)
{
    // Opened: the Downloads folder of the file panel, and no message.
    auto guide = makeGuide();
    QTest::mouseClick(guide->openDownloadsButton(), Qt::LeftButton);
    desktop->answerHeld();
    EXPECT_EQ(desktop->opened(), QList<QUrl>{MediaImportPanel::downloadsDirectory()});
    EXPECT_FALSE(guide->errorLabel()->isVisible());

    // Failed: the message under the caption, in the warning colour, once the answer is in.
    desktop->failOpening(MediaImportPanel::downloadsDirectory(), QStringLiteral("No application could open it."));
    QTest::mouseClick(guide->openDownloadsButton(), Qt::LeftButton);
    EXPECT_FALSE(guide->errorLabel()->isVisible()); // not before the answer
    desktop->answerHeld();
    EXPECT_EQ(guide->openError(), AirDropImportGuideState::downloadsUnavailable);
    ASSERT_TRUE(guide->errorLabel()->isVisible());
    EXPECT_EQ(guide->errorLabel()->text(),
              QStringLiteral("Could not open Downloads. You can still choose received files below."));
    EXPECT_EQ(guide->errorLabel()->palette().color(QPalette::WindowText), AppStyle::colors().warning);
    saveScreen(*guide, QStringLiteral("no-downloads"));
    // Neither a successful nor a failed opening ends the guide; the counters only ever grow, so a
    // sum of 0 means that both callbacks stayed unused.
    EXPECT_EQ(closed + chosen, 0);
}

TEST_F(AirDropImportGuideTest, FillsTheEditorsPhoneImportGuide)
{
    EditorSheetContents contents;
    contents.importGuide = AirDropImportGuide::maker(desktop);
    QWidget host;
    // The guide is a child of the host, which lives on the stack and deletes it at the end of the
    // test, so it needs no owner of its own.
    QPointer<QWidget> made = contents.importGuide([this] { ++chosen; }, [this] { ++closed; }, &host);
    auto* guide = qobject_cast<AirDropImportGuide*>(made.data());
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->parentWidget(), &host);
    // The host is never shown, so the buttons are pressed with click(), which needs no window on
    // the screen. Choosing leaves the guide alive, and the close button can still be pressed after
    // it.
    guide->chooseButton()->click();
    guide->closeButton()->click();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(closed, 1);
}

} // namespace
