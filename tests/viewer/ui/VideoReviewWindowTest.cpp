/*
 * Drives a VideoReviewWindow through its own calls and through key and mouse events, then judges
 * it by its widgets and by what its controller was asked to do. In the fixture tests, show() calls
 * a factory that makes a RecordingEditorController, and the controllers of successive reviews
 * write into one log. The log outlives them, while a controller or content pointer is good only
 * until its review ends. Tests that count calls therefore clear the log at the start of a round.
 * The last test passes no factory and meets the real controller.
 */
#include "viewer/ui/VideoReviewWindow.h"

#include "viewer/ui/TimelinePlayerSurface.h"
#include "viewer/ui/VideoReviewContent.h"

#include "support/RecordingEditorController.h"
#include "PlayerSurfaceFixtures.h"

#include "editor/VideoEditorController.h"

#include "support/FakeMediaPlayer.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Repeated calls must give profiles with equal ids, since the tests look up players and compare
// focuses by landscape().id().
VideoOutputProfile landscape()
{
    VideoOutputProfile profile;
    profile.settings.aspect = VideoAspect::landscape;
    return profile;
}

void dropDeleted()
{
    // Objects released with deleteLater() go only when such events are delivered, and no event
    // loop runs between the lines of a test. The null receiver covers objects of the whole thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<QWidget*> openReviews()
{
    // Without this flush a window already given up but not yet deleted could still be among the
    // top-level widgets.
    dropDeleted();
    QList<QWidget*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle().startsWith("Review"))
            open.append(widget);
    }
    return open;
}

// A review whose controllers are fakes sharing one log.
class Review : public ::testing::Test {
public:
    void open(const QString& audio = {})
    {
        // A failed ASSERT below leaves open() only, and the calling test runs on.
        review.show(VideoDesign(), landscape(), "/work/creation", audio);
        ASSERT_NE(review.window(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(review.window()));
        // Qt matches window shortcuts against the active window, so activation comes before a test
        // sends keys.
        QApplication::setActiveWindow(review.window());
    }
    // The unchecked cast holds because the factory below makes no other type. With no review open,
    // player() is null and so is the result.
    RecordingEditorController* controller() const { return static_cast<RecordingEditorController*>(review.player()); }
    // Needs an open review, as window() is dereferenced unchecked.
    VideoReviewContent* content() const { return review.window()->findChild<VideoReviewContent*>(); }

    // Declared before the review so that it is destroyed after it: the factory reads this member,
    // and a controller may still log while the review is torn down.
    std::shared_ptr<EditorControllerLog> log = std::make_shared<EditorControllerLog>();
    VideoReviewWindow review{[this] { return new RecordingEditorController(log); }};
};

} // namespace

TEST(VideoReviewWindow, TheFrameFallsBackFromTheActiveScreenToThePrimaryToAFixedSize)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // One real screen is enough: it is passed once as the active and once as the primary screen,
    // with null in the other place.
    EXPECT_EQ(VideoReviewWindow::reviewFrame(screen, nullptr), screen->availableGeometry());
    EXPECT_EQ(VideoReviewWindow::reviewFrame(nullptr, screen), screen->availableGeometry());
    EXPECT_EQ(VideoReviewWindow::reviewFrame(nullptr, nullptr), QRect(0, 0, 1100, 700));
}

TEST_F(Review, OpensFullScreenOnTheOutputWithItsOwnController)
{
    open("usb-speakers");
    EXPECT_EQ(review.window()->windowTitle(), QString("Review · 16:9"));
    EXPECT_TRUE(review.window()->windowState().testFlag(Qt::WindowFullScreen));
    // Comparing the whole list checks the order too, with the audio output set before the preview
    // is focused, and rules out further recorded calls.
    EXPECT_EQ(log->calls, (QStringList{"setPreviewAudioOutput", "focusPreview"}));
    EXPECT_EQ(controller()->audioOutputs, QList<std::optional<QString>>{QString("usb-speakers")});
    ASSERT_EQ(controller()->focuses.size(), 1);
    EXPECT_EQ(controller()->focuses[0].id, landscape().id());
    EXPECT_EQ(controller()->focuses[0].directory, "/work/creation");
    EXPECT_FALSE(controller()->focuses[0].visibleIDs);

    // The second review has a new controller, so its audioOutputs holds one entry although the
    // shared log keeps the calls of both.
    review.close();
    open();
    EXPECT_EQ(controller()->audioOutputs, QList<std::optional<QString>>{std::nullopt})
        << "an empty id is the system output";
}

TEST_F(Review, OpeningTwiceLeavesOneWindowAndEndsTheFirstController)
{
    open();
    // QPointer turns null when its object is deleted, so the old controller and window can be
    // checked without touching freed memory.
    QPointer<VideoEditorControllerInterface> first = review.player();
    QPointer<QWidget> firstWindow = review.window();
    open();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(log->calls.count("cancel"), 1);
    EXPECT_EQ(openReviews(), QList<QWidget*>{review.window()});
    // Comes after openReviews(), which has delivered pending deletions by then.
    EXPECT_TRUE(firstWindow.isNull());
    EXPECT_NE(review.player(), nullptr);
}

