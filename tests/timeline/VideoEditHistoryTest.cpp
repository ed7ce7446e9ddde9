/*
 * Checks the undo history of a project: which changes merge into one step, what ends a run, and
 * what undo and redo give back. Most tests chain edits through a helper that passes the project
 * before and after, with a time in seconds, to the history. undo and redo take the current project
 * and return the one to go on with, or no value if there is no step. A change merges with the one
 * before it when both have the same group key and little time lies between them.
 */
#include "timeline/VideoEditHistory.h"

#include "TimelineTestProject.h"

#include "base/StoredJson.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TimelineTestProject;

namespace {

// Two clips, a linked clip/sound pair (3 and 4), an unlinked sound, two titles, a graphic.
VideoDesign project()
{
    // Ids run on across the kinds: clips 1 to 3, sounds 4 and 5, titles 6 and 7, graphic 8. So
    // clips[2] is clip 3 and audio[0] is sound 4, the linked pair.
    VideoDesign design;
    design.clips = {clip(1, 0, 5), clip(2, 5, 5), clip(3, 10, 5)};
    design.audio = {sound(4, 10, 0, 5), sound(5, 0, 0, 5)};
    pair(design.clips[2], design.audio[0]);
    design.titles = {title(6, 0, 2), title(7, 2, 4)};
    design.graphics = {graphic(8, 0, 3)};
    // Two slots, so that a test can swap them, change one or append another.
    design.clips[0].videoEffects.effectSlots = {VideoEffectSlot(VideoEffectKind::colorControls),
                                                VideoEffectSlot(VideoEffectKind::colorControls)};
    return design;
}

QString key(const char* prefix, int n)
{
    return QString::fromLatin1(prefix) + StoredJson::uuidText(uid(n));
}

// Applies the edit to the current project, records it at the time and returns the edited project.
template <typename Edit>
VideoDesign recorded(VideoEditHistory& history, const VideoDesign& current, double time, Edit edit)
{
    // The edit works on a copy, because the history needs the untouched project as the before
    // state.
    VideoDesign after = current;
    edit(after);
    history.record(current, after, time);
    return after;
}

auto opacity(int index, double value)
{
    // Captures by value, since the lambda is called after this function has returned.
    return [=](VideoDesign& d) { d.clips[index].opacity = value; };
}

} // namespace

TEST(VideoEditHistory, CapacityIsAtLeastOneAndDefaultsToSixty)
{
    EXPECT_EQ(VideoEditHistory().capacity(), 60);
    // Zero and negative capacities are raised to 1, so the latest step can still be undone.
    EXPECT_EQ(VideoEditHistory(0).capacity(), 1);
    EXPECT_EQ(VideoEditHistory(-5).capacity(), 1);
    EXPECT_EQ(VideoEditHistory(7).capacity(), 7);

    VideoEditHistory history(0);
    VideoDesign a = project();
    VideoDesign b = recorded(history, a, 0, opacity(0, 0.5));
    // Another clip and ten seconds later, so this is a step of its own. With room for one step it
    // pushes out the first, and undo reaches b but no longer a.
    VideoDesign c = recorded(history, b, 10, opacity(1, 0.5));
    ASSERT_EQ(history.undoSnapshots().size(), 1);
    EXPECT_EQ(history.undo(c), b);
    EXPECT_FALSE(history.undo(b).has_value());
}

TEST(VideoEditHistory, ChangesToOneClipMergeWhenLessThanMergeIntervalApart)
{
    struct Case {
        double gap;
        qsizetype steps;
    };
    // The limit itself is excluded: a gap of 0.64 merges and 0.65 does not. A time that runs
    // backwards, as with -0.1, also starts a new step.
    for (const Case& c : {Case{0.64, 1}, Case{0.65, 2}, Case{0.0, 1}, Case{-0.1, 2}}) {
        VideoEditHistory history;
        const VideoDesign start = project();
        VideoDesign current = recorded(history, start, 100, opacity(0, 0.5));
        current = recorded(history, current, 100 + c.gap, opacity(0, 0.25));
        EXPECT_EQ(history.undoSnapshots().size(), c.steps) << c.gap;
        // A merge keeps the older before state, so one undo goes back past both edits.
        EXPECT_EQ(history.undoSnapshots().first(), start) << c.gap;
    }
}

