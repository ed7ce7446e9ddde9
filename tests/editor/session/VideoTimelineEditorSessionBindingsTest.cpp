/*
 * Checks the bindings through which the inspector reads and writes single fields of clips, audio,
 * tracks, titles, graphics and layouts. Most tests work out the expected design by applying the
 * timeline or design function to a copy of the stored one, write through the session's binding,
 * and then compare whole designs, so side effects on other elements show up too. The write count
 * tells whether a change was stored in one step, in several or not at all. Each expected design
 * has to be built before its write, because it starts from what is stored at that moment.
 */
#include "RecordingSessionFixture.h"

#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineMoveTrim.h"

#include "base/EditorTextBuffers.h"

using namespace TimelineTestProject;

namespace {

const QUuid videoTrack2 = uid(30);
const QUuid audioTrack2 = uid(31);

// Two clips on the primary lane, the first linked to audio clip 3, a second video and audio
// track, a title (5) and a graphic (6).
VideoDesign bindingDesign()
{
    VideoDesign design;
    VideoClip first = clip(1, 0, 4);
    // The local variable hides the helper function of the same name, which is why the calls here
    // spell out the namespace.
    VideoAudioClip sound = TimelineTestProject::sound(3, 0, 0, 4);
    // Paired before both are copied into the design, so that the stored copies carry the link.
    pair(first, sound);
    design.clips = {first, clip(2, 10, 2, 6)};
    design.audio = {sound, TimelineTestProject::sound(4, 6, 0, 3)};
    // A new design already has two tracks, so these land at positions 2 and 3. The track tests
    // count on that.
    design.tracks.append(VideoTimelineTrack(videoTrack2, QStringLiteral("Video 2"), VideoTrackKind::video));
    design.tracks.append(VideoTimelineTrack(audioTrack2, QStringLiteral("Audio 2"), VideoTrackKind::audio));
    design.titles = {title(5, 0, 2)};
    design.graphics = {graphic(6, 0, 2)};
    return design;
}

} // namespace

class InspectorBindings : public RecordingSessionFixture {
protected:
    void SetUp() override { start(bindingDesign()); }

    // Reads the binding's current value at each call, so it follows every write.
    const VideoDesign& stored() const { return binding->value(); }
    // Needs an edited output; with no destinations there is nothing to read through.
    QString profileID() const { return *session->editedProfileID(); }
    // The design the timeline engine leaves for the edit, on a copy of the stored one.
    template <typename Edit>
    VideoDesign engine(Edit&& change) const
    {
        // Working on a copy leaves the stored design and the write count alone.
        VideoDesign next = stored();
        change(next);
        return next;
    }
};

