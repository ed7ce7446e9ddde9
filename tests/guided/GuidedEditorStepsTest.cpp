/*
 * Drives a GuidedEditorSession through its footage, text and sound steps and checks the design it
 * writes back through a shared binding. A test queues answers in the fake dialogs, calls a session
 * method, then reads the binding, the message and the selected ids. Footage imports and audio
 * measuring finish through the event loop, so those tests wait for importing() to turn false
 * before they look at the result. Playhead-dependent steps are steered by setting the position on
 * the recording controller first.
 */
#include "GuidedFixtures.h"

#include "guided/GuidedEditorSession.h"

#include "red/NativeREDMedia.h"

#include "model/VideoEditorError.h"

#include "support/AwaitedTask.h"
#include "support/EventLoopWait.h"
#include "support/RecordingEditorController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A session over a recording controller, fake panels and files made in a temporary folder.
struct Steps {
    // The controller factory captures this, so a Steps object must stay at one address for as long
    // as its session may call the factory.
    explicit Steps(VideoDesign initial = blankDesign()) : binding(std::move(initial))
    {
        session = std::make_unique<GuidedEditorSession>(binding, folder.path(), GuidedEditorSession::ExportCallback{},
                                                        [this] {
                                                            // The raw pointer is taken before ownership passes
                                                            // to the session; after the return it is the test's
                                                            // one way to reach the controller.
                                                            auto made = std::make_unique<RecordingEditorController>();
                                                            controller = made.get();
                                                            return made;
                                                        });
        session->setFileDialogs(dialogs, nullptr);
    }
    // Writes a real file so that checks for a local file pass. Its five bytes are not playable
    // media, so durations have to come from the probe or measure a test installs. Calling it twice
    // with one name truncates and rewrites the file.
    QUrl file(const QString& name)
    {
        QFile made(folder.filePath(name));
        made.open(QIODevice::WriteOnly);
        made.write("media");
        return QUrl::fromLocalFile(folder.filePath(name));
    }
    // The length is passed as the clip's out point. It equals the playing time only while the in
    // point is 0 and the speed is 1, which the split test changes afterwards.
    VideoClip clip(const QString& name, double length, double position = 0)
    {
        VideoClip made(VideoMediaReference(file(name)), length);
        made.position = position;
        return made;
    }

    // Declaration order matters: the folder and the binding are built before the session that is
    // given them, and the session, declared last, is destroyed first.
    QTemporaryDir folder;
    VideoDesignBinding binding;
    // Borrowed from the session, and null until the factory has run.
    RecordingEditorController* controller = nullptr;
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    std::unique_ptr<GuidedEditorSession> session;
};

// Answers each file's duration from the table after a short wait, or fails with a sentence.
struct TableProbe {
    QMap<QString, double> durations; // by file name; a missing name fails
    // Shared, so the copies held by the probe append to the same list that the test reads.
    std::shared_ptr<QStringList> probed = std::make_shared<QStringList>();
    // Copies the durations at the time of the call, so the table has to be filled first. The list
    // of probed names stays shared.
    GuidedEditorSession::FootageProbe probe() const
    {
        // Captures live in the closure and not in the coroutine frame, so the closure must outlive
        // the wait below. The file is taken by value, which keeps its own copy in the frame.
        return [durations = durations, probed = probed](QUrl file, std::stop_token) -> QCoro::Task<MediaImportInfo> {
            const QString name = file.fileName();
            // Recorded before the wait and the lookup, so a file that fails is listed as well.
            probed->append(name);
            QTimer wait;
            wait.setSingleShot(true);
            // The short wait forces a real suspension, which lets a test see importing() as true
            // or close the view in mid-probe.
            wait.start(5);
            co_await wait;
            if (!durations.contains(name))
                throw VideoEditorError(QStringLiteral("The media could not be read in time."));
            co_return MediaImportInfo{durations.value(name), true};
        };
    }
};

} // namespace

