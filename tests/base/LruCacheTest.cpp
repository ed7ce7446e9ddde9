/*
 * Checks a cache bounded by a number of entries, by a total cost, or by both, first on one thread
 * and then on several at once. Each insert names a key, a value and a cost.
 */
#include "base/LruCache.h"

#include <QString>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(LruCacheTest, CountLimitEvictsTheLeastRecentlyUsed)
{
    // The first limit is the count and the second the cost; 0 switches a limit off.
    LruCache<QString, int> cache(2, 0);
    cache.insert(QStringLiteral("a"), 1, 10);
    cache.insert(QStringLiteral("b"), 2, 10);
    EXPECT_EQ(cache.object(QStringLiteral("a")), 1); // a is now the most recent
    cache.insert(QStringLiteral("c"), 3, 10);
    EXPECT_EQ(cache.object(QStringLiteral("b")), std::nullopt);
    EXPECT_EQ(cache.object(QStringLiteral("a")), 1);
    EXPECT_EQ(cache.object(QStringLiteral("c")), 3);
    EXPECT_EQ(cache.count(), 2);
}

TEST(LruCacheTest, CostLimitEvictsUntilTheTotalFits)
{
    LruCache<QString, int> cache(0, 100);
    cache.insert(QStringLiteral("a"), 1, 40);
    cache.insert(QStringLiteral("b"), 2, 40);
    cache.insert(QStringLiteral("c"), 3, 40);
    // The third insert brings the total to 120, so a, the oldest, goes and 80 remains.
    EXPECT_EQ(cache.object(QStringLiteral("a")), std::nullopt);
    EXPECT_EQ(cache.totalCost(), 80);

    // Replacing an entry counts its new cost only.
    cache.insert(QStringLiteral("b"), 4, 61);
    EXPECT_EQ(cache.object(QStringLiteral("b")), 4);
    // The new b costs 61, and with 40 for c the total would be 101, one over the limit, so c is
    // evicted.
    EXPECT_EQ(cache.object(QStringLiteral("c")), std::nullopt);
    EXPECT_EQ(cache.totalCost(), 61);

    // An entry dearer than the whole limit is not kept and evicts nothing.
    cache.insert(QStringLiteral("huge"), 5, 101);
    EXPECT_EQ(cache.object(QStringLiteral("huge")), std::nullopt);
    EXPECT_EQ(cache.object(QStringLiteral("b")), 4);

    cache.remove(QStringLiteral("b"));
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.totalCost(), 0);
}

TEST(LruCacheTest, ConcurrentUseKeepsTheLimits)
{
    LruCache<int, int> cache(8, 80);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&cache, t] {
            // The threads share the keys 0 to 49 with costs of 1 to 20, so they replace and evict
            // each other's entries under both limits.
            for (int i = 0; i < 2000; ++i) {
                cache.insert((t * 31 + i) % 50, i, 1 + i % 20);
                (void)cache.object(i % 50);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_LE(cache.count(), 8);
    EXPECT_LE(cache.totalCost(), 80);
}
