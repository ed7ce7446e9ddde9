/*
 * Checks which tool, transport, history and delete keys act in the editor and which are left to
 * the focused widget. The fixture attaches the key handler to the window's area; each action adds
 * a word to `calls`, and the area's own list shows the keys that were passed on. A table runs
 * through single presses with the area focused. The other tests vary the surroundings: text
 * fields, buttons and sliders with focus, a modal dialog, a competing shortcut, and an area taken
 * out of its window.
 */
#include "timeline/ui/EditorToolKeys.h"

#include "KeyTestWindow.h"
#include "timeline/EditorKeyRows.h"
#include "support/ScreenGrab.h"

#include <QDialog>

namespace {

// Turns a command into its kind and number, such as "shuttle -1", so that it can be compared as
// text with the other calls. A kind absent from the map would show as an empty name.
QString describe(const EditorTransportCommand& command)
{
    using Kind = EditorTransportCommand::Kind;
    static const QMap<Kind, QString> names{{Kind::shuttle, QStringLiteral("shuttle")}, {Kind::step, QStringLiteral("step")},
                                           {Kind::edge, QStringLiteral("edge")},       {Kind::cut, QStringLiteral("cut")},
                                           {Kind::toggle, QStringLiteral("toggle")},   {Kind::pause, QStringLiteral("pause")}};
    return QStringLiteral("%1 %2").arg(names.value(command.kind)).arg(command.n);
}

class EditorToolKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        keys = new EditorToolKeys(window.area, actions());
        window.open();
    }

    // The entries are matched by position: history, split, speed, transport, delete, tool. Delete
    // is the one that returns a value, telling whether the key was used.
    EditorToolKeys::Actions actions()
    {
        return {
            [this](bool redo) { calls.append(redo ? QStringLiteral("redo") : QStringLiteral("undo")); },
            [this] { calls.append(QStringLiteral("split")); },
            [this] { calls.append(QStringLiteral("retime")); },
            [this](const EditorTransportCommand& command) { calls.append(describe(command)); },
            [this] {
                calls.append(QStringLiteral("delete"));
                // With false the handler lets the key go on to the focused widget.
                return deleteUses;
            },
            [this](EditorTool tool) { calls.append(rawValue(tool)); },
        };
    }

    KeyTestWindow window;
    EditorToolKeys* keys = nullptr;
    QStringList calls;
    // Read at the time of the call, so a test can change it after the handler has been set up.
    bool deleteUses = true;
};

// The action called, or empty when none is and the key reaches the focused area.
using ActionRow = EditorKeyRows::KeyRow<const char*>;

// Joins the fixture with the table row, so each row runs with a new window and an empty list of
// calls.
class EditorToolKeysRuleTest : public EditorToolKeysTest, public ::testing::WithParamInterface<ActionRow> {};

TEST_P(EditorToolKeysRuleTest, ActsAndSwallowsOrPassesOn)
{
    const ActionRow row = GetParam();
    KeyTestWindow::press(row.key, row.modifiers);
    const QString call = QString::fromUtf8(row.expected);
    if (call.isEmpty()) {
        EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
        // Comparing the whole list also proves that the key arrived exactly once.
        EXPECT_EQ(window.area->received, QList<int>{row.key});
    } else {
        EXPECT_EQ(calls, QStringList{call});
        EXPECT_TRUE(window.area->received.isEmpty());
    }
}

using namespace EditorKeyRows;

// Modifiers are part of the rule: T acts with Shift and not alone, J alone and not with Shift, and
// Ctrl+Z stops being undo once Alt or Meta is added. With Left, Shift changes the amount instead,
// giving -10. The keypad flag on Right is ignored, giving "step 1".
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorToolKeysRuleTest,
    ::testing::Values(
        // Tools.
        ActionRow{Qt::Key_R, none, "Speed"}, ActionRow{Qt::Key_A, none, "Select"}, ActionRow{Qt::Key_B, none, "Blade"},
        ActionRow{Qt::Key_H, none, "Hand"}, ActionRow{Qt::Key_T, shift, "Transform"}, ActionRow{Qt::Key_T, none, ""},
        ActionRow{Qt::Key_A, ctrl, ""},
        // Transport.
        ActionRow{Qt::Key_Space, none, "toggle 0"}, ActionRow{Qt::Key_J, none, "shuttle -1"},
        ActionRow{Qt::Key_K, none, "pause 0"}, ActionRow{Qt::Key_L, none, "shuttle 1"},
        ActionRow{Qt::Key_Right, keypad, "step 1"}, ActionRow{Qt::Key_Left, shift, "step -10"},
        ActionRow{Qt::Key_Down, none, "cut 1"}, ActionRow{Qt::Key_Home, none, "edge -1"},
        ActionRow{Qt::Key_J, shift, ""}, ActionRow{Qt::Key_Space, shift, ""},
        // History, split and speed.
        ActionRow{Qt::Key_Z, ctrl, "undo"}, ActionRow{Qt::Key_Z, ctrl | shift, "redo"}, ActionRow{Qt::Key_Z, ctrl | meta, ""},
        ActionRow{Qt::Key_Z, ctrl | alt, ""}, ActionRow{Qt::Key_Z, none, ""}, ActionRow{Qt::Key_R, ctrl, "retime"},
        ActionRow{Qt::Key_R, ctrl | shift, ""}, ActionRow{Qt::Key_R, ctrl | alt, ""}, ActionRow{Qt::Key_B, ctrl, "split"},
        ActionRow{Qt::Key_B, ctrl | shift, ""}, ActionRow{Qt::Key_B, ctrl | alt, ""},
        // Delete: the keypad flag (forward delete on some keyboards) does not count.
        ActionRow{Qt::Key_Backspace, none, "delete"}, ActionRow{Qt::Key_Delete, keypad, "delete"},
        ActionRow{Qt::Key_Delete, shift, ""}, ActionRow{Qt::Key_Backspace, ctrl, ""}, ActionRow{Qt::Key_Delete, alt, ""}));

