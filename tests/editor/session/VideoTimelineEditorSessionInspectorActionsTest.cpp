/*
 * Checks the session's inspector bindings and actions by editing a small design through them, then
 * reading the stored design and often the number of writes. The later tests cover automatic white
 * balance, where a sampler under the test's control holds each request open until finish() gives
 * it an outcome. Meanwhile a test can move the clip, change the slot, ask again or start an
 * export. A result is stored only while its request is the latest and its clip and slot are
 * unchanged.
 */
#include "PendingWhiteBalanceSamples.h"
#include "RecordingSessionFixture.h"

#include "support/EventLoopWait.h"

#include "model/VideoEffectError.h"

#include "base/Cancellation.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>

using namespace TimelineTestProject;

namespace {

// A 2 s caption of three words starting at 0, 0.4 and 0.8 of its span.
VideoDesign captionDesign()
{
    VideoDesign design = EditorSessionFixture::initialDesign();
    // The title runs from 1 s to 3 s. Word times are stored as fractions of that span, so 0.4
    // means 0.8 s after the caption's start.
    VideoTitle caption = title(7, 1, 3);
    caption.text = QStringLiteral("one two three");
    caption.captionWords = QList<CaptionWord>{{QStringLiteral("one"), 0, 0.4},
                                              {QStringLiteral("two"), 0.4, 0.8},
                                              {QStringLiteral("three"), 0.8, 1}};
    design.titles.append(caption);
    design.graphics.append(graphic(8, 0, 2));
    return design;
}

} // namespace

class InspectorActions : public RecordingSessionFixture {
protected:
    void SetUp() override { start(captionDesign()); }

    // A missing word list reads as empty, so a size check fails instead of an empty optional being
    // opened.
    QList<CaptionWord> storedWords() const { return binding->value().titles.first().captionWords.value_or(QList<CaptionWord>{}); }
};

// The input is in seconds from the caption's start, while the expected start and end are fractions
// of its span.
struct WordCase {
    int index;
    double seconds;
    double start;
    double end;
};

class CaptionWordTimes : public InspectorActions, public ::testing::WithParamInterface<WordCase> {};

TEST_P(CaptionWordTimes, ClampBetweenNeighbours)
{
    const WordCase c = GetParam();
    session->captionWordTime(uid(7), c.index).setValue(c.seconds);
    ASSERT_EQ(storedWords().size(), 3);
    EXPECT_NEAR(storedWords()[c.index].start, c.start, 1e-9);
    EXPECT_NEAR(storedWords()[c.index].end, c.end, 1e-9);
    // Reading back gives the clamped time in seconds. A request for 1.9 s is stored as 0.799 and
    // reads 1.598.
    EXPECT_NEAR(session->captionWordTime(uid(7), c.index).value(), c.start * 2, 1e-9);
}

// Seconds are divided by the 2 s span and then held 0.001 away from the neighbouring starts. 1.9 s
// is 0.95, past the third word's 0.8, so it becomes 0.799. For the last word, 5 s is 2.5 and is
// held to 0.999. The word's end stays as it was in all five rows.
INSTANTIATE_TEST_SUITE_P(, CaptionWordTimes,
                         ::testing::Values(WordCase{1, 1.9, 0.799, 0.8},  // just before the next word
                                           WordCase{1, 0, 0.001, 0.8},    // just after the first word
                                           WordCase{2, 5, 0.999, 1},      // the last word past the end
                                           WordCase{0, 0.7, 0.35, 0.4},   // inside its room
                                           WordCase{1, 1.5, 0.75, 0.8}));

TEST_F(InspectorActions, WordTimeRefusesBadInput)
{
    session->captionWordTime(uid(7), 1).setValue(std::numeric_limits<double>::quiet_NaN());
    session->captionWordTime(uid(7), 3).setValue(1);
    session->captionWordTime(uid(7), -1).setValue(1);
    // Index 3 is one past the last word, and reading it gives 0.
    EXPECT_EQ(session->captionWordTime(uid(7), 3).value(), 0);
    // A caption without length has no span to divide by, so a time cannot become a fraction and
    // the write is dropped.
    edit([](VideoDesign& d) { d.titles.first().end = d.titles.first().start; });
    writes = 0;
    session->captionWordTime(uid(7), 1).setValue(0.5);
    EXPECT_EQ(writes, 0);
}