// The table has an entry for c.mov but none for b.mov. That c.mov is neither probed nor added
// therefore shows that the run stops at the failure, while a.mov, added before it, stays.
TEST(GuidedFootageStep, ImportAddsClipsEndToEndAndStopsAtTheFirstFailure)
{
    Steps s;
    TableProbe table;
    table.durations = {{"a.mov", 4}, {"c.mov", 5}, {"d.mov", 2}, {"e.mov", 3}};
    s.session->setFootageProbe(table.probe());

    // A cancelled panel changes nothing.
    s.session->setMessage("Earlier.");
    s.dialogs->enqueueCancel();
    s.session->importClips();
    // No waiting is needed here: a cancelled panel does not start a run.
    EXPECT_FALSE(s.session->importing());
    EXPECT_EQ(s.session->message(), "Earlier.");
    const FileDialogRequest& asked = s.dialogs->asked().first().request;
    EXPECT_EQ(asked.title, "Choose video footage or RED RAW");
    EXPECT_TRUE(asked.multipleSelection);
    ASSERT_EQ(asked.nameFilters.size(), 1);
    EXPECT_TRUE(asked.nameFilters.first().contains("*.r3d"));
    EXPECT_TRUE(asked.nameFilters.first().contains("*.mov"));

    s.dialogs->enqueue({s.file("a.mov"), s.file("b.mov"), s.file("c.mov")});
    s.session->importClips();
    // Holds without a race, because the probe's timer cannot fire until the event loop runs in
    // waitUntil.
    EXPECT_TRUE(s.session->importing());
    // Starting a run clears the earlier message, so what is read afterwards belongs to this run.
    EXPECT_EQ(s.session->message(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !s.session->importing(); }));
    ASSERT_EQ(s.binding.value().clips.size(), 1);
    EXPECT_EQ(s.binding.value().clips[0].outPoint, 4);
    EXPECT_EQ(s.session->message(), "The media could not be read in time.");
    EXPECT_EQ(*table.probed, (QStringList{"a.mov", "b.mov"}));
    EXPECT_FALSE(s.session->importTask());

    // Each new clip starts where the lane ends; the last one is selected.
    s.dialogs->enqueue({s.file("d.mov"), s.file("e.mov")});
    // The lane already ends at 4, so d.mov (2 s) starts at 4 and e.mov (3 s) at 4 + 2 = 6. The
    // total is 4 + 2 + 3 = 9 seconds.
    s.session->importClips();
    ASSERT_TRUE(waitUntil([&] { return !s.session->importing(); }));
    const QList<VideoClip>& clips = s.binding.value().clips;
    ASSERT_EQ(clips.size(), 3);
    EXPECT_EQ(clips[1].position, 4);
    EXPECT_EQ(clips[2].position, 6);
    EXPECT_EQ(s.session->selectedClipID(), clips[2].id);
    EXPECT_EQ(s.session->clipSummary(), "3 clips · 9.0 seconds");
}

TEST(GuidedFootageStep, ClosingTheViewDuringAProbeDropsTheRunAndRedFilesGoToTheBridge)
{
    Steps s;
    TableProbe table;
    table.durations = {{"a.mov", 4}};
    s.session->setFootageProbe(table.probe());
    s.dialogs->enqueue({s.file("a.mov")});
    s.session->importClips();
    // Called before the event loop has run, so the probe is still waiting on its timer.
    s.session->disappear();
    EXPECT_FALSE(s.session->importing());
    // A condition that is never met makes this run for its whole time limit, giving the abandoned
    // probe a chance to deliver a late result before the checks.
    waitUntil([] { return false; }, 0.2);
    EXPECT_TRUE(s.binding.value().clips.isEmpty());
    // Dropping a run is silent; it is not reported as a failure.
    EXPECT_EQ(s.session->message(), std::nullopt);

    // The default probe: an R3D file in capitals goes to the RED bridge, whose sentence lands.
    Steps red;
    const QUrl clip = red.file("A001.R3D");
    // The bridge is asked directly first, and its own sentence becomes the expected message, so
    // the test does not depend on the wording.
    const auto bridge = TestTasks::await(NativeREDMedia::inspect(clip));
    // Without a failure text here, the comparison with the session's message below would prove
    // nothing.
    ASSERT_FALSE(bridge.failure.isEmpty());
    red.dialogs->enqueue({clip});
    red.session->importClips();
    ASSERT_TRUE(waitUntil([&] { return !red.session->importing(); }));
    EXPECT_EQ(red.session->message(), bridge.failure);
    EXPECT_TRUE(red.binding.value().clips.isEmpty());
}

