/*
 * Checks that an in-memory pasteboard holds data for several types at once, and that replacing its
 * contents leaves just the new type.
 */
#include "base/Pasteboard.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryPasteboard, ReplacingDropsEveryOtherType)
{
    MemoryPasteboard pasteboard;
    EXPECT_FALSE(pasteboard.data("text/plain").has_value());
    pasteboard.addData("text/plain", "words");
    pasteboard.addData("text/html", "<b>words</b>");
    EXPECT_EQ(pasteboard.data("text/plain"), QByteArray("words"));

    pasteboard.replaceContents("com.example.items", "{}");
    EXPECT_EQ(pasteboard.types(), QStringList{"com.example.items"});
    EXPECT_FALSE(pasteboard.data("text/plain").has_value());
    EXPECT_EQ(pasteboard.data("com.example.items"), QByteArray("{}"));

    // Empty data is still data of that type.
    pasteboard.replaceContents("com.example.items", QByteArray());
    // An absent type gives no value, while an empty one gives an empty array; the next line
    // dereferences the result, so this check has to stop the test.
    ASSERT_TRUE(pasteboard.data("com.example.items").has_value());
    EXPECT_TRUE(pasteboard.data("com.example.items")->isEmpty());
}

} // namespace