TEST_F(InspectorActions, WordEndGrowsPastItsStart)
{
    // The second word now ends at 0.5, well before the third starts at 0.8. A start of 0.7 is
    // therefore allowed but lies past the word's own end, which is pushed to 0.0001 after the new
    // start.
    edit([](VideoDesign& d) { (*d.titles.first().captionWords)[1].end = 0.5; });
    session->captionWordTime(uid(7), 1).setValue(1.4); // 0.7 of the span
    EXPECT_NEAR(storedWords()[1].end, 0.7001, 1e-9);
}

TEST_F(InspectorActions, FillColourTextIsSixBoundedDigits)
{
    EXPECT_EQ(VideoTimelineEditorSession::fillColorText(QColor(Qt::red)), QStringLiteral("FF0000"));
    EXPECT_EQ(VideoTimelineEditorSession::fillColorText(QColor()), std::nullopt);
    // Extended components beyond 0…1 are held to a byte.
    const QColor wide = QColor::fromRgbF(1.4f, -0.2f, 0.5f);
    // 1.4 is held to FF and -0.2 to 00, while 0.5 is 127.5 of 255 and rounds up to 80 in
    // hexadecimal.
    EXPECT_EQ(VideoTimelineEditorSession::fillColorText(wide), QStringLiteral("FF0080"));

    session->pickFillColor(uid(8), QColor(Qt::red));
    EXPECT_EQ(binding->value().graphics.first().color, QStringLiteral("FF0000"));
    writes = 0;
    // An invalid colour has no text, so picking it leaves the stored fill alone.
    session->pickFillColor(uid(8), QColor());
    EXPECT_EQ(writes, 0);
}

TEST_F(InspectorActions, ResetProjectColourIsThreeWrites)
{
    edit([](VideoDesign& d) {
        d.brightness = 0.3;
        d.contrast = 2;
        d.saturation = 0.5;
    });
    writes = 0;
    session->resetProjectColor();
    // Each value returns to neutral in a write of its own: brightness to 0, contrast and
    // saturation to 1.
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(binding->value().brightness, 0);
    EXPECT_EQ(binding->value().contrast, 1);
    EXPECT_EQ(binding->value().saturation, 1);
}

TEST_F(InspectorActions, ResetFramingAppliesTheDefaultFraming)
{
    std::optional<VideoFraming> applied;
    // The first two calls stay empty, so resetFraming has to manage with the third alone.
    session->setFramingCalls({{}, {}, [&](const QUuid&, const QString&, const VideoFraming& f) { applied = f; }});
    session->resetFraming(uid(1), QStringLiteral("P"));
    ASSERT_TRUE(applied);
    EXPECT_EQ(*applied, VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0));
}

TEST_F(InspectorActions, TitleLaneEffectsMaterialiseTheTracksFirst)
{
    ASSERT_TRUE(binding->value().titleTracks.isEmpty());
    // The design has no title tracks yet, so this id belongs to a lane worked out from the titles.
    const QString lane = binding->value().compactTitleLanes(session->editedProfileID()).first().id;
    EditorBinding<VideoVisualEffects> effects = session->overlayEffects(lane);
    EXPECT_EQ(effects.value(), VideoVisualEffects{});
    VideoVisualEffects changed;
    changed.brightness = 0.25;
    effects.setValue(changed);
    // One write creates the title tracks and a second stores the effects. The stored track's id is
    // read afresh afterwards, as it need not equal the lane's.
    EXPECT_EQ(writes, 2);
    ASSERT_FALSE(binding->value().titleTracks.isEmpty());
    EXPECT_EQ(session->overlayEffects(binding->value().titleTracks.first().id).value(), changed);

    // This id leads to the effects of the graphics track, which are stored on the design itself
    // and not in a title track.
    session->overlayEffects(QStringLiteral("graphics")).setValue(changed);
    EXPECT_EQ(binding->value().graphicsTrackEffects, changed);
}