TEST(GuidedFootageStep, RowsReorderAndRemoveInListOrderOfPlay)
{
    Steps s;
    VideoDesign design = blankDesign();
    // Lengths of 4, 4 and 4.5 add up to the 12.5 seconds in the summary. The uneven last clip
    // makes a wrong position visible once the order changes.
    design.clips = {s.clip("a.mov", 4, 0), s.clip("A001.R3D", 4, 4), s.clip("c.mov", 4.5, 8)};
    s.binding.write(design);
    EXPECT_EQ(s.session->clipSummary(), "3 clips · 12.5 seconds");
    EXPECT_EQ(GuidedEditorSession::fileName(design.clips[1].source), "A001.R3D");
    EXPECT_EQ(GuidedEditorSession::clipDetail(design.clips[0]), "4.0s");
    EXPECT_EQ(GuidedEditorSession::clipDetail(design.clips[1]), "4.0s · RED RAW");
    VideoClip frozen = design.clips[0];
    // A freeze duration replaces the source span: the clip counts as 1.25 s instead of 4.
    frozen.freezeDuration = 1.25;
    EXPECT_EQ(GuidedEditorSession::clipLength(frozen), 1.25);

    const QUuid a = design.clips[0].id, b = design.clips[1].id, c = design.clips[2].id;
    s.session->setSelectedClipID(a);
    s.session->moveClip(0, -1); // the first cannot move up
    EXPECT_EQ(s.binding.value().clips[0].id, a);
    s.session->moveClip(0, 1);
    // Reads the binding afresh on each call, so it can be used after every edit.
    const auto order = [&] {
        QList<QPair<QUuid, double>> placed;
        for (const VideoClip& clip : s.binding.value().clips)
            placed.append({clip.id, clip.position});
        return placed;
    };
    // Positions are laid out again from zero in list order, so swapping two 4 s clips leaves c at
    // 8.
    EXPECT_EQ(order(), (QList<QPair<QUuid, double>>{{b, 0}, {a, 4}, {c, 8}}));
    // Selection goes by id, so the index follows clip a to its new row.
    EXPECT_EQ(s.session->clipIndex(), 1);
    s.session->moveClip(1, 1);
    // Clip c lasts 4.5 s, so a now starts at 4 + 4.5 = 8.5.
    EXPECT_EQ(order(), (QList<QPair<QUuid, double>>{{b, 0}, {c, 4}, {a, 8.5}}));
    s.session->moveClip(2, 1); // the last cannot move down
    EXPECT_EQ(order().last().first, a);

    // Removing a middle clip closes the gap: a moves back from 8.5 to 4.
    s.session->removeClip(c);
    EXPECT_EQ(order(), (QList<QPair<QUuid, double>>{{b, 0}, {a, 4}}));
    s.session->removeClip(a);
    EXPECT_EQ(s.session->clipIndex(), std::nullopt);
    // The selected id outlives its clip. Code that needs the clip has to go through clipIndex(),
    // which is empty when the id matches nothing.
    EXPECT_EQ(s.session->selectedClipID(), a);
}

