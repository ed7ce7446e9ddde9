/*
 * Tests the mixer's slider, level meter, channel title and master strip as live widgets, using
 * synthetic input and pixels read back from grabs. A slider reports through two callbacks,
 * previews during a gesture and commits for values to keep, and a probe records both. The master
 * strip is wired to a project binding both ways: its commits write the design, and the binding's
 * changed signal refreshes it. One drag can therefore be followed from the pointer to the label,
 * the stored gain and the undo history. Sliders work in decibels while the design stores a linear
 * gain, so 0 dB is stored as 1.
 */
#include "inspector/ui/MasterMixerStrip.h"
#include "inspector/ui/MixerChannelTitleLabel.h"
#include "inspector/ui/MixerLevelMeter.h"
#include "inspector/ui/MixerParameterSlider.h"

#include "inspector/MixerControls.h"
#include "inspector/MixerGainScale.h"
#include "inspector/ui/AudioEffectRack.h"

#include "editor/session/EditorSessionFixture.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include "ui/AppStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A slider and every call it made.
struct SliderProbe {
    // Values in the order they arrived; the tests check their number as well as their content.
    QList<double> previews;
    QList<double> commits;
    std::unique_ptr<MixerParameterSlider> slider;

    // Both callbacks capture this, so a probe must stay where it was built: after a move they
    // would still write to the old object's lists.
    SliderProbe(double value, double minimum, double maximum, bool circular, double reset = 0)
    {
        slider = std::make_unique<MixerParameterSlider>(
            value, minimum, maximum, circular, reset, QStringLiteral("Probe"),
            [this](double v) { previews << v; }, [this](double v) { commits << v; });
        slider->show();
    }
};

// Sends a mouse event at a point with fractions, as a pointer device would report it.
void send(QWidget* widget, QEvent::Type type, QPointF point, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // The last but one argument tells which buttons are down after the event, so a release has to
    // pass Qt::NoButton. The point stays fractional, which lets pointForValue() round-trip to
    // within 1e-9.
    QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    // Delivered synchronously: when send() returns, the slider's callbacks have already run.
    QApplication::sendEvent(widget, &event);
}

// A double-click as the window system delivers it: press, release, double-click, release (QTest's
// own double-click sends the double-click event alone).
void doubleClick(QWidget* widget, QPoint point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

// Reads the value that assistive tools see and parses it as a number. Without an accessible
// interface the result is NaN, which fails every EXPECT_NEAR.
double accessibleText(QWidget* widget, QString* text = nullptr)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (text)
        *text = face ? face->text(QAccessible::Value) : QString();
    return face ? face->text(QAccessible::Value).toDouble() : std::nan("");
}

// Takes widget coordinates and scales them to the grab's real pixels: at a ratio of 2 the point
// (16, 10) reads pixel (32, 20). Fractions are cut off, so 0.5 means the first row at a ratio of
// 1.
QColor pixel(QWidget& widget, QPointF point)
{
    const QImage image = widget.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
}

// Sum of the channel differences, from 0 for equal colours to 765 for black against white. Alpha
// is ignored. The limits in the tests leave room for antialiased edges.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

TEST(MixerParameterSliderView, FaderDragPreviewsEveryStepAndCommitsOnce)
{
    SliderProbe probe(0, -60, 0, false);
    MixerParameterSlider* fader = probe.slider.get();
    EXPECT_EQ(fader->size(), MixerParameterSlider::faderSize);
    // A fader jumps to the pointer on press and previews that value at once, so -20 is the first
    // entry. With the four moves this makes five previews; the release adds a commit but no
    // preview.
    send(fader, QEvent::MouseButtonPress, fader->pointForValue(-20));
    EXPECT_TRUE(fader->tracking());
    for (const double value : {-18.0, -15.0, -12.0, -10.0})
        send(fader, QEvent::MouseMove, fader->pointForValue(value));
    // The owner's value is not pushed under the pointer.
    fader->setValue(-40);
    send(fader, QEvent::MouseButtonRelease, fader->pointForValue(-10), Qt::NoButton);
    ASSERT_EQ(probe.previews.size(), 5);
    const QList<double> expected{-20, -18, -15, -12, -10};
    for (int index = 0; index < expected.size(); ++index)
        EXPECT_NEAR(probe.previews[index], expected[index], 1e-9);
    ASSERT_EQ(probe.commits.size(), 1);
    EXPECT_NEAR(probe.commits[0], -10, 1e-9);
    EXPECT_FALSE(fader->tracking());
    // After the gesture the owner's value shows again, held to the range.
    fader->setValue(6);
    // 6 lies above the range and -100 below it, so the two calls check the clamp at both ends.
    EXPECT_EQ(fader->value(), 0);
    fader->setValue(-100);
    EXPECT_EQ(fader->value(), -60);
}