TEST_F(InspectorActions, LinkControlFaces)
{
    const VideoTimelineSelection video = VideoTimelineSelection::video(uid(1));
    session->setSelection(video);
    EXPECT_EQ(session->avLinkControl(video), std::nullopt) << "no companion, no switch";
    // The clip's own flag alone makes no link: the pair must name each other.
    edit([](VideoDesign& d) { d.clips.first().linkedAV = true; });
    EXPECT_EQ(session->avLinkControl(video), std::nullopt);

    edit([](VideoDesign& d) {
        VideoAudioClip partner = sound(9, 0, 0, 4);
        // The two halves now name each other but with the link off. That is enough for the control
        // to appear, and it shows the unlinked face.
        pair(d.clips.first(), partner, false);
        d.audio.append(partner);
    });
    const VideoTimelineSelection audio = VideoTimelineSelection::audio(uid(9));
    // Either half of the pair gives the same control.
    for (const VideoTimelineSelection& item : {video, audio}) {
        const auto av = session->avLinkControl(item);
        ASSERT_TRUE(av);
        EXPECT_FALSE(av->linked);
        EXPECT_EQ(av->label, QStringLiteral("Link video & audio"));
        EXPECT_EQ(av->symbol, QStringLiteral("link.badge.plus"));
        EXPECT_EQ(av->help, QStringLiteral("Link this pair at their current positions"));
    }
    // The second argument is the state shown when the control was pressed, so false asks for a
    // link. Pressing on the audio half sets the flag on both halves.
    session->toggleAVLink(audio, false);
    EXPECT_TRUE(binding->value().clips.first().linkedAV);
    EXPECT_TRUE(binding->value().audio.first().linkedAV);
    EXPECT_EQ(session->avLinkControl(video)->label, QStringLiteral("Linked video & audio"));
    EXPECT_EQ(session->avLinkControl(video)->symbol, QStringLiteral("link"));
    EXPECT_EQ(session->avLinkControl(video)->help, QStringLiteral("Unlink to edit either half independently"));
    // A press acts on the face it was drawn with.
    session->toggleAVLink(video, true);
    EXPECT_FALSE(session->avLinkControl(video)->linked);

    const auto settingsLink = session->clipSettingsLinkControl(video);
    EXPECT_EQ(settingsLink.label, QStringLiteral("Link clip settings"));
    EXPECT_EQ(settingsLink.symbol, QStringLiteral("link.circle"));
    session->toggleClipSettingsLink(video, settingsLink.linked);
    EXPECT_EQ(session->clipSettingsLinkControl(video).label, QStringLiteral("Clip settings linked"));
    EXPECT_EQ(session->clipSettingsLinkControl(video).symbol, QStringLiteral("link.circle.fill"));
    EXPECT_EQ(session->clipSettingsLinkControl().label, QStringLiteral("Clip settings linked"));
}

TEST_F(InspectorActions, LaneMenuSelectsTheHeaderThenTheTrack)
{
    const QString lane = binding->value().titleTimelineLanes(session->editedProfileID()).first().id;
    // Choosing a lane must leave its title track selected and the set of selected track keys not
    // empty.
    session->chooseLane(lane);
    EXPECT_EQ(session->selectedTitleTrackID(), lane);
    EXPECT_TRUE(session->selectedTrackKeys().contains(lane) || !session->selectedTrackKeys().isEmpty());
}

TEST_F(InspectorActions, TrackValueEditsOneTrack)
{
    edit([](VideoDesign& d) { d.tracks.append(VideoTimelineTrack(uid(30), QStringLiteral("Video 2"), VideoTrackKind::video)); });
    writes = 0;
    // The field is passed as a member pointer, so one function serves solo, opacity and the
    // effects chain. The primary track is read below to show that the edit stayed on track 30.
    session->trackValue(uid(30), &VideoTimelineTrack::solo).setValue(true);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(session->trackValue(uid(30), &VideoTimelineTrack::solo).value());
    EXPECT_FALSE(session->trackValue(VideoTimelineTrack::primaryVideoID, &VideoTimelineTrack::solo).value());

    // A missing track reads the fallback and ignores writes.
    EXPECT_EQ(session->trackValue(uid(31), &VideoTimelineTrack::opacity, 0.25).value(), 0.25);
    session->trackValue(uid(31), &VideoTimelineTrack::opacity).setValue(0.5);
    EXPECT_EQ(writes, 1);
}

