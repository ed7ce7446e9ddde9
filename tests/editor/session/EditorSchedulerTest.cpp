/*
 * Checks real timer callbacks on a live event loop: one left alone, one stopped, one whose context
 * object is destroyed.
 */
#include "editor/EditorScheduler.h"

#include "support/EventLoopWait.h"

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

TEST(EditorScheduler, TimerWorkRunsOnceUnlessStoppedOrItsContextIsGone)
{
    EditorScheduler& scheduler = EditorScheduler::timers();
    QObject context;
    auto gone = std::make_unique<QObject>();
    int stoppedRuns = 0;
    int goneRuns = 0;
    int runs = 0;
    auto stopped = scheduler.after(1ms, &context, [&] { ++stoppedRuns; });
    auto orphaned = scheduler.after(1ms, gone.get(), [&] { ++goneRuns; });
    stopped->stop();
    gone.reset();
    // Due at 5 ms, after the 1 ms delays above, so once this has run the zero counts below cover
    // timers already past due.
    auto kept = scheduler.after(5ms, &context, [&] { ++runs; });

    ASSERT_TRUE(waitUntil([&] { return runs > 0; }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stoppedRuns, 0);
    EXPECT_EQ(goneRuns, 0);
    kept.reset();
    orphaned.reset();
}
