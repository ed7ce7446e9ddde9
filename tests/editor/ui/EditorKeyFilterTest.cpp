/*
 * Runs a table of keys and modifiers through EditorKeyFilter::action() and compares each result
 * with the action expected. Two small helpers build the expected actions, one for transport
 * commands and one for the other kinds. An empty optional stands for a key that gives no action.
 */
#include "editor/ui/EditorKeyMonitor.h"

#include <gtest/gtest.h>

namespace {

using Action = EditorKeyFilter::Action;
using Kind = Action::Kind;

Action transport(EditorTransportCommand command)
{
    Action action;
    action.kind = Kind::transport;
    action.transport = command;
    return action;
}

// The redo flag matters to the history rows and the tool to the tool rows; the other rows keep the
// defaults given here.
Action of(Kind kind, bool redo = false, EditorTool tool = EditorTool::select)
{
    Action action;
    action.kind = kind;
    action.redo = redo;
    action.tool = tool;
    return action;
}

} // namespace

TEST(EditorKeyFilter, KeysMapToTheEditorsActions)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<Action> expected;
    };
    // Extra modifiers count: Ctrl+Z is history and Ctrl+Shift+Z is its redo, yet Alt or Meta on
    // top of Ctrl+Z gives nothing. A plain B picks the blade, while Ctrl+B splits. Steps carry
    // their direction in the sign, so Left steps by -1 and Shift+Left by -10.
    const QList<Case> cases{
        {Qt::Key_Backspace, none, of(Kind::remove)},
        {Qt::Key_Delete, none, of(Kind::remove)},
        {Qt::Key_Delete, shift, std::nullopt},
        {Qt::Key_Z, ctrl, of(Kind::history, false)},
        {Qt::Key_Z, ctrl | shift, of(Kind::history, true)},
        {Qt::Key_Z, ctrl | Qt::AltModifier, std::nullopt},
        {Qt::Key_Z, ctrl | Qt::MetaModifier, std::nullopt},
        {Qt::Key_R, ctrl, of(Kind::retime)},
        {Qt::Key_R, ctrl | shift, std::nullopt},
        {Qt::Key_B, ctrl, of(Kind::split)},
        {Qt::Key_Space, none, transport(EditorTransportCommand::toggle())},
        {Qt::Key_J, none, transport(EditorTransportCommand::shuttle(-1))},
        {Qt::Key_K, none, transport(EditorTransportCommand::pause())},
        {Qt::Key_L, none, transport(EditorTransportCommand::shuttle(1))},
        {Qt::Key_Left, none, transport(EditorTransportCommand::step(-1))},
        {Qt::Key_Right, shift, transport(EditorTransportCommand::step(10))},
        {Qt::Key_Left, shift, transport(EditorTransportCommand::step(-10))},
        {Qt::Key_Up, none, transport(EditorTransportCommand::cut(-1))},
        {Qt::Key_Down, none, transport(EditorTransportCommand::cut(1))},
        {Qt::Key_Home, none, transport(EditorTransportCommand::edge(-1))},
        {Qt::Key_End, none, transport(EditorTransportCommand::edge(1))},
        {Qt::Key_Left, ctrl, std::nullopt},
        {Qt::Key_Space, shift, std::nullopt},
        {Qt::Key_A, none, of(Kind::tool, false, EditorTool::select)},
        {Qt::Key_B, none, of(Kind::tool, false, EditorTool::blade)},
        {Qt::Key_X, none, std::nullopt},
    };
    // One assertion serves all rows, so the key and modifiers are printed to tell which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(EditorKeyFilter::action(c.key, c.modifiers), c.expected) << c.key << " " << int(c.modifiers);
}
