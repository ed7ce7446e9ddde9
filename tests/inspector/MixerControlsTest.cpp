/*
 * Covers the arithmetic and the editing rules behind mixer controls: conversion between gain and
 * decibels, knob and meter geometry, value texts, and the actions of channel and master strips.
 * The pure functions are checked with tables of inputs that include zero, negative and non-finite
 * numbers. The strips write through bindings, and small recording stores behind these count the
 * writes and keep the values. A draft level shows what is being dragged without a write; commit or
 * reset stores the result and clears the draft.
 */
#include "inspector/MasterMixerStripState.h"
#include "inspector/MixerChannelStripActions.h"
#include "inspector/MixerControls.h"
#include "inspector/MixerGainScale.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double pi = std::numbers::pi;

// A double behind a binding that records its writes.
struct Stored {
    double value = 0;
    QList<double> writes;

    EditorBinding<double> binding()
    {
        // Both functions hold a pointer to this object, so it must stay in place for as long as
        // the binding is used.
        return {[this] { return value; },
                [this](const double& next) {
                    value = next;
                    writes << next;
                }};
    }
};

} // namespace

// Gains are held between -60 dB and the level of gain 3, so 3 and 10 give the same reading. Zero,
// negative and non-finite gains all go to the bottom, and that includes positive infinity.
TEST(MixerGainScale, DecibelsOfAGain)
{
    const struct {
        double gain;
        double decibels;
    } cases[] = {
        {1, 0},
        {3, MixerGainScale::maximum},
        {10, MixerGainScale::maximum},
        {0.5, 20 * std::log10(0.5)},
        {0, -60},
        {-1, -60},
        {infinity, -60},
        {notANumber, -60},
        {0.0005, -60}, // -66 dB is held to the bottom
    };
    for (const auto& entry : cases)
        EXPECT_DOUBLE_EQ(MixerGainScale::decibels(entry.gain), entry.decibels) << entry.gain;
    // The top of the scale is 20 · log10(3), about 9.54 dB.
    EXPECT_NEAR(MixerGainScale::maximum, 9.5424, 1e-4);
    EXPECT_EQ(MixerGainScale::minimum, -60);
}

// The bottom of the scale means silence: -60 and below give exactly 0, although the formula alone
// would give 0.001 at -60. At the top, 12 dB is held to gain 3.
TEST(MixerGainScale, GainOfDecibels)
{
    EXPECT_DOUBLE_EQ(MixerGainScale::gain(0), 1);
    EXPECT_EQ(MixerGainScale::gain(-60), 0);
    EXPECT_EQ(MixerGainScale::gain(-90), 0);
    EXPECT_EQ(MixerGainScale::gain(-infinity), 0);
    EXPECT_EQ(MixerGainScale::gain(notANumber), 0);
    // Positive infinity is not treated as very loud. It gives silence like the other non-finite
    // inputs, so a broken number cannot turn into full gain.
    EXPECT_EQ(MixerGainScale::gain(infinity), 0);
    EXPECT_DOUBLE_EQ(MixerGainScale::gain(12), 3);
    EXPECT_DOUBLE_EQ(MixerGainScale::gain(MixerGainScale::maximum), 3);
    EXPECT_NEAR(MixerGainScale::gain(-6), 0.501, 0.001);
    // Just above the bottom the formula applies again and gives about 0.001, so the scale steps
    // from there to 0.
    EXPECT_GT(MixerGainScale::gain(-59.99), 0);
}

// The change is rightward plus upward travel, divided by 160 points and multiplied by the width of
// the range. Moving 40 points up over -1 to 1 gives 40 / 160 · 2 = 0.5, which takes -0.5 to 0. The
// start value is the one at the press, so the result depends on the total travel and not on the
// steps between.
TEST(MixerControls, KnobValueFollowsRightAndUpTravel)
{
    const QPointF press(16, 16);
    // 80 points right over -1 … 1 is half of the 160-point travel: +1.0.
    EXPECT_DOUBLE_EQ(MixerControls::knobValue(0, press, press + QPointF(80, 0), -1, 1), 1.0);
    EXPECT_DOUBLE_EQ(MixerControls::knobValue(-1, press, press + QPointF(80, 0), -1, 1), 0.0);
    // Up raises (y grows downwards), right and down cancel.
    EXPECT_DOUBLE_EQ(MixerControls::knobValue(-0.5, press, press + QPointF(0, -40), -1, 1), 0.0);
    EXPECT_DOUBLE_EQ(MixerControls::knobValue(0.25, press, press + QPointF(40, 40), -1, 1), 0.25);
    // Held to the range however far the pointer goes.
    EXPECT_DOUBLE_EQ(MixerControls::knobValue(0, press, press + QPointF(5000, -5000), -1, 1), 1);
    EXPECT_DOUBLE_EQ(MixerControls::knobValue(0, press, press + QPointF(-5000, 5000), -1, 1), -1);
    // A zero-width range stays at its one value.
    EXPECT_DOUBLE_EQ(MixerControls::knobValue(2, press, press + QPointF(100, 0), 2, 2), 2);
}