TEST(GuidedFootageStep, SplitCutsAtThePlayheadInsideTheClip)
{
    Steps s;
    VideoDesign design = blankDesign();
    VideoClip clip = s.clip("a.mov", 10, 1);
    // The source span is 10 - 2 = 8 s and runs at double speed, so the clip takes 4 s on the
    // timeline, starting at 1.
    clip.inPoint = 2;
    clip.speed = 2;
    clip.frames.insert("x", VideoFraming(false, 0.1, 0.2, 1, 0, 0, 0));
    design.clips = {clip};
    s.binding.write(design); // the clip plays from 1 to 5

    s.controller->setPosition(0);
    EXPECT_FALSE(s.session->canSplit());
    s.controller->setPosition(5);
    // The end itself does not count as inside the clip.
    EXPECT_FALSE(s.session->canSplit());
    // Within 0.05 s of either end.
    for (double playhead : {1.03, 4.97}) {
        s.controller->setPosition(playhead);
        // Cleared on each pass, so the message left by the previous playhead cannot satisfy the
        // check.
        s.session->setMessage(std::nullopt);
        s.session->split(0);
        EXPECT_EQ(s.session->message(), "Move the playhead inside the selected clip before splitting.");
        EXPECT_EQ(s.binding.value(), design);
    }

    s.session->setMessage(std::nullopt);
    s.controller->setPosition(3);
    ASSERT_TRUE(s.session->canSplit());
    // The playhead at 3 is 2 s into the clip. At double speed that is 4 s of source, so the cut
    // falls at 2 + 4 = 6: the first piece keeps 2 to 6 and the second takes 6 to 10, starting at
    // 3.
    s.session->split(0);
    const QList<VideoClip>& pieces = s.binding.value().clips;
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0].id, clip.id);
    EXPECT_EQ(pieces[0].inPoint, 2);
    EXPECT_EQ(pieces[0].outPoint, 6);
    EXPECT_EQ(pieces[0].position, 1);
    // The first piece keeps the old id, so the second needs a new one for selection by id to tell
    // them apart.
    EXPECT_NE(pieces[1].id, clip.id);
    EXPECT_EQ(pieces[1].inPoint, 6);
    EXPECT_EQ(pieces[1].outPoint, 10);
    EXPECT_EQ(pieces[1].position, 3);
    EXPECT_EQ(pieces[1].frames, clip.frames);
    EXPECT_EQ(s.session->selectedClipID(), pieces[1].id);
    // The second piece lasts (10 - 6) / 2 = 2 s from 3, so the project still ends at 5.
    EXPECT_EQ(s.binding.value().duration(), 5);
    EXPECT_EQ(s.session->message(), std::nullopt);
    // An index that names no clip does nothing.
    s.session->split(7);
    EXPECT_EQ(s.binding.value().clips.size(), 2);
}

TEST(GuidedFootageStep, RelinkReplacesOnlyTheSourceOfTheSameMediaType)
{
    Steps s;
    VideoDesign design = blankDesign();
    VideoClip clip = s.clip("clip.mov", 4);
    clip.inPoint = 1;
    design.clips = {clip};
    s.binding.write(design);

    s.dialogs->enqueueCancel();
    s.session->relinkClip(0);
    EXPECT_EQ(s.dialogs->asked().last().request.title, "Relink clip.mov");
    EXPECT_FALSE(s.dialogs->asked().last().request.multipleSelection);
    // The panel does not filter by type, so a wrong type can be chosen and is refused afterwards.
    EXPECT_TRUE(s.dialogs->asked().last().request.nameFilters.isEmpty());
    EXPECT_EQ(s.binding.value(), design);

    s.dialogs->enqueue({s.file("A002.r3d")});
    s.session->relinkClip(0);
    EXPECT_EQ(s.session->message(), "Relink this clip to the same media type.");
    EXPECT_EQ(s.binding.value(), design);

    // The path is built without file(), so nothing exists there.
    s.dialogs->enqueue({QUrl::fromLocalFile(s.folder.filePath("gone.mov"))});
    s.session->relinkClip(0);
    EXPECT_EQ(s.session->message(), "Choose a local media file.");

    const QUrl moved = s.file("moved.mov");
    s.dialogs->enqueue({moved});
    s.session->relinkClip(0);
    // Starting from a copy of the old clip and changing just the source checks that the id, the in
    // point and the other compared fields survive.
    VideoClip expected = clip;
    expected.source = VideoMediaReference(moved);
    EXPECT_EQ(s.binding.value().clips.first(), expected);
}

