/*
 * Runs tables of key presses and texts against three small lookups: the editing tool, the
 * transport command and the zoom direction. Each row gives a key, its modifiers and the expected
 * result, where an empty optional means that the key is not taken. Every table mixes accepted
 * presses with near misses, so a rule that grows too wide fails as well as one that grows too
 * narrow.
 */
#include "timeline/EditorTool.h"
#include "timeline/EditorTransportCommand.h"
#include "timeline/TimelineZoomKey.h"

#include "EditorKeyRows.h"

#include <gtest/gtest.h>

namespace {

using namespace EditorKeyRows;

// The texts are plain UTF-8 C strings, because the table is a constant array; the test converts
// them with fromUtf8, which the arrow and the middle dots in them need.
struct ToolRow {
    EditorTool tool;
    const char* raw;
    const char* shortcut;
    const char* symbol;
    const char* help;
};

// The order of the rows matters: it is compared with the order in which allCases lists the tools.
const ToolRow toolRows[] = {
    {EditorTool::speed, "Speed", "R", "speedometer",
     "Speed (R) · Drag to change duration. A single-frame video stretches into a freeze frame."},
    {EditorTool::select, "Select", "A", "cursorarrow", "Select (A) · Move and trim clips; select graphics in viewers"},
    {EditorTool::blade, "Blade", "B", "scissors", "Blade (B) · Click a timeline clip to cut it and its linked audio"},
    {EditorTool::hand, "Hand", "H", "hand.draw",
     "Hand (H) · Drag to scroll the timeline or reposition footage in a viewer"},
    {EditorTool::transform, "Transform", "⇧T", "arrow.up.left.and.arrow.down.right",
     "Transform (Shift-T) · Drag picture to move; corner handles and slider zoom; Fit and Fill in controls"},
};

TEST(EditorToolTest, CasesCarryTheirTexts)
{
    QList<EditorTool> order;
    for (const ToolRow& row : toolRows) {
        // Names the row in every failure message inside the loop, as the checks themselves do not
        // say which tool they belong to.
        SCOPED_TRACE(row.raw);
        order.append(row.tool);
        EXPECT_EQ(rawValue(row.tool), QString::fromUtf8(row.raw));
        EXPECT_EQ(fromRaw<EditorTool>(QString::fromUtf8(row.raw)), row.tool);
        EXPECT_EQ(shortcut(row.tool), QString::fromUtf8(row.shortcut));
        EXPECT_EQ(symbol(row.tool), QString::fromUtf8(row.symbol));
        EXPECT_EQ(help(row.tool), QString::fromUtf8(row.help));
    }
    // Besides the order this also finds a tool that was added without a row here.
    EXPECT_EQ(allCases<EditorTool>(), order);
    // Near misses: wrong case, a trailing space, an empty text and an unknown name. None of them
    // may be corrected to a tool.
    for (const char* other : {"speed", "SELECT", "Blade ", "", "Crop"})
        EXPECT_EQ(fromRaw<EditorTool>(QString::fromUtf8(other)), std::nullopt) << other;
}

using ToolKeyRow = KeyRow<std::optional<EditorTool>>;

// On failure GoogleTest prints the row with PrintTo from EditorKeyRows, which it finds through the
// row type's namespace; the key appears there in hexadecimal.
class EditorToolKeyTest : public ::testing::TestWithParam<ToolKeyRow> {};

TEST_P(EditorToolKeyTest, ChoosesTheTool)
{
    EXPECT_EQ(editorToolKey(GetParam().key, GetParam().modifiers), GetParam().expected);
}

// The keypad and group-switch flags are ignored, so Shift+T with both of them still gives the
// transform tool. Other modifiers must match exactly: T without Shift, R with Shift and Shift+T
// with Ctrl all give nothing.
INSTANTIATE_TEST_SUITE_P(Keys, EditorToolKeyTest,
                         ::testing::Values(ToolKeyRow{Qt::Key_R, none, EditorTool::speed},
                                           ToolKeyRow{Qt::Key_A, none, EditorTool::select},
                                           ToolKeyRow{Qt::Key_B, none, EditorTool::blade},
                                           ToolKeyRow{Qt::Key_H, none, EditorTool::hand},
                                           ToolKeyRow{Qt::Key_T, shift, EditorTool::transform},
                                           ToolKeyRow{Qt::Key_T, shift | keypad | group, EditorTool::transform},
                                           ToolKeyRow{Qt::Key_H, group, EditorTool::hand},
                                           ToolKeyRow{Qt::Key_T, none, std::nullopt},
                                           ToolKeyRow{Qt::Key_T, shift | ctrl, std::nullopt},
                                           ToolKeyRow{Qt::Key_A, ctrl, std::nullopt},
                                           ToolKeyRow{Qt::Key_R, shift, std::nullopt},
                                           ToolKeyRow{Qt::Key_B, alt, std::nullopt},
                                           ToolKeyRow{Qt::Key_H, meta, std::nullopt},
                                           ToolKeyRow{Qt::Key_S, none, std::nullopt}));

using Command = EditorTransportCommand;
using TransportRow = KeyRow<std::optional<Command>>;

class EditorTransportKeyTest : public ::testing::TestWithParam<TransportRow> {};

TEST_P(EditorTransportKeyTest, GivesTheCommand)
{
    // Both sides are optionals, so an empty result equals only a row that expects no command, and
    // a command is compared with its direction and amount.
    EXPECT_EQ(Command::key(GetParam().key, GetParam().modifiers), GetParam().expected);
}

// The sign is the direction, negative for back. Shift turns a step of 1 into 10 for Left and Right
// and is refused for the other keys tried with it, such as Space, J and Up. Ctrl, Alt and Meta are
// refused, which leaves those combinations to others, while the keypad flag changes nothing: Right
// with Shift and keypad still steps 10.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorTransportKeyTest,
    ::testing::Values(TransportRow{Qt::Key_Space, none, Command::toggle()},
                      TransportRow{Qt::Key_J, none, Command::shuttle(-1)},
                      TransportRow{Qt::Key_K, none, Command::pause()},
                      TransportRow{Qt::Key_L, none, Command::shuttle(1)},
                      TransportRow{Qt::Key_Left, none, Command::step(-1)},
                      TransportRow{Qt::Key_Right, keypad, Command::step(1)},
                      TransportRow{Qt::Key_Left, shift, Command::step(-10)},
                      TransportRow{Qt::Key_Right, shift | keypad, Command::step(10)},
                      TransportRow{Qt::Key_Down, none, Command::cut(1)},
                      TransportRow{Qt::Key_Up, none, Command::cut(-1)},
                      TransportRow{Qt::Key_Home, none, Command::edge(-1)},
                      TransportRow{Qt::Key_End, none, Command::edge(1)},
                      TransportRow{Qt::Key_Space, shift, std::nullopt},
                      TransportRow{Qt::Key_J, shift, std::nullopt},
                      TransportRow{Qt::Key_K, shift, std::nullopt},
                      TransportRow{Qt::Key_L, shift, std::nullopt},
                      TransportRow{Qt::Key_Up, shift, std::nullopt},
                      TransportRow{Qt::Key_Home, shift, std::nullopt},
                      TransportRow{Qt::Key_Right, ctrl, std::nullopt},
                      TransportRow{Qt::Key_Left, alt, std::nullopt},
                      TransportRow{Qt::Key_Space, meta, std::nullopt},
                      TransportRow{Qt::Key_L, ctrl, std::nullopt},
                      TransportRow{Qt::Key_PageDown, none, std::nullopt}));

