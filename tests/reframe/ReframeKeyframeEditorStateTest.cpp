/*
 * Drives ReframeKeyframeEditorState against a framing held in memory. The Editor harness plays the
 * owner: it hands the stored framing out, counts the writes coming back, drops those that fail
 * validation, and logs the playhead seeks the state asks for. Key times are stored in source
 * seconds, while the state speaks of clip seconds (labels, typed times) and timeline seconds
 * (playhead, seeks), so most expected numbers are conversions through the clip's in point, speed
 * and position. A key has to be selected before it can be edited or deleted.
 */
#include "reframe/ReframeKeyframeEditorState.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>

namespace {

// The time is in source seconds. The default id is made anew for each call, so two keys differ
// even when their values agree, and the tests can tell a replaced key from an edited one.
ReframeKeyframe keyAt(double time, double x = 0.5, double zoom = 1, QUuid id = QUuid::createUuid())
{
    ReframeKeyframe key;
    key.id = id;
    key.time = time;
    key.x = x;
    key.y = 0.5;
    key.zoom = zoom;
    return key;
}

// A clip from 2 s to 10 s of its source at double speed, placed at 20 s on the timeline.
VideoClip clip()
{
    // Source time s shows at 20 + (s − 2) / 2 on the timeline. The clip therefore lasts 4 s and
    // ends at 24 s, and typed key times run from 0 to 4.
    VideoClip c;
    c.inPoint = 2;
    c.outPoint = 10;
    c.speed = 2;
    c.position = 20;
    c.sourceDuration = 12;
    return c;
}

// Stands in for the owner of the framing. The state comes last among the members because its
// callbacks use the ones above it: they are built before it and destroyed after it. The callbacks
// capture this, so the harness has to stay where it was built.
struct Editor {
    VideoFraming framing;
    QList<double> seeks;
    int writes = 0;
    // The binding's owner drops framings that fail the check, as the editor session does.
    bool validating = true;
    SequentialUuidSource uuids;
    ReframeKeyframeEditorState state;

    explicit Editor(VideoFraming initial, VideoClip c = clip())
        : framing(std::move(initial)),
          state({[this] { return framing; },
                 [this](const VideoFraming& next) {
                     // Counted before the check, so a refused write still shows up as an attempt.
                     ++writes;
                     if (validating) {
                         try {
                             // A throw here leaves the stored framing as it was, and the state
                             // gets no error back; it can learn of the refusal only by reading the
                             // framing again.
                             next.validated(true);
                         } catch (...) {
                             return;
                         }
                     }
                     framing = next;
                 }},
                std::move(c), [this](double time) { seeks.append(time); }, uuids)
    {
    }
};

// Passing an empty optional leaves the following switch unset, which is a third state besides on
// and off.
VideoFraming withKeys(QList<ReframeKeyframe> keys, std::optional<bool> enabled = true)
{
    VideoFraming framing;
    framing.reframeKeys = std::move(keys);
    framing.reframeEnabled = enabled;
    return framing;
}

} // namespace

TEST(ReframeKeyframeEditorState, ListsAndCountsOnlyTheKeysInsideTheClip)
{
    // Both ends of the clip count as inside: the keys at 2 s and 10 s are listed, those at 1 s and
    // 11 s are not. The labels are clip times, for example (10 − 2) / 2 = 4.00s.
    Editor editor(withKeys({keyAt(1), keyAt(2), keyAt(6), keyAt(10), keyAt(11)}));
    EXPECT_EQ(editor.state.title(), QStringLiteral("Framing keyframes · 3"));
    EXPECT_EQ(editor.state.keyLabels(), (QStringList{"0.00s", "2.00s", "4.00s"}));

    Editor empty{VideoFraming()};
    EXPECT_EQ(empty.state.title(), QStringLiteral("Framing keyframes · 0"));
    EXPECT_FALSE(empty.state.following());
}

TEST(ReframeKeyframeEditorState, SelectingJumpsThePlayheadToTheKey)
{
    Editor editor(withKeys({keyAt(6)}));
    EXPECT_FALSE(editor.state.key());
    EXPECT_FALSE(editor.state.canDelete());
    editor.state.select(0);
    ASSERT_TRUE(editor.state.key());
    EXPECT_EQ(editor.state.keyTimeInClip(), 2);
    // Source 6 s lies 4 source seconds after the in point, which is 2 s at double speed, so the
    // playhead goes to 20 + 2 = 22.
    EXPECT_EQ(editor.seeks, QList<double>{22});
    EXPECT_EQ(editor.writes, 0);
    editor.state.select(5); // no such entry
    EXPECT_EQ(editor.seeks.size(), 1);
}