// Angle 0 points straight up and positive angles turn clockwise. The range is spread over 270
// degrees, from -135 to 135, which leaves the gap at the bottom of the knob.
TEST(MixerControls, PointerAngleAndEnd)
{
    EXPECT_DOUBLE_EQ(MixerControls::pointerAngle(-1, -1, 1), -0.75 * pi);
    EXPECT_DOUBLE_EQ(MixerControls::pointerAngle(0, -1, 1), 0);
    EXPECT_DOUBLE_EQ(MixerControls::pointerAngle(1, -1, 1), 0.75 * pi);
    // A zero-width range divides by 0.001.
    const double flat = MixerControls::pointerAngle(5, 5, 5);
    EXPECT_TRUE(std::isfinite(flat));
    EXPECT_DOUBLE_EQ(flat, -0.75 * pi);
    // Half of the 0.001 divisor lands in the middle of the sweep, hence angle 0. The comparison
    // has a tolerance because 5.0005 - 5 is not exact in binary.
    EXPECT_NEAR(MixerControls::pointerAngle(5.0005, 5, 5), 0, 1e-9);

    const QPointF centre(16, 16);
    const QPointF up = MixerControls::pointerEnd(centre, 10, 0);
    EXPECT_NEAR(up.x(), 16, 1e-9);
    EXPECT_NEAR(up.y(), 6, 1e-9); // straight up is towards smaller y
    // At -135 degrees a pointer of length 10 ends near (8.9, 23.1), to the left of the centre and
    // below it.
    const QPointF lowerLeft = MixerControls::pointerEnd(centre, 10, -0.75 * pi);
    EXPECT_LT(lowerLeft.x(), 16);
    EXPECT_GT(lowerLeft.y(), 16);
    const QPointF lowerRight = MixerControls::pointerEnd(centre, 10, 0.75 * pi);
    EXPECT_GT(lowerRight.x(), 16);
    EXPECT_GT(lowerRight.y(), 16);
}

// The fraction is the level in dB plus 60, divided by 60 and held to 0 to 1. A peak of 0.1 is -20
// dB and gives 40 / 60 = 2/3, while 0.001 is exactly the bottom. Unlike a gain, an infinite peak
// counts as full.
TEST(MixerControls, MeterFraction)
{
    const struct {
        double peak;
        double fraction;
    } cases[] = {
        {0, 0}, {-1, 0}, {notANumber, 0}, {0.001, 0}, {0.0001, 0}, {1, 1}, {2, 1}, {infinity, 1}, {0.1, 2.0 / 3},
    };
    for (const auto& entry : cases)
        EXPECT_NEAR(MixerControls::meterFraction(entry.peak), entry.fraction, 1e-12) << entry.peak;
    EXPECT_NEAR(MixerControls::meterFraction(0.5), (20 * std::log10(0.5) + 60) / 60, 1e-12);
}

// The marker is 2 points high and its top edge sits at the meter level, so its bottom is height ·
// fraction - 2, never below 0. For a peak of 0.5 on 112 points this is 112 · 0.8997 - 2, about
// 98.8. Without a positive peak no marker is shown.
TEST(MixerControls, HeldMarker)
{
    using Marker = MixerControls::HeldMarker;
    EXPECT_FALSE(MixerControls::heldMarker(0, 112).visible);
    EXPECT_FALSE(MixerControls::heldMarker(-0.5, 112).visible);
    // 0 dBFS and above: red, its top edge at the top.
    EXPECT_EQ(MixerControls::heldMarker(1.0, 112), (Marker{true, true, 110}));
    EXPECT_EQ(MixerControls::heldMarker(4.0, 112), (Marker{true, true, 110}));
    // A tiny peak: white, at the bottom edge.
    EXPECT_EQ(MixerControls::heldMarker(1e-6, 112), (Marker{true, false, 0}));
    const Marker half = MixerControls::heldMarker(0.5, 112);
    EXPECT_FALSE(half.red);
    EXPECT_NEAR(half.bottom, 112 * MixerControls::meterFraction(0.5) - 2, 1e-9);
}

