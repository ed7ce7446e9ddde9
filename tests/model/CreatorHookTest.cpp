/*
 * Pins the fixed strings of the three hook kinds and the text a kind becomes while it is dragged.
 * The first test walks a table in the order allCases returns and sends each kind through dragValue
 * and back through fromDrag. The second gives fromDrag hand-written text to show how strictly it
 * reads.
 */
#include "model/CreatorHook.h"

#include <gtest/gtest.h>

TEST(CreatorHook, KindsInCardOrderWithSymbolsAndDetails)
{
    struct Row {
        CreatorHook kind;
        const char* raw;
        const char* symbol;
        const char* detail;
    };
    const Row rows[] = {
        {CreatorHook::replaceBackground, "Replace Background", "person.crop.rectangle",
         "Keep the person moving over your chosen image or video."},
        {CreatorHook::bigWords, "Big Words Intro", "textformat.size",
         "Turn speech from your chosen section into bold, timed words."},
        {CreatorHook::freeze, "Freeze-frame Hook", "pause.rectangle",
         "Hold a frame, cut out the artist and add a background and headline."},
    };
    // Stops the test on a mismatch, because the loop indexes the list up to 2 and a shorter list
    // would be read past its end.
    ASSERT_EQ(allCases<CreatorHook>().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(allCases<CreatorHook>()[i], row.kind);
        EXPECT_EQ(rawValue(row.kind), row.raw);
        EXPECT_EQ(symbol(row.kind), row.symbol);
        EXPECT_EQ(detail(row.kind), row.detail);
        EXPECT_EQ(fromDrag(dragValue(row.kind)), row.kind) << row.raw;
    }
    EXPECT_EQ(fromRaw<CreatorHook>(QStringLiteral("Freeze-frame Hook")), CreatorHook::freeze);
    // Raw values are matched by case, so one capital F in the middle gives no kind.
    EXPECT_EQ(fromRaw<CreatorHook>(QStringLiteral("Freeze-Frame Hook")), std::nullopt);
}

TEST(CreatorHook, FromDragNeedsThePrefixAndAnExactRawValue)
{
    struct Row {
        const char* text;
        std::optional<CreatorHook> kind;
    };
    // Case and stray spaces on either side of the raw value are not forgiven, and a raw value
    // without the prefix is no drag text.
    const Row rows[] = {
        {"vellumtide-hook:Replace Background", CreatorHook::replaceBackground},
        {"vellumtide-hook:Big Words Intro", CreatorHook::bigWords},
        {"vellumtide-hook:replace background", std::nullopt},
        {"vellumtide-hook:", std::nullopt},
        {"vellumtide-hook: Replace Background", std::nullopt},
        {"vellumtide-hook:Replace Background ", std::nullopt},
        {"Replace Background", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(fromDrag(QString::fromUtf8(row.text)), row.kind) << row.text;
    EXPECT_EQ(dragValue(CreatorHook::freeze), "vellumtide-hook:Freeze-frame Hook");
}