TEST_F(EditorToolKeysTest, UnusedDeletePassesOnOnce)
{
    deleteUses = false;
    // The press goes from the area on to the window without asking again.
    KeyTestWindow::press(Qt::Key_Delete);
    // An unused key event travels from the area to its parent window, so the handler can meet the
    // same press twice. Delete must be asked just once for it.
    EXPECT_EQ(calls, QStringList{QStringLiteral("delete")});
    EXPECT_EQ(window.area->received, QList<int>{Qt::Key_Delete});
    KeyTestWindow::press(Qt::Key_Backspace);
    // A new press is asked about again, so what is remembered about the first one must not silence
    // the next.
    EXPECT_EQ(calls, QStringList({QStringLiteral("delete"), QStringLiteral("delete")}));
}

TEST_F(EditorToolKeysTest, PressesSentToTheWindowAct)
{
    // The area holds the focus; a press delivered to the window itself still counts.
    QTest::keyClick(&window, Qt::Key_L);
    // The second press checks that the modifiers are kept on this path too.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(calls, QStringList({QStringLiteral("shuttle 1"), QStringLiteral("redo")}));
}

TEST_F(EditorToolKeysTest, TypingReachesNoAction)
{
    window.lineEdit->setFocus();
    // The text is made of tool and transport keys, with Space among them.
    QTest::keyClicks(window.lineEdit, QStringLiteral("rabh jkl"));
    QTest::keyClick(window.lineEdit, Qt::Key_T, Qt::ShiftModifier);
    // Shift+T typed a capital T and Backspace removes it, so the text is the same as before, and
    // neither key selected a tool or deleted anything.
    QTest::keyClick(window.lineEdit, Qt::Key_Backspace);
    EXPECT_EQ(window.lineEdit->text(), QStringLiteral("rabh jkl"));
    // A spin box, a multi-line field and an editable combo box are typed into as well, so even
    // undo belongs to them.
    for (QWidget* input : std::initializer_list<QWidget*>{window.spinBox, window.plainText, window.editableCombo}) {
        input->setFocus();
        KeyTestWindow::press(Qt::Key_Z, Qt::ControlModifier);
        KeyTestWindow::press(Qt::Key_R);
    }
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
    // The letter arrived in the field, so it was passed on and not just kept from the editor.
    EXPECT_EQ(window.plainText->toPlainText(), QStringLiteral("r"));

    // A combo box that takes no typing is no text input: the keys with Ctrl still reach the editor.
    window.fixedCombo->setFocus();
    KeyTestWindow::press(Qt::Key_R, Qt::ControlModifier);
    // The list was empty up to here, so this single entry comes from the combo box.
    EXPECT_EQ(calls, QStringList{QStringLiteral("retime")});
    saveScreen(window);
}

// The single keys go to a focused button or picker: Space presses the button, letters stay with
// the control; the keys with Ctrl still reach the editor.
TEST_F(EditorToolKeysTest, AFocusedButtonOrPickerTakesTheSingleKeys)
{
    window.button->setFocus();
    ASSERT_TRUE(window.button->hasFocus());
    for (const int key : {Qt::Key_A, Qt::Key_B, Qt::Key_R, Qt::Key_J, Qt::Key_Home, Qt::Key_Delete})
        KeyTestWindow::press(key);
    KeyTestWindow::press(Qt::Key_T, Qt::ShiftModifier);
    // None of the keys may have moved the focus, or the Space below would test another widget.
    ASSERT_TRUE(window.button->hasFocus());
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
    KeyTestWindow::press(Qt::Key_Space);
    // Space clicks the button and does not toggle playback.
    EXPECT_EQ(window.pressed, 1);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
    KeyTestWindow::press(Qt::Key_Z, Qt::ControlModifier);
    KeyTestWindow::press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList({QStringLiteral("undo"), QStringLiteral("split")}));

    calls.clear();
    window.fixedCombo->setFocus();
    KeyTestWindow::press(Qt::Key_R);
    KeyTestWindow::press(Qt::Key_Space);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
    // Space opens the list of a combo box that takes no typing. It is closed and the window made
    // active again, so that the next keys do not go to the popup.
    window.fixedCombo->hidePopup();
    QApplication::setActiveWindow(&window);

    // Back on the area, the same keys act again.
    window.area->setFocus();
    KeyTestWindow::press(Qt::Key_Space);
    KeyTestWindow::press(Qt::Key_B);
    EXPECT_EQ(calls, QStringList({QStringLiteral("toggle 0"), QStringLiteral("Blade")}));
    // Still 1: the last Space went to playback and not to the button.
    EXPECT_EQ(window.pressed, 1);
}