using ZoomRow = KeyRow<std::optional<int>>;

// An int in the optional tells "zoom out" (-1) and "zoom in" (1) apart from "not a zoom key",
// which is empty and not 0.
class TimelineZoomKeyTest : public ::testing::TestWithParam<ZoomRow> {};

TEST_P(TimelineZoomKeyTest, GivesTheDirection)
{
    EXPECT_EQ(TimelineZoomKey::direction(GetParam().key, GetParam().modifiers), GetParam().expected);
}

// Ctrl is required. Shift is allowed with Plus and Equal, because many layouts type plus as Shift
// and the equals key, but not with Minus. Alt or Meta spoils the match, and Ctrl+0 gives no
// direction.
INSTANTIATE_TEST_SUITE_P(Keys, TimelineZoomKeyTest,
                         ::testing::Values(ZoomRow{Qt::Key_Minus, ctrl, -1}, ZoomRow{Qt::Key_Minus, ctrl | keypad, -1},
                                           ZoomRow{Qt::Key_Equal, ctrl, 1}, ZoomRow{Qt::Key_Plus, ctrl, 1},
                                           ZoomRow{Qt::Key_Plus, ctrl | shift, 1},
                                           ZoomRow{Qt::Key_Equal, ctrl | shift, 1},
                                           ZoomRow{Qt::Key_Minus, ctrl | shift, std::nullopt},
                                           ZoomRow{Qt::Key_Minus, none, std::nullopt},
                                           ZoomRow{Qt::Key_Equal, none, std::nullopt},
                                           ZoomRow{Qt::Key_Plus, ctrl | alt, std::nullopt},
                                           ZoomRow{Qt::Key_Equal, meta, std::nullopt},
                                           ZoomRow{Qt::Key_0, ctrl, std::nullopt}));

} // namespace
