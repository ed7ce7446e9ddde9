/*
 * Drops caption styles on a title row of a real timeline view and checks which titles change. The
 * view reads and writes the design through a binding, and the selection through getter and setter
 * pairs that end in the fixture's members. A drop is sent to the lanes as a drag enter followed by
 * a drop, and the design before and after is compared.
 */
#include "timeline/ui/VideoTimelineView.h"

#include "../TimelineTestProject.h"

#include "model/CaptionStyles.h"
#include "timeline/ui/TimelineLanes.h"

#include "editor/VideoDesignBinding.h"

#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace TimelineTestProject;

namespace {

VideoDesign project()
{
    VideoDesign design;
    design.destinations = {VideoDestination::tikTok, VideoDestination::youtube};
    design.clips = {clip(1, 0, 6)};
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"))};
    // Two titles share track A and one is alone on B, so a restyle that spills over to another
    // track shows up in the first two.
    design.titles = {title(5, 0, 2), title(6, 3, 5), title(7, 1, 4)};
    design.titles[0].titleTrackID = QStringLiteral("A");
    design.titles[1].titleTrackID = QStringLiteral("A");
    design.titles[2].titleTrackID = QStringLiteral("B");
    return design;
}

class TimelineCaptionStyleDropViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In-memory defaults replace the standard ones before the test builds its view, and the
        // announcement tells listeners that values may have changed.
        UserDefaults::setStandard(defaults);
        UserDefaultsNotifier::shared().announce({});
    }
    void TearDown() override
    {
        // The view goes first, while the defaults it was built with are still in place.
        view.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
    }

    // Drags the text over the lanes and drops it at the middle of the row, as the window system does.
    bool drop(const TimelineOverlayLayout::Row& row, const QString& text)
    {
        auto* lanes = view->findChild<TimelineLanes*>();
        // Without lanes the drop counts as refused, which would also satisfy a test that expects
        // false; the later accepted drop rules that out.
        if (!lanes)
            return false;
        // Both events point to this data, so it has to outlive the two sendEvent calls.
        QMimeData data;
        data.setText(text);
        const QPoint at(lanes->width() / 2, int(row.y + row.height / 2));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lanes, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lanes, &dropped);
        // Both steps must be accepted; a drop taken after a refused enter still gives false.
        return enter.isAccepted() && dropped.isAccepted();
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    VideoDesignBinding design{project()};
    MemoryPasteboard pasteboard;
    std::optional<VideoTimelineSelection> selection;
    std::optional<QString> titleTrack;
    QSet<VideoTimelineSelection> items;
    std::unique_ptr<VideoTimelineView> view;
};

TEST_F(TimelineCaptionStyleDropViewTest, ACaptionStyleDroppedOnATitleRowRestylesThatTrack)
{
    VideoTimelineView::Inputs inputs;
    // Getter and setter pairs: the tool always reads as select and ignores writes, while the three
    // selection pairs below store into the fixture.
    inputs.tool = {[] { return EditorTool::select; }, [](const EditorTool&) {}};
    inputs.design = &design;
    inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
    inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
    inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
    inputs.onSeek = [](double) {};
    view = std::make_unique<VideoTimelineView>(std::move(inputs), pasteboard);
    view->setActiveProfileID(design.value().profiles().first().id());
    view->resize(900, 420);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));

    // A copy of the rows taken before any drop, so later layout changes don't move the targets.
    const QList<TimelineOverlayLayout::Row> rows = view->state().layout().overlayLayout.rows;
    ASSERT_GE(rows.size(), 2);
    const VideoDesign before = design.value();

    // The style's name as plain text is not a payload: it is refused and the design stays equal.
    EXPECT_FALSE(drop(rows[1], QStringLiteral("Word Shake")));
    EXPECT_EQ(design.value(), before);

    // The second row holds track B, whose one title is titles[2]; the titles of track A must stay
    // as they were.
    EXPECT_TRUE(drop(rows[1], CaptionStyles::dragPayload(CaptionStyle::wordShake)));
    const VideoDesign after = design.value();
    EXPECT_EQ(after.titles[0], before.titles[0]);
    EXPECT_EQ(after.titles[1], before.titles[1]);
    // A title is resolved per destination, so the style has to show in both of them and not just
    // in one.
    for (VideoDestination destination : before.destinations) {
        const VideoTitle shown = after.titles[2].resolved(destination);
        EXPECT_EQ(shown.appliedCaptionStyle, CaptionStyle::wordShake);
        EXPECT_EQ(shown.font, QStringLiteral("Anton-Regular"));
    }
    saveScreen(*view);
}

} // namespace
