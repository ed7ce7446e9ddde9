/*
 * Drives the keyframe editor with real clicks and key presses and checks what reaches the framing.
 * The editor works on a ReframeKeyframeEditorState, which is bound to the fixture's VideoFraming
 * and reports seeks through a callback. Keys are stored in source seconds, while the time field
 * and the strip show seconds from the start of the clip and seeks use timeline seconds. With the
 * clip used here a key at source time s shows as (s - 2) / 2 and seeks to 20 plus that value.
 */
#include "reframe/ui/ReframeKeyframeEditor.h"

#include "reframe/ReframeKeyframeEditorState.h"

#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

ReframeKeyframe keyAt(double time, double x = 0.5)
{
    ReframeKeyframe key;
    key.id = QUuid::createUuid();
    key.time = time;
    key.x = x;
    key.y = 0.5;
    return key;
}

// A clip from 2 s to 10 s of its source at double speed, at 20 s on the timeline.
VideoClip clip()
{
    // The 8 s of source last 4 s at double speed, so the clip covers 20 s to 24 s on the timeline.
    VideoClip c;
    c.inPoint = 2;
    c.outPoint = 10;
    c.speed = 2;
    c.position = 20;
    c.sourceDuration = 12;
    return c;
}

class ReframeKeyframeEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key at 1 s lies before the clip's in point of 2 s, so the strip lists the other
        // three: row 0 is the key at 3 s, row 1 at 6 s and row 2 at 9 s.
        framing.reframeKeys = QList<ReframeKeyframe>{keyAt(1), keyAt(3, 0.2), keyAt(6, 0.8), keyAt(9)};
        framing.reframeEnabled = true;
        state = std::make_unique<ReframeKeyframeEditorState>(
            bindTo(framing), clip(), [this](double time) { seeks.append(time); }, uuids);
        editor = std::make_unique<ReframeKeyframeEditor>(*state);
        editor->resize(320, editor->sizeHint().height());
        editor->show();
        // The group starts collapsed, and widgets inside it could be neither seen nor clicked
        // until it is expanded.
        editor->group()->setExpanded(true);
        QVERIFY_EXPECT(QTest::qWaitForWindowExposed(editor.get()));
    }

    // Clicks the strip's entry at `row`.
    void clickKey(int row)
    {
        QListView* strip = editor->strip();
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the list itself.
        const QRect rect = strip->visualRect(strip->model()->index(row, 0));
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, rect.center());
    }

    static void QVERIFY_EXPECT(bool ok) { EXPECT_TRUE(ok); }

    // Members are destroyed in reverse order, so the editor goes before the state it uses, and the
    // state before the framing it is bound to.
    VideoFraming framing;
    QList<double> seeks;
    SequentialUuidSource uuids;
    std::unique_ptr<ReframeKeyframeEditorState> state;
    std::unique_ptr<ReframeKeyframeEditor> editor;
};

} // namespace

TEST_F(ReframeKeyframeEditorTest, ShowsTheCountAndHidesTheFieldsWithoutASelection)
{
    EXPECT_EQ(editor->group()->header()->text(), QStringLiteral("Framing keyframes · 3"));
    EXPECT_TRUE(editor->followSwitch()->isChecked());
    EXPECT_EQ(editor->strip()->model()->rowCount(), 3);
    EXPECT_EQ(editor->strip()->height(), 32);
    EXPECT_EQ(editor->strip()->model()->index(1, 0).data().toString(), QStringLiteral("2.00s"));
    EXPECT_FALSE(editor->keyFields()->isVisible());
    EXPECT_FALSE(editor->deleteButton()->isEnabled());
    EXPECT_TRUE(editor->addButton()->isEnabled());
    saveScreen(*editor);

    // Collapsed at first.
    ReframeKeyframeEditor fresh(*state);
    EXPECT_FALSE(fresh.group()->isExpanded());
}

TEST_F(ReframeKeyframeEditorTest, SelectingAKeySeeksAndShowsItsFields)
{
    clickKey(1);
    // Row 1 is the key at source 6 s: (6 - 2) / 2 = 2 s into the clip, which is 22 s on the
    // timeline.
    EXPECT_EQ(seeks, QList<double>{22});
    EXPECT_TRUE(editor->keyFields()->isVisible());
    EXPECT_TRUE(editor->deleteButton()->isEnabled());
    EXPECT_EQ(editor->timeField()->text(), QLocale().toString(2.0, 'f', 2));
    EXPECT_NEAR(editor->xSlider()->doubleValue(), 0.8, 1e-4);
    // The fields that appeared make the editor taller, so it is resized again before the picture
    // is taken.
    editor->resize(320, editor->sizeHint().height());
    saveScreen(*editor);
}

