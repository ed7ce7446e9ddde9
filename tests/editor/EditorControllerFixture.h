#pragma once

#include "editor/VideoEditorController.h"

#include "support/FakeAudioOutputs.h"
#include "support/FakeEditorSleep.h"
#include "support/FakeHostClock.h"
#include "support/FakeMediaPlayer.h"
#include "support/FakePreviewPlanner.h"

#include "model/VideoDesign.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A controller on a fake planner, fake players, a fake host clock, pauses that pass at once and
// fake sound outputs.
class EditorControllerFixture : public ::testing::Test {
protected:
    EditorControllerFixture() { controller = std::make_unique<VideoEditorController>(fakeSeams(true)); }

    // The fixture's fakes; without the fake planner the controller plans with the real one.
    VideoEditorSeams fakeSeams(bool fakePlanner)
    {
        VideoEditorSeams seams;
        if (fakePlanner)
            seams.planner = planner;
        seams.clock = clock;
        seams.sleep = sleep;
        seams.discoverAudioOutputs = audioOutputs->discover();
        seams.makePlayer = [this] {
            auto player = std::make_shared<FakeMediaPlayer>();
            made.append(player);
            return player;
        };
        return seams;
    }

    ~EditorControllerFixture() override
    {
        // Lets every task of the controller and the planner end before the next test.
        controller->cancel();
        planner->release();
        audioOutputs->release();
        turns(5);
        controller.reset();
        planner->release();
        audioOutputs->release();
        turns(5);
    }

    // Three outputs (one per short-form destination, each separate) over a clip of `seconds`.
    static VideoDesign project(double seconds = 30)
    {
        VideoDesign design;
        design.separateDestinations = {VideoDestination::tikTok, VideoDestination::instagramReels,
                                       VideoDestination::youtubeShorts};
        VideoMediaReference source;
        source.path = QStringLiteral("/media/clip.mov");
        design.clips = {VideoClip(source, seconds)};
        return design;
    }
    static QList<QString> ids(const VideoDesign& design)
    {
        QList<QString> result;
        for (const VideoOutputProfile& profile : design.profiles())
            result.append(profile.id());
        return result;
    }

    static QSet<QString> idSet(const VideoDesign& design)
    {
        const QList<QString> list = ids(design);
        return QSet<QString>(list.begin(), list.end());
    }

    void turns(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            QCoreApplication::processEvents();
    }
    // Runs the event loop until the condition holds, doing `each` before every turn.
    bool runUntil(const std::function<bool()>& condition, const std::function<void()>& each = {})
    {
        for (int i = 0; i < 5000; ++i) {
            if (condition())
                return true;
            if (each)
                each();
            QCoreApplication::processEvents();
        }
        return condition();
    }

    FakeMediaPlayer& player(const QString& profileID) const
    {
        return static_cast<FakeMediaPlayer&>(*controller->players().value(profileID));
    }
    // The players made so far that still exist.
    QList<std::shared_ptr<FakeMediaPlayer>> alive() const
    {
        QList<std::shared_ptr<FakeMediaPlayer>> result;
        for (const auto& weak : made) {
            if (auto player = weak.lock())
                result.append(player);
        }
        return result;
    }
    void readyAll()
    {
        for (const auto& player : alive())
            player->setItemStatus(MediaPlayerItem::Status::readyToPlay);
    }
    void releaseSeeks()
    {
        for (const auto& player : alive())
            player->releaseSeek();
    }
    bool anySeekPending() const
    {
        for (const auto& player : alive()) {
            if (player->hasPendingSeek())
                return true;
        }
        return false;
    }
    // Completes every seek, and the seeks they lead to, until none is left.
    void settleSeeks()
    {
        runUntil([this] { return !anySeekPending() && (turns(2), !anySeekPending()); }, [this] { releaseSeeks(); });
    }
    // A complete build: plans, readiness, the start seeks and the playhead's seek.
    void build(const VideoDesign& design)
    {
        controller->prepare(design, QStringLiteral("/creation"));
        runUntil([this] { return !controller->busy(); }, [this] {
            readyAll();
            releaseSeeks();
        });
        settleSeeks();
    }
    QList<FakeMediaPlayer::Seek> seeksOf(const QString& profileID) const { return player(profileID).seeks(); }

    std::shared_ptr<FakeHostClock> clock = std::make_shared<FakeHostClock>();
    std::shared_ptr<FakePreviewPlanner> planner = std::make_shared<FakePreviewPlanner>();
    std::shared_ptr<FakeEditorSleep> sleep = std::make_shared<FakeEditorSleep>(clock);
    std::shared_ptr<FakeAudioOutputs> audioOutputs = std::make_shared<FakeAudioOutputs>();
    QList<std::weak_ptr<FakeMediaPlayer>> made; // every player, in the order made
    std::unique_ptr<VideoEditorController> controller;
};