TEST(GuidedFootageStep, FramingStartsFromTheDefaultAndStoresAWholeFraming)
{
    Steps s;
    VideoDesign design = blankDesign();
    design.clips = {s.clip("clip.mov", 4)};
    s.binding.write(design);
    const QString id = design.profiles().first().id();
    // Nothing is stored for this output yet, so these reads come from a default framing.
    EXPECT_TRUE(s.session->framing(0, id, &VideoFraming::fill).value());
    EXPECT_EQ(s.session->framing(0, id, &VideoFraming::x).value(), 0.5);
    EXPECT_EQ(s.session->framing(0, id, &VideoFraming::y).value(), 0.5);
    // Writing one field stores a complete framing under the output's id, with the other fields at
    // their defaults.
    s.session->framing(0, id, &VideoFraming::x).setValue(0.3);
    VideoFraming expected;
    expected.x = 0.3;
    EXPECT_EQ(s.binding.value().clips.first().frames, (QMap<QString, VideoFraming>{{id, expected}}));
    // This write builds on the stored framing and not on the default, so x stays at 0.3.
    s.session->framing(0, id, &VideoFraming::fill).setValue(false);
    EXPECT_FALSE(s.binding.value().clips.first().frames.value(id).fill);
    EXPECT_EQ(s.binding.value().clips.first().frames.value(id).x, 0.3);

    // An index that names no clip reads the default and drops writes.
    const VideoDesign before = s.binding.value();
    EXPECT_EQ(s.session->framing(3, id, &VideoFraming::y).value(), 0.5);
    s.session->framing(3, id, &VideoFraming::y).setValue(0.9);
    s.session->itemField(&VideoDesign::clips, 3, &VideoClip::inPoint).setValue(2);
    EXPECT_EQ(s.binding.value(), before);
    s.session->itemField(&VideoDesign::clips, 0, &VideoClip::outPoint).setValue(-2); // as typed
    EXPECT_EQ(s.binding.value().clips.first().outPoint, -2);
    REDRawSettings raw;
    raw.iso = 1600;
    // The settings are stored even though this clip's source is a .mov file.
    s.session->rawSettings(0).setValue(raw);
    EXPECT_EQ(s.binding.value().clips.first().raw, raw);
}

TEST(GuidedWordsStep, AddTextPlacesThreeSecondsAtThePlayheadWithinTheProject)
{
    struct Case {
        double duration;
        double playhead;
        double start;
        double end;
    };
    // The rows fit an end of min(start + 3, max(duration, 3)). At playhead 19.95 of 20 the start
    // is pulled back to 19.9, leaving 0.1 s of text. In a 2 s project with the playhead at 1, the
    // end is 3 and not 4, which is past the last clip.
    for (const Case& c : QList<Case>{{0, 0, 0, 3}, {20, 5, 5, 8}, {20, 19.95, 19.9, 20}, {2, 1, 1, 3}}) {
        SCOPED_TRACE(c.playhead);
        Steps s;
        VideoDesign design = blankDesign();
        // The row with duration 0 stays without clips, covering a project that has no footage.
        if (c.duration > 0)
            design.clips = {s.clip("a.mov", c.duration)};
        s.binding.write(design);
        s.controller->setPosition(c.playhead);
        s.session->addText();
        ASSERT_EQ(s.binding.value().titles.size(), 1);
        const VideoTitle& title = s.binding.value().titles.first();
        // Compared with a tolerance, since a start such as 19.9 may come from arithmetic that is
        // not exact in binary.
        EXPECT_DOUBLE_EQ(title.start, c.start);
        EXPECT_DOUBLE_EQ(title.end, c.end);
        EXPECT_EQ(s.session->selectedTitleID(), title.id);
        const VideoTitle defaults;
        EXPECT_EQ(title.text, defaults.text);
        EXPECT_EQ(title.font, defaults.font);
        EXPECT_EQ(title.size, defaults.size);
        EXPECT_EQ(title.color, defaults.color);
    }
}

