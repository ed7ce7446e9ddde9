/*
 * Checks the destination and colour steps of the guided editor, and the number formats their
 * sliders and fields share. The first two tests show a whole editor over a design binding, work
 * the controls with mouse and keys, and compare the binding's value with what the widgets show.
 * Data goes both ways: a control writes to the design, and a design written from outside changes
 * the controls. The last test needs no editor and binds a single number field to a local variable
 * under German number rules.
 */
#include "GuidedViewFixture.h"

#include "guided/ui/GuidedColorControls.h"
#include "guided/ui/GuidedDestinationControls.h"
#include "guided/ui/GuidedNumber.h"
#include "guided/ui/GuidedSlider.h"

#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// Starts from one destination, adds two, edits the settings of the first and finally switches it
// off.
TEST(GuidedDestinationControls, TogglesAndOutputSettingsFollowTheDesign)
{
    GuidedViewFixture f(guidedDesign({VideoDestination::youtube}));
    f.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
    GuidedDestinationControls* step = f.view->destinationControls();
    const QList<VideoDestination> all = allCases<VideoDestination>();
    // The fixed count makes a change to the set of destinations show up here, before the loop
    // looks up a toggle for each.
    ASSERT_EQ(all.size(), 9);
    for (VideoDestination destination : all) {
        EXPECT_EQ(step->toggle(destination)->text(), rawValue(destination));
        EXPECT_EQ(step->toggle(destination)->isChecked(), destination == VideoDestination::youtube);
    }
    EXPECT_FALSE(step->outputSettings()->isExpanded());

    // Aims near the left edge, because a check box reacts over its indicator and label rather than
    // over its full width.
    const auto click = [](QCheckBox* toggle) {
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    };
    click(step->toggle(VideoDestination::snapchat));
    click(step->toggle(VideoDestination::tikTok));
    // Destinations are appended in the order of the clicks: Snapchat was switched on before
    // TikTok, so it comes first.
    EXPECT_EQ(f.binding.value().destinations, (QList<VideoDestination>{VideoDestination::youtube,
                                                                       VideoDestination::snapchat,
                                                                       VideoDestination::tikTok}));
    QTest::mouseClick(step->outputSettings()->header(), Qt::LeftButton);
    ASSERT_TRUE(step->outputSettings()->isExpanded());
    // Blocks follow the list, not the toggles.
    ASSERT_EQ(step->blocks().size(), 3);
    EXPECT_EQ(step->blocks()[1].first, VideoDestination::snapchat);
    EXPECT_EQ(step->blocks()[2].first, VideoDestination::tikTok);
    const GuidedDestinationControls::Block youtube = step->blocks()[0].second;
    EXPECT_EQ(youtube.shape->currentText(), "16:9");
    // No override exists yet, so the resolution comes from the timeline's short edge, which
    // blankDesign sets to 1080.
    EXPECT_EQ(youtube.resolution->currentText(), "1080 short edge");
    EXPECT_EQ(youtube.frameRate->currentText(), "30 fps");
    EXPECT_EQ(youtube.quality->currentText(), "High");
    QStringList shapes;
    for (int i = 0; i < youtube.shape->count(); ++i)
        shapes.append(youtube.shape->itemText(i));
    EXPECT_EQ(shapes, (QStringList{"9:16", "16:9", "1:1", "4:5", "4:3"}));
    f.view->stepsPane()->ensureWidgetVisible(step->outputSettings());
    saveLaidOut(*f.view);
    EXPECT_EQ(layoutFaults(*f.view), QStringList{});

    // Pickers write the destination's override.
    youtube.frameRate->setFocus();
    // Home and End pick the first and last entry of a focused picker, so these steps also fix
    // which choices stand at the ends: 60 frames, standard quality, 4:3 and 720.
    QTest::keyClick(youtube.frameRate, Qt::Key_End);
    EXPECT_EQ(f.binding.value().settings(VideoDestination::youtube).fps, 60);
    // The block is fetched again after each write, since a change of the design may rebuild the
    // pickers and leave the earlier pointers dangling.
    GuidedDestinationControls::Block block = step->blocks()[0].second;
    block.quality->setFocus();
    QTest::keyClick(block.quality, Qt::Key_Home);
    EXPECT_EQ(f.binding.value().settings(VideoDestination::youtube).quality, VideoQuality::standard);
    block = step->blocks()[0].second;
    block.shape->setFocus();
    QTest::keyClick(block.shape, Qt::Key_End);
    EXPECT_EQ(f.binding.value().settings(VideoDestination::youtube).aspect, VideoAspect::classic);
    block = step->blocks()[0].second;
    block.resolution->setFocus();
    QTest::keyClick(block.resolution, Qt::Key_Home);
    EXPECT_EQ(f.binding.value().settings(VideoDestination::youtube).shortEdge, 720);

    // A short edge of 2160 selects no resolution.
    VideoDesign design = f.binding.value();
    // The check looks at Snapchat, the second block, because it has no override and follows the
    // timeline. YouTube now has its own short edge of 720 and would not show the change.
    design.timelineShortEdge = 2160;
    f.binding.write(design);
    EXPECT_EQ(step->blocks()[1].second.resolution->currentIndex(), -1);

    // Switching off removes the block and keeps the override.
    click(step->toggle(VideoDestination::youtube));
    // The settings stay stored under the destination's raw value while it is off; Snapchat and
    // TikTok keep their two blocks.
    EXPECT_FALSE(f.binding.value().destinations.contains(VideoDestination::youtube));
    EXPECT_TRUE(f.binding.value().overrides.contains("YouTube"));
    EXPECT_EQ(step->blocks().size(), 2);
    // Collects the text of all labels below the step, hidden ones included, and is called on the
    // spot so that the list can be const.
    const QStringList notes = [&] {
        QStringList texts;
        for (const QLabel* label : step->findChildren<QLabel*>())
            texts.append(label->text());
        return texts;
    }();
    EXPECT_TRUE(notes.contains("Matching destinations share a preview and exported file. Edits to clips, text and "
                               "audio apply to every output."));
}