TEST(MixerControls, Texts)
{
    EXPECT_EQ(MixerControls::meterValueText(0), QStringLiteral("Silence"));
    EXPECT_EQ(MixerControls::meterValueText(-1), QStringLiteral("Silence"));
    EXPECT_EQ(MixerControls::meterValueText(0.5), QStringLiteral("-6.0 dBFS"));
    EXPECT_EQ(MixerControls::meterValueText(1), QStringLiteral("0.0 dBFS"));
    EXPECT_EQ(MixerControls::decibelText(0, QStringLiteral("dB")), QStringLiteral("0.0 dB"));
    EXPECT_EQ(MixerControls::decibelText(6.0206, QStringLiteral("dB")), QStringLiteral("6.0 dB"));
    // At the bottom of the scale the text is a real minus sign and the infinity sign, not a
    // number. NaN reads the same way.
    EXPECT_EQ(MixerControls::decibelText(-60, QStringLiteral("dB")), QStringLiteral("\u2212\u221E dB"));
    EXPECT_EQ(MixerControls::decibelText(notANumber, QStringLiteral("dB")), QStringLiteral("\u2212\u221E dB"));
    // The bottom is decided on the value before rounding: -59.95 still shows a number, even though
    // it rounds to -60.0.
    EXPECT_EQ(MixerControls::decibelText(-59.95, QStringLiteral("dB")), QStringLiteral("-60.0 dB"));
}

TEST(MixerChannelStripActions, GainCommitWritesOnceAndClearsTheDraft)
{
    const struct {
        double decibels;
        double gain;
    } cases[] = {
        {20 * std::log10(3.0), 3}, {12, 3}, {0, 1}, {-60, 0}, {-80, 0}, {notANumber, 0}, {infinity, 0},
    };
    for (const auto& entry : cases) {
        Stored gain{0.7, {}};
        // The draft starts filled, so finding it empty afterwards proves that the commit cleared
        // it, also for levels that are not finite.
        std::optional<double> draft = entry.decibels;
        MixerChannelStripActions::commitGain(entry.decibels, gain.binding(), draft);
        ASSERT_EQ(gain.writes.size(), 1) << entry.decibels;
        // Compared with a tolerance because 20 · log10(3) is turned back into a gain through a
        // power.
        EXPECT_NEAR(gain.value, entry.gain, 1e-12) << entry.decibels;
        EXPECT_FALSE(draft);
    }
}

TEST(MixerChannelStripActions, ResetWritesGainThenPanAndClearsBothDrafts)
{
    // Shared by both bindings, so it records the order across them and not only the number of
    // writes to each.
    QStringList order;
    double gain = 0.2;
    double pan = -0.6;
    const EditorBinding<double> gainBinding{[&] { return gain; },
                                            [&](const double& next) {
                                                gain = next;
                                                order << QStringLiteral("gain");
                                            }};
    const EditorBinding<double> panBinding{[&] { return pan; },
                                           [&](const double& next) {
                                               pan = next;
                                               order << QStringLiteral("pan");
                                           }};
    std::optional<double> draftDB = -12;
    std::optional<double> draftPan = 0.4;
    MixerChannelStripActions::reset(gainBinding, panBinding, draftDB, draftPan);
    EXPECT_EQ(gain, 1);
    EXPECT_EQ(pan, 0);
    EXPECT_EQ(order, (QStringList{QStringLiteral("gain"), QStringLiteral("pan")}));
    EXPECT_FALSE(draftDB);
    EXPECT_FALSE(draftPan);
}

namespace {

// A project behind a binding that counts its writes.
struct Project {
    VideoDesign design;
    int writes = 0;

    EditorBinding<VideoDesign> binding()
    {
        return {[this] { return design; },
                [this](const VideoDesign& next) {
                    design = next;
                    ++writes;
                }};
    }
};

} // namespace

