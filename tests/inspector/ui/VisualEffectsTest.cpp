/*
 * Drives automatic white balance from effect racks against a live editor session. One test goes
 * through the inspector's clip page and a movie it writes itself; the other uses a rack bound to
 * the primary track and a fake sampler that the test answers by hand. A request marks its slot as
 * analyzing in the session, the rack mirrors that mark, and a finished sample is written into the
 * slot's wheels. Results are therefore read back from the project value through the binding, not
 * only from the rack.
 */
#include "inspector/ui/VisualEffects.h"
#include "inspector/ui/EditorPanel.h"
#include "inspector/ui/EffectSlotHeader.h"
#include "inspector/ui/InspectorPanel.h"
#include "inspector/ui/VideoClipInspectorPage.h"
#include "inspector/ui/VideoEffectRack.h"

#include "editor/session/PendingWhiteBalanceSamples.h"
#include "editor/session/RecordingSessionFixture.h"

#include "support/EventLoopWait.h"
#include "support/LayoutFaults.h"
#include "support/MediaFixtures.h"
#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include "base/Cancellation.h"

#include <QApplication>
#include <QColor>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <exception>
#include <memory>

using namespace TimelineTestProject;

namespace {

// Green stays at 1, so only red and blue gains differ. The message is the text the session is
// later expected to show as its notice.
AutoWhiteBalanceResult correction(double red, double blue)
{
    AutoWhiteBalanceResult result;
    result.correction = VideoWhiteBalanceCorrection{red, 1, blue};
    result.message = QStringLiteral("Estimated from neutral-looking tones.");
    return result;
}

// A stand-in colour-wheels editor: one button that asks for automatic white balance.
ColorWheelsEditorFactory balanceButton(QList<bool>& made)
{
    // The list is captured by reference and must outlive the rack. Each build of the editor
    // appends its analyzing flag, which lets a test see when the rack rebuilds it.
    return [&made](EditorBinding<VideoColorWheels>, std::function<void()> balance, bool analyzing, QWidget* parent) {
        made << analyzing;
        auto* button = new QPushButton(QStringLiteral("Auto"), parent);
        QObject::connect(button, &QPushButton::clicked, button, [balance] {
            if (balance)
                balance();
        });
        return button;
    };
}

} // namespace

class VisualEffects : public RecordingSessionFixture {
protected:
    // Runs before the members are destroyed, so that no request is still waiting when the widgets
    // go.
    void TearDown() override
    {
        // A request the test left unanswered is ended with a cancellation error; promises that
        // already have a result must not be finished twice.
        for (const PendingSample& sample : samples)
            if (!sample.promise->future().isFinished())
                sample.finish({std::nullopt, std::make_exception_ptr(CancellationError())});
        // Finishing a promise does not mean its waiter has run, so events are processed until each
        // sample's resumed flag is set.
        waitUntil([&] {
            for (const PendingSample& sample : samples)
                if (!*sample.resumed)
                    return false;
            return true;
        });
        panel.reset();
        window.reset();
    }

    // Requests then queue in samples, and the test decides when and in which order they finish.
    void fakeSampler() { session->setWhiteBalanceSample(pendingSampler(samples)); }

    void finish(qsizetype index, const SampleOutcome& outcome) { finishSample(samples, index, outcome); }

    // Reads the chain from the project value, so it shows what was committed. Without a primary
    // track it returns an empty chain, which has no slot to index.
    VideoVisualEffects primaryChain() const
    {
        for (const VideoTimelineTrack& track : binding->value().tracks)
            if (track.id == VideoTimelineTrack::primaryVideoID)
                return track.videoEffects;
        return {};
    }

    // Opens the slot's panel through its header and presses the stand-in's button.
    void press(VideoEffectRack& rack, int row)
    {
        QTest::mouseClick(rack.slotHeaders()[row]->nameButton(), Qt::LeftButton);
        // The header is found by row but the panel by slot id. The search starts at the panel's
        // top-level window.
        QWidget* shown = rack.slotPanel(rack.state()->effects().effectSlots[row].id)->window();
        QPushButton* button = buttonNamed(*shown, QStringLiteral("Auto"));
        // A fatal assertion leaves only this helper and not the calling test, so callers check the
        // sample count afterwards.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QList<PendingSample> samples;
    std::unique_ptr<InspectorPanel> panel;
    std::unique_ptr<QWidget> window;
};

TEST_F(VisualEffects, TheClipPageRackBalancesACastMovieThroughItsBinding)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cast.mp4"));
    MediaFixtures::VideoSpec spec;
    // 20 frames at 10 per second last 2 seconds, matching the clip's sourceDuration.
    spec.frameRate = 10;
    spec.frames = 20;
    // Red is strongest and blue weakest, so a neutralizing correction has to lower red and raise
    // blue.
    spec.paint = [](QImage& picture, int) { picture.fill(QColor(160, 140, 120)); };
    MediaFixtures::writeVideo(file, spec);
    VideoDesign design;
    VideoClip cast = clip(1, 0, 2);
    cast.source = VideoMediaReference(QUrl::fromLocalFile(file));
    cast.sourceDuration = 2;
    cast.videoEffects.effectSlots = {wheelsSlot(40)};
    design.clips = {cast};
    start(design);

