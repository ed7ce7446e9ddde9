/*
 * Tests the cache that keeps decoded frames by key under two limits, a frame count and a byte
 * total, and drops the least recently used first. The fixture's request() passes a decode callback
 * that counts its runs, so a hit shows as an unchanged count and a shared pixel pointer. Most
 * tests use a cache of their own; the concurrency test goes through the shared instance from two
 * threads. Its mutex, condition and two flags hold the first decode open while the second request
 * starts.
 */
#include "red/NativeREDFrameCache.h"

#include "model/REDMediaError.h"

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// 160 * 1024 * 1024 bytes.
constexpr qint64 limit = 167772160;

// A frame whose pixel pointer tells decodes apart.
REDFrame frameNumbered(int number)
{
    REDFrame frame;
    frame.width = number;
    frame.height = 1;
    frame.pixels = std::make_shared<const std::byte>(std::byte(number));
    return frame;
}

class NativeREDFrameCacheTest : public ::testing::Test {
protected:
    // Requests `key`, counting decodes.
    REDFrame request(const QString& key, qint64 cost = 1000)
    {
        // The callback runs only on a miss, so decodes counts misses and numbers the frames from
        // 1.
        return cache.image(key, cost, [&] {
            ++decodes;
            return frameNumbered(decodes);
        });
    }

    static QString key(int i) { return QStringLiteral("clip|%1|4|settings").arg(i); }

    NativeREDFrameCache cache;
    int decodes = 0;
};

TEST_F(NativeREDFrameCacheTest, LimitsAreTwentyFourFramesAndOneHundredSixtyMebibytes)
{
    EXPECT_EQ(NativeREDFrameCache::maximumCount, 24);
    EXPECT_EQ(NativeREDFrameCache::maximumBytes, limit);
    EXPECT_EQ(&NativeREDFrameCache::shared(), &NativeREDFrameCache::shared());
}

TEST_F(NativeREDFrameCacheTest, AHitReturnsTheStoredFrameWithoutDecoding)
{
    const REDFrame first = request(key(0));
    const REDFrame again = request(key(0));
    EXPECT_EQ(decodes, 1);
    // first still owns its pixels here, so a second decode could not reuse the address and pass by
    // chance.
    EXPECT_EQ(again.pixels, first.pixels);
    EXPECT_EQ(cache.byteCount(), 1000);
}

TEST_F(NativeREDFrameCacheTest, TheTwentyFifthFrameEvictsTheLeastRecentlyUsed)
{
    for (int i = 0; i < 24; ++i)
        request(key(i));
    EXPECT_EQ(cache.count(), 24);
    request(key(24));
    EXPECT_EQ(cache.count(), 24);
    EXPECT_FALSE(cache.contains(key(0)));
    EXPECT_TRUE(cache.contains(key(1)));

    // A hit on the oldest makes the next one the victim.
    request(key(1));
    // The order is now 2, 3, ... 24, 1, so key 2 has to go.
    request(key(25));
    EXPECT_TRUE(cache.contains(key(1)));
    EXPECT_FALSE(cache.contains(key(2)));
    EXPECT_TRUE(cache.contains(key(3)));
    EXPECT_EQ(cache.byteCount(), 24 * 1000);
    // 24 to fill the cache, one each for keys 24 and 25, and none for the hit on key 1.
    EXPECT_EQ(decodes, 26);
}

TEST_F(NativeREDFrameCacheTest, TheByteLimitEvictsOldestFirstAndKeepsNothingLarger)
{
    // 4096 x 2160 at divisor 1 costs 70,778,880 bytes: two fit, a third evicts the oldest.
    const qint64 large = 4096LL * 2160 * 8;
    // Two of these make 141,557,760 bytes, under the limit of 167,772,160; three would make
    // 212,336,640.
    request(key(0), large);
    request(key(1), large);
    request(key(2), large);
    EXPECT_FALSE(cache.contains(key(0)));
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.byteCount(), 2 * large);

    // Exactly the limit is stored after everything else went.
    request(key(3), limit);
    EXPECT_EQ(cache.count(), 1);
    EXPECT_EQ(cache.byteCount(), limit);

    // One byte more is returned but not kept, and the cache is left empty.
    const REDFrame tooLarge = request(key(4), limit + 1);
    EXPECT_NE(tooLarge.pixels, nullptr);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.byteCount(), 0);
    request(key(4), limit + 1);
    // Keys 0 to 3 take one decode each and key 4 takes two, since its first frame was not kept.
    EXPECT_EQ(decodes, 6);
}

TEST_F(NativeREDFrameCacheTest, AFailedDecodeChangesNothing)
{
    for (int i = 0; i < 24; ++i)
        request(key(i));
    EXPECT_EQ(failureMessage<REDMediaError>([&] {
                  // The return type is spelled out because a body that only throws would be
                  // deduced as void.
                  cache.image(key(99), 1000, []() -> REDFrame { throw REDMediaError(QStringLiteral("RED frame decode failed (7).")); });
              }),
              QStringLiteral("RED frame decode failed (7)."));
    // The cache is full, so making room before the decode had succeeded would already have cost an
    // entry.
    EXPECT_EQ(cache.count(), 24);
    EXPECT_EQ(cache.byteCount(), 24 * 1000);
    EXPECT_TRUE(cache.contains(key(0))); // not evicted, and still the oldest:
    request(key(24));
    // This also shows that contains() does not refresh an entry: key 0 was looked up just before
    // and is still the one evicted.
    EXPECT_FALSE(cache.contains(key(0)));
}

TEST_F(NativeREDFrameCacheTest, ConcurrentRequestsForOneMissingFrameDecodeItOnce)
{
    std::atomic<int> calls = 0;
    std::mutex lock;
    std::condition_variable changed;
    bool inside = false;
    bool release = false;
    const auto decode = [&] {
        ++calls;
        // Waiting on the condition gives up the mutex, so the main thread can read inside and set
        // release while this decode is held.
        std::unique_lock guard(lock);
        inside = true;
        changed.notify_all();
        changed.wait(guard, [&] { return release; });
        return frameNumbered(calls);
    };

    REDFrame first;
    REDFrame second;
    std::thread a([&] { first = NativeREDFrameCache::shared().image(QStringLiteral("concurrent"), 10, decode); });
    {
        std::unique_lock guard(lock);
        // Thread b must not start before the first decode is running, or it could become the
        // decoding one itself.
        changed.wait(guard, [&] { return inside; });
    }
    // The second request waits for the first decode, then finds its frame.
    std::thread b([&] { second = NativeREDFrameCache::shared().image(QStringLiteral("concurrent"), 10, decode); });
    {
        std::lock_guard guard(lock);
        // Nothing waits for b to reach the cache. If it arrives after the release it gets a plain
        // hit, and if it decoded again it would not block but raise calls to 2.
        release = true;
    }
    changed.notify_all();
    a.join();
    b.join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(first.pixels, second.pixels);
}

} // namespace
