/*
 * Drives a mixer channel strip with synthetic mouse input and checks its texts, sizes, colours and
 * the values it writes back. A plain struct stands in for the track: the strip reads and writes
 * its fields through bindings, and a log keeps the order of those writes. Tests compare that log
 * with the strip's draft state to tell a preview from a committed change. A value assigned
 * straight to the struct skips the log and reaches the strip's labels through refresh().
 */
#include "inspector/ui/AudioMixerChannelStrip.h"

#include "inspector/MixerGainScale.h"
#include "inspector/ui/AudioEffectRack.h"
#include "inspector/ui/MixerLevelMeter.h"
#include "inspector/ui/MixerParameterSlider.h"

#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include "ui/AppStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The event goes through sendEvent, so the widget's handler has finished by the time this returns
// and the caller can check results at once. The buttons argument is what is still held down: the
// default suits a press or a drag, and a release passes Qt::NoButton.
void send(QWidget* widget, QEvent::Type type, QPointF point, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A double-click as the window system delivers it.
void doubleClick(QWidget* widget, QPoint point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

// Returns an empty string when the widget has no accessible interface, so a comparison with "On"
// or "Off" fails instead of crashing the test.
QString accessibleValue(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Value) : QString();
}

// The point is in widget coordinates, but the grabbed image is in device pixels. On a screen with
// ratio 2, point (3, 3) is read at (6, 6); without the scaling the sample would land elsewhere on
// a high-density screen.
QColor pixel(QWidget& widget, QPoint point)
{
    const QImage image = widget.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
}

// Sum of the differences in red, green and blue, from 0 for equal colours to 765 for black against
// white. Alpha is ignored. A limit of 30 therefore allows about 10 per channel, which leaves room
// for blending and colour rounding.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// One track's fields behind the strip's bindings, with the writes logged in order.
struct Track {
    double gain = 1;
    double pan = 0;
    bool muted = false;
    bool solo = false;
    VideoAudioEffects effects;
    QStringList writes;
    int inspected = 0;

    // Both lambdas hold references into this Track, so it must outlive the strip. The tests
    // declare the track first, which makes it the last to be destroyed.
    template <typename T>
    EditorBinding<T> bind(T& value, const QString& name)
    {
        return {[&value] { return value; },
                [this, &value, name](const T& next) {
                    // The value is stored before the name is logged, so a name in the log means
                    // the field already holds the new value.
                    value = next;
                    writes << name;
                }};
    }

    std::unique_ptr<AudioMixerChannelStrip> strip(bool selected)
    {
        auto made = std::make_unique<AudioMixerChannelStrip>(
            QStringLiteral("Vocals"), selected, bind(gain, QStringLiteral("gain")), bind(pan, QStringLiteral("pan")),
            bind(muted, QStringLiteral("muted")), bind(solo, QStringLiteral("solo")),
            bind(effects, QStringLiteral("effects")), VideoStereoPeak{0.3f, 0.2f}, VideoStereoPeak{0.5f, 0.4f},
            [this] { ++inspected; });
        made->show();
        return made;
    }
};

} // namespace