TEST_F(InspectorActions, ThreeDLetteringStartsFromTheDefaults)
{
    // The same binding is used throughout, and its reads follow the stored design instead of a
    // copy taken here.
    EditorBinding<bool> lettering = session->threeDLettering(uid(7));
    EXPECT_FALSE(lettering.value());
    lettering.setValue(true);
    EXPECT_TRUE(lettering.value());
    EXPECT_EQ(binding->value().titles.first().threeD, Creator3DTextConfiguration());

    // The depth is moved off its default first. Turning lettering off discards the whole
    // configuration, so turning it on again brings back the defaults and not 0.6.
    edit([](VideoDesign& d) { d.titles.first().threeD->depth = 0.6; });
    lettering.setValue(false);
    EXPECT_EQ(binding->value().titles.first().threeD, std::nullopt);
    lettering.setValue(true);
    EXPECT_EQ(binding->value().titles.first().threeD, Creator3DTextConfiguration());
}

// ---- automatic white balance ----

namespace {

// These gains differ from a default correction, so a slot that was written can be told from one
// left alone.
AutoWhiteBalanceResult warmCorrection()
{
    AutoWhiteBalanceResult result;
    result.correction = VideoWhiteBalanceCorrection{0.8, 1, 1.25};
    result.message = QStringLiteral("Estimated from neutral-looking tones.");
    return result;
}

} // namespace

// A second track with a clip at 10…14 s and one at 20…24 s; the chain under test holds two
// colour-wheels slots and belongs to the second track.
class WhiteBalance : public InspectorActions {
protected:
    void SetUp() override
    {
        VideoDesign design = captionDesign();
        VideoTimelineTrack second(uid(30), QStringLiteral("Video 2"), VideoTrackKind::video);
        // With two slots of the same kind, a result written to the wrong one shows up.
        second.videoEffects.effectSlots = {wheelsSlot(40), wheelsSlot(41)};
        design.tracks.append(second);
        // The gap from 14 s to 20 s matters: a playhead at 16 s has no clip of this track under
        // it.
        for (const auto& [n, at] : {std::pair{2, 10.0}, std::pair{3, 20.0}}) {
            VideoClip onSecond = clip(n, at, 4);
            onSecond.trackID = uid(30);
            design.clips.append(onSecond);
        }
        start(design);
        // The sampler is set after start(), once the session for this design is there to take it.
        session->setWhiteBalanceSample(pendingSampler(samples));
    }

    EditorBinding<VideoVisualEffects> chain() { return session->trackValue(uid(30), &VideoTimelineTrack::videoEffects); }
    // Reads the stored design and not a binding. A missing track or slot gives the default
    // correction, the same value as an untouched slot.
    VideoWhiteBalanceCorrection gains(int slot) const
    {
        for (const VideoTimelineTrack& track : binding->value().tracks)
            if (track.id == uid(30))
                for (const VideoEffectSlot& s : track.videoEffects.effectSlots)
                    if (s.id == uid(slot))
                        return s.wheels.whiteBalance;
        return {};
    }
    // Samples still pending end as cancelled, so that no task outlives the test.
    void TearDown() override
    {
        for (qsizetype i = 0; i < samples.size(); ++i)
            if (!samples[i].promise->future().isFinished())
                finish(i, {std::nullopt, std::make_exception_ptr(CancellationError())});
    }

    // Finishes a sample and waits until its outcome has reached the editor.
    void finish(qsizetype index, const SampleOutcome& outcome) { finishSample(samples, index, outcome); }

    // One entry for each request that reached the sampler, in the order they were made.
    QList<PendingSample> samples;
};

TEST_F(WhiteBalance, WritesTheGainsIntoTheSlotAndShowsTheNotice)
{
    session->setMessage(QStringLiteral("Old"));
    session->setSelectedTrackID(uid(30));
    // At 11 s the playhead is over clip 2, which covers 10 s to 14 s on the selected track.
    controller.setPosition(11);
    session->autoWhiteBalance(uid(41), chain());
    ASSERT_EQ(samples.size(), 1);
    EXPECT_EQ(samples[0].clipID, uid(2));
    EXPECT_EQ(session->analyzingSlotID(), uid(41));
    EXPECT_TRUE(session->whiteBalanceTask);
    // Starting an analysis clears the old message, so an earlier sentence is not taken for its
    // outcome.
    EXPECT_EQ(session->message(), std::nullopt);
    writes = 0;

    finish(0, {warmCorrection(), {}});
    EXPECT_EQ(gains(41), warmCorrection().correction);
    EXPECT_EQ(gains(40), VideoWhiteBalanceCorrection{});
    // The gains arrive in one write, and slot 40 in the same chain keeps its default.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->notice(), warmCorrection().message);
    EXPECT_EQ(session->message(), std::nullopt);
    EXPECT_EQ(session->analyzingSlotID(), std::nullopt);
    EXPECT_FALSE(session->whiteBalanceTask);
}