TEST(MixerParameterSliderView, FaderWithQTestMovesTowardsThePointer)
{
    SliderProbe probe(-30, -60, 0, false);
    MixerParameterSlider* fader = probe.slider.get();
    // The fader is 112 pixels high with its maximum at the top, so y = 100 is a value near -60 and
    // the press alone already leaves the starting -30.
    QTest::mousePress(fader, Qt::LeftButton, {}, QPoint(14, 100));
    QTest::mouseMove(fader, QPoint(14, 60));
    QTest::mouseMove(fader, QPoint(14, 2));
    QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(14, 2));
    ASSERT_GE(probe.previews.size(), 2);
    EXPECT_LT(probe.previews.front(), -30); // near the bottom
    EXPECT_EQ(probe.previews.back(), 0);    // past the top end: held to the maximum
    ASSERT_EQ(probe.commits.size(), 1);
    EXPECT_EQ(probe.commits[0], 0);
}

// Travel is counted from the press point as right plus up, and 160 pixels cover the whole range.
// For a range of 2, a move of (0, -40) adds 40 / 160 * 2 = 0.5 to the starting 0. A move of (900,
// -900) would add 22.5 and is held at 1.
TEST(MixerParameterSliderView, KnobFollowsCombinedTravelWithinItsRange)
{
    const struct {
        QPoint move;
        double value;
    } cases[] = {
        {{80, 0}, 1.0},     // half the 160-point travel over -1 … 1
        {{40, 40}, 0.0},    // right and down cancel
        {{0, -40}, 0.5},    // up raises
        {{900, -900}, 1.0}, // never past the range
        {{-900, 900}, -1.0},
    };
    for (const auto& entry : cases) {
        SliderProbe probe(0, -1, 1, true);
        MixerParameterSlider* knob = probe.slider.get();
        EXPECT_EQ(knob->size(), MixerParameterSlider::knobSize);
        const QPoint start(16, 16);
        QTest::mousePress(knob, Qt::LeftButton, {}, start);
        // Going halfway first gives a second preview to check. In the large cases even this half
        // move is beyond the range, so the clamp has to work during the drag and not just at its
        // end.
        QTest::mouseMove(knob, start + QPoint(entry.move.x() / 2, entry.move.y() / 2));
        QTest::mouseMove(knob, start + entry.move);
        QTest::mouseRelease(knob, Qt::LeftButton, {}, start + entry.move);
        // A press alone does not preview a knob; each move and the release do.
        ASSERT_EQ(probe.previews.size(), 3) << entry.move.x();
        for (const double preview : probe.previews) {
            EXPECT_GE(preview, -1);
            EXPECT_LE(preview, 1);
        }
        EXPECT_DOUBLE_EQ(probe.previews.back(), entry.value);
        ASSERT_EQ(probe.commits.size(), 1);
        EXPECT_DOUBLE_EQ(probe.commits[0], entry.value);
    }
}