TEST(AudioMixerChannelStripView, PartsTextsAndLayout)
{
    Track track;
    const std::unique_ptr<AudioMixerChannelStrip> strip = track.strip(false);
    EXPECT_EQ(strip->width(), 150);
    EXPECT_EQ(strip->nameButton()->toolTip(), QStringLiteral("Inspect Vocals"));
    EXPECT_TRUE(strip->rack()->state()->compact());
    EXPECT_TRUE(strip->knob()->circular());
    EXPECT_EQ(strip->knob()->size(), QSize(32, 32));
    EXPECT_EQ(strip->knob()->accessibleName(), QStringLiteral("Vocals pan"));
    EXPECT_EQ(strip->knob()->toolTip(), QStringLiteral("Pan left or right. Double-click to center."));
    EXPECT_FALSE(strip->fader()->circular());
    EXPECT_EQ(strip->fader()->size(), QSize(28, 112));
    EXPECT_EQ(strip->fader()->minimum(), -60);
    EXPECT_DOUBLE_EQ(strip->fader()->maximum(), MixerGainScale::maximum);
    EXPECT_EQ(strip->fader()->accessibleName(), QStringLiteral("Vocals level in decibels"));
    EXPECT_EQ(strip->fader()->toolTip(),
              QStringLiteral("Track volume. Double-click for 0 dB. Changes apply when released."));
    EXPECT_EQ(strip->meter()->size(), QSize(18, 112));
    // The levels match the first of the two peaks passed to the strip, not the second.
    EXPECT_EQ(strip->meter()->levels(), (VideoStereoPeak{0.3f, 0.2f}));
    EXPECT_EQ(strip->muteSwitch()->accessibleName(), QStringLiteral("Mute Vocals"));
    EXPECT_EQ(strip->muteSwitch()->toolTip(), QStringLiteral("Mute Vocals"));
    EXPECT_EQ(strip->soloSwitch()->accessibleName(), QStringLiteral("Solo Vocals"));
    EXPECT_EQ(strip->muteSwitch()->size(), QSize(27, 21));
    EXPECT_EQ(strip->resetButton()->toolTip(), QStringLiteral("Reset level to 0 dB and pan to center"));
    EXPECT_EQ(strip->resetButton()->accessibleName(), QStringLiteral("Reset Vocals level and pan"));
    EXPECT_EQ(strip->readout()->text(), QStringLiteral("+0.0 dB"));
    EXPECT_EQ(strip->panReadout()->text(), QStringLiteral("Center"));
    EXPECT_TRUE(layoutFaults(*strip).isEmpty()) << layoutFaults(*strip).join(QLatin1Char('\n')).toStdString();
    QTest::mouseClick(strip->nameButton(), Qt::LeftButton);
    EXPECT_EQ(track.inspected, 1);
    // Clicking the name runs the inspect callback and must leave the track's values alone.
    EXPECT_TRUE(track.writes.isEmpty());
}

TEST(AudioMixerChannelStripView, FaderDragShowsTheDraftAndWritesOnRelease)
{
    Track track;
    const std::unique_ptr<AudioMixerChannelStrip> strip = track.strip(false);
    MixerParameterSlider* fader = strip->fader();
    // The gain of 1 is 0 dB, so the press lands on the current level and the moves alone make the
    // change.
    send(fader, QEvent::MouseButtonPress, fader->pointForValue(0));
    send(fader, QEvent::MouseMove, fader->pointForValue(-6));
    send(fader, QEvent::MouseMove, fader->pointForValue(-12));
    EXPECT_EQ(strip->readout()->text(), QStringLiteral("-12.0 dB"));
    EXPECT_TRUE(track.writes.isEmpty());
    // Two moves came before this release, yet the log must hold a single gain entry. A write per
    // move would show up here as extra entries.
    send(fader, QEvent::MouseButtonRelease, fader->pointForValue(-12), Qt::NoButton);
    EXPECT_EQ(track.writes, QStringList{QStringLiteral("gain")});
    // The level comes from a mouse position, so it is compared within half a decibel. A level of
    // -12 dB is a gain of about 0.25.
    EXPECT_NEAR(MixerGainScale::decibels(track.gain), -12, 0.5);
    EXPECT_EQ(strip->state()->draftDB(), std::nullopt);

    // Double-clicks reset the fader to 0 dB and the knob to the centre.
    track.pan = 0.5;
    // The line above sets pan behind the strip's back, so the readout needs this call to pick up
    // the 0.5 and show "R 50".
    strip->refresh();
    EXPECT_EQ(strip->panReadout()->text(), QStringLiteral("R 50"));
    track.writes.clear();
    doubleClick(fader, fader->pointForValue(-30).toPoint());
    EXPECT_EQ(track.gain, 1);
    // Just the last entry is checked, because the single click that opens a double-click may write
    // a level of its own first.
    EXPECT_EQ(track.writes.last(), QStringLiteral("gain"));
    // The knob is 32 by 32, so this is its middle.
    doubleClick(strip->knob(), QPoint(16, 16));
    EXPECT_EQ(track.pan, 0);
    EXPECT_EQ(track.writes.last(), QStringLiteral("pan"));
    EXPECT_EQ(strip->readout()->text(), QStringLiteral("+0.0 dB"));
    EXPECT_EQ(strip->panReadout()->text(), QStringLiteral("Center"));
}

