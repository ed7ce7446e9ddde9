/*
 * Checks which attribute and zoom keys act in the timeline and which go on to the focused widget.
 * The fixture's callbacks record a word for each action, while the window's area records the keys
 * that reach it, so a press can be followed either way. Mouse presses decide whether the timeline
 * counts as focused, which is separate from keyboard focus: zoom and visibility need it, while
 * copy, paste, duplicate and attributes do not.
 */
#include "timeline/ui/EditorAttributeKeys.h"

#include "KeyTestWindow.h"

#include <QDialog>

namespace {

class EditorAttributeKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callbacks are matched by position, so their order must follow that of the actions
        // struct.
        keys = new EditorAttributeKeys(window.area, {
                                                        [this] { calls.append(QStringLiteral("copy")); },
                                                        [this] { calls.append(QStringLiteral("paste")); },
                                                        [this] { calls.append(QStringLiteral("duplicate")); },
                                                        [this] { calls.append(QStringLiteral("attributes")); },
                                                        [this] { calls.append(QStringLiteral("visibility")); },
                                                        [this](int step) { calls.append(QStringLiteral("zoom %1").arg(step)); },
                                                    });
        window.open();
    }

    // Presses every attribute key once, then clears what it recorded.
    QStringList pressAll()
    {
        calls.clear();
        // The area's list keeps growing during a test. Remembering its length lets `passed` hold
        // the keys of this round alone.
        const int before = window.area->received.size();
        KeyTestWindow::press(Qt::Key_Minus, Qt::ControlModifier);
        KeyTestWindow::press(Qt::Key_Equal, Qt::ControlModifier);
        KeyTestWindow::press(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        KeyTestWindow::press(Qt::Key_V);
        KeyTestWindow::press(Qt::Key_C, Qt::ControlModifier);
        KeyTestWindow::press(Qt::Key_V, Qt::ControlModifier);
        KeyTestWindow::press(Qt::Key_D, Qt::ControlModifier);
        KeyTestWindow::press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        passed = window.area->received.mid(before);
        // Returns the recorded calls and leaves the list empty in one step.
        return std::exchange(calls, {});
    }

    KeyTestWindow window;
    EditorAttributeKeys* keys = nullptr;
    QStringList calls;
    QList<int> passed;
};

TEST_F(EditorAttributeKeysTest, ZoomAndVisibilityOnlyAfterAPressInsideTheTimeline)
{
    const QStringList always{QStringLiteral("copy"), QStringLiteral("paste"), QStringLiteral("duplicate"),
                             QStringLiteral("attributes")};
    // The area already has the keyboard focus here, as the keys passed to it below show, but no
    // mouse press has focused the timeline yet.
    ASSERT_FALSE(keys->timelineFocused());
    EXPECT_EQ(pressAll(), always);
    // Unused keys are not swallowed: they arrive in the order pressed. The combinations that acted
    // are absent.
    EXPECT_EQ(passed, (QList<int>{Qt::Key_Minus, Qt::Key_Equal, Qt::Key_Plus, Qt::Key_V}));

    QTest::mouseClick(window.area, Qt::LeftButton);
    ASSERT_TRUE(keys->timelineFocused());
    // Equal and Plus both zoom in, so the plus key works with or without Shift.
    EXPECT_EQ(pressAll(), QStringList({QStringLiteral("zoom -1"), QStringLiteral("zoom 1"), QStringLiteral("zoom 1"),
                                       QStringLiteral("visibility")})
                              + always);
    EXPECT_TRUE(passed.isEmpty());

    // A press elsewhere in the window, of either button, unfocuses it; one inside focuses it again.
    QTest::mouseClick(window.other, Qt::RightButton);
    EXPECT_FALSE(keys->timelineFocused());
    EXPECT_EQ(pressAll(), always);
    // One pixel inside the right edge still counts as inside the timeline.
    QTest::mouseClick(window.area, Qt::RightButton, {}, QPoint(window.area->width() - 1, 1));
    EXPECT_TRUE(keys->timelineFocused());
}

TEST_F(EditorAttributeKeysTest, HeldVisibilityKeyTogglesOnce)
{
    QTest::mouseClick(window.area, Qt::LeftButton);
    KeyTestWindow::press(Qt::Key_V);
    KeyTestWindow::repeat(Qt::Key_V, QStringLiteral("v"));
    KeyTestWindow::repeat(Qt::Key_V, QStringLiteral("v"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("visibility")});
    // The repeats are swallowed without acting. Passing them on would send stray keys to the area.
    EXPECT_TRUE(window.area->received.isEmpty());
}

TEST_F(EditorAttributeKeysTest, TypingAndSheetsReachNoAction)
{
    QTest::mouseClick(window.area, Qt::LeftButton);
    // A click into a text field leaves the timeline; its keys go to the field.
    QTest::mouseClick(window.lineEdit, Qt::LeftButton);
    window.lineEdit->setFocus();
    QTest::keyClicks(window.lineEdit, QStringLiteral("vv"));
    QTest::keyClick(window.lineEdit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window.lineEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
    EXPECT_EQ(window.lineEdit->text(), QStringLiteral("vv"));

    // This gives the timeline its focus back, so the dialog alone can be the reason that nothing
    // acts below.
    QTest::mouseClick(window.area, Qt::LeftButton);
    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    // Showing the dialog may move the activation. The editor's window is made active again so that
    // the presses are really sent there.
    QApplication::setActiveWindow(&window);
    window.area->setFocus();
    EXPECT_TRUE(pressAll().isEmpty());
}

} // namespace