TEST(GuidedWordsStep, RowsFontsAndPlacementsOfTitles)
{
    Steps s;
    VideoDesign design = blankDesign();
    VideoTitle untitled;
    untitled.text.clear();
    VideoTitle named;
    named.font = "Missing-Font";
    design.titles = {untitled, named};
    s.binding.write(design);
    EXPECT_EQ(GuidedEditorSession::titleRowText(untitled), "Untitled text");
    EXPECT_EQ(GuidedEditorSession::titleRowText(named), "Your story starts here");

    s.session->setFontNames([] { return QStringList{"Zilla", "Anton-Regular", "Missing-Font", "anton"}; });
    // The title's own font is already in the list and is not repeated. Sorting is case-sensitive,
    // so "anton" comes after "Zilla".
    EXPECT_EQ(s.session->fontChoices(1), (QStringList{"Anton-Regular", "Missing-Font", "Zilla", "anton"}));
    // This title has the default font, which the supplied names lack, so it is added in sorted
    // place and the current choice can still be shown.
    EXPECT_EQ(s.session->fontChoices(0), (QStringList{"Anton-Regular", "HelveticaNeue-Bold", "Missing-Font", "Zilla",
                                                      "anton"}));

    const QString id = design.profiles().first().id();
    EXPECT_EQ(s.session->titleLayout(1, id, &VideoTextLayout::x).value(), 0.5);
    EXPECT_EQ(s.session->titleLayout(1, id, &VideoTextLayout::y).value(), 0.2);
    EXPECT_EQ(s.session->titleLayout(1, id, &VideoTextLayout::width).value(), 0.86);
    // As with framing, changing one field stores a whole layout, here with the default x of 0.5
    // and width of 0.86.
    s.session->titleLayout(1, id, &VideoTextLayout::y).setValue(0.7);
    EXPECT_EQ(s.binding.value().titles[1].layouts,
              (QMap<QString, VideoTextLayout>{{id, VideoTextLayout{0.5, 0.7, 0.86, 0}}}));
    // Only the exact output counts: a shared placement is not read.
    VideoDesign shared = s.binding.value();
    shared.titles[0].layouts.insert(QString(VideoTextLayout::sharedKey), VideoTextLayout{0.1, 0.1, 0.3, 0});
    s.binding.write(shared);
    EXPECT_EQ(s.session->titleLayout(0, id, &VideoTextLayout::x).value(), 0.5);

    // The text is stored as given, with no check that it names a colour.
    s.session->itemField(&VideoDesign::titles, 1, &VideoTitle::color).setValue("zz12");
    EXPECT_EQ(s.binding.value().titles[1].color, "zz12");
    s.session->setSelectedTitleID(named.id);
    s.session->removeTitle(named.id);
    EXPECT_EQ(s.binding.value().titles.size(), 1);
    EXPECT_EQ(s.session->titleIndex(), std::nullopt);
    EXPECT_EQ(s.session->selectedTitleID(), named.id);
    const VideoDesign before = s.binding.value();
    // One title is left, so index 4 names none and the write is dropped.
    s.session->titleLayout(4, id, &VideoTextLayout::x).setValue(0.9);
    EXPECT_EQ(s.binding.value(), before);
}

