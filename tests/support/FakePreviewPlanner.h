#pragma once

#include "editor/VideoPreviewPlanner.h"

#include "render/compositor/VideoFrameCompositor.h"

#include "model/VideoEditorError.h"

#include "base/Cancellation.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <utility>

// A render planner for the editor's tests: records what it is asked, answers each plan on a later
// turn of the event loop (or, while `hold` is set, only once the test calls release()), fails the
// profiles named in `failures` and reports `offline` as the missing media.
class FakePreviewPlanner final : public VideoPreviewPlanner {
public:
    struct Request {
        QString profileID;
        VideoOutputProfile profile;
        bool fullQuality = false;
        bool includeOverlays = false;
    };

    ~FakePreviewPlanner() override { release(); }

    QCoro::Task<VideoRenderPlan> prepare(VideoDesign design, VideoOutputProfile profile, QString, bool fullQuality,
                                         bool includeOverlays, std::stop_token stop) override
    {
        requests.append({profile.id(), profile, fullQuality, includeOverlays});
        if (hold)
            co_await Held{*this};
        else
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        Cancellation::check(stop);
        if (failures.contains(profile.id()))
            throw VideoEditorError(failures.value(profile.id()));
        co_return plan ? plan(design, profile) : defaultPlan(design, profile);
    }

    QSet<QString> offlineSources(const VideoDesign&) override { return offline; }

    // Answers every held plan now.
    void release()
    {
        const QList<std::coroutine_handle<>> waiting = std::exchange(m_waiting, {});
        for (const std::coroutine_handle<>& handle : waiting)
            handle.resume();
    }
    qsizetype heldCount() const { return m_waiting.size(); }

    // The project's length, a frame compositor and a meter source whose id belongs to the profile.
    static VideoRenderPlan defaultPlan(const VideoDesign& design, const VideoOutputProfile& profile)
    {
        VideoRenderPlan plan;
        plan.composition = MediaComposition::create();
        auto video = std::make_shared<MediaVideoComposition>();
        video->customVideoCompositor = [] { return std::make_shared<VideoFrameCompositor>(); };
        plan.videoComposition = video;
        plan.audioMix = std::make_shared<MediaAudioMix>();
        plan.duration = design.duration();
        plan.settings = profile.settings;
        plan.previewMix = VideoPreviewMix{};
        plan.meterSource.emplace(meterID(profile.id()), plan.composition, plan.audioMix, nullptr,
                                 QList<MediaAudioMixInputParameters>{}, VideoAudioLanes{}, plan.duration);
        return plan;
    }
    static QUuid meterID(const QString& profileID)
    {
        return QUuid::createUuidV5(QUuid(), profileID);
    }

    QList<Request> requests;
    bool hold = false;
    QMap<QString, QString> failures; // profile id → sentence
    QSet<QString> offline;
    std::function<VideoRenderPlan(const VideoDesign&, const VideoOutputProfile&)> plan;

private:
    struct Held {
        FakePreviewPlanner& planner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { planner.m_waiting.append(handle); }
        void await_resume() const noexcept {}
    };

    QList<std::coroutine_handle<>> m_waiting;
};
