/*
 * Runs the conversion sheet from choosing a video to saving the project, with a real encoded clip
 * and a real store in a temporary folder. Two things are replaced: the file and storage dialogs
 * answer from queues, and the analysis is a stub that the tests can hold halfway. The sheet does
 * its work in tasks, so a test clicks, waits until the state has no task left, and only then reads
 * the widgets. The analysis runs beside the event loop, which is why a test can look at the sheet
 * while tracking is still going on.
 */
#include "reframe/ui/VideoConversionSheet.h"

#include "reframe/ui/ReframeSubjectPicker.h"

#include "library/CreationStore.h"

#include "import/MediaImportDialogs.h"

#include "base/Cancellation.h"

#include "ui/AccessibleLabel.h"
#include "ui/DoubleSlider.h"

#include "support/AccessibilityAudit.h"
#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"
#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

ReframeKeyframe key(double time, double x)
{
    ReframeKeyframe made;
    made.id = QUuid::createUuid();
    made.time = time;
    made.x = x;
    made.y = 0.5;
    return made;
}

QStringList items(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

class VideoConversionSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("Library"));
        // A wide clip: a person-coloured block on the left third of a dark scene.
        MediaFixtures::VideoSpec spec;
        spec.width = 320;
        spec.height = 180;
        // The review test counts on these 60 frames lasting about 2 s.
        spec.frames = 60;
        spec.preset = "ultrafast";
        spec.paint = [](QImage& picture, int) {
            picture.fill(QColor(40, 60, 90));
            QPainter painter(&picture);
            painter.fillRect(QRect(60, 30, 60, 140), QColor(230, 170, 120));
        };
        MediaFixtures::writeVideo(root.filePath("wide clip.mp4"), spec);
        store = std::make_unique<CreationStore>(QUrl::fromLocalFile(root.filePath("Library")));
        sheet = std::make_unique<VideoConversionSheet>(
            *store, [this](const QUuid& id) { opened.append(id); }, dialogs);
        // Stands in for the tracking: reports 40 percent, waits while `hold` is set, then returns
        // two fixed keys. The wait also ends when a stop is requested, so a cancelled run finishes
        // even though `hold` stays true.
        sheet->state().analyze = [this](const QString&, double, VideoAspect, const std::optional<Geometry::Rect>&,
                                        const std::function<void(double)>& progress, std::stop_token stop) {
            progress(0.4);
            while (hold && !stop.stop_requested())
                QThread::msleep(2);
            // Comes before the return so that a stopped run ends here and delivers no keys.
            Cancellation::check(stop);
            return AutoReframeResult{{key(0, 0.1), key(1, 0.4)}, QStringLiteral("Auto Reframe is ready.")};
        };
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    }

    // Work the sheet stopped ends on the next turns of the event loop; no test leaves it suspended.
    void TearDown() override
    {
        sheet.reset();
        // The condition is never true, so this simply runs the event loop for 0.3 s.
        waitUntil([] { return false; }, 0.3);
    }

    // Waits up to 60 s for the current task to end and returns false if it does not, so callers
    // have to check the result.
    bool idle()
    {
        return waitUntil([&] { return !sheet->state().task(); }, 60);
    }

    void chooseVideo()
    {
        // The answer must be queued before the click, because the click is what opens the dialog.
        dialogs.fileAnswers.enqueue({QUrl::fromLocalFile(root.filePath("wide clip.mp4"))});
        QTest::mouseClick(sheet->sourceButton(), Qt::LeftButton);
        ASSERT_TRUE(idle());
    }

    // The folder is declared first and so removed last, after the sheet and the store that use
    // files in it.
    QTemporaryDir root;
    FakeMediaImportDialogs dialogs;
    std::unique_ptr<CreationStore> store;
    QList<QUuid> opened;
    // Atomic because a test changes it while the analysis is polling it on another thread.
    std::atomic<bool> hold = false;
    std::unique_ptr<VideoConversionSheet> sheet;
};

} // namespace