// Without a draft the label comes from the stored gain, and a gain of 2 is shown as 6.0 dB even
// though a commit stores at most 1. While a draft exists it takes the place of the stored level;
// each preview is announced once and nothing is written.
TEST(MasterMixerStripState, LabelFollowsStoredGainAndDraft)
{
    const struct {
        double gain;
        QString label;
    } cases[] = {
        {1, QStringLiteral("0.0 dB")},
        {0.5, QStringLiteral("-6.0 dB")},
        {0, QStringLiteral("\u2212\u221E dB")},
        {2, QStringLiteral("6.0 dB")},
        {notANumber, QStringLiteral("\u2212\u221E dB")},
    };
    for (const auto& entry : cases) {
        Project project;
        project.design.masterGain = entry.gain;
        MasterMixerStripState state(project.binding());
        EXPECT_EQ(state.levelText(), entry.label) << entry.gain;
    }

    Project project;
    MasterMixerStripState state(project.binding());
    QSignalSpy changed(&state, &MasterMixerStripState::changed);
    state.preview(-12.25);
    state.preview(-18);
    EXPECT_EQ(state.draft(), -18);
    EXPECT_EQ(state.levelText(), QStringLiteral("-18.0 dB"));
    EXPECT_EQ(project.writes, 0);
    EXPECT_EQ(changed.size(), 2);
}

// The master may only be lowered by a commit: 6 dB would be a gain of about 2 and is stored as 1.
TEST(MasterMixerStripState, CommitStoresAtMostUnityOnceAndClearsTheDraft)
{
    const struct {
        double decibels;
        double gain;
    } cases[] = {{-6, MixerGainScale::gain(-6)}, {0, 1}, {6, 1}, {-60, 0}, {notANumber, 0}};
    for (const auto& entry : cases) {
        Project project;
        // Starts above every expected result, so each commit is a real change and must be written
        // once.
        project.design.masterGain = 2;
        project.design.masterMuted = true;
        MasterMixerStripState state(project.binding());
        state.preview(entry.decibels);
        state.commit(entry.decibels);
        EXPECT_EQ(project.writes, 1) << entry.decibels;
        EXPECT_DOUBLE_EQ(project.design.masterGain, entry.gain) << entry.decibels;
        EXPECT_TRUE(project.design.masterMuted);
        EXPECT_FALSE(state.draft());
    }
}

TEST(MasterMixerStripState, ResetAndMuteKeepTheRestOfTheMaster)
{
    Project project;
    project.design.masterGain = 0.25;
    project.design.masterMuted = true;
    // The effects are moved away from their defaults, so a reset that rebuilt the whole master
    // would be noticed.
    project.design.masterAudioEffects.enabled = false;
    project.design.masterAudioEffects.highPassHz = 120;
    const VideoAudioEffects effects = project.design.masterAudioEffects;
    MasterMixerStripState state(project.binding());
    state.preview(-30);
    state.reset();
    EXPECT_EQ(project.design.masterGain, 1);
    EXPECT_TRUE(project.design.masterMuted);
    EXPECT_EQ(project.design.masterAudioEffects, effects);
    EXPECT_FALSE(state.draft());
    EXPECT_EQ(project.writes, 1);

    state.setMuted(false);
    EXPECT_FALSE(project.design.masterMuted);
    EXPECT_EQ(project.design.masterGain, 1);
    EXPECT_EQ(state.levelText(), QStringLiteral("0.0 dB"));
    EXPECT_EQ(project.writes, 2);
    state.setMuted(false); // unchanged: no write
    EXPECT_EQ(project.writes, 2);
}

// The binding covers the effects only. A change is made by reading the current value, altering one
// field and setting it whole; the stored gain must come through untouched and in one write.
TEST(MasterMixerStripState, EffectsBindingWritesTheMasterStage)
{
    Project project;
    project.design.masterGain = 0.5;
    MasterMixerStripState state(project.binding());
    EditorBinding<VideoAudioEffects> effects = state.effects();
    VideoAudioEffects next = effects.value();
    next.lowPassHz = 8000;
    effects.setValue(next);
    EXPECT_EQ(project.design.masterAudioEffects.lowPassHz, 8000);
    EXPECT_EQ(project.design.masterGain, 0.5);
    EXPECT_EQ(project.writes, 1);
}
