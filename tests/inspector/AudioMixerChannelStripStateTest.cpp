/*
 * Tests the state behind one mixer strip against a Track whose four fields log the name of each
 * write. Dragging the fader or the knob calls a preview method, which keeps a draft that the
 * readouts show in place of the bound value; the commit writes once and drops the draft. The
 * remaining tests check the text and the scale geometry, which are static functions of their
 * arguments and need no track.
 */
#include "inspector/AudioMixerChannelStripState.h"

#include "inspector/MixerGainScale.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// A track's four mixer fields behind bindings that log their writes in order.
struct Track {
    // A gain of 0.5 is 20 * log10(0.5), about -6.02 dB, which the first test reads as "-6.0 dB".
    double gain = 0.5;
    double pan = 0;
    bool muted = false;
    bool solo = false;
    // Holds only the field names, in order of arrival; the tests check the values in the fields
    // themselves.
    QStringList writes;

    AudioMixerChannelStripState::Bindings bindings()
    {
        // Each setter stores first and logs second, joined by the comma operator. The closures
        // point at this track, so it has to stay in place and outlive the state, which is why the
        // tests declare it first.
        return {{[this] { return gain; }, [this](const double& v) { gain = v, writes << QStringLiteral("gain"); }},
                {[this] { return pan; }, [this](const double& v) { pan = v, writes << QStringLiteral("pan"); }},
                {[this] { return muted; }, [this](const bool& v) { muted = v, writes << QStringLiteral("muted"); }},
                {[this] { return solo; }, [this](const bool& v) { solo = v, writes << QStringLiteral("solo"); }}};
    }
};

} // namespace

TEST(AudioMixerChannelStripState, FaderDragPreviewsWithoutWritingAndReleaseWritesOnce)
{
    Track track;
    AudioMixerChannelStripState state(QStringLiteral("Vox"), track.bindings());
    QSignalSpy changed(&state, &AudioMixerChannelStripState::changed);
    EXPECT_EQ(state.decibelReadout(), QStringLiteral("-6.0 dB"));
    state.previewDB(-20);
    state.previewDB(-12);
    EXPECT_EQ(state.decibelReadout(), QStringLiteral("-12.0 dB"));
    EXPECT_TRUE(track.writes.isEmpty());
    // A change of the bound value during the drag is not shown.
    track.gain = 2;
    // The bound gain of 2 would read about +6 dB, but the draft of -12 wins until the commit
    // replaces the gain with about 0.251.
    EXPECT_EQ(state.db(), -12);
    state.commitDB(-12);
    EXPECT_EQ(track.writes, QStringList{QStringLiteral("gain")});
    EXPECT_NEAR(track.gain, MixerGainScale::gain(-12), 1e-12);
    EXPECT_EQ(state.draftDB(), std::nullopt);
    // One signal for each of the two previews and one for the commit, although the commit both
    // writes and clears the draft. The direct change to the track sends none.
    EXPECT_EQ(changed.count(), 3);
}

TEST(AudioMixerChannelStripState, KnobDraftCommitResetAndSwitches)
{
    Track track;
    AudioMixerChannelStripState state(QStringLiteral("Vox"), track.bindings());
    state.previewPan(-0.5);
    EXPECT_EQ(state.panReadout(), QStringLiteral("L 50"));
    EXPECT_TRUE(track.writes.isEmpty());
    // The committed argument is what gets written, not the draft of -0.5 that is still pending.
    state.commitPan(0); // the double-click reset commits 0
    EXPECT_EQ(track.writes, QStringList{QStringLiteral("pan")});
    EXPECT_EQ(state.draftPan(), std::nullopt);

    // The reset writes gain then pan and drops drafts left by an interrupted drag.
    track.writes.clear();
    state.previewDB(-30);
    state.previewPan(0.7);
    // The drafts of -30 and 0.7 must neither be written nor outlive the reset: the defaults go
    // out, gain 1 and pan 0, and the readout of +0.0 dB then comes from the bound gain.
    state.reset();
    EXPECT_EQ(track.writes, (QStringList{QStringLiteral("gain"), QStringLiteral("pan")}));
    EXPECT_EQ(track.gain, 1);
    EXPECT_EQ(track.pan, 0);
    EXPECT_EQ(state.draftDB(), std::nullopt);
    EXPECT_EQ(state.draftPan(), std::nullopt);
    EXPECT_EQ(state.decibelReadout(), QStringLiteral("+0.0 dB"));

    track.writes.clear();
    state.toggleMuted();
    state.toggleSolo();
    state.toggleSolo();
    EXPECT_TRUE(track.muted);
    EXPECT_FALSE(track.solo);
    EXPECT_EQ(track.writes, (QStringList{QStringLiteral("muted"), QStringLiteral("solo"), QStringLiteral("solo")}));
}