TEST_F(VideoConversionSheetTest, OpensEmptyWithTheFormatsAndLayoutsOffered)
{
    EXPECT_EQ(sheet->sourceButton()->text(), "Choose video\u2026");
    EXPECT_EQ(items(*sheet->formatPicker()),
              (QStringList{"Vertical \u00B7 9:16", "YouTube / widescreen \u00B7 16:9", "Square \u00B7 1:1",
                           "Portrait feed \u00B7 4:5"}));
    EXPECT_EQ(items(*sheet->layoutPicker()), (QStringList{"Crop to fill", "Fit \u00B7 blurred video sides",
                                                          "Fit \u00B7 black sides", "Fit \u00B7 background image"}));
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    EXPECT_TRUE(sheet->cropControls()->isVisible());
    EXPECT_FALSE(sheet->backgroundButton()->isVisible());
    EXPECT_FALSE(sheet->followToggle()->isVisible());
    EXPECT_FALSE(sheet->reviewRow()->isVisible());
    EXPECT_FALSE(sheet->progressBar()->isVisible());
    EXPECT_FALSE(sheet->messageLabel()->isVisible());
    EXPECT_TRUE(sheet->preview()->showsSymbol());
    // The preview is 260 high and takes its width from the format: 260 × 9 / 16 = 146.25, shown as
    // 146.
    EXPECT_EQ(sheet->preview()->size(), QSize(146, 260));

    // Without a video both buttons only explain what to do first, each in its own words, and no
    // picker is opened.
    QTest::mouseClick(sheet->subjectButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->messageLabel()->text(), "Choose a video first.");
    EXPECT_TRUE(sheet->messageLabel()->isVisible());
    EXPECT_EQ(sheet->subjectPicker(), nullptr);
    QTest::mouseClick(sheet->autoReframeButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->messageLabel()->text(), "Choose a video first, then run Auto Reframe.");
    saveScreen(*sheet, "empty");
}

TEST_F(VideoConversionSheetTest, AScreenReaderNamesEveryControlAndEachPickerByItsTitle)
{
    sheet->show();
    // The audit lists controls that have no accessible name, so an empty list means each one can
    // be announced.
    EXPECT_EQ(AccessibilityAudit::unnamed(*sheet, QStringLiteral("Convert Video")), QStringList());
    EXPECT_EQ(accessibleLabel(sheet->formatPicker()), "New format");
    EXPECT_EQ(accessibleLabel(sheet->layoutPicker()), "Picture layout");
}

TEST_F(VideoConversionSheetTest, AChosenVideoShowsItsPreviewAndEnablesCreation)
{
    chooseVideo();
    EXPECT_EQ(sheet->sourceButton()->text(), "Choose another video\u2026");
    EXPECT_EQ(sheet->sourceNameLabel()->text(), "wide clip.mp4");
    // The suggested title is the file name without its extension, followed by the converted
    // suffix.
    EXPECT_EQ(sheet->titleField()->text(), "wide clip \u00B7 converted");
    EXPECT_FALSE(sheet->preview()->showsSymbol());
    EXPECT_TRUE(sheet->createButton()->isEnabled());
    saveScreen(*sheet, "preview");

    // Moving the framing, a new format and a fit with a blurred background.
    sheet->xSlider()->setFocus();
    QTest::keyClick(sheet->xSlider(), Qt::Key_Home);
    EXPECT_EQ(sheet->state().x(), 0);
    sheet->formatPicker()->setFocus();
    QTest::keyClick(sheet->formatPicker(), Qt::Key_Down);
    EXPECT_EQ(sheet->state().aspect(), VideoAspect::landscape);
    // Widescreen at the same height of 260 gives 260 × 16 / 9 = 462.2, shown as 462.
    EXPECT_EQ(sheet->preview()->width(), 462);
    // Keys are made for one screen size, so a change of format asks for a new run. The message
    // appears even though nothing has been tracked yet.
    EXPECT_EQ(sheet->messageLabel()->text(), "Format changed. Run Auto Reframe again for this screen size.");
    sheet->layoutPicker()->setFocus();
    QTest::keyClick(sheet->layoutPicker(), Qt::Key_Down);
    EXPECT_EQ(sheet->state().fill(), VideoConversionFill::blur);
    EXPECT_FALSE(sheet->cropControls()->isVisible());
    sheet->formatPicker()->setFocus();
    QTest::keyClick(sheet->formatPicker(), Qt::Key_Up);
    saveScreen(*sheet, "blurred");

    // End picks the last layout, the background image. Creation is blocked from here on until an
    // image is chosen, although the video is ready.
    QTest::keyClick(sheet->layoutPicker(), Qt::Key_End);
    EXPECT_EQ(sheet->state().fill(), VideoConversionFill::image);
    EXPECT_TRUE(sheet->backgroundButton()->isVisible());
    EXPECT_EQ(sheet->backgroundButton()->text(), "Choose background image\u2026");
    EXPECT_FALSE(sheet->createButton()->isEnabled());

    QImage still(90, 160, QImage::Format_RGB32);
    still.fill(QColor(200, 60, 140));
    ASSERT_TRUE(still.save(root.filePath("still.png")));
    dialogs.fileAnswers.enqueue({QUrl::fromLocalFile(root.filePath("still.png"))});
    QTest::mouseClick(sheet->backgroundButton(), Qt::LeftButton);
    // Read straight after the click without waiting, so the image has to be taken over before the
    // click returns.
    EXPECT_EQ(sheet->backgroundButton()->text(), "Change background image\u2026");
    EXPECT_TRUE(sheet->createButton()->isEnabled());
    saveScreen(*sheet, "image");
}