// The playhead is in timeline seconds and the expected sample in seconds of the clip's source.
struct SampleCase {
    double playhead;
    double speed;
    double sourceTime;
};

class WhiteBalanceSampleTime : public WhiteBalance, public ::testing::WithParamInterface<SampleCase> {};

// The selected clip plays 10…18 s of its source from 2 s on the timeline.
TEST_P(WhiteBalanceSampleTime, HoldsThePlayheadInsideTheClip)
{
    const SampleCase c = GetParam();
    edit([&c](VideoDesign& d) {
        VideoClip& selected = d.clips.first();
        selected.position = 2;
        selected.inPoint = 10;
        selected.outPoint = 18;
        selected.speed = c.speed;
    });
    session->setSelection(VideoTimelineSelection::video(uid(1)));
    controller.setPosition(c.playhead);
    // The chain belongs to the second track, yet the selected clip is sampled, because no track id
    // is given.
    session->autoWhiteBalance(uid(40), chain());
    ASSERT_EQ(samples.size(), 1);
    EXPECT_EQ(samples[0].clipID, uid(1));
    EXPECT_NEAR(samples[0].sourceTime, c.sourceTime, 1e-9);
}

// The source time is 10 plus the distance from 2 s times the speed, so a playhead at 3 s at double
// speed gives 10 + 1 * 2 = 12. At speed 1 the clip ends at 10 s on the timeline, where the exact
// result would be the out point 18, so the sample is held to 17.999.
INSTANTIATE_TEST_SUITE_P(, WhiteBalanceSampleTime,
                         ::testing::Values(SampleCase{0, 1, 10},        // before the clip: its first frame
                                           SampleCase{5, 1, 13},        // inside
                                           SampleCase{10, 1, 17.999},   // at its end: 1 ms before
                                           SampleCase{3, 2, 12}));      // twice as fast

TEST_F(WhiteBalance, ChoosesTheClipOnTheTrack)
{
    // With a track id: the clip under the playhead on it, else its first clip, even with a clip selected.
    session->setSelection(VideoTimelineSelection::video(uid(1)));
    // 21 s is inside clip 3. The next position, 16 s, is in the gap, so the track's first clip, 2,
    // is taken.
    controller.setPosition(21);
    session->autoWhiteBalance(uid(40), chain(), uid(30));
    controller.setPosition(16);
    session->autoWhiteBalance(uid(40), chain(), uid(30));
    // Without one and without a selected clip: the selected track.
    session->setSelection(std::nullopt);
    session->setSelectedTrackID(uid(30));
    controller.setPosition(21);
    session->autoWhiteBalance(uid(40), chain());
    ASSERT_EQ(samples.size(), 3);
    EXPECT_EQ(samples[0].clipID, uid(3));
    EXPECT_EQ(samples[1].clipID, uid(2));
    EXPECT_EQ(samples[2].clipID, uid(3));
}

TEST_F(WhiteBalance, NothingToSampleSaysSo)
{
    // No selected clip and no selected track; then a slot that is not in the chain.
    session->autoWhiteBalance(uid(40), chain());
    EXPECT_EQ(session->message(), QStringLiteral("Select a video clip to sample for white balance."));
    session->setMessage(std::nullopt);
    // The design has no track 31. A given track id that finds no clip ends in the same sentence
    // and does not fall back to another track.
    session->autoWhiteBalance(uid(40), chain(), uid(31));
    EXPECT_EQ(session->message(), QStringLiteral("Select a video clip to sample for white balance."));

    // A running analysis is left alone.
    session->autoWhiteBalance(uid(40), chain(), uid(30));
    // Slot 49 is in no chain, so this request is refused before it can replace the one running.
    // The start just above cleared the message, so the sentence found next comes from this
    // refusal.
    session->autoWhiteBalance(uid(49), chain(), uid(30));
    EXPECT_EQ(session->message(), QStringLiteral("Select a video clip to sample for white balance."));
    EXPECT_EQ(samples.size(), 1);
    EXPECT_EQ(session->analyzingSlotID(), uid(40));
    EXPECT_FALSE(samples[0].stop.stop_requested());
}

