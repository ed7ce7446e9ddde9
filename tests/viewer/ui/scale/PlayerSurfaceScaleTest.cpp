/*
 * Shows a player surface on a screen with pixel ratio 2, then moves its window to one with ratio
 * 1, and checks the decode size reported each time. The size is the surface's logical size times
 * the ratio: 400 by 225 gives 800 by 450, then 400 by 225.
 */
#include "viewer/ui/TimelinePlayerSurface.h"

#include "viewer/ui/PlayerSurfaceFixtures.h"

#include "support/FakeMediaPlayer.h"
#include "support/ScreenGrab.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace PlayerSurfaceFixtures;

TEST(PlayerSurfaceScale, ReportsDevicePixelsAndFollowsTheWindowToAnotherScreen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "the suite runs on two screens";
    QScreen* sharp = screens[0]->devicePixelRatio() == 2 ? screens[0] : screens[1];
    QScreen* plain = sharp == screens[0] ? screens[1] : screens[0];
    ASSERT_EQ(sharp->devicePixelRatio(), 2);
    ASSERT_EQ(plain->devicePixelRatio(), 1);

    auto composition = MediaComposition::create();
    auto player = std::make_shared<FakeMediaPlayer>();
    player->replaceCurrentItem(itemWith(CompositorKind::application, *composition));
    player->show(solidFrame({800, 450}, qRgb(60, 200, 120)));

    TimelinePlayerSurface surface;
    surface.resize(400, 225);
    // windowHandle() is null until a native window exists, and winId() creates one, so the screen
    // can be chosen before the surface is shown.
    surface.winId();
    surface.windowHandle()->setScreen(sharp);
    surface.move(sharp->geometry().topLeft() + QPoint(40, 40));
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    QSignalSpy reports(&surface, &TimelinePlayerSurface::decodeSizeReported);
    surface.setPlayer(player);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last().first().toSize(), QSize(800, 450));
    saveScreen(surface, "scale-2");

    // Drops the reports from setPlayer, so whatever arrives next comes from the change of screen.
    reports.clear();
    surface.windowHandle()->setScreen(plain);
    ASSERT_FALSE(reports.isEmpty()) << "a new screen reports again";
    EXPECT_EQ(reports.last().first().toSize(), QSize(400, 225));
}