TEST_F(VideoConversionSheetTest, LooksRightInEachAppearance)
{
    // The function builds a fresh sheet whenever it is called, so it queues a file answer each
    // time. It also waits for the source to load, or the picture would show the sheet before its
    // preview is there.
    saveScreenInEachAppearance([this]() -> std::unique_ptr<QWidget> {
        auto made = std::make_unique<VideoConversionSheet>(*store, [](const QUuid&) {}, dialogs);
        dialogs.fileAnswers.enqueue({QUrl::fromLocalFile(root.filePath("wide clip.mp4"))});
        made->state().chooseSource(nullptr);
        waitUntil([&] { return !made->state().task(); }, 60);
        return made;
    });
}

TEST_F(VideoConversionSheetTest, TrackingDisablesTheRowAndReviewFollowsTheKeys)
{
    chooseVideo();
    // Set before the click; otherwise the stub could finish before the tracking state has been
    // checked.
    hold = true;
    QTest::mouseClick(sheet->autoReframeButton(), Qt::LeftButton);
    // The bar counts in thousandths, so the stub's 0.4 appears as 400. Waiting for that value also
    // proves that the progress has arrived from the analysis.
    ASSERT_TRUE(waitUntil([&] { return sheet->progressBar()->value() == 400; }));
    EXPECT_EQ(sheet->cancelButton()->text(), "Cancel processing");
    EXPECT_FALSE(sheet->mainRow()->isEnabled());
    EXPECT_TRUE(sheet->progressBar()->isVisible());
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    EXPECT_EQ(sheet->messageLabel()->text(), "Tracking locally on this computer\u2026");
    saveScreen(*sheet, "tracking");
    // Lets the stub return its two keys, after which the task ends and the row is enabled again.
    hold = false;
    ASSERT_TRUE(idle());

    EXPECT_EQ(sheet->cancelButton()->text(), "Cancel");
    EXPECT_TRUE(sheet->mainRow()->isEnabled());
    EXPECT_FALSE(sheet->progressBar()->isVisible());
    EXPECT_TRUE(sheet->followToggle()->isVisible());
    EXPECT_TRUE(sheet->followToggle()->isChecked());
    EXPECT_EQ(sheet->keyframesLabel()->text(), "2 editable keyframes");
    ASSERT_TRUE(sheet->reviewRow()->isVisible());
    EXPECT_EQ(sheet->reviewLabel()->text(), "Review 0.00s");
    // The slider stops one frame short of the end, at about 2 - 1 / 30 = 1.97 s, since no frame
    // starts at 2 s itself. The tolerance allows for small differences in the encoded duration.
    EXPECT_NEAR(sheet->reviewSlider()->maximumValue(), 2 - 1.0 / 30, 0.05);

    sheet->reviewSlider()->setFocus();
    QTest::keyClick(sheet->reviewSlider(), Qt::Key_End);
    EXPECT_NEAR(sheet->state().reviewTime(), sheet->reviewSlider()->maximumValue(), 1e-9);
    EXPECT_EQ(sheet->reviewLabel()->text(), sheet->state().reviewText());
    // Moving the review time starts a preview task of its own, which has to end before the picture
    // is taken.
    ASSERT_TRUE(waitUntil([&] { return !sheet->state().previewTask(); }));
    saveScreen(*sheet, "review");

    // Clicks near the left edge, on the check mark. A checkbox reacts only on its mark and text,
    // so the centre of a wide one could miss both.
    QTest::mouseClick(sheet->followToggle(), Qt::LeftButton, {}, QPoint(8, sheet->followToggle()->height() / 2));
    EXPECT_FALSE(sheet->state().followSubject());
}