TEST_F(Review, EveryWayOutEndsTheReviewAndCancelsItsController)
{
    struct Case {
        const char* name;
        std::function<void(Review&)> leave;
    };
    // The lambdas take the fixture and look up window and content when they run, because each
    // round opens a new window.
    const QList<Case> cases{
        {"Escape", [](Review& r) { QTest::keyClick(r.review.window(), Qt::Key_Escape); }},
        {"Return to editing", [](Review& r) { QTest::mouseClick(r.content()->returnButton(), Qt::LeftButton); }},
        {"leaving full screen", [](Review& r) { r.review.window()->showNormal(); }},
        {"closing the window", [](Review& r) { r.review.window()->close(); }},
        {"close", [](Review& r) { r.review.close(); }},
    };
    for (const Case& c : cases) {
        // Cleared for each way out, so that a count of 1 below means this round's cancel.
        log->calls.clear();
        open();
        QPointer<VideoEditorControllerInterface> controller = review.player();
        c.leave(*this);
        EXPECT_EQ(review.window(), nullptr) << c.name;
        EXPECT_EQ(review.player(), nullptr) << c.name;
        // Checked before openReviews() flushes deletions: the controller has to be gone when
        // leaving returns.
        EXPECT_TRUE(controller.isNull()) << c.name;
        EXPECT_EQ(log->calls.count("cancel"), 1) << c.name;
        EXPECT_TRUE(openReviews().isEmpty()) << c.name;
    }
    // The log still holds the last round's single cancel, so another one here would make the count
    // 2.
    review.close();
    EXPECT_EQ(log->calls.count("cancel"), 1) << "closing with nothing open does nothing";
}

TEST_F(Review, TheTransportWaitsForTheControllerAndShowsItsFailure)
{
    open();
    VideoReviewContent* view = content();
    RecordingEditorController* fake = controller();
    EXPECT_FALSE(view->playButton()->isEnabled());
    EXPECT_FALSE(view->positionSlider()->isEnabled());
    // The label shows a length of 0.0 s, yet the slider has the range of a 0.1 s video.
    EXPECT_EQ(view->positionSlider()->maximum(), VideoReviewContent::sliderMaximum(0.1));
    EXPECT_EQ(view->timeLabel()->text(), "0.0 / 0.0 s");
    EXPECT_EQ(view->startButton()->toolTip(), "Return to start");
    QTest::keyClick(review.window(), Qt::Key_Space);
    EXPECT_FALSE(log->calls.contains("toggle")) << "Space does nothing before ready";

    // The fake's fields are plain data, so the signal must be emitted by hand after they are set.
    fake->m_busy = true;
    fake->m_phase = "Building previews…";
    emit fake->busyChanged();
    EXPECT_TRUE(view->phaseLabel()->isVisibleTo(view));
    EXPECT_EQ(view->phaseLabel()->text(), fake->m_phase);

    // The markup is deliberate: a QLabel left to detect the format would render it, while plain
    // text shows the tags as written.
    fake->setError(QString("<b>The clip could not be read.</b>"));
    EXPECT_TRUE(view->errorLabel()->isVisibleTo(view));
    EXPECT_EQ(view->errorLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view->errorLabel()->palette().color(QPalette::WindowText), QColor("orange"));
    saveScreen(*review.window(), "failure");

    fake->setError(std::nullopt);
    fake->m_busy = false;
    emit fake->busyChanged();
    auto player = std::make_shared<FakeMediaPlayer>();
    player->show(PlayerSurfaceFixtures::solidFrame({160, 90}, qRgb(40, 90, 200)));
    // Players are found by output id, and the entry must be there before the signal makes the
    // surface look.
    fake->m_players.insert(landscape().id(), player);
    emit fake->playersChanged();
    EXPECT_EQ(view->surface()->player(), player);
    fake->m_ready = true;
    fake->m_duration = 12.34;
    fake->m_position = 3.21;
    // One signal has to carry readiness, length and position to the view. The slider counts
    // milliseconds, so 12.34 s gives 12340 and 3.21 s gives 3210, while the label keeps one
    // decimal.
    emit fake->readyChanged();
    EXPECT_TRUE(view->playButton()->isEnabled());
    EXPECT_TRUE(view->positionSlider()->isEnabled());
    EXPECT_EQ(view->positionSlider()->maximum(), 12340);
    EXPECT_EQ(view->positionSlider()->value(), 3210);
    EXPECT_EQ(view->timeLabel()->text(), "3.2 / 12.3 s");
    EXPECT_FALSE(view->errorLabel()->isVisibleTo(view));
    EXPECT_FALSE(log->calls.contains("seek")) << "following the controller is no seek";
    saveScreen(*review.window(), "ready");

    log->calls.clear();
    QTest::keyClick(review.window(), Qt::Key_Space);
    QTest::mouseClick(view->startButton(), Qt::LeftButton);
    // Unlike the update from the controller, this counts as a move by the user: 5000 ms becomes a
    // seek to 5 s, after the start button's seek to 0.
    view->positionSlider()->setValue(5000);
    EXPECT_EQ(log->calls, (QStringList{"toggle", "seek", "seek"}));
    EXPECT_EQ(fake->seeks, (QList<double>{0, 5}));
}

TEST(VideoReviewWindow, WithoutAFactoryTheReviewHasAnEditorControllerOfItsOwn)
{
    VideoReviewWindow review;
    review.show(VideoDesign(), landscape(), QDir::tempPath(), {});
    // The cast succeeds only for the real class, which shows what the window makes when it is
    // given no factory.
    EXPECT_NE(dynamic_cast<VideoEditorController*>(review.player()), nullptr);
    QPointer<VideoEditorControllerInterface> controller = review.player();
    review.close();
    EXPECT_TRUE(controller.isNull());
}