TEST(AudioMixerChannelStripView, SwitchesResetAndSelection)
{
    Track track;
    track.gain = 0.25;
    track.pan = -0.5;
    const std::unique_ptr<AudioMixerChannelStrip> strip = track.strip(false);
    EXPECT_EQ(strip->panReadout()->text(), QStringLiteral("L 50"));
    EXPECT_EQ(accessibleValue(strip->muteSwitch()), QStringLiteral("Off"));
    QTest::mouseClick(strip->muteSwitch(), Qt::LeftButton);
    QTest::mouseClick(strip->soloSwitch(), Qt::LeftButton);
    EXPECT_TRUE(track.muted);
    EXPECT_TRUE(track.solo);
    EXPECT_EQ(accessibleValue(strip->muteSwitch()), QStringLiteral("On"));
    // Black letters on orange and on yellow.
    EXPECT_LT(distance(pixel(*strip->muteSwitch(), QPoint(3, 3)), AppStyle::colors().orange), 30);
    EXPECT_EQ(strip->muteSwitch()->letterColor(), QColor(Qt::black));
    EXPECT_LT(distance(pixel(*strip->soloSwitch(), QPoint(3, 3)), QColor(0xff, 0xd6, 0x0a)), 30);

    // The reset drops a draft left by an interrupted drag and writes gain then pan.
    MixerParameterSlider* fader = strip->fader();
    send(fader, QEvent::MouseButtonPress, fader->pointForValue(-20));
    send(fader, QEvent::MouseMove, fader->pointForValue(-40));
    // Clears the mute and solo entries logged above, so that the comparison below sees the reset's
    // writes alone.
    track.writes.clear();
    // Sets a pan draft through the state, without a knob drag, so that the reset has two drafts to
    // drop.
    strip->state()->previewPan(0.8);
    QTest::mouseClick(strip->resetButton(), Qt::LeftButton);
    EXPECT_EQ(track.writes, (QStringList{QStringLiteral("gain"), QStringLiteral("pan")}));
    EXPECT_EQ(track.gain, 1);
    EXPECT_EQ(track.pan, 0);
    EXPECT_EQ(strip->state()->draftDB(), std::nullopt);
    EXPECT_EQ(strip->state()->draftPan(), std::nullopt);
    // Ends the drag that was left open, after the reset has been checked. The gain is then put
    // back to 1 directly, so the picture does not depend on what this release wrote.
    send(fader, QEvent::MouseButtonRelease, fader->pointForValue(-40), Qt::NoButton);
    track.gain = 1;
    strip->refresh();
    saveScreen(*strip, QStringLiteral("unselected"));

    // Top bar: green when unselected, the accent when selected.
    const AppStyle::Colors& colours = AppStyle::colors();
    // Samples the top row of pixels near the middle of the 150 wide strip. The green is matched
    // more loosely than the accent, 90 against 30.
    EXPECT_LT(distance(pixel(*strip, QPoint(70, 0)), colours.green), 90);
    strip->setSelected(true);
    EXPECT_LT(distance(pixel(*strip, QPoint(70, 0)), colours.accent), 30);
    saveScreen(*strip, QStringLiteral("selected"));
}
