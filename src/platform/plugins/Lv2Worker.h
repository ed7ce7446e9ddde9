#pragma once

#include <lv2/core/lv2.h>
#include <lv2/worker/worker.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The host side of the LV2 worker extension for offline rendering. Requests that a plug-in
// schedules are queued; the host works them on its own thread between calls into the plug-in, so
// work() never runs beside run() or any other plug-in call, and each answer reaches work_response()
// before the next run(). A work() that fails or answers out of bounds leaves a failure status, and
// the worker calls nothing more of the plug-in's worker after it.
class Lv2Worker {
public:
    // Bounds of one message and of what may wait; a request past them is refused with
    // LV2_WORKER_ERR_NO_SPACE, an answer past them fails the job.
    static constexpr uint32_t maximumMessageBytes = 64 * 1024;
    static constexpr size_t maximumPendingBytes = 4 * 1024 * 1024;
    // Rounds of answers that schedule again, worked within one drain; the rest waits for the next.
    static constexpr int maximumRounds = 16;

    Lv2Worker();
    Lv2Worker(const Lv2Worker&) = delete;
    Lv2Worker& operator=(const Lv2Worker&) = delete;

    // The work:schedule feature offered at instantiation and restore.
    const LV2_Worker_Schedule* schedule() const { return &m_schedule; }

    // Connects the plug-in's worker interface; none leaves every request refused.
    void attach(LV2_Handle plugin, const LV2_Worker_Interface* interface);
    bool hasInterface() const { return m_interface != nullptr; }

    // Works what is queued and hands the answers to work_response(), in order.
    void drain();
    // Then end_run() where the plug-in has one. Call after every run().
    void endRun();

    // The LV2_Worker_Status of the first failure, if any.
    std::optional<int> failure() const;

private:
    using Message = std::vector<uint8_t>;

    static LV2_Worker_Status scheduleWork(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data);
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data);
    void fail(int status);

    LV2_Worker_Schedule m_schedule;
    LV2_Handle m_plugin = nullptr;
    const LV2_Worker_Interface* m_interface = nullptr;

    mutable std::mutex m_mutex; // a plug-in may schedule or answer from a thread of its own
    std::deque<Message> m_requests;
    size_t m_pendingBytes = 0;

    // Only while work() runs on the host's thread.
    std::atomic<bool> m_working = false;
    std::atomic<std::thread::id> m_thread;
    std::vector<Message> m_responses;
    std::optional<int> m_failure;
};