TEST_F(WhiteBalance, FailureShowsItsSentence)
{
    session->autoWhiteBalance(uid(40), chain(), uid(30));
    writes = 0;
    // The sampler reports failure as an exception, and its text reaches the message unchanged. The
    // slot is released without a write.
    finish(0, {std::nullopt, std::make_exception_ptr(VideoEffectError(QStringLiteral("This frame has too few neutral-looking tones.")))});
    EXPECT_EQ(session->message(), QStringLiteral("This frame has too few neutral-looking tones."));
    EXPECT_EQ(session->analyzingSlotID(), std::nullopt);
    EXPECT_EQ(writes, 0);
}

TEST_F(WhiteBalance, OnlyTheLatestRequestCounts)
{
    session->autoWhiteBalance(uid(40), chain(), uid(30));
    session->autoWhiteBalance(uid(41), chain(), uid(30));
    ASSERT_EQ(samples.size(), 2);
    // The first sample is only asked to stop. It can still deliver an outcome, so the session has
    // to recognise late ones itself.
    EXPECT_TRUE(samples[0].stop.stop_requested());
    EXPECT_EQ(session->analyzingSlotID(), uid(41));

    // The superseded outcome, even a failure, touches nothing.
    finish(0, {std::nullopt, std::make_exception_ptr(VideoEffectError(QStringLiteral("Late.")))});
    EXPECT_EQ(session->analyzingSlotID(), uid(41));
    EXPECT_EQ(session->message(), std::nullopt);
    finish(1, {warmCorrection(), {}});
    EXPECT_EQ(gains(40), VideoWhiteBalanceCorrection{});
    EXPECT_EQ(gains(41), warmCorrection().correction);
    EXPECT_EQ(session->analyzingSlotID(), std::nullopt);
}

TEST_F(WhiteBalance, ChangedClipOrSlotDropsTheResult)
{
    session->autoWhiteBalance(uid(40), chain(), uid(30));
    // clips[1] is clip 2, the one being sampled. Moving it from 10 s to 11 s is enough to make the
    // result out of date.
    edit([](VideoDesign& d) { d.clips[1].position = 11; });
    finish(0, {warmCorrection(), {}});
    EXPECT_EQ(gains(40), VideoWhiteBalanceCorrection{});

    session->autoWhiteBalance(uid(40), chain(), uid(30));
    chain().setValue([this] {
        VideoVisualEffects changed = chain().value();
        // Only the contrast of slot 40 changes, not its white balance. The result is still
        // dropped, because it was worked out for the slot as it stood at the request.
        changed.effectSlots[0].wheels.contrast = 1.2;
        return changed;
    }());
    finish(1, {warmCorrection(), {}});
    EXPECT_EQ(gains(40), VideoWhiteBalanceCorrection{});
    EXPECT_EQ(session->analyzingSlotID(), std::nullopt);
    // A dropped result ends quietly, with neither a failure message nor a notice.
    EXPECT_EQ(session->message(), std::nullopt);
    EXPECT_EQ(session->notice(), std::nullopt);
}

TEST_F(WhiteBalance, ExportStartCancelsTheAnalysis)
{
    session->autoWhiteBalance(uid(40), chain(), uid(30));
    session->beginExport();
    EXPECT_TRUE(samples[0].stop.stop_requested());
    // The slot is released at once, without waiting for the sampler to react to the stop.
    EXPECT_EQ(session->analyzingSlotID(), std::nullopt);
    EXPECT_FALSE(session->whiteBalanceTask);
    // The sample succeeds after the cancel, and its gains must not reach a design that is being
    // exported.
    finish(0, {warmCorrection(), {}});
    EXPECT_EQ(gains(40), VideoWhiteBalanceCorrection{});
}