// Timing fields are not stored as typed. Each write must give the same design as the matching
// engine call, including the limits the engine sets.
TEST_F(InspectorBindings, ClipTimingGoesThroughTheEngine)
{
    ASSERT_TRUE(session->editedProfileID());
    const VideoTimelineSelection second = VideoTimelineSelection::video(uid(2));
    struct Case {
        const char* what;
        std::function<void()> write;
        std::function<void(VideoDesign&)> expected;
    };
    // The writes look up the session when they run, not when the list is built, so they reach the
    // editor that the loop starts afresh for each case.
    const QList<Case> cases{
        {"position before 0 stops at 0", [&] { session->video(uid(2), &VideoClip::position).setValue(-5); },
         [&](VideoDesign& d) { VideoTimelineEditing::move(second, -5, std::nullopt, d); }},
        {"in point past the out point", [&] { session->video(uid(2), &VideoClip::inPoint).setValue(9); },
         [&](VideoDesign& d) { VideoTimelineEditing::setSourceBoundary(second, VideoTimelineTrimEdge::start, 9, d); }},
        {"out point before the in point", [&] { session->video(uid(2), &VideoClip::outPoint).setValue(1); },
         [&](VideoDesign& d) { VideoTimelineEditing::setSourceBoundary(second, VideoTimelineTrimEdge::end, 1, d); }},
        {"track at the current position", [&] { session->video(uid(2), &VideoClip::trackID).setValue(videoTrack2); },
         [&](VideoDesign& d) { VideoTimelineEditing::move(second, 10, videoTrack2, d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(bindingDesign());
        const VideoDesign expected = engine(c.expected);
        // Makes sure the engine changes something; otherwise a binding that ignored the write
        // could pass.
        ASSERT_NE(expected, stored());
        c.write();
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(stored(), expected);
    }
    // What the engine left, not what was typed.
    start(bindingDesign());
    session->video(uid(2), &VideoClip::position).setValue(-5);
    EXPECT_EQ(session->video(uid(2), &VideoClip::position).value(), 0);
    session->video(uid(2), &VideoClip::inPoint).setValue(9);
    EXPECT_LT(session->video(uid(2), &VideoClip::inPoint).value(), 6);
    EXPECT_EQ(stored().clips[1].trackID, VideoTimelineTrack::primaryVideoID);
    // Taken after the earlier edits, since the track change has to keep the position the clip has
    // now, not the one it began with.
    const double position = stored().clips[1].position;
    session->video(uid(2), &VideoClip::trackID).setValue(videoTrack2);
    EXPECT_EQ(stored().clips[1].trackID, videoTrack2);
    EXPECT_EQ(stored().clips[1].position, position);
}

TEST_F(InspectorBindings, AudioTimingGoesThroughTheEngine)
{
    const VideoTimelineSelection fourth = VideoTimelineSelection::audio(uid(4));
    // One engine move to position 8 on the second audio track must equal the two separate writes
    // below, position first and then track.
    const VideoDesign moved = engine([&](VideoDesign& d) { VideoTimelineEditing::move(fourth, 8, audioTrack2, d); });
    session->audio(uid(4), &VideoAudioClip::position).setValue(8);
    session->audio(uid(4), &VideoAudioClip::trackID).setValue(audioTrack2);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(stored(), moved);
    EXPECT_EQ(stored().audio[1].position, 8);
    EXPECT_EQ(stored().audio[1].trackID, audioTrack2);

    // Built only now, so that it starts from the clip already moved.
    const VideoDesign trimmed = engine([&](VideoDesign& d) {
        VideoTimelineEditing::setSourceBoundary(fourth, VideoTimelineTrimEdge::end, 2, d);
    });
    session->audio(uid(4), &VideoAudioClip::outPoint).setValue(2);
    EXPECT_EQ(stored(), trimmed);

    // A video track refuses an audio clip: the engine leaves the design as it was.
    writes = 0;
    session->audio(uid(4), &VideoAudioClip::trackID).setValue(videoTrack2);
    EXPECT_EQ(stored().audio[1].trackID, audioTrack2);
    // A refused change leaves an equal design, and that must not count as a write.
    EXPECT_EQ(writes, 0);
}

TEST_F(InspectorBindings, OtherFieldsAreWrittenDirectlyAndMissingElementsReadTheirFallback)
{
    // Both bindings are made while their elements exist and are used again after these are gone,
    // to show that each use looks the element up anew.
    EditorBinding<double> opacity = session->video(uid(2), &VideoClip::opacity, 0.75);
    EditorBinding<double> gain = session->audio(uid(4), &VideoAudioClip::gain, 0.25);
    opacity.setValue(0.4);
    gain.setValue(2);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(stored().clips[1].opacity, 0.4);
    EXPECT_EQ(stored().audio[1].gain, 2);
    EXPECT_EQ(opacity.value(), 0.4);

    // Bindings made before the elements went read their fallbacks and ignore writes.
    edit([](VideoDesign& d) {
        // The last entries are clip 2, audio clip 4 and the second audio track, the ones addressed
        // below.
        d.clips.removeLast();
        d.audio.removeLast();
        d.tracks.removeLast();
    });
    // The edit helper counts as a write too, so the count starts over before the writes that must
    // be ignored.
    writes = 0;
    EXPECT_EQ(opacity.value(), 0.75);
    EXPECT_EQ(gain.value(), 0.25);
    opacity.setValue(0.1);
    gain.setValue(0.1);
    // Bindings made after the removal must ignore writes as well, for timing, tracks and layouts
    // alike.
    session->video(uid(2), &VideoClip::position).setValue(3);
    session->audio(uid(4), &VideoAudioClip::trackID).setValue(audioTrack2);
    session->trackValue(audioTrack2, &VideoTimelineTrack::muted).setValue(true);
    session->textLayout(uid(99), profileID(), &VideoTextLayout::x).setValue(0.1);
    session->graphicLayout(uid(99), profileID()).setValue(VideoGraphicLayout{0.1, 0.1, 0.1, 0.1, 0});
    EXPECT_EQ(writes, 0);
}

TEST_F(InspectorBindings, RawReachesTheLinkedAudioInASecondWrite)
{
    REDRawSettings raw = session->video(uid(1), &VideoClip::raw).value();
    raw.iso = 1600;
    session->rawSettings(uid(1)).setValue(raw);
    // One write for the picture and one for the linked sound.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(stored().clips[0].raw, raw);
    EXPECT_EQ(stored().audio[0].raw, raw);

    // Unlinked, only the picture changes.
    edit([](VideoDesign& d) {
        d.clips[0].linkedAV = false;
        // Emptied so that any settings still passed on to the sound would show.
        d.audio[0].raw.reset();
    });
    writes = 0;
    raw.iso = 1200;
    // Goes through the plain field binding this time, where the call above used rawSettings.
    session->video(uid(1), &VideoClip::raw).setValue(raw);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored().clips[0].raw, raw);
    EXPECT_EQ(stored().audio[0].raw, std::nullopt);
}

TEST_F(InspectorBindings, TitlesAndGraphicsReadAsTheCurrentOutputShowsThem)
{
    const VideoDestination destination = *session->editedDestination();
    edit([&](VideoDesign& d) {
        // The variant is a copy that differs only in size, stored under the name of the edited
        // output.
        VideoTitle variant = d.titles[0];
        variant.size = 40;
        d.titles[0].variants = QMap<QString, VideoTitle>{{rawValue(destination), variant}};
        VideoProjectStyle style;
        // Set in the project style and not in the variant, so the title read back has to combine
        // both: size 40 from the variant and the font from the style.
        style.font = QStringLiteral("Syne-Bold");
        d.projectStyles.insert(rawValue(destination), style);
        VideoGraphic graphicVariant = d.graphics[0];
        graphicVariant.opacity = 0.3;
        d.graphics[0].variants = QMap<QString, VideoGraphic>{{rawValue(destination), graphicVariant}};
    });
    EXPECT_EQ(session->titleValue(uid(5), &VideoTitle::size).value(), 40);
    EXPECT_EQ(session->titleValue(uid(5), &VideoTitle::font).value(), QStringLiteral("Syne-Bold"));
    EXPECT_EQ(session->graphicValue(uid(6), &VideoGraphic::opacity).value(), 0.3);
    // An unknown id gives the fallback passed in, here 12 and not a default of the title.
    EXPECT_EQ(session->titleValue(uid(99), &VideoTitle::size, 12.0).value(), 12);
    EXPECT_EQ(session->graphicValue(uid(99), &VideoGraphic::opacity, 0.5).value(), 0.5);

    // Writes carry the current output's profile id.
    const VideoDesign expectedTitle = engine([&](VideoDesign& d) {
        d.setTitleGroupAppearance(uid(5), &VideoTitle::size, 50.0, profileID(), session->captionWholeSequence());
    });
    session->titleValue(uid(5), &VideoTitle::size).setValue(50);
    EXPECT_EQ(stored(), expectedTitle);
    // Built after the title write, so that it includes the new size.
    const VideoDesign expectedGraphic =
        engine([&](VideoDesign& d) { d.setGraphic(uid(6), &VideoGraphic::opacity, 0.9, profileID()); });
    session->graphicValue(uid(6), &VideoGraphic::opacity).setValue(0.9);
    EXPECT_EQ(stored(), expectedGraphic);
    // The edit at the start is the first of the three; each binding adds one.
    EXPECT_EQ(writes, 3);
}

TEST_F(InspectorBindings, WithoutAnOutputTitlesReadUnresolvedAndWriteNoProfile)
{
    VideoDesign design = bindingDesign();
    VideoTitle variant = design.titles[0];
    variant.size = 40;
    // A variant of size 40 is left in place on purpose. Without an output it must not be used, so
    // the title reads its own size, 72.
    design.titles[0].variants = QMap<QString, VideoTitle>{{rawValue(VideoDestination::tikTok), variant}};
    design.destinations.clear();
    start(design);
    ASSERT_FALSE(session->profile());
    EXPECT_EQ(session->titleValue(uid(5), &VideoTitle::size).value(), 72);
    // Timing is written into the title itself, whatever the outputs.
    const VideoDesign expected = engine([&](VideoDesign& d) {
        // The expected call passes no profile, and the new end shows up in the title itself below.
        d.setTitleGroupAppearance(uid(5), &VideoTitle::end, 1.5, std::nullopt, true);
    });
    session->titleValue(uid(5), &VideoTitle::end).setValue(1.5);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(stored().titles[0].end, 1.5);
}

// Each switch is written by itself and must keep the ones set before it.
TEST_F(InspectorBindings, TrackSwitchesAreIndependent)
{
    session->trackValue(videoTrack2, &VideoTimelineTrack::solo).setValue(true);
    session->trackValue(videoTrack2, &VideoTimelineTrack::muted).setValue(true);
    session->trackValue(videoTrack2, &VideoTimelineTrack::hidden).setValue(true);
    EXPECT_EQ(writes, 3);
    // Position 2 follows the two tracks every new design has.
    const VideoTimelineTrack& track = stored().tracks[2];
    EXPECT_TRUE(track.solo && track.muted && track.hidden);
    for (const VideoTimelineTrack& other : stored().tracks) {
        if (other.id != videoTrack2) {
            EXPECT_FALSE(other.solo || other.muted || other.hidden);
        }
    }
}

TEST_F(InspectorBindings, FramingEditsOneFieldOfTheWholeFraming)
{
    QList<std::pair<QUuid, VideoFraming>> applied;
    VideoFraming shown(false, 0.5, 0.5, 2, 0.1, -0.2, 0);
    // The source is asked with a clip and a profile and returns a reader and a writer. The writer
    // copies the clip id, because the parameter is a reference that need not last until the write.
    session->setFrameBindingSource([&](const QUuid& clipID, const QString& profile) {
        EXPECT_EQ(profile, QStringLiteral("P"));
        return FramingBinding{[&] { return shown; },
                              [&, clipID](const VideoFraming& f) { applied.append({clipID, f}); }};
    });
    EXPECT_EQ(session->framing(uid(1), QStringLiteral("P"), &VideoFraming::panY).value(), -0.2);
    EXPECT_FALSE(session->framing(uid(1), QStringLiteral("P"), &VideoFraming::fill).value());
    // Writing one field reads the whole framing, changes panX from 0.1 to 0.3 and hands all of it
    // to the writer.
    session->framing(uid(1), QStringLiteral("P"), &VideoFraming::panX).setValue(0.3);
    // A missing clip is still handed on: applying ignores it.
    session->framing(uid(99), QStringLiteral("P"), &VideoFraming::fill).setValue(true);
    ASSERT_EQ(applied.size(), 2);
    VideoFraming panned = shown;
    panned.panX = 0.3;
    EXPECT_EQ(applied[0], std::pair(uid(1), panned));
    // The writer only notes what it gets and never changes `shown`, so this edit starts from panX
    // 0.1 again and not from 0.3.
    VideoFraming filled = shown;
    filled.fill = true;
    EXPECT_EQ(applied[1], std::pair(uid(99), filled));
    // Framing goes through the source alone; the design is not written.
    EXPECT_EQ(writes, 0);
    // The source refers to local variables of this test, while the session belongs to the fixture
    // and lasts longer, so it is taken out before they end.
    session->setFrameBindingSource({});
}

TEST_F(InspectorBindings, TextLayoutStartsFromTheDefaultsAndWritesTheWholeLayout)
{
    const QString id = profileID();
    // Makes a new binding for each read, so every check sees the design as it is then.
    const auto read = [&](double VideoTextLayout::*key) { return session->textLayout(uid(5), id, key).value(); };
    EXPECT_EQ(read(&VideoTextLayout::x), 0.5);
    EXPECT_EQ(read(&VideoTextLayout::y), 0.2);
    EXPECT_EQ(read(&VideoTextLayout::width), 0.86);
    EXPECT_EQ(read(&VideoTextLayout::rotation), 0);
    // A missing title reads the same default width as one without a layout.
    EXPECT_EQ(session->textLayout(uid(99), id, &VideoTextLayout::width).value(), 0.86);

    // The shared layout stands in for an output without one of its own.
    edit([](VideoDesign& d) {
        d.titles[0].layouts = {{QStringLiteral("shared"), VideoTextLayout{0.1, 0.9, 0.4, 15}}};
    });
    EXPECT_EQ(read(&VideoTextLayout::rotation), 15);
    EXPECT_EQ(read(&VideoTextLayout::width), 0.4);
    // Back to no layouts, so that the write below has to start from the defaults.
    edit([](VideoDesign& d) { d.titles[0].layouts.clear(); });
    writes = 0;

    const VideoDesign expected =
        engine([&](VideoDesign& d) { d.setTitleGroupLayout(uid(5), VideoTextLayout{0.5, 0.7, 0.86, 0}, id); });
    session->textLayout(uid(5), id, &VideoTextLayout::y).setValue(0.7);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(read(&VideoTextLayout::y), 0.7);
}

TEST_F(InspectorBindings, GraphicLayoutStartsFromTheDefaultsAndStoresUnderTheProfile)
{
    const QString id = profileID();
    EXPECT_EQ(session->graphicLayout(uid(6), id).value(), (VideoGraphicLayout{0.5, 0.5, 0.5, 0.5, 0}));
    EXPECT_EQ(session->graphicLayout(uid(99), id).value(), (VideoGraphicLayout{0.5, 0.5, 0.5, 0.5, 0}));
    // The shared layout is used for reading as long as the output has none of its own.
    edit([](VideoDesign& d) { d.graphics[0].layouts = {{QStringLiteral("shared"), {0.2, 0.3, 0.4, 0.5, 90}}}; });
    EXPECT_EQ(session->graphicLayout(uid(6), id).value(), (VideoGraphicLayout{0.2, 0.3, 0.4, 0.5, 90}));

    writes = 0;
    const VideoGraphicLayout moved{0.7, 0.3, 0.4, 0.5, 90};
    QMap<QString, VideoGraphicLayout> layouts = stored().graphics[0].layouts;
    // The output's layout is added beside the shared one, which must survive the write.
    layouts.insert(id, moved);
    const VideoDesign expected = engine([&](VideoDesign& d) { d.setGraphic(uid(6), &VideoGraphic::layouts, layouts, id); });
    session->graphicLayout(uid(6), id).setValue(moved);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(session->graphicLayout(uid(6), id).value(), moved);
}

// Deleting is refused during an export and while the preview is being manipulated, and both
// refusals keep the graphic and its selection.
TEST_F(InspectorBindings, DeleteSelectedOverlayWaitsForAQuietEditor)
{
    session->setSelection(VideoTimelineSelection::graphic(uid(6)));
    session->setExporting(true);
    session->deleteSelectedOverlay();
    // Switched off before the next state is set, so that each one is tested alone.
    session->setExporting(false);
    session->setPreviewManipulating(true);
    session->deleteSelectedOverlay();
    session->setPreviewManipulating(false);
    EXPECT_EQ(stored().graphics.size(), 1);
    EXPECT_EQ(session->selection(), VideoTimelineSelection::graphic(uid(6)));

    // With nothing selected there is nothing to delete, so no write may follow even in a quiet
    // editor.
    session->setSelection(std::nullopt);
    writes = 0;
    session->deleteSelectedOverlay();
    EXPECT_EQ(writes, 0);
}

TEST_F(InspectorBindings, DeleteSelectedOverlayCommitsTextFirstAndClearsTheSelection)
{
    session->setSelection(VideoTimelineSelection::title(uid(5)));
    writes = 0;
    QStringList order;
    const QUuid entry = QUuid::createUuid();
    // Stands for a text field with unsaved typing. Deleting must run this first: once the title is
    // gone, the write would find no element and be ignored.
    EditorTextBuffers::commits().insert(entry, [&] {
        order << QStringLiteral("commit");
        session->titleValue(uid(5), &VideoTitle::text).setValue(QStringLiteral("typed"));
    });
    QObject::connect(binding.get(), &VideoDesignBinding::changed, binding.get(), [&] {
        // Tells the two changes apart by the title list, which is empty only after the deletion.
        order << (binding->value().titles.isEmpty() ? QStringLiteral("deleted") : QStringLiteral("written"));
    });
    session->deleteSelectedOverlay();
    // The list of commits is reached without an object and would keep this entry, which refers to
    // local variables, after the test.
    EditorTextBuffers::commits().remove(entry);
    EXPECT_EQ(order, (QStringList{QStringLiteral("commit"), QStringLiteral("written"), QStringLiteral("deleted")}));
    EXPECT_EQ(session->selection(), std::nullopt);

    // Nothing removed: the selection stays.
    session->setSelection(VideoTimelineSelection::graphic(uid(99)));
    session->deleteSelectedOverlay();
    EXPECT_EQ(session->selection(), VideoTimelineSelection::graphic(uid(99)));
}
