/*
 * Checks what happens when a platform is picked or unlinked inside a combined preview. Each test
 * builds a design, takes the group that shows TikTok and runs PlatformLinks against a fake host,
 * which holds the viewer state and records the designs written. Then the platform shown for the
 * group, the working output and the flushes of pending text are compared. Picking a platform
 * changes viewer state alone; changing a link writes the design and may move the group to another
 * platform.
 */
#include "viewer/PlatformLinks.h"

#include "FakeViewerHost.h"
#include "PreviewGroupLookup.h"

#include "base/EditorTextBuffers.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;

// TikTok and Instagram Reels share one combined preview; YouTube has its own.
VideoDesign combinedProject()
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {D::tikTok, D::instagramReels, D::youtube};
    design.combinedPreviewPlatforms = {D::tikTok, D::instagramReels};
    return design;
}

// Empty when no output of the design serves the destination; the expected states below rely on
// that.
std::optional<QString> servingID(const VideoDesign& design, D destination)
{
    return PlatformLinks::servingProfileID(design, destination);
}

// Counts the pending-text flushes while it lives.
struct FlushCounter {
    QUuid id = QUuid::createUuid();
    int flushes = 0;
    // The callback holds this, so the destructor must take it out of the shared registry again;
    // otherwise a later flush would call into a dead counter.
    FlushCounter() { EditorTextBuffers::commits().insert(id, [this] { ++flushes; }); }
    ~FlushCounter() { EditorTextBuffers::commits().remove(id); }
};

} // namespace

TEST(PlatformLinks, SelectPlatformShowsTheVersionAndMovesAnOpenFraming)
{
    const VideoDesign design = combinedProject();
    const VideoPreviewGroup group = groupOf(design, D::tikTok);
    ASSERT_EQ(group.destinations, (QList<D>{D::tikTok, D::instagramReels}));

    struct Case {
        const char* name;
        D destination;
        bool framingOpen;
        bool busy;
    };
    const Case cases[] = {
        {"plain", D::instagramReels, false, false},
        {"open framing follows", D::instagramReels, true, false},
        {"no output serves it", D::snapchat, true, false},
        {"busy movement take", D::instagramReels, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerState start;
        // Starts on YouTube's output, outside the group, so that a move to the picked platform is
        // visible.
        start.profileID = servingID(design, D::youtube);
        if (c.framingOpen)
            start.editingFormatID = servingID(design, D::youtube);
        FakeViewerHost host(design, start);
        host.busy = c.busy;
        FlushCounter counter;

        PlatformLinks::selectPlatform(host, c.destination, group);

        const ViewerState state = host.state();
        // While a take is busy the call must change nothing, not even flush pending text.
        if (c.busy) {
            EXPECT_EQ(state, start);
            EXPECT_EQ(counter.flushes, 0);
            continue;
        }
        // For Snapchat this is empty: the group still remembers the pick, but the working output
        // is cleared and an open framing closes.
        const std::optional<QString> expected = servingID(design, c.destination);
        EXPECT_EQ(counter.flushes, 1);
        EXPECT_EQ(state.previewDestinations.value(group.id()), c.destination);
        EXPECT_EQ(state.profileID, expected);
        EXPECT_EQ(state.editingFormatID, c.framingOpen ? expected : std::nullopt);
        EXPECT_TRUE(host.writes.isEmpty());
    }
}

TEST(PlatformLinks, UnlinkingKeepsTheGroupOnALinkedPlatform)
{
    struct Case {
        const char* name;
        QSet<D> unlinkedBefore;
        D shown;
        D changed;
        bool linked;
        D shownAfter;
    };
    const Case cases[] = {
        {"unlinking the shown one switches to the first still linked", {}, D::tikTok, D::tikTok, false,
         D::instagramReels},
        {"unlinking another keeps the shown one", {}, D::tikTok, D::instagramReels, false, D::tikTok},
        {"with none left linked the shown one stays", {D::instagramReels}, D::tikTok, D::tikTok, false, D::tikTok},
        {"relinking keeps the shown one", {D::instagramReels}, D::tikTok, D::instagramReels, true, D::tikTok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VideoDesign design = combinedProject();
        // The group comes from the design before the case's unlinking is applied, so it lists both
        // platforms in each case.
        const VideoPreviewGroup group = groupOf(design, D::tikTok);
        VideoDesign start = design;
        start.unlinkedDestinations = c.unlinkedBefore;
        ViewerState state;
        state.previewDestinations.insert(group.id(), c.shown);
        FakeViewerHost host(start, state);
        FlushCounter counter;

        const EditorBinding<bool> binding = PlatformLinks::formatLinkBinding(host, c.changed, group);
        EXPECT_EQ(binding.value(), !c.unlinkedBefore.contains(c.changed));
        binding.setValue(c.linked);

        VideoDesign expected = start;
        expected.setFormatLinked(c.linked, c.changed);
        // One link change gives exactly one design write, even when the shown platform moves as
        // well.
        EXPECT_EQ(host.writes, QList<VideoDesign>{expected});
        EXPECT_EQ(binding.value(), c.linked);
        EXPECT_EQ(host.state().previewDestinations.value(group.id()), c.shownAfter);
        // Looked up in the changed design, since the link can decide which output serves a
        // platform.
        EXPECT_EQ(host.state().profileID, servingID(expected, c.shownAfter));
        // A lower bound: the number of flushes per change is left open.
        EXPECT_GE(counter.flushes, 1);
    }
}
