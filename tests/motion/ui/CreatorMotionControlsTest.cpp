/*
 * Tests the scale and rotation rows of the motion controls and the strip that shows keys along
 * time. Both views are driven by real key and mouse events, and they answer through callbacks that
 * the fixtures record in lists and counters. For the controls, the preview supplies the pose, the
 * view shows it, and an edit comes back as a whole new pose while the preview stays as it was. For
 * the strip, a horizontal position becomes a time on the frame grid. Each fixture shows its widget
 * and waits for it to be exposed before a test checks it or sends events.
 */
#include "motion/ui/CreatorMotionControls.h"
#include "motion/ui/CreatorMotionKeyStrip.h"

#include "model/CreatorMotionPreview.h"
#include "ui/DoubleSlider.h"

#include "support/ScreenGrab.h"

#include <QLabel>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Component = CreatorMotionControls::Component;

// Asks the style where it draws the handle, since its size and place vary by style. The option is
// filled by hand from the slider's public values because QSlider keeps its own filling method
// protected. The result holds for the current position, so call it again after the slider moves.
QPoint handleCentre(DoubleSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

class CreatorMotionControlsTest : public ::testing::Test {
protected:
    // Each test calls this itself, after setting the first pose, so that it can choose its limits
    // and maps. Empty maps leave the pose as it is.
    void make(std::optional<CreatorMotionLimits> limits = std::nullopt, CreatorMotionControls::PoseMap display = {},
              CreatorMotionControls::PoseMap input = {})
    {
        // The callbacks write straight into the fixture: each edited pose is appended in order,
        // and the start and end of an edit are counted apart.
        controls = std::make_unique<CreatorMotionControls>(
            &preview, limits, [this](const CreatorMotionPose& pose) { changes.append(pose); },
            [this](bool editing) { editing ? ++presses : ++releases; }, display, input);
        controls->resize(360, controls->sizeHint().height());
        controls->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controls.get()));
    }

    // Declared before the controls, so it is destroyed after them and the pointer they were given
    // stays valid for their whole life.
    CreatorMotionPreview preview;
    std::unique_ptr<CreatorMotionControls> controls;
    QList<CreatorMotionPose> changes;
    int presses = 0;
    int releases = 0;
};

// Slider and label treat an out-of-range value differently. At 200° the slider stops at its last
// step, which stands for 180, while the label keeps the true number.
TEST_F(CreatorMotionControlsTest, RowsSpanTheirDefaultsAndShowValuesUnclamped)
{
    preview.setPose(CreatorMotionPose(0.2, -0.1, 1.5, 200));
    make();
    DoubleSlider* scale = controls->slider(Component::scale);
    DoubleSlider* rotation = controls->slider(Component::rotation);
    EXPECT_EQ(controls->findChildren<QLabel*>().first()->text(), QStringLiteral("Scale"));
    EXPECT_DOUBLE_EQ(scale->minimumValue(), 0.1);
    EXPECT_DOUBLE_EQ(scale->maximumValue(), 5);
    EXPECT_DOUBLE_EQ(rotation->minimumValue(), -180);
    EXPECT_DOUBLE_EQ(rotation->maximumValue(), 180);
    EXPECT_EQ(rotation->value(), DoubleSlider::steps) << "200° stands the slider at its end";
    EXPECT_EQ(controls->valueLabel(Component::rotation)->text(), QStringLiteral("200.00"));
    EXPECT_EQ(controls->valueLabel(Component::scale)->text(), QStringLiteral("1.50"));
    EXPECT_EQ(controls->valueLabel(Component::scale)->width(), 48);
    EXPECT_TRUE(controls->valueLabel(Component::scale)->alignment() & Qt::AlignRight);
    saveScreen(*controls);

    // Poses set from code move the sliders and write nothing.
    preview.setPose(CreatorMotionPose(0.2, -0.1, 2, -90));
    EXPECT_EQ(controls->valueLabel(Component::rotation)->text(), QStringLiteral("-90.00"));
    // -90 is a quarter of the way from -180 to 180, so it falls on a whole slider step and reads
    // back exactly.
    EXPECT_DOUBLE_EQ(rotation->doubleValue(), -90);
    EXPECT_TRUE(changes.isEmpty());
    // Both counters can just grow, so a sum of zero proves that each is zero.
    EXPECT_EQ(presses + releases, 0);
}