TEST_F(ReframeKeyframeEditorTest, TypingATimeMovesTheKeyOnReturn)
{
    clickKey(1);
    NumberField* field = editor->timeField();
    field->setFocus();
    field->selectAll();
    // Text is typed and compared in the current locale, since the decimal separator may be a
    // comma.
    QTest::keyClicks(field, QLocale().toString(1.5, 'f', 1));
    EXPECT_EQ(framing.reframeKeys->at(2).time, 6); // not yet committed
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(state->key());
    // The typed 1.5 s is clip time and becomes 2 + 1.5 × 2 = 5 s in the source.
    EXPECT_EQ(state->key()->time, 5);
    EXPECT_EQ(field->text(), QLocale().toString(1.5, 'f', 2));

    // Leaving the field commits too.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("100"));
    editor->xSlider()->setFocus();
    // A time of 100 s is held at the clip's end, source 10 s, which the field shows as 4.00. The
    // key passes the one at 9 s on the way and must stay selected.
    EXPECT_EQ(state->key()->time, 10);
    EXPECT_EQ(field->text(), QLocale().toString(4.0, 'f', 2));
}

TEST_F(ReframeKeyframeEditorTest, SlidersHoldAndFollowingWriteTheFraming)
{
    clickKey(0);
    DoubleSlider* x = editor->xSlider();
    x->setFocus();
    // End jumps to a slider's maximum, which shows the upper limits: 1 for x and 3 for zoom.
    QTest::keyClick(x, Qt::Key_End);
    EXPECT_EQ(state->key()->x, 1);
    QTest::keyClick(editor->zoomSlider(), Qt::Key_End);
    EXPECT_EQ(state->key()->zoom, 3);
    QTest::mouseClick(editor->holdSwitch(), Qt::LeftButton);
    EXPECT_TRUE(state->key()->hold);
    // The key outside the clip stays as it was.
    EXPECT_EQ(framing.reframeKeys->front().x, 0.5);

    QTest::mouseClick(editor->followSwitch(), Qt::LeftButton);
    EXPECT_EQ(framing.reframeEnabled, false);
    // Switching following off keeps all four keys, so it can be switched on again without losing
    // them.
    EXPECT_EQ(framing.reframeKeys->size(), 4);
}

TEST_F(ReframeKeyframeEditorTest, AddAndDeleteChangeTheList)
{
    state->setTimelineTime(21); // source 4 s
    QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    EXPECT_EQ(editor->group()->header()->text(), QStringLiteral("Framing keyframes · 4"));
    ASSERT_TRUE(state->key());
    // Timeline 21 s is 1 s into the clip, so the new key lands at 2 + 1 × 2 = 4 s and is selected
    // at once.
    EXPECT_EQ(state->key()->time, 4);
    EXPECT_TRUE(editor->keyFields()->isVisible());
    EXPECT_EQ(editor->timeField()->text(), QLocale().toString(1.0, 'f', 2));

    QTest::mouseClick(editor->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(editor->group()->header()->text(), QStringLiteral("Framing keyframes · 3"));
    EXPECT_FALSE(editor->keyFields()->isVisible());
    EXPECT_FALSE(editor->deleteButton()->isEnabled());
    EXPECT_EQ(framing.reframeEnabled, true);
}

TEST_F(ReframeKeyframeEditorTest, ASliderDragIsOneTouchThatEndsOnRelease)
{
    QList<bool> touches;
    // Set before the key is selected, so the single entry expected after the press also shows that
    // selecting is not a touch.
    state->setTouchHandler([&](bool touching) { touches.append(touching); });
    clickKey(1);
    DoubleSlider* y = editor->ySlider();
    // Where the handle is drawn depends on the style, so the style is asked for it. A press beside
    // the handle would not start a drag.
    QStyleOptionSlider option;
    option.initFrom(y);
    option.orientation = Qt::Horizontal;
    option.minimum = y->minimum();
    option.maximum = y->maximum();
    option.sliderPosition = y->value();
    option.sliderValue = y->value();
    const QPoint handle = y->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, y).center();
    QTest::mousePress(y, Qt::LeftButton, {}, handle);
    EXPECT_EQ(touches, QList<bool>{true});
    // A move event names no button of its own and lists the left one as held, as in a real drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(handle + QPoint(30, 0)), y->mapToGlobal(QPointF(handle + QPoint(30, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(y, &move);
    QTest::mouseRelease(y, Qt::LeftButton, {}, handle + QPoint(30, 0));
    EXPECT_EQ(touches, (QList<bool>{true, false}));
    // The drag moved the key down.
    ASSERT_TRUE(state->key());
    EXPECT_GT(state->key()->y, 0.5);
}
