/*
 * Checks that the time, end and status observers whose tokens a VideoPreviewObservation holds stop
 * firing once it is invalidated or destroyed. Observed hooks one counter to each source on a fake
 * player and an item, and report() fires all three. The test counts one round, ends the
 * observation, fires again and expects the counts unchanged.
 */
#include "editor/VideoPreviewObservation.h"

#include "support/FakeMediaPlayer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

struct Observed {
    std::shared_ptr<FakeMediaPlayer> player = std::make_shared<FakeMediaPlayer>();
    std::shared_ptr<MediaPlayerItem> item = std::make_shared<MediaPlayerItem>(MediaComposition());
    // Receiver of the item's connections. It outlives the observation in the test, so the counters
    // can stop only through the observation's own cleanup.
    QObject context;
    int times = 0, ends = 0, statuses = 0;

    std::unique_ptr<VideoPreviewObservation> observe()
    {
        auto observation = std::make_unique<VideoPreviewObservation>(QUuid::createUuid(), player);
        observation->timeToken = player->addPeriodicTimeObserver(MediaTime{2000}, [this](MediaTime) { ++times; });
        observation->endToken = QObject::connect(item.get(), &MediaPlayerItem::ended, &context, [this] { ++ends; });
        observation->statusToken =
            item->observeStatus(&context, [this](MediaPlayerItem::Status, const QString&) { ++statuses; });
        player->replaceCurrentItem(item);
        return observation;
    }
    void report()
    {
        player->reportTime();
        emit item->ended();
        item->reportStatus(MediaPlayerItem::Status::readyToPlay);
    }
};

} // namespace

TEST(VideoPreviewObservation, InvalidatingOrDroppingItRemovesEveryObserver)
{
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "invalidated twice");
        Observed observed;
        auto observation = observed.observe();
        observed.report();
        EXPECT_EQ(observed.times, 1);
        EXPECT_EQ(observed.ends, 1);
        EXPECT_EQ(observed.statuses, 2); // the initial status and the change
        if (drop) {
            observation.reset();
        } else {
            observation->invalidate();
            observation->invalidate();
            EXPECT_FALSE(observation->timeToken);
            EXPECT_FALSE(observation->endToken);
            EXPECT_FALSE(observation->statusToken);
        }
        // The item already stands at readyToPlay, so it goes to unknown first: this and the report
        // below are then both changes, which a status observer left behind would count.
        observed.item->reportStatus(MediaPlayerItem::Status::unknown);
        observed.report();
        EXPECT_EQ(observed.times, 1);
        EXPECT_EQ(observed.ends, 1);
        EXPECT_EQ(observed.statuses, 2);
    }
}