// Moves each slider to its minimum and then resets all three at once.
TEST(GuidedColorControls, SlidersReadoutsAndReset)
{
    VideoDesign design = guidedDesign();
    design.brightness = 0.25;
    GuidedViewFixture f(design);
    f.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.view.get()));
    GuidedColorControls* step = f.view->colorControls();
    // The member pointer ties a slider to the design value it edits, so one loop can check the
    // range and the write for all three.
    struct Range {
        GuidedSlider* slider;
        double minimum;
        double maximum;
        double VideoDesign::*field;
    };
    for (const Range& range : QList<Range>{{step->brightness(), -0.5, 0.5, &VideoDesign::brightness},
                                           {step->contrast(), 0.5, 2, &VideoDesign::contrast},
                                           {step->saturation(), 0, 2, &VideoDesign::saturation}}) {
        EXPECT_EQ(range.slider->slider()->minimumValue(), range.minimum);
        EXPECT_EQ(range.slider->slider()->maximumValue(), range.maximum);
        range.slider->slider()->setFocus();
        // The minimums -0.5, 0.5 and 0 differ from the neutral values 0, 1 and 1, so the reset
        // below has something to change in each field.
        QTest::keyClick(range.slider->slider(), Qt::Key_Home);
        EXPECT_EQ(f.binding.value().*range.field, range.minimum);
    }
    EXPECT_EQ(step->brightness()->readout()->text(), "-0.50");
    f.view->stepsPane()->ensureWidgetVisible(step);
    saveLaidOut(*f.view);
    QTest::mouseClick(step->resetButton(), Qt::LeftButton);
    EXPECT_EQ(f.binding.value().brightness, 0);
    EXPECT_EQ(f.binding.value().contrast, 1);
    EXPECT_EQ(f.binding.value().saturation, 1);
    // Shows that the reset also reaches the widgets: the readout follows the design from 0.50 back
    // to 1.00.
    EXPECT_EQ(step->contrast()->readout()->text(), "1.00");
}

// Follows one value through display, a rejected entry, an accepted entry and a change from
// outside.
TEST(GuidedControls, NumbersAndReadoutsFollowTheLocale)
{
    // A default-constructed QLocale takes the current default, which is put back at the end
    // because it applies to the whole process.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(GuidedSlider::readoutText(0.25), "0,25");

    // Three decimals show the difference between value and display: the field rounds 1.257 to
    // 1,26, and the stored number must not be rounded with it. The variable is declared before the
    // field bound to it, so it outlives the field.
    double stored = 1.257;
    GuidedNumber number(QStringLiteral("Timeline start (s)"), bindTo(stored));
    number.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&number));
    EXPECT_EQ(number.field()->text(), "1,26");
    EXPECT_EQ(stored, 1.257);
    // Letters leave the value and show it again.
    number.field()->setFocus();
    number.field()->selectAll();
    QTest::keyClicks(number.field(), "abc");
    QTest::keyClick(number.field(), Qt::Key_Return);
    EXPECT_EQ(stored, 1.257);
    EXPECT_EQ(number.field()->text(), "1,26");
    number.field()->selectAll();
    // The comma is the German decimal sign, so this reads as one and a half. The display drops the
    // trailing zero, unlike the slider readout with its two fixed decimals.
    QTest::keyClicks(number.field(), "1,5");
    QTest::keyClick(number.field(), Qt::Key_Return);
    EXPECT_EQ(stored, 1.5);
    EXPECT_EQ(number.field()->text(), "1,5");
    // The variable changes without the field being told, so refresh has to fetch it. Focus is
    // dropped first, so the field is not in the middle of an edit.
    stored = 1;
    number.field()->clearFocus();
    number.refresh();
    EXPECT_EQ(number.field()->text(), "1");
    saveLaidOut(number);
    QLocale::setDefault(previous);
}