TEST(VideoEditHistory, LongRunOfQuickChangesIsOneStepBackToTheFirstBefore)
{
    // The gap is measured from the latest change and not from the start of the run. Ten edits 0.5
    // seconds apart span 4.5 seconds, far more than the merge interval, and are still one step.
    VideoEditHistory history;
    const VideoDesign start = project();
    VideoDesign current = start;
    for (int i = 0; i < 10; ++i)
        current = recorded(history, current, 50 + 0.5 * i, [i](VideoDesign& d) { d.titles[0].end = 3 + i; });
    ASSERT_EQ(history.undoSnapshots().size(), 1);
    EXPECT_EQ(history.undo(current), start);
    EXPECT_EQ(history.redo(start), current);
}

TEST(VideoEditHistory, DifferentElementsOrSeveralElementsAreSeparateSteps)
{
    VideoEditHistory history;
    VideoDesign current = recorded(history, project(), 0, opacity(0, 0.5));
    current = recorded(history, current, 0.1, opacity(1, 0.5));
    EXPECT_EQ(history.undoSnapshots().size(), 2);
    // Same clip as the change 0.1 seconds earlier, so it joins that step and the count stays at 2.
    current = recorded(history, current, 0.2, opacity(1, 0.4));
    EXPECT_EQ(history.undoSnapshots().size(), 2);
    // Two unlinked clips in one change have no key, so this cannot join the run on clip 2 even
    // though it changes that clip too.
    current = recorded(history, current, 0.3, [](VideoDesign& d) {
        d.clips[0].opacity = 0.1;
        d.clips[1].opacity = 0.1;
    });
    EXPECT_EQ(history.undoSnapshots().size(), 3);
    // A change without a key ends the run: the same kind of change right after it is a new step.
    current = recorded(history, current, 0.4, [](VideoDesign& d) {
        d.clips[0].opacity = 0.2;
        d.clips[1].opacity = 0.2;
    });
    EXPECT_EQ(history.undoSnapshots().size(), 4);
}