TEST(GuidedSoundStep, MusicIsMeasuredAddedAtZeroAndSelected)
{
    Steps s;
    // Stands in for reading the file: it returns a length in seconds, or throws an error whose
    // text becomes the session's message.
    s.session->setAudioMeasure([](const QUrl& file) {
        if (file.fileName() == "silent.wav")
            throw VideoEditorError(QStringLiteral("The media has no readable duration."));
        return 95.5;
    });
    s.dialogs->enqueueCancel();
    s.session->importAudio();
    EXPECT_FALSE(s.session->importing());
    const FileDialogRequest& asked = s.dialogs->asked().last().request;
    EXPECT_EQ(asked.title, "Choose local music or a voiceover");
    EXPECT_FALSE(asked.multipleSelection);
    ASSERT_EQ(asked.nameFilters.size(), 1);
    EXPECT_TRUE(asked.nameFilters.first().contains("*.wav"));

    s.dialogs->enqueue({s.file("song.wav")});
    s.session->importAudio();
    ASSERT_TRUE(waitUntil([&] { return !s.session->importing(); }));
    ASSERT_EQ(s.binding.value().audio.size(), 1);
    // A copy, not a reference, because the binding is edited below and the id is still needed
    // after the clip has been removed.
    const VideoAudioClip clip = s.binding.value().audio.first();
    EXPECT_EQ(clip.role, VideoAudioRole::music);
    EXPECT_EQ(clip.position, 0);
    EXPECT_EQ(clip.inPoint, 0);
    EXPECT_EQ(clip.outPoint, 95.5);
    EXPECT_EQ(clip.gain, 1);
    EXPECT_EQ(clip.fadeIn, 0.2);
    EXPECT_EQ(clip.fadeOut, 0.3);
    EXPECT_EQ(clip.trackID, VideoTimelineTrack::primaryAudioID);
    EXPECT_EQ(s.session->selectedAudioID(), clip.id);

    s.dialogs->enqueue({s.file("silent.wav")});
    s.session->importAudio();
    ASSERT_TRUE(waitUntil([&] { return !s.session->importing(); }));
    EXPECT_EQ(s.session->message(), "The media has no readable duration.");
    EXPECT_EQ(s.binding.value().audio.size(), 1);

    // Relinking keeps the points, even to a shorter file; the role changes alone.
    s.session->itemField(&VideoDesign::audio, 0, &VideoAudioClip::outPoint).setValue(90);
    const QUrl shorter = s.file("short.wav");
    s.dialogs->enqueue({shorter});
    // No wait follows, as the source is replaced at once. The measure would answer 95.5 for this
    // file too, so an out point still at 90 shows that relinking does not reset it.
    s.session->relinkAudio(0);
    EXPECT_EQ(s.dialogs->asked().last().request.title, "Relink audio");
    // Taken after the relink, so the last comparison isolates the change of role.
    VideoAudioClip expected = s.binding.value().audio.first();
    EXPECT_EQ(expected.source, VideoMediaReference(shorter));
    EXPECT_EQ(expected.outPoint, 90);
    s.session->itemField(&VideoDesign::audio, 0, &VideoAudioClip::role).setValue(VideoAudioRole::voiceover);
    expected.role = VideoAudioRole::voiceover;
    EXPECT_EQ(s.binding.value().audio.first(), expected);

    s.session->removeAudio(clip.id);
    EXPECT_TRUE(s.binding.value().audio.isEmpty());
    EXPECT_EQ(s.session->selectedAudioID(), clip.id);
    EXPECT_EQ(s.session->audioIndex(), std::nullopt);
    EXPECT_EQ(GuidedEditorSession::roleLabel(VideoAudioRole::music), "Music");
    EXPECT_EQ(GuidedEditorSession::roleLabel(VideoAudioRole::voiceover), "Voiceover");
    EXPECT_EQ(GuidedEditorSession::roleLabel(VideoAudioRole::source), "Clip audio");
}

TEST(GuidedSoundStep, ClosingWhileMeasuringAddsNothingAndRecordingNeedsPlayers)
{
    Steps s;
    // Both flags are shared and atomic because the measure runs on another thread and may still
    // hold them after the view has closed.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // Blocks until released. Run on the calling thread, it would hang the test, since release is
    // set only after addAudio() has returned.
    s.session->setAudioMeasure([release, finished](const QUrl&) {
        while (!release->load())
            QThread::msleep(2);
        finished->store(true);
        return 10.0;
    });
    s.session->setMessage("Earlier.");
    s.session->addAudio(s.file("song.wav"), VideoAudioRole::music, 0);
    // The view closes while the measure is certain to be unfinished; releasing it first would let
    // the result arrive before the close.
    s.session->disappear();
    release->store(true);
    ASSERT_TRUE(waitUntil([&] { return finished->load(); }));
    // The finished flag is set just before the measure returns, so the event loop gets more time
    // for a late result to show up.
    waitUntil([] { return false; }, 0.1);
    EXPECT_TRUE(s.binding.value().audio.isEmpty());
    // Neither starting this measurement nor dropping it touches the message, unlike a footage
    // import, which clears it at the start.
    EXPECT_EQ(s.session->message(), "Earlier.");
    EXPECT_FALSE(s.session->importing());

    EXPECT_FALSE(s.session->canRecordVoiceover());
    s.controller->setReady(true);
    // A ready controller is not enough while it has no players.
    EXPECT_FALSE(s.session->canRecordVoiceover());
    // The entry holds a null player, so having an entry is what counts here, not the player
    // itself.
    s.controller->m_players.insert("a", nullptr);
    EXPECT_TRUE(s.session->canRecordVoiceover());
}
