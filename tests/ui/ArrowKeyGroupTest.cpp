#include "ui/ArrowKeyGroup.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A field, a toolbar of four buttons with a slider among them, and a field after it.
class ArrowKeyGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* row = new QHBoxLayout(&window);
        before = new QLineEdit(&window);
        row->addWidget(before);
        for (const char* name : {"Undo", "Redo", "", "Cut", "Paste"}) {
            if (!*name) {
                // A slider among the buttons, not of the group: it steers with the arrows.
                slider = new QSlider(Qt::Horizontal, &window);
                row->addWidget(slider);
                continue;
            }
            auto* button = new QToolButton(&window);
            button->setText(QString::fromLatin1(name));
            button->setFocusPolicy(Qt::StrongFocus);
            buttons.append(button);
            row->addWidget(button);
        }
        after = new QLineEdit(&window);
        row->addWidget(after);
        group = ArrowKeyGroup::make({buttons[0], buttons[1], buttons[2], buttons[3]});
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        ASSERT_TRUE(waitUntil([this] { return before->hasFocus(); }));
    }

    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    static QString focused()
    {
        QWidget* focus = QApplication::focusWidget();
        if (auto* button = qobject_cast<QToolButton*>(focus))
            return button->text();
        return focus ? focus->metaObject()->className() : QString();
    }

    QWidget window;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
    QSlider* slider = nullptr;
    QList<QToolButton*> buttons;
    ArrowKeyGroup* group = nullptr;
};

TEST_F(ArrowKeyGroupTest, MembersTakeTheFocusFromTheKeyboardOnly)
{
    for (QWidget* member : group->members()) {
        EXPECT_EQ(member->focusPolicy(), Qt::TabFocus);
        EXPECT_EQ(ArrowKeyGroup::of(member), group);
    }
    EXPECT_EQ(ArrowKeyGroup::of(before), nullptr);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_TRUE(before->hasFocus());
}

// Each row: the keys pressed from the first button and where the focus ends.
struct KeyWalk {
    const char* name;
    QList<std::pair<int, Qt::KeyboardModifiers>> keys;
    const char* focused;
};

class ArrowKeyGroupWalk : public ArrowKeyGroupTest, public ::testing::WithParamInterface<KeyWalk> {};

TEST_P(ArrowKeyGroupWalk, MovesWithinOrLeaves)
{
    buttons[2]->setEnabled(false);
    buttons[0]->setFocus(Qt::TabFocusReason);
    for (const auto& [key, modifiers] : GetParam().keys)
        press(key, modifiers);
    EXPECT_EQ(focused(), QString::fromLatin1(GetParam().focused));
}

const Qt::KeyboardModifiers none = Qt::NoModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, ArrowKeyGroupWalk,
    ::testing::Values(
        // The slider and the disabled button are skipped; the ends wrap.
        KeyWalk{"right", {{Qt::Key_Right, none}}, "Redo"},
        KeyWalk{"rightTwice", {{Qt::Key_Right, none}, {Qt::Key_Right, none}}, "Paste"},
        KeyWalk{"wrapsForward", {{Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}}, "Undo"},
        KeyWalk{"wrapsBack", {{Qt::Key_Left, none}}, "Paste"},
        KeyWalk{"down", {{Qt::Key_Down, none}}, "Redo"},
        KeyWalk{"end", {{Qt::Key_End, none}}, "Paste"},
        KeyWalk{"home", {{Qt::Key_End, none}, {Qt::Key_Home, none}}, "Undo"},
        // Tab leaves for the first control outside the group: the slider, a stop of its own.
        KeyWalk{"tab", {{Qt::Key_Tab, none}}, "QSlider"},
        KeyWalk{"tabTwice", {{Qt::Key_Tab, none}, {Qt::Key_Tab, none}}, "Paste"},
        KeyWalk{"tabOut", {{Qt::Key_End, none}, {Qt::Key_Tab, none}}, "QLineEdit"},
        KeyWalk{"backtab", {{Qt::Key_Right, none}, {Qt::Key_Backtab, Qt::ShiftModifier}}, "QLineEdit"}),
    [](const ::testing::TestParamInfo<KeyWalk>& info) { return std::string(info.param.name); });

TEST_F(ArrowKeyGroupTest, TheSliderKeepsItsArrowsAndTheFocusComesBack)
{
    slider->setFocus(Qt::TabFocusReason);
    const int value = slider->value();
    press(Qt::Key_Right);
    EXPECT_TRUE(slider->hasFocus());
    EXPECT_EQ(slider->value(), value + slider->singleStep());

    // After Tab passed the group, every member is a stop for the arrows again.
    buttons[0]->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    for (QWidget* member : group->members())
        EXPECT_EQ(member->focusPolicy(), Qt::TabFocus);
    saveScreen(window);

    // A member that goes leaves the group.
    delete buttons.takeLast();
    EXPECT_EQ(group->members().size(), 3);
}

} // namespace
