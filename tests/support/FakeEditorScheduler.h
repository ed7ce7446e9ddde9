/*
 * Queues each callback given to after() as a shared Entry, which stays in entries in order of
 * request even once run or stopped. The returned handle shares that Entry and can only mark it
 * stopped; fireAll() runs what is still live.
 */
#pragma once

#include "editor/EditorScheduler.h"

#include <QList>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

// Delayed work that runs only when the test says so. Records every delay asked for.
class FakeEditorScheduler final : public EditorScheduler {
public:
    struct Entry {
        std::chrono::milliseconds delay;
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void()> work;
        bool stopped = false;
        bool fired = false;
    };

    std::unique_ptr<EditorScheduledWork> after(std::chrono::milliseconds delay, QObject* context,
                                               std::function<void()> work) override
    {
        auto entry = std::make_shared<Entry>(Entry{delay, context, context != nullptr, std::move(work)});
        entries.append(entry);
        delays.append(delay);
        return std::make_unique<Handle>(entry);
    }

    // The pieces of work neither stopped nor run yet.
    int pending() const
    {
        int count = 0;
        for (const auto& entry : entries)
            count += live(*entry) ? 1 : 0;
        return count;
    }

    // Runs every pending piece of work, oldest first; the number run.
    int fireAll()
    {
        int count = 0;
        // Work may call after() and append to entries; looping over a copy stays valid and leaves
        // new work for the next call. The copy shares the Entry objects, so a stop made by earlier
        // work still counts.
        const auto snapshot = entries;
        for (const auto& entry : snapshot) {
            if (!live(*entry))
                continue;
            // Set before the call, so work that calls fireAll() itself is not run again.
            entry->fired = true;
            ++count;
            entry->work();
        }
        return count;
    }

    QList<std::shared_ptr<Entry>> entries;
    QList<std::chrono::milliseconds> delays;

private:
    static bool live(const Entry& entry)
    {
        // hasContext tells a null context, which never blocks the work, from one destroyed since,
        // which does.
        return !entry.stopped && !entry.fired && (!entry.hasContext || entry.context);
    }

    class Handle final : public EditorScheduledWork {
    public:
        explicit Handle(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
        // Dropping the handle cancels work not yet run, so callers must keep it.
        ~Handle() override { stop(); }
        void stop() override { m_entry->stopped = true; }

    private:
        std::shared_ptr<Entry> m_entry;
    };
};
