/*
 * Checks that the application installs a factory for the track style control when it starts and
 * removes it when it is destroyed. In between, the factory builds a control for one title lane,
 * and a click on it must write to the design through the timeline's bindings.
 */
#include "app/ArtistSessionFixture.h"

#include "app/ui/shell/VellumtideArtistApp.h"
#include "captions/ui/CaptionTrackStyleMenu.h"
#include "timeline/VideoTimelineViewState.h"
#include "timeline/ui/TimelineOverlayHeaders.h"

#include "model/CaptionStyles.h"

#include "base/DesktopServices.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

TEST(ArtistTrackStyleMenu, TitleHeadersGetTheTrackStyleControlWhileTheAppLives)
{
    // The factory is shared by the whole process, so it must be empty here for the check after the
    // application is built to mean anything.
    ASSERT_FALSE(TimelineCaptionTrackStyleMenu::factory());
    ArtistSessionFixture fixture;
    VellumtideArtistApp::Setup setup;
    setup.session.browser = fixture.browser;
    setup.session.musicBrowser = fixture.music;
    setup.desktop = std::make_shared<FakeDesktopServices>();
    setup.quitAlert = std::make_shared<FakeCreatorQuitAlert>();
    setup.defaults = &fixture.defaults;
    auto app = std::make_unique<VellumtideArtistApp>(*qApp, setup);
    ASSERT_TRUE(TimelineCaptionTrackStyleMenu::factory());

    const QString portraitID = QStringLiteral("1080x1920-30-High-h264");
    // A minimal design with one title on track "T". Its short edge of 1080 and rate of 30 agree
    // with the portrait profile id above, which is also the active profile.
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {VideoDestination::tikTok};
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T"))};
    VideoTitle title;
    title.titleTrackID = QStringLiteral("T");
    design.titles = {title};
    int writes = 0;
    MemoryPasteboard pasteboard;
    VideoTimelineViewState::Inputs inputs;
    inputs.tool = {[] { return EditorTool::select; }, [](const EditorTool&) {}};
    // The getter returns the local design and the setter replaces it, counting each write. The
    // design and the counter are captured by reference, so they have to outlive the state.
    inputs.design = {[&] { return design; }, [&](const VideoDesign& next) {
                         design = next;
                         ++writes;
                     }};
    inputs.selection = {[] { return std::optional<VideoTimelineSelection>(); }, [](const auto&) {}};
    inputs.selectedTitleTrackID = {[] { return std::optional<QString>(); }, [](const auto&) {}};
    inputs.selectedItems = {[] { return QSet<VideoTimelineSelection>(); }, [](const auto&) {}};
    inputs.activeProfileID = portraitID;
    VideoTimelineViewState state(std::move(inputs), pasteboard);

    const TitleTimelineLane lane = design.titleTimelineLanes(portraitID).value(0);
    const TimelineCaptionTrackStyleMenu::Control control = TimelineCaptionTrackStyleMenu::factory()(state, lane);
    // Takes ownership of the widget, since it is created without a parent here, and lets the test
    // destroy it at a chosen moment.
    std::unique_ptr<QWidget> owner(control.widget);
    auto* menu = qobject_cast<CaptionTrackStyleMenu*>(control.widget);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(control.setLane);
    EXPECT_TRUE(menu->compact());

    // The control writes through the timeline's project.
    QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(CaptionStyles::hasTrackStyle(design, {title.id}, portraitID)) << "in the timeline's output";
    EXPECT_TRUE(menu->toggleButton()->isChecked());

    // The header hands it each new lane.
    TitleTimelineLane emptied = lane;
    // A lane without titles leaves nothing to style, so the toggle must become disabled.
    emptied.titles.clear();
    control.setLane(emptied);
    EXPECT_FALSE(menu->toggleButton()->isEnabled());

    owner.reset();
    control.setLane(lane); // a control already gone is left alone
    // Destroying the application has to clear the factory, or later users of the process would
    // reach one whose application is gone.
    app.reset();
    EXPECT_FALSE(TimelineCaptionTrackStyleMenu::factory());
}