// The first click of a double-click is a complete gesture and commits by itself; the reset follows
// as a second commit. The release after the double-click must not add a third.
TEST(MixerParameterSliderView, DoubleClickCommitsThePressThenTheResetValue)
{
    {
        SliderProbe probe(0.5, -1, 1, true, 0);
        MixerParameterSlider* knob = probe.slider.get();
        doubleClick(knob, QPoint(16, 16));

        ASSERT_EQ(probe.commits.size(), 2);
        EXPECT_DOUBLE_EQ(probe.commits[0], 0.5); // the first press, unmoved
        EXPECT_DOUBLE_EQ(probe.commits[1], 0);
        EXPECT_EQ(knob->value(), 0);
        EXPECT_FALSE(knob->tracking());
    }
    {
        SliderProbe probe(-30, -60, 0, false, 0);
        MixerParameterSlider* fader = probe.slider.get();
        // Unlike the knob, a fader takes the value under the pointer on press. The first commit is
        // therefore -45, the clicked place, and not the starting -30.
        const QPointF at = fader->pointForValue(-45);
        send(fader, QEvent::MouseButtonPress, at);
        send(fader, QEvent::MouseButtonRelease, at, Qt::NoButton);
        send(fader, QEvent::MouseButtonDblClick, at);
        send(fader, QEvent::MouseButtonRelease, at, Qt::NoButton);
        ASSERT_EQ(probe.commits.size(), 2);
        EXPECT_NEAR(probe.commits[0], -45, 1e-9);
        EXPECT_EQ(probe.commits[1], 0);
        EXPECT_EQ(fader->value(), 0);
    }
}

TEST(MixerParameterSliderView, KeysAndAssistiveActionsCommitAtOnce)
{
    SliderProbe probe(-30, -60, 0, false);
    MixerParameterSlider* fader = probe.slider.get();
    QTest::keyClick(fader, Qt::Key_Up);
    QTest::keyClick(fader, Qt::Key_PageDown);
    QTest::keyClick(fader, Qt::Key_Down);
    EXPECT_TRUE(probe.previews.isEmpty());
    ASSERT_EQ(probe.commits.size(), 3);
    EXPECT_NEAR(probe.commits[0], -29.4, 1e-9);
    EXPECT_NEAR(probe.commits[1], -35.4, 1e-9);
    EXPECT_NEAR(probe.commits[2], -36.0, 1e-9);
    // At the end of the range a key changes nothing and commits nothing.
    fader->setValue(0);
    QTest::keyClick(fader, Qt::Key_PageUp);
    EXPECT_EQ(probe.commits.size(), 3);

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(fader);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Probe"));
    EXPECT_EQ(face->role(), QAccessible::Slider);
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("0.00"));
    // The assistive decrease takes the same step as an arrow key, from 0 to -0.6. The value text
    // has two decimals, enough to read this step back exactly.
    face->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    ASSERT_EQ(probe.commits.size(), 4);
    EXPECT_NEAR(probe.commits[3], -0.6, 1e-9);
    EXPECT_NEAR(accessibleText(fader), -0.6, 1e-9);
}

TEST(MixerParameterSliderView, KnobPointerColourAndFlatRange)
{
    const AppStyle::Colors& colours = AppStyle::colors();
    // In the middle of the range the pointer points straight up.
    SliderProbe enabled(0, -1, 1, true);
    SliderProbe disabled(0, -1, 1, true);
    disabled.slider->setEnabled(false);
    // Six pixels above the knob's centre, on the pointer when it stands upright. The disabled knob
    // is read at the same point to compare only the colour.
    const QPointF onPointer(16, 16 - 6);
    EXPECT_LT(distance(pixel(*enabled.slider, onPointer), colours.text), 60);
    EXPECT_LT(distance(pixel(*disabled.slider, onPointer), colours.disabledText), 60);

    // A zero-width range draws at the minimum's angle, pointing lower left.
    SliderProbe flat(3, 3, 3, true);
    // With minimum and maximum both 3 there is no span to divide by, so the angle has to come from
    // a fixed choice. The midpoint of the pointer's line is sampled, well away from its end.
    const QPointF end = MixerControls::pointerEnd({16, 16}, 10, MixerControls::pointerAngle(3, 3, 3));
    const QPointF lowerLeft = (QPointF(16, 16) + end) / 2;
    EXPECT_LT(distance(pixel(*flat.slider, lowerLeft), colours.text), 120);
    // The upright position must miss the pointer by more than the limit used above, so a pointer
    // drawn upright would fail here.
    EXPECT_GT(distance(pixel(*flat.slider, onPointer), colours.text), 120);
}