    InspectorPageTable pages;
    pages.insert(InspectorPageKind::video, &VideoClipInspectorPage::make);
    panel = std::make_unique<InspectorPanel>(*session, pages);
    panel->resize(320, 900);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    session->setRegionSelection(VideoTimelineSelection::video(uid(1)));
    session->setInspectorPage(QStringLiteral("Effects"));
    // Lets the selection and page change take effect before the page is looked up.
    QApplication::processEvents();
    auto* page = panel->page()->findChild<VideoClipInspectorPage*>();
    ASSERT_NE(page, nullptr);
    VideoEffectRack* rack = page->effectRack();
    ASSERT_NE(rack, nullptr);
    EXPECT_TRUE(rack->isVisible());
    EXPECT_FALSE(rack->state()->overlayOnly());
    ASSERT_EQ(rack->slotHeaders().size(), 1);
    EXPECT_EQ(layoutFaults(*panel), QStringList());
    saveScreen(*panel);

    // Inside the 2-second clip, so there is a frame to sample.
    controller.setPosition(1.2);
    rack->state()->autoWhiteBalance(uid(40));
    // The mark is set before the call returns; no events have been processed yet.
    EXPECT_EQ(session->analyzingSlotID(), uid(40));
    EXPECT_EQ(rack->state()->analyzingSlotID(), uid(40)) << "the rack follows the editor";
    ASSERT_TRUE(waitUntil([&] { return !session->analyzingSlotID().has_value(); }));
    EXPECT_EQ(rack->state()->analyzingSlotID(), std::nullopt);
    // Success is reported as a notice, while message stays empty.
    EXPECT_EQ(session->message(), std::nullopt);
    ASSERT_TRUE(session->notice().has_value());
    EXPECT_FALSE(session->notice()->isEmpty());
    const VideoWhiteBalanceCorrection gains = binding->value().clips[0].videoEffects.effectSlots[0].wheels.whiteBalance;
    // The bounds check direction and minimum strength, not exact gains.
    EXPECT_LT(gains.red, 0.9);
    EXPECT_GT(gains.blue, 1.3);

    // The page's rack edits the clip's chain.
    rack->state()->add(VideoEffectKind::sepia);
    EXPECT_EQ(binding->value().clips[0].videoEffects.effectSlots.size(), 2);
}

TEST_F(VisualEffects, ATrackRackSamplesTheClipUnderThePlayheadAndOnlyTheLatestPressCounts)
{
    VideoDesign design;
    design.clips = {clip(1, 0, 4), clip(2, 4, 4)};
    design.tracks[0].videoEffects.effectSlots = {wheelsSlot(40), wheelsSlot(41)};
    // The slots were set by index, but the rack and primaryChain() find the track by id.
    ASSERT_EQ(design.tracks[0].id, VideoTimelineTrack::primaryVideoID);
    start(design);
    fakeSampler();

    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    QList<bool> made;
    VideoEffectRack* rack = visualEffects(
        *session, session->trackValue(VideoTimelineTrack::primaryVideoID, &VideoTimelineTrack::videoEffects),
        window.get(), balanceButton(made));
    layout->addWidget(rack);
    window->resize(320, 400);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    session->setSelectedTrackID(VideoTimelineTrack::primaryVideoID);
    // The second clip starts at 4, so position 5 falls inside it.
    controller.setPosition(5);
    press(*rack, 0);
    ASSERT_EQ(samples.size(), 1);
    EXPECT_EQ(samples[0].clipID, uid(2)) << "no clip selected: the one under the playhead";
    EXPECT_EQ(rack->state()->analyzingSlotID(), uid(40));
    // Opening the panel built the editor with false; starting the analysis built it again with
    // true.
    EXPECT_EQ(made, (QList<bool>{false, true}));

    press(*rack, 1);
    ASSERT_EQ(samples.size(), 2);
    EXPECT_TRUE(samples[0].stop.stop_requested()) << "the second press cancels the first";
    EXPECT_EQ(rack->state()->analyzingSlotID(), uid(41));

    // The cancelled run still delivers a result. It must neither write its gains to slot 40 nor
    // clear the mark that now belongs to slot 41.
    finish(0, {correction(0.5, 2), nullptr});
    EXPECT_EQ(rack->state()->analyzingSlotID(), uid(41)) << "only the current run clears it";
    EXPECT_EQ(primaryChain().effectSlots[0].wheels.whiteBalance, VideoWhiteBalanceCorrection{});

    finish(1, {correction(0.8, 1.25), nullptr});
    EXPECT_EQ(rack->state()->analyzingSlotID(), std::nullopt);
    EXPECT_EQ(primaryChain().effectSlots[1].wheels.whiteBalance, (VideoWhiteBalanceCorrection{0.8, 1, 1.25}));
    EXPECT_EQ(primaryChain().effectSlots[0].wheels.whiteBalance, VideoWhiteBalanceCorrection{});
    EXPECT_EQ(session->notice(), QStringLiteral("Estimated from neutral-looking tones."));

    // Nothing to sample: no selected clip and no selected track.
    session->setSelectedTrackID(std::nullopt);
    // The press is refused before it reaches the sampler, so the count stays at 2.
    press(*rack, 0);
    EXPECT_EQ(samples.size(), 2);
    EXPECT_EQ(session->message(), QStringLiteral("Select a video clip to sample for white balance."));
    EXPECT_EQ(rack->state()->analyzingSlotID(), std::nullopt);
}