// Equal ends, here 1.25 and 1.25, leave nothing to slide, so a fixed text takes the slider's
// place. The rotation row has a real range and keeps its slider.
TEST_F(CreatorMotionControlsTest, CollapsedRangeShowsFixedTextAndStillTheValue)
{
    preview.setPose(CreatorMotionPose(0, 0, 1.25, 0));
    make(CreatorMotionLimits{.scale = {1.25, 1.25}, .rotation = {-45, 45}});
    EXPECT_FALSE(controls->slider(Component::scale)->isVisible());
    EXPECT_TRUE(controls->fixedLabel(Component::scale)->isVisible());
    EXPECT_EQ(controls->fixedLabel(Component::scale)->text(), QStringLiteral("Fixed by linked limits"));
    EXPECT_EQ(controls->valueLabel(Component::scale)->text(), QStringLiteral("1.25"));
    EXPECT_TRUE(controls->slider(Component::rotation)->isVisible());
    EXPECT_DOUBLE_EQ(controls->slider(Component::rotation)->maximumValue(), 45);
    saveScreen(*controls);

    // New limits at another playhead update the rows in place.
    DoubleSlider* before = controls->slider(Component::scale);
    controls->setLimits(std::nullopt);
    // The same pointer proves that the row was kept and not rebuilt, so a focus or a drag on it
    // need not be lost when limits change.
    EXPECT_EQ(controls->slider(Component::scale), before);
    EXPECT_TRUE(controls->slider(Component::scale)->isVisible());
    EXPECT_FALSE(controls->fixedLabel(Component::scale)->isVisible());
    EXPECT_TRUE(changes.isEmpty());
}

// An edit starts from the shown pose and replaces one component, so x, y and scale must come back
// untouched.
TEST_F(CreatorMotionControlsTest, MovingRotationHandsTheShownPoseWithTheNewAngle)
{
    preview.setPose(CreatorMotionPose(0.3, -0.2, 1.4, 9));
    make();
    DoubleSlider* rotation = controls->slider(Component::rotation);
    rotation->setFocus();
    // 9° is position 5,250; a page up adds 1,000: 45°.
    QTest::keyClick(rotation, Qt::Key_PageUp);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], CreatorMotionPose(0.3, -0.2, 1.4, 45));
    EXPECT_TRUE(preview.pose() == CreatorMotionPose(0.3, -0.2, 1.4, 9)) << "the view never writes the preview";

    // A press and a release on the handle are each reported once.
    const QPoint handle = handleCentre(rotation);
    // The handle is located after the key press, as that press may have moved it.
    QTest::mousePress(rotation, Qt::LeftButton, {}, handle);
    QTest::mouseMove(rotation, handle + QPoint(6, 0));
    QTest::mouseMove(rotation, handle + QPoint(12, 0));
    QTest::mouseRelease(rotation, Qt::LeftButton, {}, handle + QPoint(12, 0));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    // The first change came from the page up, so a second one must come from the drag. The exact
    // count and angle depend on the handle size of the style, hence the loose bounds.
    EXPECT_GE(changes.size(), 2) << "the drag moves the angle";
    EXPECT_GT(changes.last().rotation, 45);
    EXPECT_EQ(changes.last().scale, 1.4);
}

// The display map runs on the way to the rows and the input map on the way back. The stored scale
// 1 is shown as 2, the End key makes the shown pose (0, 0, 2, 180), and halving the scale gives
// (0, 0, 1, 180). Without the input map the change would carry scale 2.
TEST_F(CreatorMotionControlsTest, DisplayAndInputMapsFrameTheEditedPose)
{
    preview.setPose(CreatorMotionPose(0, 0, 1, 0));
    make(std::nullopt, [](const CreatorMotionPose& pose) { return CreatorMotionPose(pose.x, pose.y, pose.scale * 2, pose.rotation); },
         [](const CreatorMotionPose& pose) { return CreatorMotionPose(pose.x, pose.y, pose.scale / 2, pose.rotation); });
    EXPECT_EQ(controls->valueLabel(Component::scale)->text(), QStringLiteral("2.00"));
    DoubleSlider* rotation = controls->slider(Component::rotation);
    rotation->setFocus();
    QTest::keyClick(rotation, Qt::Key_End);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], CreatorMotionPose(0, 0, 1, 180));
}