TEST(AudioMixerChannelStripState, Readouts)
{
    // Pan is rounded to whole percent before a side is chosen: 0.004 gives 0 and reads "Center" on
    // either side, never "L 0", while 0.006 gives 1 and reads "R 1".
    const struct {
        double pan;
        const char* text;
    } pans[] = {{0, "Center"}, {0.004, "Center"}, {-0.004, "Center"}, {-0.5, "L 50"}, {-0.25, "L 25"},
                {1, "R 100"},  {0.006, "R 1"}};
    for (const auto& entry : pans)
        EXPECT_EQ(AudioMixerChannelStripState::panText(entry.pan), QString::fromUtf8(entry.text)) << entry.pan;
    // From -60 down the text is minus infinity; -59.9 is still a number. One decimal is shown, and
    // zero takes a plus sign.
    const struct {
        double decibels;
        const char* text;
    } levels[] = {{-60, "\u2212\u221E dB"}, {-80, "\u2212\u221E dB"}, {0, "+0.0 dB"}, {-6.02, "-6.0 dB"},
                  {MixerGainScale::maximum, "+9.5 dB"}, {-59.9, "-59.9 dB"}};
    for (const auto& entry : levels)
        EXPECT_EQ(AudioMixerChannelStripState::decibelText(entry.decibels), QString::fromUtf8(entry.text))
            << entry.decibels;
    // Gains outside the fader's span show clamped.
    Track track;
    AudioMixerChannelStripState state(QStringLiteral("Vox"), track.bindings());
    // A gain of 5 would be about +14 dB and stops at the maximum. Zero and negative gains have no
    // finite decibel value and read as the bottom of the scale.
    for (const auto& [gain, text] : {std::pair{5.0, "+9.5 dB"}, {0.0, "\u2212\u221E dB"}, {-1.0, "\u2212\u221E dB"}}) {
        track.gain = gain;
        EXPECT_EQ(state.decibelReadout(), QString::fromUtf8(text)) << gain;
    }
}

TEST(AudioMixerChannelStripState, ScaleMarksSitLinearInDecibels)
{
    const QStringList texts{QStringLiteral("+9.5"), QStringLiteral("0"),   QStringLiteral("-12"),
                            QStringLiteral("-24"),  QStringLiteral("-36"), QStringLiteral("-48"),
                            QStringLiteral("\u2212\u221E")};
    const QList<AudioMixerChannelStripState::ScaleMark>& marks = AudioMixerChannelStripState::scaleMarks();
    ASSERT_EQ(marks.size(), texts.size());
    for (qsizetype i = 0; i < marks.size(); ++i)
        EXPECT_EQ(marks[i].text, texts[i]) << i;
    // A margin of 7 at each end leaves 98 for the scale, with y growing downwards from the maximum
    // to -60.
    const double height = 112;
    EXPECT_DOUBLE_EQ(AudioMixerChannelStripState::markY(MixerGainScale::maximum, height), 7);
    EXPECT_DOUBLE_EQ(AudioMixerChannelStripState::markY(-60, height), height - 7);
    // Zero decibels sits below the top by its share of the span: with a maximum of about 9.5 that
    // is 98 * 9.5 / 69.5, roughly 13, plus the margin of 7, so about 20.
    const double zero = (height - 14) * (1 - 60 / (MixerGainScale::maximum + 60)) + 7;
    EXPECT_DOUBLE_EQ(AudioMixerChannelStripState::markY(0, height), zero);
    EXPECT_EQ(AudioMixerChannelStripState::markX, 14);
}