// Draws four states as both fader and knob, eight sliders in all. The callbacks are empty because
// nothing is operated. The row owns the sliders through their parent, and the list only refers to
// them.
TEST(MixerParameterSliderView, Grabs)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    const struct {
        double value;
        bool enabled;
        const char* name;
    } states[] = {{-1, true, "minimum"}, {0, true, "middle"}, {1, true, "maximum"}, {0.3, false, "disabled"}};
    QList<MixerParameterSlider*> sliders;
    for (const auto& state : states) {
        for (const bool circular : {false, true}) {
            auto* slider = new MixerParameterSlider(state.value, -1, 1, circular, 0,
                                                    QString::fromLatin1(state.name), {}, {}, &row);
            slider->setEnabled(state.enabled);
            layout->addWidget(slider, 0, Qt::AlignTop);
            sliders << slider;
        }
    }
    row.show();
    // The joined text names the layout faults when the check fails; an empty list passes.
    EXPECT_TRUE(layoutFaults(row).isEmpty()) << layoutFaults(row).join(QLatin1Char('\n')).toStdString();
    saveScreen(row);
    // The state's name doubles as the accessible name, so the grabs are called "minimum-fader",
    // "minimum-knob" and so on.
    for (MixerParameterSlider* slider : sliders)
        saveScreen(*slider, QStringLiteral("%1-%2").arg(slider->accessibleName(),
                                                        slider->circular() ? QStringLiteral("knob")
                                                                           : QStringLiteral("fader")));
}

namespace {

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the meter still paints itself while it is being counted.
        return false;
    }
};

} // namespace

TEST(MixerLevelMeterView, BarsAndMarkers)
{
    const AppStyle::Colors& colours = AppStyle::colors();
    MixerLevelMeter meter;
    meter.setFixedSize(MixerLevelMeter::masterSize);
    meter.show();
    const QRectF left = meter.barRect(0);
    const QRectF right = meter.barRect(1);
    EXPECT_EQ(left.width(), 8);
    EXPECT_EQ(right.left(), 10);
    // The outermost half pixel is where a held-peak marker sits at either end. The points 4.5
    // pixels in lie clear of it and show the bar or its empty background.
    const QPointF top(left.center().x(), 0.5);
    const QPointF bottom(left.center().x(), meter.height() - 0.5);
    const QPointF nearTop(left.center().x(), 4.5);
    const QPointF nearBottom(left.center().x(), meter.height() - 4.5);

    const struct {
        float level;
        float held;
        const char* name;
    } cases[] = {{0, 0, "0"}, {0.001f, 0.000001f, "0.001"}, {0.5f, 0.7f, "0.5"}, {1.0f, 1.0f, "1.0"}};
    for (const auto& entry : cases) {
        // The right channel gets half the left level, so a grab with both bars alike would show
        // mixed-up channels.
        meter.setValues({entry.level, entry.level * 0.5f}, {entry.held, entry.held});
        saveScreen(meter, QString::fromLatin1(entry.name));
    }

    // 0 and 0.001 draw an empty bar.
    meter.setValues({0.001f, 0}, {});
    // A low green value means no bar reaches this point. The colour is kept as the reference for
    // an empty bar in the last check.
    const QColor empty = pixel(meter, nearBottom);
    EXPECT_LT(empty.green(), 90);
    // Full scale and above: the top is red, the bottom green, whatever the level.
    for (const float level : {1.0f, 3.0f}) {
        meter.setValues({level, 0}, {});
        EXPECT_LT(distance(pixel(meter, nearTop), colours.red), 60) << level;
        EXPECT_LT(distance(pixel(meter, nearBottom), colours.green), 60) << level;
    }
    // A held peak at full scale: a red marker at the very top; none for silence.
    meter.setValues({}, {1.0f, 0});
    // All levels are zero here, so the red can only come from the marker. The silent right channel
    // is compared with its own middle, which shows plain background.
    EXPECT_LT(distance(pixel(meter, top), colours.red), 60);
    EXPECT_LT(distance(pixel(meter, {right.center().x(), 0.5}), pixel(meter, {right.center().x(), 50})), 10);
    // A tiny held peak: a white marker on the bottom edge.
    meter.setValues({}, {0.000001f, 0});
    // 0.000001 is -120 dB but not zero, so it still gets a marker, held to the bottom edge. All
    // three channels must be bright, since a green bar would pass on green alone.
    const QColor marker = pixel(meter, bottom);
    EXPECT_GT(marker.red(), 180);
    EXPECT_GT(marker.green(), 180);
    EXPECT_GT(marker.blue(), 180);
    EXPECT_LT(distance(pixel(meter, nearTop), empty), 10);
}

