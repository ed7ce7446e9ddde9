/*
 * Drives the editor's transport bar and status bar against a recording session, and checks both
 * what they show and what they ask for. The tests build a bar on the fixture's session, change the
 * controller or the session, and find buttons and labels by the text a user would see. Clicks are
 * judged by two records: the controller's calls and the log of take events. Both pile up, so a
 * test empties them or skips the entries already checked before it judges the next click.
 */
#include "editor/ui/EditorStatusBar.h"
#include "editor/ui/EditorTransportBar.h"

#include "../session/RecordingSessionFixture.h"

#include "ui/CreatorHelp.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QToolButton* buttonWithHelp(QWidget& view, const QString& help)
{
    for (QToolButton* button : view.findChildren<QToolButton*>()) {
        // Hidden buttons match as well, so a test can fetch one and then check that it is not
        // visible.
        if (button->toolTip() == help)
            return button;
    }
    return nullptr;
}

QPushButton* pushButton(QWidget& view, const QString& title)
{
    for (QPushButton* button : view.findChildren<QPushButton*>()) {
        // A button's text doubles an ampersand that is meant to be seen, since a single one marks
        // a shortcut key: "Stop && keep" is compared as "Stop & keep". text() returns a copy, so
        // the replacement leaves the button as it was. isVisibleTo() passes over buttons that are
        // hidden within the view.
        if (button->text().replace(QStringLiteral("&&"), QStringLiteral("&")) == title && button->isVisibleTo(&view))
            return button;
    }
    return nullptr;
}

QStringList texts(QWidget& view)
{
    QStringList found;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->isVisibleTo(&view))
            found.append(label->text());
    }
    return found;
}

class EditorBarsTest : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        start(initialDesign());
        // Written straight into the field, which sends no signal; the transport test emits
        // readyChanged itself once its bar exists.
        controller.m_ready = true;
        controller.m_players.insert(QStringLiteral("p"), nullptr);
    }
};

} // namespace

TEST_F(EditorBarsTest, TransportDrivesTheController)
{
    EditorTransportBar bar(*session);
    bar.resize(640, bar.height());
    bar.show();
    emit controller.readyChanged();
    EXPECT_EQ(bar.height(), 43);

    QToolButton* play = buttonWithHelp(bar, QStringLiteral("Play or pause \u00b7 Space"));
    QToolButton* start = buttonWithHelp(bar, QStringLiteral("Return to start"));
    QToolButton* split = buttonWithHelp(bar, QStringLiteral("Split selected clip at playhead"));
    ASSERT_TRUE(play && start && split);
    EXPECT_FALSE(split->isVisible()); // nothing selected

    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(controller.playing());
    controller.setPosition(1.5);
    // The last field counts frames: 1.5 seconds is one second and 15 frames, which makes 30 frames
    // to the second. The design's length of four seconds is shown as well.
    EXPECT_TRUE(texts(bar).contains(QStringLiteral("00:00:01:15")));
    EXPECT_TRUE(texts(bar).contains(QStringLiteral("00:00:04:00")));

    auto* scrubber = bar.findChild<QSlider*>();
    ASSERT_TRUE(scrubber);
    EXPECT_EQ(scrubber->maximum(), 4 * EditorTransportBar::scrubberScale);
    EXPECT_LE(scrubber->maximumWidth(), 330);
    controller.clear();
    // With the slider held down, the page step counts as a drag. It gives exactly one scrub, and
    // letting go adds exactly one more call, so the later check skips two entries with mid(2).
    scrubber->setSliderDown(true);
    scrubber->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(controller.calls, QStringList{QStringLiteral("scrub")});
    scrubber->setSliderDown(false);
    EXPECT_EQ(controller.calls.size(), 2);
    saveScreen(bar);

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(controller.calls.mid(2), (QStringList{QStringLiteral("seek"), QStringLiteral("pause")}));
    EXPECT_EQ(controller.position(), 0);

    session->setImporting(true);
    EXPECT_FALSE(bar.isEnabled());
    session->setImporting(false);

    recordingMotion->take = true;
    emit controller.positionChanged();
    EXPECT_FALSE(start->isEnabled());
    log.clear(); // the position change advanced the take; the click alone must finish it
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(log, QStringList{QStringLiteral("finish")});
}

TEST_F(EditorBarsTest, StatusBarShowsTheStateAndRunsItsActions)
{
    EditorStatusBar bar(*session);
    bar.resize(720, 29);
    bar.show();
    EXPECT_TRUE(texts(bar).contains(QStringLiteral("Local files \u00b7 originals preserved")));

    recordingMotion->take = true;
    // The move to 2 seconds also brings the running take to the bar's notice, so its two buttons
    // are there to be found.
    controller.setPosition(2);
    ASSERT_TRUE(pushButton(bar, QStringLiteral("Cancel take")));
    log.clear(); // the position change advanced the take; the button alone must finish it
    QTest::mouseClick(pushButton(bar, QStringLiteral("Stop & keep")), Qt::LeftButton);
    EXPECT_EQ(log, QStringList{QStringLiteral("finish")});
    emit session->stateChanged();

    controller.m_progress = 0.4;
    controller.m_phase = QStringLiteral("Exporting TikTok · 40%");
    controller.setBusy(true);
    auto* progress = bar.findChild<QProgressBar*>();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->width(), 80);
    saveScreen(bar, QStringLiteral("export"));
    QTest::mouseClick(pushButton(bar, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_FALSE(controller.busy());
    // Lets the bar settle after the export is canceled, because the next lookup searches for the
    // same title, "Cancel".
    QCoreApplication::processEvents();

    session->setImporting(true);
    session->setImportPhase(QStringLiteral("Copying clip.mov · 12%"));
    QTest::mouseClick(pushButton(bar, QStringLiteral("Cancel")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(texts(bar).contains(QStringLiteral("Import canceled. Completed clips are kept.")));
    // Set while the cancel message still stands. Dismissing clears only the message, so the notice
    // is what remains to be shown.
    session->setNotice(QStringLiteral("Clip added."));
    saveScreen(bar, QStringLiteral("message"));

    QToolButton* dismiss = buttonWithHelp(bar, QStringLiteral("Dismiss message"));
    ASSERT_TRUE(dismiss);
    QTest::mouseClick(dismiss, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(session->message());
    EXPECT_TRUE(texts(bar).contains(QStringLiteral("Clip added.")));
}

TEST_F(EditorBarsTest, AStatusMessageThatWrapsGetsTheHeightOfItsSecondLine)
{
    // The bar at the foot of a window that gives it no more than it asks for.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* above = new QWidget(&window);
    // The expanding neighbour takes all spare height, so the bar's height is its own request and
    // can be compared before and after.
    above->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(above);
    auto* bar = new EditorStatusBar(*session, &window);
    column->addWidget(bar);
    window.resize(820, 200); // the message takes two lines here
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int oneLine = bar->height();

    session->setMessage(QStringLiteral("This frame has too few neutral-looking tones. Try a frame with a gray or "
                                       "white object, or adjust the wheels manually."));
    QTest::qWait(30);
    EXPECT_GT(bar->height(), oneLine);
    EXPECT_EQ(layoutFaults(window), QStringList());
    saveScreen(window, QStringLiteral("wrapped"));

    session->setMessage(std::nullopt);
    QTest::qWait(30);
    EXPECT_EQ(bar->height(), oneLine) << "a one-line state gives the room back";
}