TEST_F(EditorToolKeysTest, AFocusedSliderOrPickerKeepsTheKeysThatMoveIt)
{
    window.slider->setFocus();
    KeyTestWindow::press(Qt::Key_Right);
    KeyTestWindow::press(Qt::Key_End);
    // End moves the slider to its maximum, so the key was not taken as a jump along the timeline.
    EXPECT_EQ(window.slider->value(), 10);
    window.fixedCombo->setFocus();
    KeyTestWindow::press(Qt::Key_Down);
    // Down picks the next entry instead of going to the next cut.
    EXPECT_EQ(window.fixedCombo->currentIndex(), 1);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();

    // Other keys still reach the editor.
    window.slider->setFocus();
    // A slider has no use for Space, so here it toggles playback, unlike on a button.
    KeyTestWindow::press(Qt::Key_Space);
    KeyTestWindow::press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList({QStringLiteral("toggle 0"), QStringLiteral("undo")}));
}

TEST_F(EditorToolKeysTest, ModalDialogStopsTheKeys)
{
    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    // The rest has meaning only while the dialog really blocks the window, so the test stops here
    // otherwise.
    ASSERT_EQ(QApplication::activeModalWidget(), &sheet);
    // Even with the editor's window active and its area focused.
    QApplication::setActiveWindow(&window);
    window.area->setFocus();
    KeyTestWindow::press(Qt::Key_R);
    KeyTestWindow::press(Qt::Key_Space);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();

    sheet.close();
    QApplication::setActiveWindow(&window);
    window.area->setFocus();
    KeyTestWindow::press(Qt::Key_R);
    // A single entry: the keys pressed during the dialog were dropped, not held back until it
    // closed.
    EXPECT_EQ(calls, QStringList{QStringLiteral("Speed")});
}

TEST_F(EditorToolKeysTest, TakesTheKeyBeforeWindowShortcuts)
{
    QAction undoItem(QStringLiteral("Undo"), &window);
    undoItem.setShortcut(QKeySequence::Undo);
    // The window now has its own Ctrl+Z. Qt offers a key to the focused widget before it runs a
    // shortcut, and the handler has to claim it by then.
    window.addAction(&undoItem);
    int triggered = 0;
    QObject::connect(&undoItem, &QAction::triggered, [&triggered] { ++triggered; });
    KeyTestWindow::press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{QStringLiteral("undo")});
    // If both ran, one press would undo two steps.
    EXPECT_EQ(triggered, 0);
}

TEST_F(EditorToolKeysTest, ActiveOnlyWhileShownInAWindow)
{
    EXPECT_TRUE(keys->isInstalled());

    // The new actions replace the old.
    QStringList replaced;
    EditorToolKeys::Actions other;
    // Just the tool action is filled in, which is enough because H is the one key pressed with
    // these actions.
    other.select = [&replaced](EditorTool tool) { replaced.append(rawValue(tool)); };
    keys->setActions(other);
    KeyTestWindow::press(Qt::Key_H);
    EXPECT_EQ(replaced, QStringList{QStringLiteral("Hand")});
    EXPECT_TRUE(calls.isEmpty());

    // Taken out of the window, the area no longer listens; freed with it, nothing is left behind.
    window.area->setParent(nullptr);
    EXPECT_FALSE(keys->isInstalled());
    // Without a parent the area is no longer deleted by the window, so the test does it. `keys`
    // must not be used after this.
    delete window.area;
    // Clearing the pointer keeps the window from holding the address of a deleted widget.
    window.area = nullptr;
    window.other->setFocus();
    KeyTestWindow::press(Qt::Key_H);
    EXPECT_EQ(replaced, QStringList{QStringLiteral("Hand")});
    // With the handler gone, H reaches the other widget as an ordinary key.
    EXPECT_EQ(window.other->received, QList<int>{Qt::Key_H});

    // Hiding the window removes the monitor; showing it installs it again.
    auto* second = new EditorToolKeys(window.other);
    // The window is already shown, so the handler is installed at once and does not wait for the
    // next show.
    EXPECT_TRUE(second->isInstalled());
    window.hide();
    EXPECT_FALSE(second->isInstalled());
    window.show();
    EXPECT_TRUE(second->isInstalled());
}

} // namespace