TEST(MixerLevelMeterView, RepaintsOnlyWhenItsValuesChange)
{
    MixerLevelMeter meter;
    meter.setFixedSize(MixerLevelMeter::masterSize);
    meter.show();
    // A window that is not exposed gets no paint events, and the counts below would stay at zero.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&meter));
    PaintCounter counter;
    meter.installEventFilter(&counter);
    QCoreApplication::processEvents();
    // The paints caused by showing the window are drained first and then dropped from the count.
    counter.paints = 0;
    meter.setValues({0.2f, 0.3f}, {0.4f, 0.5f});
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    // The same four values again: the meter has to compare them with what it holds and skip the
    // update.
    meter.setValues({0.2f, 0.3f}, {0.4f, 0.5f});
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    meter.removeEventFilter(&counter);
}

TEST(MixerLevelMeterView, AccessibilityAndHelp)
{
    MixerLevelMeter meter;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&meter);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Stereo sample peak meter"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Silence"));
    // The spoken value is the louder held peak, not the current level: 0.5 gives 20 * log10(0.5),
    // about -6.0 dB, while the level of 0.9 would give about -0.9. The interface obtained before
    // the change reads the new value.
    meter.setValues({0.9f, 0.9f}, {0.25f, 0.5f});
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("-6.0 dBFS"));
    EXPECT_EQ(meter.toolTip(),
              QStringLiteral("Timeline sample peaks · dBFS · after track effects and fader. Master includes summed "
                             "audio and master effects. Red indicates 0 dBFS or above. These are timeline levels, "
                             "not an audio-interface meter."));
}