TEST(ReframeKeyframeEditorState, TypedTimesMoveTheKeyWithinTheClip)
{
    struct Case {
        double typed;
        double source;
    };
    // A typed time t becomes source 2 + 2t, held between 2 and 10. So 1.5 gives 5, 100 would give
    // 202 and stops at 10, and −3 would give −4 and stops at 2.
    const Case cases[] = {{1.5, 5}, {100, 10}, {-3, 2}, {0, 2}, {4, 10}};
    for (const Case& c : cases) {
        // This key lies past the out point and is not listed, yet it has to survive every move of
        // the listed one.
        const ReframeKeyframe outside = keyAt(11);
        Editor editor(withKeys({keyAt(6), outside}));
        editor.state.select(0);
        const QUuid id = *editor.state.selected();
        editor.state.setKeyTimeInClip(c.typed);
        ASSERT_TRUE(editor.state.key()) << c.typed;
        EXPECT_EQ(editor.state.key()->id, id);
        EXPECT_DOUBLE_EQ(editor.state.key()->time, c.source) << c.typed;
        EXPECT_TRUE(editor.framing.reframeKeys->contains(outside)) << c.typed;
    }
    // Times that are not finite are ignored rather than clamped, so nothing is written at all.
    for (double bad : {std::nan(""), double(INFINITY)}) {
        Editor editor(withKeys({keyAt(6)}));
        editor.state.select(0);
        const VideoFraming before = editor.framing;
        editor.state.setKeyTimeInClip(bad);
        EXPECT_EQ(editor.framing, before);
        EXPECT_EQ(editor.writes, 0);
    }
}

TEST(ReframeKeyframeEditorState, MovingOntoAnotherKeyReplacesIt)
{
    // The typed 1.5 lands on source 5, only 0.0005 s from this key. Two keys that close cannot
    // both stay; the one being moved wins and keeps its id.
    const ReframeKeyframe other = keyAt(5.0005, 0.9);
    Editor editor(withKeys({keyAt(3), other}));
    editor.state.select(0);
    editor.state.setKeyTimeInClip(1.5);
    ASSERT_EQ(editor.framing.reframeKeys->size(), 1);
    EXPECT_EQ(editor.framing.reframeKeys->front().id, *editor.state.selected());
    EXPECT_EQ(editor.framing.reframeKeys->front().time, 5);
}

TEST(ReframeKeyframeEditorState, AddAtPlayheadKeepsWhatTheClipShows)
{
    // Following off: the framing's own position, pan and rotation, zoom 1; following turns on.
    VideoFraming own(true, 0.3, 0.7, 1.5, 0.1, -0.2, 30);
    // While following is off this key must not influence the added one, which is why its x and
    // zoom differ from the framing's own.
    own.reframeKeys = QList<ReframeKeyframe>{keyAt(3, 0.9, 2)};
    own.reframeEnabled = false;
    Editor off(own);
    off.state.setTimelineTime(22); // source 6 s
    off.state.addAtPlayhead();
    ASSERT_TRUE(off.state.key());
    const ReframeKeyframe added = *off.state.key();
    EXPECT_EQ(added.time, 6);
    EXPECT_EQ(added.x, 0.3);
    EXPECT_EQ(added.y, 0.7);
    EXPECT_EQ(added.zoom, 1);
    EXPECT_EQ(added.panX, 0.1);
    EXPECT_EQ(added.panY, -0.2);
    EXPECT_EQ(added.rotation, 30);
    EXPECT_FALSE(added.hold);
    EXPECT_EQ(off.framing.reframeEnabled, true);
    EXPECT_EQ(off.state.title(), QStringLiteral("Framing keyframes · 2"));

    // Following a key of zoom 2 on a framing of zoom 1.5 shows 3 and stores 2.
    own.reframeEnabled = true;
    Editor on(own);
    on.state.setTimelineTime(22);
    on.state.addAtPlayhead();
    ASSERT_TRUE(on.state.key());
    // The only key, at 3 s, still applies at 6 s. The clip therefore shows 2 × 1.5 = 3, and
    // dividing the framing's 1.5 out again stores 2. Storing 3 would make the picture jump to 4.5.
    EXPECT_DOUBLE_EQ(on.state.key()->zoom, 2);
    EXPECT_EQ(on.state.key()->x, 0.9);
}

TEST(ReframeKeyframeEditorState, AddAtPlayheadClampsToTheClipAndReplacesANearKey)
{
    struct Case {
        double playhead;
        double source;
    };
    // Before the clip, past its end, and within 0.001 s of the key at 6 s.
    const Case cases[] = {{10, 2}, {40, 10}, {22.0004, 6.0008}};
    // Playhead 10 converts to source −18 and is raised to 2; 40 converts to 42 and is lowered to
    // 10; 22.0004 converts to 6.0008, close enough to the key at 6 to take its place.
    for (const Case& c : cases) {
        const ReframeKeyframe existing = keyAt(6, 0.2);
        Editor editor(withKeys({existing}));
        editor.state.setTimelineTime(c.playhead);
        editor.state.addAtPlayhead();
        ASSERT_TRUE(editor.state.key()) << c.playhead;
        EXPECT_NEAR(editor.state.key()->time, c.source, 1e-9) << c.playhead;
        const bool replaced = std::abs(c.source - 6) < 0.001;
        EXPECT_EQ(editor.framing.reframeKeys->size(), replaced ? 1 : 2) << c.playhead;
        // Even when the near key is replaced, the result is a new key with its own id, not the old
        // one edited.
        EXPECT_NE(editor.state.key()->id, existing.id);
    }
}