TEST_F(VideoConversionSheetTest, TheSubjectPickerOpensOverTheFirstFrameAndClosesWithTheBox)
{
    chooseVideo();
    QTest::mouseClick(sheet->subjectButton(), Qt::LeftButton);
    ReframeSubjectPicker* picker = sheet->subjectPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    EXPECT_EQ(picker->canvas()->displaySize(), (Geometry::Size{600, 337.5}));
    // The canvas is 600 by 337.5, so this drag from (100, 50) to (250, 300) has its left edge at
    // 100 / 600 = 0.167 and its lower edge at 1 - 300 / 337.5 = 0.111, measured from below.
    QTest::mousePress(picker->canvas(), Qt::LeftButton, {}, {100, 50});
    QTest::mouseMove(picker->canvas(), {150, 200});
    QTest::mouseMove(picker->canvas(), {250, 300});
    QTest::mouseRelease(picker->canvas(), Qt::LeftButton, {}, {250, 300});
    saveScreen(*picker, "picker");
    QTest::mouseClick(picker->useButton(), Qt::LeftButton);

    ASSERT_TRUE(sheet->state().subject());
    EXPECT_NEAR(sheet->state().subject()->origin.x, 100.0 / 600, 1e-9);
    EXPECT_NEAR(sheet->state().subject()->origin.y, 1 - 300 / 337.5, 1e-9);
    EXPECT_FALSE(sheet->state().selectingSubject());
    // The picker is deleted through a deferred event, which a nested event loop may leave waiting,
    // so each poll sends such events itself.
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return sheet->subjectPicker() == nullptr;
    }));
    EXPECT_EQ(sheet->subjectButton()->text(), "Change subject\u2026");
    EXPECT_EQ(sheet->messageLabel()->text(), "Subject selected. Run Auto Reframe to follow it.");
}

TEST_F(VideoConversionSheetTest, CreateSavesOpensAndCloses)
{
    chooseVideo();
    QTest::mouseClick(sheet->autoReframeButton(), Qt::LeftButton);
    ASSERT_TRUE(idle());
    sheet->titleField()->clear();
    QTest::keyClicks(sheet->titleField(), "Night drive");
    EXPECT_EQ(sheet->state().title(), "Night drive");
    // Creating asks how the media should be stored, so this answer has to be queued before the
    // click.
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    ASSERT_TRUE(idle());

    ASSERT_EQ(store->projects().size(), 1) << sheet->messageLabel()->text().toStdString();
    EXPECT_EQ(store->projects().first().title, "Night drive");
    // The callback gets the id of the saved project, exactly once.
    EXPECT_EQ(opened, QList<QUuid>{store->projects().first().id});
    // The crop layout has a single clip, so the first one is the main clip. Its framing shows that
    // the tracked keys reached the saved project with following on.
    EXPECT_EQ(store->projects().first().video.clips.first().frames.value("9:16").reframeEnabled, true);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(VideoConversionSheetTest, CancelStopsTheWorkAndCloses)
{
    chooseVideo();
    hold = true;
    QTest::mouseClick(sheet->autoReframeButton(), Qt::LeftButton);
    ASSERT_TRUE(sheet->state().busy());
    // One click both stops the analysis and closes the sheet. The sheet is hidden at once, while
    // the task ends a little later.
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    // `hold` is still true here, so the task can only end because the stub sees the stop request.
    ASSERT_TRUE(idle());
    EXPECT_TRUE(sheet->state().reframeKeys().isEmpty());
    EXPECT_TRUE(store->projects().isEmpty());
}
