/*
 * Plays tables of calls on a VideoSeekQueue and compares the returned time, the active target and
 * the pending target after each call. The queue lets one seek run at a time and keeps at most one
 * more waiting. A request or a completion answers with the time to seek to now, or with nothing
 * when no seek is to start.
 */
#include "editor/VideoSeekQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One call on a queue and what it must answer and leave.
struct Step {
    // Only request reads `time`; the rows for complete and reset pass 0 as a filler.
    enum { request, complete, reset } call;
    double time = 0;
    std::optional<double> answer;
    std::optional<double> active;
    std::optional<double> pending;
};

struct Case {
    const char* name;
    QList<Step> steps;
};

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(VideoSeekQueue, CoalescesRequestsBehindTheActiveSeek)
{
    // In the second case 1 becomes active, then 2, 3 and 4 each overwrite the pending target; the
    // first complete answers 4 and makes it active, the next finds nothing waiting. In the third,
    // a second request for 5 is still stored as pending and goes only when complete sees that it
    // equals the target just reached.
    const QList<Case> cases{
        {"an idle queue seeks at once",
         {{Step::request, 2, 2.0, 2.0, std::nullopt}, {Step::complete, 0, std::nullopt, std::nullopt, std::nullopt}}},
        {"three requests while one is active leave only the last",
         {{Step::request, 1, 1.0, 1.0, std::nullopt},
          {Step::request, 2, std::nullopt, 1.0, 2.0},
          {Step::request, 3, std::nullopt, 1.0, 3.0},
          {Step::request, 4, std::nullopt, 1.0, 4.0},
          {Step::complete, 0, 4.0, 4.0, std::nullopt},
          {Step::complete, 0, std::nullopt, std::nullopt, std::nullopt}}},
        {"a pending target equal to the active one is dropped",
         {{Step::request, 5, 5.0, 5.0, std::nullopt},
          {Step::request, 5, std::nullopt, 5.0, 5.0},
          {Step::complete, 0, std::nullopt, std::nullopt, std::nullopt}}},
        {"times that are not finite change nothing",
         {{Step::request, notANumber, std::nullopt, std::nullopt, std::nullopt},
          {Step::request, 1, 1.0, 1.0, std::nullopt},
          {Step::request, infinity, std::nullopt, 1.0, std::nullopt},
          {Step::request, -infinity, std::nullopt, 1.0, std::nullopt}}},
        {"reset forgets both targets",
         {{Step::request, 1, 1.0, 1.0, std::nullopt},
          {Step::request, 2, std::nullopt, 1.0, 2.0},
          {Step::reset, 0, std::nullopt, std::nullopt, std::nullopt},
          {Step::request, 3, 3.0, 3.0, std::nullopt}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Steps of a case build on each other's state, so each case starts with a new queue.
        VideoSeekQueue queue;
        for (qsizetype i = 0; i < test.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& step = test.steps[i];
            // Stays empty for reset, which returns nothing.
            std::optional<double> answer;
            switch (step.call) {
            case Step::request:
                answer = queue.request(step.time);
                break;
            case Step::complete:
                answer = queue.complete();
                break;
            case Step::reset:
                queue.reset();
                break;
            }
            EXPECT_EQ(answer, step.answer);
            EXPECT_EQ(queue.active, step.active);
            EXPECT_EQ(queue.pending, step.pending);
        }
    }
}