TEST(ReframeKeyframeEditorState, RefusedFramingsLeaveTheStoredValue)
{
    // A framing whose own position lies outside 0 ... 1 makes a key the check refuses.
    VideoFraming framing;
    // With no keys, the added key takes its position from the framing, so 1.4 is carried into the
    // key.
    framing.x = 1.4;
    Editor editor(framing);
    QSignalSpy changed(&editor.state, &ReframeKeyframeEditorState::changed);
    editor.state.setTimelineTime(22);
    editor.state.addAtPlayhead();
    EXPECT_EQ(editor.writes, 1);
    EXPECT_EQ(editor.framing, framing);
    // The selection must not point at a key that was never stored.
    EXPECT_FALSE(editor.state.key());
    EXPECT_EQ(editor.state.title(), QStringLiteral("Framing keyframes · 0"));
    // One notice: the view reads the stored framing back after the refused write.
    EXPECT_EQ(changed.count(), 1);
}

TEST(ReframeKeyframeEditorState, DeleteRemovesOnlyTheSelectedKey)
{
    const ReframeKeyframe before = keyAt(1);
    const ReframeKeyframe listed = keyAt(4);
    // Deleting passes the following switch through unchanged, whether it is on, off or unset.
    for (std::optional<bool> enabled : {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
        Editor editor(withKeys({before, listed}, enabled));
        // Index 0 counts listed keys only. The key at 1 s lies before the in point, so this
        // selects the one at 4 s.
        editor.state.select(0);
        editor.state.deleteSelected();
        EXPECT_EQ(*editor.framing.reframeKeys, QList<ReframeKeyframe>{before});
        EXPECT_EQ(editor.framing.reframeEnabled, enabled);
        EXPECT_FALSE(editor.state.selected());
        EXPECT_FALSE(editor.state.canDelete());
        EXPECT_EQ(editor.state.title(), QStringLiteral("Framing keyframes · 0"));
    }
    // Nothing selected: nothing written.
    Editor idle(withKeys({listed}));
    idle.state.deleteSelected();
    EXPECT_EQ(idle.writes, 0);
}

TEST(ReframeKeyframeEditorState, SlidersAndHoldEditTheSelectedKeyOnly)
{
    const ReframeKeyframe outside = keyAt(12);
    Editor editor(withKeys({keyAt(4), keyAt(8), outside}));
    editor.state.setKeyX(0.1); // nothing selected
    EXPECT_EQ(editor.writes, 0);

    // The second listed key, at 8 s. Its neighbour at 4 s and the unlisted one at 12 s must come
    // through the edits untouched.
    editor.state.select(1);
    editor.state.setKeyX(0.25);
    editor.state.setKeyY(0.75);
    editor.state.setKeyZoom(2.5);
    editor.state.setKeyHold(true);
    ASSERT_TRUE(editor.state.key());
    EXPECT_EQ(editor.state.key()->x, 0.25);
    EXPECT_EQ(editor.state.key()->y, 0.75);
    EXPECT_EQ(editor.state.key()->zoom, 2.5);
    EXPECT_TRUE(editor.state.key()->hold);
    EXPECT_EQ(editor.framing.reframeKeys->at(0).x, 0.5);
    EXPECT_TRUE(editor.framing.reframeKeys->contains(outside));
}

TEST(ReframeKeyframeEditorState, FollowingSwitchKeepsTheKeys)
{
    Editor editor(withKeys({keyAt(4)}));
    editor.state.setFollowing(false);
    EXPECT_EQ(editor.framing.reframeEnabled, false);
    EXPECT_EQ(editor.framing.reframeKeys->size(), 1);
    EXPECT_FALSE(editor.state.following());
    editor.state.setFollowing(true);
    EXPECT_TRUE(editor.state.following());
}

TEST(ReframeKeyframeEditorState, ASelectionThatLeavesTheClipHidesTheKey)
{
    Editor editor(withKeys({keyAt(4)}));
    editor.state.select(0);
    VideoClip shorter = clip();
    // The clip now ends at source 3 s, so the selected key at 4 s falls outside it. The key stays
    // stored but can be neither seen nor edited.
    shorter.outPoint = 3;
    editor.state.setClip(shorter);
    EXPECT_FALSE(editor.state.key());
    EXPECT_EQ(editor.state.selectedIndex(), -1);
    editor.state.setKeyX(0.9);
    EXPECT_EQ(editor.writes, 0);
}