TEST(MixerChannelTitleLabelView, SymbolAndNameOnOneLine)
{
    QToolButton button;
    button.setFixedSize(150, MixerChannelTitleLabel::fixedHeight);
    auto* layout = new QHBoxLayout(&button);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new MixerChannelTitleLabel(QStringLiteral("Lead vocal"), &button);
    layout->addWidget(label);
    int clicks = 0;
    QObject::connect(&button, &QToolButton::clicked, [&clicks] { ++clicks; });
    button.show();
    EXPECT_EQ(label->height(), 22);
    EXPECT_EQ(label->nameLabel()->text(), QStringLiteral("Lead vocal"));
    // As plain text, a track name containing markup such as <b> is shown letter by letter.
    EXPECT_EQ(label->nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(label->symbol()->pixmap().isNull());
    // The symbol is tinted green.
    const QImage symbol = label->symbol()->pixmap().toImage();
    // One nearly opaque pixel close to the green is enough. Faint edge pixels are skipped because
    // their colour is unreliable.
    bool green = false;
    for (int y = 0; y < symbol.height() && !green; ++y)
        for (int x = 0; x < symbol.width() && !green; ++x)
            green = symbol.pixelColor(x, y).alpha() > 200 &&
                    distance(symbol.pixelColor(x, y), AppStyle::colors().green) < 40;
    EXPECT_TRUE(green);
    // A click anywhere, over the name too, reaches the button.
    QTest::mouseClick(&button, Qt::LeftButton, {}, label->nameLabel()->geometry().center());
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(145, 11));
    EXPECT_EQ(clicks, 2);
    saveScreen(button);

    label->setName(QStringLiteral("A very long track name that cannot fit in one strip"));
    // U+2026 is the ellipsis. The shortened text must also fit the label, so cutting the name at a
    // fixed length would not do.
    EXPECT_TRUE(label->nameLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_LE(label->nameLabel()->fontMetrics().horizontalAdvance(label->nameLabel()->text()),
              label->nameLabel()->width());
    saveScreen(button, QStringLiteral("long"));
}

// Adds a master strip on the session's project binding. The strip is a member of this class and so
// is destroyed before the binding in the base class that its closures point to.
class MasterMixerStripView : public EditorSessionFixture {
protected:
    // Starts a fresh session with the given linear gain, so a test may call it once for each case.
    void build(double gain, bool muted = false)
    {
        VideoDesign design = initialDesign();
        design.masterGain = gain;
        design.masterMuted = muted;
        makeSession(design);
        appearAndSettle();
        // The closures keep this plain pointer, so the binding must outlive the strip.
        VideoDesignBinding* source = binding.get();
        strip = std::make_unique<MasterMixerStrip>(EditorBinding<VideoDesign>{
            [source] { return source->value(); }, [source](const VideoDesign& next) { source->write(next); }});
        // This is the way back from project to strip: without it, undo and edits made elsewhere
        // would not reach the label, fader or mute button. Naming the strip as receiver ends the
        // connection when the strip is destroyed.
        QObject::connect(source, &VideoDesignBinding::changed, strip.get(), &MasterMixerStrip::refresh);
        strip->show();
    }

    // Drags the fader between two values (in dB) with previews on the way.
    void drag(double from, double to)
    {
        // Press, halfway, end, release. With equal values the pointer never travels, but the press
        // and release still make a full gesture.
        MixerParameterSlider* fader = strip->fader();
        send(fader, QEvent::MouseButtonPress, fader->pointForValue(from));
        send(fader, QEvent::MouseMove, fader->pointForValue((from + to) / 2));
        send(fader, QEvent::MouseMove, fader->pointForValue(to));
        send(fader, QEvent::MouseButtonRelease, fader->pointForValue(to), Qt::NoButton);
    }

    qsizetype undoSteps() const { return session->history().undoSnapshots().size(); }

    std::unique_ptr<MasterMixerStrip> strip;
};

TEST_F(MasterMixerStripView, TextsControlsAndLayout)
{
    build(1);
    EXPECT_EQ(strip->width(), 150);
    EXPECT_EQ(strip->titleLabel()->text(), QStringLiteral("MASTER"));
    EXPECT_TRUE(strip->titleLabel()->font().bold());
    EXPECT_EQ(strip->titleLabel()->height(), 22);
    EXPECT_EQ(strip->rackScroll()->height(), 94);
    EXPECT_EQ(strip->rackScroll()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(strip->rack()->state()->compact());
    EXPECT_EQ(strip->timelineLabel()->text(), QStringLiteral("Complete timeline"));
    EXPECT_EQ(strip->timelineLabel()->height(), 32);
    EXPECT_EQ(strip->muteButton()->text(), QStringLiteral("Mute"));
    EXPECT_TRUE(strip->muteButton()->isCheckable());
    EXPECT_EQ(strip->muteButton()->property("tint").toString(), QStringLiteral("orange"));
    EXPECT_EQ(strip->resetButton()->toolTip(), QStringLiteral("Reset master to 0 dB"));
    EXPECT_EQ(strip->fader()->accessibleName(), QStringLiteral("Master output level"));
    EXPECT_EQ(strip->fader()->minimum(), -60);
    EXPECT_EQ(strip->fader()->maximum(), 0);
    EXPECT_EQ(strip->fader()->resetValue(), 0);
    EXPECT_FALSE(strip->fader()->circular());
    EXPECT_EQ(strip->fader()->size(), QSize(28, 112));
    EXPECT_EQ(strip->meter()->size(), QSize(18, 112));
    QStringList scale;
    for (QLabel* mark : strip->scaleLabels())
        scale << mark->text();
    // The marks use the real minus sign U+2212 and the infinity sign U+221E, not a hyphen.
    EXPECT_EQ(scale, (QStringList{QStringLiteral("0"), QStringLiteral("\u221224"), QStringLiteral("\u2212\u221E")}));
    // Top, middle and bottom of the fader's height.
    const QList<QLabel*> marks = strip->scaleLabels();
    EXPECT_EQ(marks.front()->y(), 0);
    EXPECT_NEAR(marks[1]->geometry().center().y(), MasterMixerStrip::faderRowHeight / 2, 2);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1.
    EXPECT_EQ(marks.back()->geometry().bottom() + 1, MasterMixerStrip::faderRowHeight);
    EXPECT_EQ(marks.front()->parentWidget()->height(), MasterMixerStrip::faderRowHeight);
    EXPECT_EQ(strip->destinationLabel()->text(), QStringLiteral("Preview + export"));
    EXPECT_EQ(strip->levelLabel()->text(), QStringLiteral("0.0 dB"));
    EXPECT_TRUE(layoutFaults(*strip).isEmpty()) << layoutFaults(*strip).join(QLatin1Char('\n')).toStdString();

    strip->setLevels({0.5f, 0.4f}, {0.7f, 0.6f});
    EXPECT_EQ(strip->meter()->levels(), (VideoStereoPeak{0.5f, 0.4f}));
    EXPECT_EQ(strip->meter()->held(), (VideoStereoPeak{0.7f, 0.6f}));
    saveScreenInEachAppearance([] {
        // The design is shared by both closures, which keeps it alive for as long as the returned
        // strip uses it.
        auto design = std::make_shared<VideoDesign>();
        design->masterGain = 0.5;
        auto strip = std::make_unique<MasterMixerStrip>(EditorBinding<VideoDesign>{
            [design] { return *design; }, [design](const VideoDesign& next) { *design = next; }});
        strip->setLevels({0.45f, 0.3f}, {0.8f, 1.0f});
        return strip;
    });
}

// The label shows the stored gain, the fader only what its range of -60 to 0 can hold. A gain of 2
// is about 6.0 dB and leaves the fader at 0; a gain of 0 has no finite decibel value and puts it
// at -60. The fader keeps the unrounded -6.02 where the label says -6.0.
TEST_F(MasterMixerStripView, LabelAndFaderFollowTheStoredGain)
{
    const struct {
        double gain;
        QString label;
        double fader;
    } cases[] = {
        {1, QStringLiteral("0.0 dB"), 0},
        {0.5, QStringLiteral("-6.0 dB"), 20 * std::log10(0.5)},
        {0, QStringLiteral("\u2212\u221E dB"), -60},
        {2, QStringLiteral("6.0 dB"), 0}, // shown in the label, the fader held at the top
    };
    for (const auto& entry : cases) {
        build(entry.gain);
        EXPECT_EQ(strip->levelLabel()->text(), entry.label) << entry.gain;
        EXPECT_NEAR(strip->fader()->value(), entry.fader, 1e-9) << entry.gain;
    }
}

TEST_F(MasterMixerStripView, DragPreviewsTheLabelAndWritesOneUndoStep)
{
    build(2);
    // Counts are taken after build(), so that setting up the session is not included.
    const int before = writes;
    const qsizetype steps = undoSteps();
    MixerParameterSlider* fader = strip->fader();
    send(fader, QEvent::MouseButtonPress, fader->pointForValue(0));
    send(fader, QEvent::MouseMove, fader->pointForValue(-12));
    EXPECT_EQ(strip->levelLabel()->text(), QStringLiteral("-12.0 dB"));
    // A preview lives in the strip's draft and changes the label; the project is not written until
    // the release.
    EXPECT_EQ(writes, before);
    // A project change while held leaves the fader under the pointer.
    edit([](VideoDesign& design) { design.masterMuted = true; });
    clock.advance(5); // past the history's grouping of quick edits
    EXPECT_NEAR(fader->value(), -12, 1e-9);
    EXPECT_EQ(strip->levelLabel()->text(), QStringLiteral("-12.0 dB"));
    send(fader, QEvent::MouseMove, fader->pointForValue(-6));
    send(fader, QEvent::MouseButtonRelease, fader->pointForValue(-6), Qt::NoButton);
    EXPECT_EQ(writes, before + 2); // the mute edit and the one commit
    EXPECT_EQ(undoSteps(), steps + 2);
    // -6 dB is stored as a linear gain of about 0.501.
    EXPECT_NEAR(binding->value().masterGain, MixerGainScale::gain(-6), 1e-9);
    // The mute was set in the middle of the drag. It survives because the commit changes the gain
    // in the current design and does not write back a copy from the time of the press.
    EXPECT_TRUE(binding->value().masterMuted);
    EXPECT_EQ(strip->levelLabel()->text(), QStringLiteral("-6.0 dB"));
    EXPECT_FALSE(strip->state()->draft());

    // Undo takes the commit back, and the strip follows.
    session->restoreHistory(false);
    // The stored boost comes back in full as 2, although the fader can only show it as 0.
    EXPECT_EQ(binding->value().masterGain, 2);
    EXPECT_EQ(strip->levelLabel()->text(), QStringLiteral("6.0 dB"));
    EXPECT_EQ(fader->value(), 0);
}

TEST_F(MasterMixerStripView, FirstCommitFromABoostStoresAtMostUnity)
{
    build(2);
    // A press and release at the top commits 0 dB even without travel, so the stored 2 becomes 1.
    drag(0, 0);
    EXPECT_EQ(binding->value().masterGain, 1);
    // The bottom of the range means silence and is stored as exactly 0; converting -60 dB would
    // give 0.001.
    drag(-30, -60);
    EXPECT_EQ(binding->value().masterGain, 0);
    EXPECT_EQ(strip->levelLabel()->text(), QStringLiteral("\u2212\u221E dB"));
}

// Both ways to reset must give the same result. Mute and the high-pass setting start away from
// their usual state, so a reset that replaced the whole master section would show.
TEST_F(MasterMixerStripView, ResetAndDoubleClickGiveZeroDecibelsAndKeepMuteAndEffects)
{
    for (const bool viaButton : {true, false}) {
        VideoDesign design = initialDesign();
        design.masterGain = 0.25;
        design.masterMuted = true;
        design.masterAudioEffects.highPassHz = 150;
        makeSession(design);
        appearAndSettle();
        VideoDesignBinding* source = binding.get();
        strip = std::make_unique<MasterMixerStrip>(EditorBinding<VideoDesign>{
            [source] { return source->value(); }, [source](const VideoDesign& next) { source->write(next); }});
        QObject::connect(source, &VideoDesignBinding::changed, strip.get(), &MasterMixerStrip::refresh);
        strip->show();
        if (viaButton) {
            QTest::mouseClick(strip->resetButton(), Qt::LeftButton);
        } else {
            // The first click of the pair commits -12 dB, a gain of about 0.251, before the
            // double-click resets it. Only the final state is checked.
            const QPointF at = strip->fader()->pointForValue(-12);
            send(strip->fader(), QEvent::MouseButtonPress, at);
            send(strip->fader(), QEvent::MouseButtonRelease, at, Qt::NoButton);
            send(strip->fader(), QEvent::MouseButtonDblClick, at);
            send(strip->fader(), QEvent::MouseButtonRelease, at, Qt::NoButton);
        }
        // 0 dB must be stored as exactly 1, with no rounding left over from the conversion.
        EXPECT_EQ(binding->value().masterGain, 1) << viaButton;
        EXPECT_TRUE(binding->value().masterMuted);
        EXPECT_EQ(binding->value().masterAudioEffects.highPassHz, 150);
        EXPECT_EQ(strip->levelLabel()->text(), QStringLiteral("0.0 dB"));
        EXPECT_EQ(strip->fader()->value(), 0);
        EXPECT_FALSE(strip->state()->draft());
    }
}

TEST_F(MasterMixerStripView, MuteTogglesWithoutMovingTheFader)
{
    build(0.5);
    // Fader value and label text are noted first, since mute must leave both as they are, and the
    // stored gain with them.
    const double fader = strip->fader()->value();
    const QString label = strip->levelLabel()->text();
    const int before = writes;
    QTest::mouseClick(strip->muteButton(), Qt::LeftButton);
    EXPECT_TRUE(binding->value().masterMuted);
    EXPECT_TRUE(strip->muteButton()->isChecked());
    // One click is one write, so a refresh that sets the button must not write back to the
    // project.
    EXPECT_EQ(writes, before + 1);
    EXPECT_EQ(strip->fader()->value(), fader);
    EXPECT_EQ(strip->levelLabel()->text(), label);
    EXPECT_EQ(binding->value().masterGain, 0.5);
    saveScreen(*strip, QStringLiteral("muted"));
    QTest::mouseClick(strip->muteButton(), Qt::LeftButton);
    EXPECT_FALSE(binding->value().masterMuted);
    // An edit elsewhere (undo) shows in the switch.
    edit([](VideoDesign& next) { next.masterMuted = true; });
    EXPECT_TRUE(strip->muteButton()->isChecked());
}