// A strip 320 wide over 0…3 s at 30 fps: each point of the usable 300 is 0.01 s.
class CreatorMotionKeyStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fractions are parts of the 3 s range: 0.34 is 1.02 s, between two frames, and 1.1 lies
        // past the end on purpose.
        strip = std::make_unique<CreatorMotionKeyStrip>(
            QList<TitleMotionKeyframe>{{0, 0, 0, 1, 0}, {0.34, 0.1, 0, 1, 0}, {0.8, 0, 0, 1.2, 0}, {1.1, 0, 0, 1, 0}},
            CreatorMotionKeyStrip::Range{0, 3}, 1.5, 30, [this](double time) { seeks.append(time); });
        strip->resize(320, 80);
        strip->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.get()));
    }

    std::unique_ptr<CreatorMotionKeyStrip> strip;
    QList<double> seeks;
};

TEST_F(CreatorMotionKeyStripTest, DrawsKeysAndPlayheadWhereTheGeometryPutsThem)
{
    // The strip was resized to 80 high but keeps its own height of 66.
    EXPECT_EQ(strip->height(), 66);
    EXPECT_EQ(strip->accessibleName(), QStringLiteral("Animation timeline; drag to scrub motion points"));
    EXPECT_EQ(strip->playheadRect(), QRectF(159, 0, 2, 44));
    // Each diamond reaches half a diagonal of 5 pt around (10 + 300·f, 30); the one past the end too.
    const QRectF marks = strip->marks().boundingRect();
    EXPECT_NEAR(marks.left(), 10 - 2.5 * M_SQRT2, 1e-9);
    EXPECT_NEAR(marks.right(), 340 + 2.5 * M_SQRT2, 1e-9);
    EXPECT_NEAR(marks.center().y(), 30, 1e-9);
    saveScreen(*strip);

    // The playhead is held to the usable width, from 10 to 310, unlike the keys, which may be
    // drawn beyond it.
    strip->setPosition(-4);
    EXPECT_EQ(strip->playheadRect().center().x(), 10) << "before the span: the leading margin";
    strip->setPosition(10);
    EXPECT_EQ(strip->playheadRect().center().x(), 310);
    strip->setKeys({});
    EXPECT_TRUE(strip->marks().isEmpty());
    saveScreen(*strip, QStringLiteral("empty"));
}

TEST_F(CreatorMotionKeyStripTest, PressAndEveryMoveScrubOnTheFrameGrid)
{
    // x 112 is 102 past the margin, so 1.02 s, and 1.02 · 30 = 30.6 rounds to frame 31. The moves
    // to 5 and 400 pass the ends and give 0 and 3. The release adds no seek of its own, hence
    // three.
    QTest::mousePress(strip.get(), Qt::LeftButton, {}, QPoint(112, 30));
    QTest::mouseMove(strip.get(), QPoint(5, 30));
    QTest::mouseMove(strip.get(), QPoint(400, 30));
    QTest::mouseRelease(strip.get(), Qt::LeftButton, {}, QPoint(400, 30));
    ASSERT_EQ(seeks.size(), 3);
    EXPECT_DOUBLE_EQ(seeks[0], 31.0 / 30) << "1.02 s is frame 31, though a key lies at 1.02 s";
    EXPECT_DOUBLE_EQ(seeks[1], 0);
    EXPECT_DOUBLE_EQ(seeks[2], 3);

    seeks.clear();
    strip->setFps(0);
    QTest::mouseClick(strip.get(), Qt::LeftButton, {}, QPoint(112, 30));
    EXPECT_EQ(seeks, QList<double>{1}) << "fps 0 scrubs whole seconds";

    seeks.clear();
    strip->setEnabled(false);
    QTest::mouseClick(strip.get(), Qt::LeftButton, {}, QPoint(112, 30));
    EXPECT_TRUE(seeks.isEmpty());
}

} // namespace
