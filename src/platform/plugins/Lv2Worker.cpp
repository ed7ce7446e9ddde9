/*
 * Carries messages between a plug-in and its worker interface without a thread of its own.
 * scheduleWork() and respond() are the C callbacks the plug-in is given, and both find the object
 * through the handle. Requests are copied into a queue under the mutex; drain() takes the queue,
 * runs work() on each request and passes the gathered answers to work_response(). The first
 * failure is kept and stops all further calls.
 */
#include "Lv2Worker.h"

#include <cstring>
#include <utility>

Lv2Worker::Lv2Worker() : m_schedule{this, &Lv2Worker::scheduleWork} {}

void Lv2Worker::attach(LV2_Handle plugin, const LV2_Worker_Interface* interface)
{
    const std::lock_guard lock(m_mutex);
    m_plugin = plugin;
    // An interface without work() counts as none, so a non-null m_interface can be worked without
    // another check.
    m_interface = interface && interface->work ? interface : nullptr;
}

LV2_Worker_Status Lv2Worker::scheduleWork(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data)
{
    auto* self = static_cast<Lv2Worker*>(handle);
    if (size > 0 && !data)
        return LV2_WORKER_ERR_UNKNOWN;
    if (size > maximumMessageBytes)
        return LV2_WORKER_ERR_NO_SPACE;
    const std::lock_guard lock(self->m_mutex);
    if (!self->m_interface)
        return LV2_WORKER_ERR_UNKNOWN;
    // Full-size messages of 64 KiB fill the 4 MiB bound after 64 requests; the next is refused
    // until drain() takes the queue.
    if (self->m_failure || self->m_pendingBytes + size > maximumPendingBytes)
        return LV2_WORKER_ERR_NO_SPACE;
    const auto* bytes = static_cast<const uint8_t*>(data);
    self->m_requests.emplace_back(bytes, bytes + size);
    self->m_pendingBytes += size;
    return LV2_WORKER_SUCCESS;
}

LV2_Worker_Status Lv2Worker::respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data)
{
    auto* self = static_cast<Lv2Worker*>(handle);
    // An answer is only taken from inside work(), on the host's thread, and within bounds.
    if (!self->m_working || std::this_thread::get_id() != self->m_thread || (size > 0 && !data)) {
        self->fail(LV2_WORKER_ERR_UNKNOWN);
        return LV2_WORKER_ERR_UNKNOWN;
    }
    // Counts the answers to the current request only, since drain() empties m_responses before
    // each work().
    size_t answered = 0;
    for (const Message& response : self->m_responses)
        answered += response.size();
    if (size > maximumMessageBytes || answered + size > maximumPendingBytes) {
        self->fail(LV2_WORKER_ERR_NO_SPACE);
        return LV2_WORKER_ERR_NO_SPACE;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    self->m_responses.emplace_back(bytes, bytes + size);
    return LV2_WORKER_SUCCESS;
}

void Lv2Worker::fail(int status)
{
    const std::lock_guard lock(m_mutex);
    if (!m_failure)
        m_failure = status;
}

std::optional<int> Lv2Worker::failure() const
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

void Lv2Worker::drain()
{
    if (!m_interface)
        return;
    for (int round = 0; round < maximumRounds; ++round) {
        std::deque<Message> requests;
        {
            // The lock ends before work() runs: work() may schedule again, and scheduleWork()
            // takes this same non-recursive mutex.
            const std::lock_guard lock(m_mutex);
            if (m_failure || m_requests.empty())
                return;
            requests.swap(m_requests);
            m_pendingBytes = 0;
        }
        std::vector<Message> responses;
        for (const Message& request : requests) {
            m_responses.clear();
            m_thread = std::this_thread::get_id();
            m_working = true;
            const LV2_Worker_Status status =
                m_interface->work(m_plugin, &Lv2Worker::respond, this, uint32_t(request.size()),
                                  request.empty() ? nullptr : request.data());
            m_working = false;
            if (status != LV2_WORKER_SUCCESS)
                fail(status);
            // Also catches a failure that respond() recorded while work() itself reported success.
            // Answers already gathered in this round are dropped with it.
            if (failure())
                return;
            for (Message& response : m_responses)
                responses.push_back(std::move(response));
        }
        m_responses.clear();
        if (m_interface->work_response) {
            for (const Message& response : responses)
                m_interface->work_response(m_plugin, uint32_t(response.size()),
                                           response.empty() ? nullptr : response.data());
        }
    }
}

void Lv2Worker::endRun()
{
    if (m_interface && m_interface->end_run && !failure())
        m_interface->end_run(m_plugin);
}
