/*
 * Checks that a cancellation check throws once a stop is requested, and not before.
 */
#include "base/Cancellation.h"

#include <gtest/gtest.h>

TEST(Cancellation, ThrowsOnlyOnceAStopIsRequested)
{
    // A default token has no stop source behind it, so it can never report a stop.
    EXPECT_NO_THROW(Cancellation::check(std::stop_token{}));
    std::stop_source source;
    const std::stop_token token = source.get_token();
    EXPECT_NO_THROW(Cancellation::check(token));
    source.request_stop();
    try {
        Cancellation::check(token);
        ADD_FAILURE() << "no cancellation";
    } catch (const CancellationError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The operation was cancelled."));
    }
}