TEST(VideoEditHistory, GroupKeysOfSingleElementsAndProjectValues)
{
    const VideoDesign before = project();
    struct Case {
        const char* name;
        std::function<void(VideoDesign&)> edit;
        // No value means that the change fits no single group and cannot merge.
        std::optional<QString> key;
    };
    // A key needs a change to exactly one existing element, or to project values alone. Adding,
    // removing or reordering gives none, also for effect slots and plug-ins inside one element,
    // while altering a slot in place counts as a change to its clip. Indexes start at 0, so
    // clips[1] gives the key with id 2.
    const QList<Case> cases{
        {"clip", opacity(1, 0.3), key("video:", 2)},
        {"sound", [](VideoDesign& d) { d.audio[1].gain = 0.5; }, key("audio:", 5)},
        {"title", [](VideoDesign& d) { d.titles[1].text = QStringLiteral("Hi"); }, key("text:", 7)},
        {"graphic", [](VideoDesign& d) { d.graphics[0].end = 9; }, key("graphic:", 8)},
        {"track", [](VideoDesign& d) { d.tracks[1].muted = true; }, QStringLiteral("track:") + StoredJson::uuidText(VideoTimelineTrack::primaryAudioID)},
        {"project value", [](VideoDesign& d) { d.masterGain = 0.5; }, QStringLiteral("project")},
        {"graphics track effects", [](VideoDesign& d) { d.graphicsTrackEffects = VideoVisualEffects{}; },
         QStringLiteral("project")},
        {"clip and project value", [](VideoDesign& d) { d.clips[0].opacity = 0.5; d.masterGain = 0.5; }, std::nullopt},
        {"clip and title", [](VideoDesign& d) { d.clips[0].opacity = 0.5; d.titles[0].end = 1; }, std::nullopt},
        {"unrelated clip and sound", [](VideoDesign& d) { d.clips[0].position = 1; d.audio[1].position = 1; }, std::nullopt},
        {"added title", [](VideoDesign& d) { d.titles.append(title(9, 5, 6)); }, std::nullopt},
        {"removed graphic", [](VideoDesign& d) { d.graphics.clear(); }, std::nullopt},
        {"reordered clips", [](VideoDesign& d) { d.clips.move(0, 1); }, std::nullopt},
        {"added clip effect slot",
         [](VideoDesign& d) { d.clips[0].videoEffects.effectSlots.append(VideoEffectSlot(VideoEffectKind::colorControls)); },
         std::nullopt},
        {"reordered clip effect slots", [](VideoDesign& d) { d.clips[0].videoEffects.effectSlots.move(0, 1); }, std::nullopt},
        {"changed clip effect slot", [](VideoDesign& d) { d.clips[0].videoEffects.effectSlots[0].enabled = false; },
         key("video:", 1)},
        {"added sound plug-in", [](VideoDesign& d) { d.audio[1].audioEffects.plugins.append(AudioPluginSlot{}); }, std::nullopt},
        {"added track plug-in", [](VideoDesign& d) { d.tracks[0].audioEffects.plugins.append(AudioPluginSlot{}); }, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case edits its own copy, so no edit carries over to the next.
        VideoDesign after = before;
        c.edit(after);
        EXPECT_EQ(VideoEditHistory::editGroup(before, after), c.key) << c.name;
    }
}

TEST(VideoEditHistory, LinkedPairChangedTogetherHasTheClipsKey)
{
    VideoDesign before = project();
    VideoDesign after = before;
    // Clip 3 and sound 4 move together; the key has its own prefix and takes the id of the clip.
    after.clips[2].position = 12;
    after.audio[0].position = 12;
    EXPECT_EQ(VideoEditHistory::editGroup(before, after), key("linked:", 3));

    // Two such moves within the merge interval are one step.
    VideoEditHistory history;
    history.record(before, after, 1);
    VideoDesign again = after;
    again.clips[2].position = 13;
    again.audio[0].position = 13;
    // At 1.3 this comes 0.3 seconds after the first move and has the same linked key.
    history.record(after, again, 1.3);
    EXPECT_EQ(history.undoSnapshots().size(), 1);

    // Unlinked, the same pair of changes has no key.
    VideoDesign unlinked = project();
    // Both halves are unlinked before the move, so what follows is two separate elements changing
    // at once.
    unlinked.clips[2].linkedAV = false;
    unlinked.audio[0].linkedAV = false;
    VideoDesign moved = unlinked;
    moved.clips[2].position = 12;
    moved.audio[0].position = 12;
    EXPECT_EQ(VideoEditHistory::editGroup(unlinked, moved), std::nullopt);

    // Unlinking in the same change is no change to a linked pair in both projects.
    VideoDesign unlinking = before;
    unlinking.clips[2].linkedAV = false;
    unlinking.audio[0].linkedAV = false;
    EXPECT_EQ(VideoEditHistory::editGroup(before, unlinking), std::nullopt);
}

TEST(VideoEditHistory, ProjectLevelChangesMergeAcrossDifferentValues)
{
    VideoEditHistory history;
    VideoDesign current = recorded(history, project(), 0, [](VideoDesign& d) { d.masterGain = 0.5; });
    // masterGain and duckMusic both fall under the project key, so 0.3 seconds apart they make one
    // step.
    current = recorded(history, current, 0.3, [](VideoDesign& d) { d.duckMusic = false; });
    EXPECT_EQ(history.undoSnapshots().size(), 1);
}

TEST(VideoEditHistory, PreviewOnlyChangesAreNotRecordedAndKeepRedoAndRun)
{
    VideoEditHistory history;
    const VideoDesign start = project();
    VideoDesign current = recorded(history, start, 0, opacity(0, 0.5));
    // Leaves one step to redo, which an ordinary recorded change would clear.
    current = *history.undo(current);
    ASSERT_TRUE(history.canRedo());

    VideoDesign preview = recorded(history, current, 0.1, [](VideoDesign& d) { d.previewShortEdge = 720; });
    preview = recorded(history, preview, 0.2,
                       [](VideoDesign& d) { d.hiddenPreviewProfiles.insert(QStringLiteral("shared")); });
    // The discrete way of recording must skip a preview change as well, although it otherwise adds
    // a step without looking at the time.
    history.recordDiscrete(current, preview);
    EXPECT_TRUE(history.canRedo());
    EXPECT_FALSE(history.canUndo());

    // Redo keeps the preview settings the project has now.
    const std::optional<VideoDesign> redone = history.redo(preview);
    ASSERT_TRUE(redone.has_value());
    // The result draws on two projects: the opacity comes from the redone step, the preview
    // settings from the project passed in.
    EXPECT_EQ(redone->clips[0].opacity, 0.5);
    EXPECT_EQ(redone->previewShortEdge, 720);
    EXPECT_TRUE(redone->hiddenPreviewProfiles.contains(QStringLiteral("shared")));

    // A preview change inside a run does not end it.
    VideoEditHistory run;
    VideoDesign a = recorded(run, start, 0, opacity(0, 0.5));
    a = recorded(run, a, 0.3, [](VideoDesign& d) { d.previewShortEdge = 360; });
    // This is 0.6 seconds after the first opacity change, still within the merge interval. The
    // preview change in between neither adds a step nor breaks the run.
    a = recorded(run, a, 0.6, opacity(0, 0.4));
    EXPECT_EQ(run.undoSnapshots().size(), 1);
    const std::optional<VideoDesign> undone = run.undo(a);
    ASSERT_TRUE(undone.has_value());
    // Undo restores the opacity from before the run but leaves the short edge at 360, as in the
    // project handed to it.
    EXPECT_EQ(undone->clips[0].opacity, 1);
    EXPECT_EQ(undone->previewShortEdge, 360);
}

TEST(VideoEditHistory, CapacityDropsTheOldestBeforeStates)
{
    VideoEditHistory history;
    // states[i] is the project before edit i, and the last entry is the current project.
    QList<VideoDesign> states{project()};
    for (int i = 0; i < 61; ++i)
        states.append(recorded(history, states.last(), i, opacity(0, 0.01 * i)));
    // The edits lie one second apart, so none merge and 61 steps compete for 60 places. The before
    // state of the first edit, states[0], is dropped; states[60] belongs to the last edit.
    ASSERT_EQ(history.undoSnapshots().size(), 60);
    EXPECT_EQ(history.undoSnapshots().first(), states[1]);
    EXPECT_EQ(history.undoSnapshots().last(), states[60]);
}

TEST(VideoEditHistory, UndoAndRedoWalkTheSteps)
{
    VideoEditHistory history;
    // An empty history gives no value rather than handing the project back.
    EXPECT_FALSE(history.undo(project()).has_value());
    EXPECT_FALSE(history.redo(project()).has_value());
    EXPECT_FALSE(history.canUndo());

    const VideoDesign a = project();
    const VideoDesign b = recorded(history, a, 0, opacity(0, 0.5));
    const VideoDesign c = recorded(history, b, 5, opacity(1, 0.5));
    EXPECT_EQ(history.undo(c), b);
    EXPECT_EQ(history.undo(b), a);
    // Asking once too often must not disturb the redo side, which the next two calls rely on.
    EXPECT_FALSE(history.undo(a).has_value());
    EXPECT_EQ(history.redo(a), b);
    EXPECT_EQ(history.redo(b), c);
    EXPECT_FALSE(history.canRedo());
    // Redo put both steps back, so they could be undone again.
    EXPECT_EQ(history.undoSnapshots().size(), 2);
}

TEST(VideoEditHistory, ChangeAfterUndoClearsRedoAndStartsANewStep)
{
    VideoEditHistory history;
    const VideoDesign a = project();
    const VideoDesign b = recorded(history, a, 0, opacity(0, 0.5));
    const VideoDesign c = recorded(history, b, 1, opacity(0, 0.4));
    // One second apart is too long to merge, although both edits change the same clip.
    ASSERT_EQ(history.undoSnapshots().size(), 2);
    const VideoDesign back = *history.undo(c);
    // Same clip and only 0.1 seconds after the last recorded time, so key and time alone would
    // allow a merge. The undo ended the run, hence a new step.
    recorded(history, back, 1.1, opacity(0, 0.3));
    EXPECT_FALSE(history.canRedo());
    // Undo left one step and the new change added one; its before state is the project that undo
    // returned, equal to b.
    EXPECT_EQ(history.undoSnapshots().size(), 2);
    EXPECT_EQ(history.undoSnapshots().last(), b);
}

TEST(VideoEditHistory, DiscreteStepsNeverMerge)
{
    VideoEditHistory history;
    const VideoDesign a = project();
    VideoDesign b = recorded(history, a, 0, opacity(0, 0.5));
    VideoDesign c = b;
    c.clips[0].opacity = 0.4;
    // Same clip as the step before, which the ordinary way of recording could merge.
    history.recordDiscrete(b, c);
    EXPECT_EQ(history.undoSnapshots().size(), 2);
    // The discrete step also ends the run, so this edit does not merge with it or with the edit at
    // time 0.
    recorded(history, c, 0.1, opacity(0, 0.3));
    EXPECT_EQ(history.undoSnapshots().size(), 3);
}

TEST(VideoEditHistory, NowCountsSecondsSince2001)
{
    // Half past minute one on the first day of 2001 is 60 + 30 = 90 seconds after the zero point.
    // The time is given in UTC, so the local time zone has no effect.
    FakeClock clock(QDateTime(QDate(2001, 1, 1), QTime(0, 1, 30), QTimeZone::utc()));
    EXPECT_DOUBLE_EQ(VideoEditHistory::now(clock), 90.0);
}
