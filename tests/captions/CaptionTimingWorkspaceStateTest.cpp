/*
 * Drives CaptionTimingWorkspaceState without a user interface and checks what it shows, what it
 * asks of the player and what it writes. TimingState joins a CaptionTimingDocument, whose writes
 * are collected in committed, with a RecordingEditorController that logs its calls. Tests load a
 * design with setDesign, which does not commit, create the state with make, act on it, then read
 * the recorded calls and commits. TimingEdits adds captions on two tracks for the tests that
 * change timing, text or words. Recorded calls pile up across states, so tests clear them before
 * the step they measure.
 */
#include "captions/CaptionTimingWorkspaceState.h"

#include "support/RecordingEditorController.h"

#include "model/CaptionAnimation.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using D = VideoDestination;

// The number becomes the first eight hex digits of the id's text, so 10 reads "0000000A"; the
// order of equal starts below depends on this.
QUuid idNumber(quint32 n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Start and end are in seconds, while the word times are fractions of that span.
VideoTitle caption(quint32 n, double start, double end, const QString& text, QList<CaptionWord> words = {})
{
    VideoTitle made;
    made.id = idNumber(n);
    made.isCaption = true;
    made.text = text;
    made.start = start;
    made.end = end;
    if (!words.isEmpty())
        made.captionWords = words;
    return made;
}

VideoDesign project()
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {D::tikTok, D::youtube};
    return design;
}

class TimingState : public ::testing::Test {
protected:
    // The first output of these designs is the 9:16 one. Its id is read from the current design,
    // so a design must be loaded before make is called.
    QString portrait() const { return document.design().profiles().first().id(); }

    std::unique_ptr<CaptionTimingWorkspaceState> make(std::optional<QUuid> initial = std::nullopt)
    {
        CaptionTimingWorkspaceState::Inputs inputs;
        inputs.profileID = portrait();
        inputs.initialSelection = initial;
        inputs.onHistory = [this](bool redo) { history.append(redo); };
        inputs.onClose = [this] { ++closes; };
        auto state = std::make_unique<CaptionTimingWorkspaceState>(document, controller, std::move(inputs));
        // The first selection and the viewport are set on appearance, so tests get a state that
        // has already appeared.
        state->appear();
        return state;
    }

    VideoDesign withCaptions(QList<VideoTitle> titles) const
    {
        VideoDesign design = project();
        design.titles = std::move(titles);
        return design;
    }

    // Declared before document, whose callback appends to it, so it is built first and destroyed
    // last.
    QList<VideoDesign> committed;
    CaptionTimingDocument document{project(), [this](const VideoDesign& design) { committed.append(design); }};
    RecordingEditorController controller;
    QList<bool> history;
    int closes = 0;
};

TEST_F(TimingState, TheDocumentCommitsItsOwnWritesButNotTheEditorsFollow)
{
    QSignalSpy changes(&document, &CaptionTimingDocument::designChanged);
    VideoDesign next = withCaptions({caption(1, 0, 1, "one")});
    // A write through the binding both announces the change and hands it to the commit callback,
    // once each.
    document.binding().set(next);
    EXPECT_EQ(document.design(), next);
    EXPECT_EQ(committed, QList<VideoDesign>{next});
    EXPECT_EQ(changes.count(), 1);
    next.timelineFPS = 60;
    // setDesign is the path for changes that come from the editor: it announces them but does not
    // commit, so they are not sent back to where they came from.
    document.setDesign(next);
    EXPECT_EQ(document.binding().get(), next);
    EXPECT_EQ(committed.size(), 1);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(TimingState, TheListHoldsTheOutputsCaptionsByStartThenIdText)
{
    VideoTitle plain = caption(9, 0, 1, "not a caption");
    plain.isCaption = std::nullopt;
    VideoTitle hidden = caption(8, 0, 1, "hidden");
    hidden.captionHidden = true;
    VideoTitle youtubeOnly = caption(7, 0, 1, "wide only");
    youtubeOnly.destinationScope = QSet<D>{D::youtube};
    // Equal starts go by the upper-case text of the ids: "0000000A-…" after "00000002-…".
    VideoTitle ten = caption(10, 2, 3, "ten");
    // Seven titles go in out of order and four stay: the plain title, the hidden caption and the
    // one scoped to the other output are left out of the list and its count.
    document.setDesign(withCaptions({caption(3, 4, 5, "late"), ten, plain, hidden, youtubeOnly, caption(2, 2, 3, "two"),
                                     caption(1, 0.5, 1.5, "first")}));
    auto state = make();
    QList<QUuid> ids;
    for (const VideoTitle& each : state->captions())
        ids.append(each.id);
    EXPECT_EQ(ids, (QList<QUuid>{idNumber(1), idNumber(2), idNumber(10), idNumber(3)}));
    EXPECT_EQ(state->heading(), "CAPTIONS · 4");
}

TEST_F(TimingState, FirstAppearanceSelectsAndCentresWithoutMovingThePlayhead)
{
    // The viewport starts 0.5 s before the caption but not below 0, and reaches 1 s past its end,
    // with a span of at least 4 s. For 0.2 to 6.2 the origin is 0 and the span 7.2; for 3 to 5 it
    // would be 6 - 2.5 = 3.5, so 4 is used.
    const struct {
        std::optional<QUuid> initial;
        std::optional<QUuid> selected;
        double origin;
        double span;
    } cases[] = {
        {idNumber(2), idNumber(2), 2.5, 4},      // 3…5: origin 2.5, span max(3.5, 4)
        {idNumber(99), idNumber(1), 0, 7.2},     // not listed: the first, 0.2…6.2
        {std::nullopt, idNumber(1), 0, 7.2},
    };
    document.setDesign(withCaptions({caption(1, 0.2, 6.2, "long"), caption(2, 3, 5, "two")}));
    for (const auto& c : cases) {
        auto state = make(c.initial);
        EXPECT_EQ(state->selected(), c.selected);
        EXPECT_DOUBLE_EQ(state->viewportOrigin(), c.origin);
        EXPECT_DOUBLE_EQ(state->viewportSpan(), c.span);
    }
    // Appearing must leave the player alone, whichever caption gets selected.
    EXPECT_TRUE(controller.calls.isEmpty());

    document.setDesign(project());
    // With no captions even a requested id selects nothing, and playing does nothing rather than
    // fail.
    auto empty = make(idNumber(1));
    EXPECT_FALSE(empty->selected());
    EXPECT_FALSE(empty->title());
    EXPECT_EQ(empty->heading(), "CAPTIONS · 0");
    empty->playFromCaption();
    EXPECT_TRUE(controller.calls.isEmpty());
}

TEST_F(TimingState, SelectingPausesAndSeeksToTheWord)
{
    const QList<CaptionWord> words{{"a", 0, 0.25}, {"b", 0.25, 0.75}, {"c", 0.75, 1}};
    document.setDesign(withCaptions({caption(1, 0, 1, "x"), caption(2, 10, 14, "a b c", words)}));
    auto state = make();
    const VideoTitle second = state->captions()[1];
    // The last argument says whether the viewport is centred on the caption. Word c starts at 0.75
    // of a caption from 10 to 14, so the seek goes to 10 + 0.75 * 4 = 13, after the pause.
    state->select(second, 2, false);
    EXPECT_EQ(state->selected(), idNumber(2));
    EXPECT_EQ(state->wordIndex(), 2);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek"}));
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 13);
    EXPECT_DOUBLE_EQ(state->viewportOrigin(), 0); // not recentred
    state->select(second, 7, true); // no such word: the caption's start
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 10);
    EXPECT_DOUBLE_EQ(state->viewportOrigin(), 9.5);
    // The caption ends at 14, so the span is 15 - 9.5 = 5.5.
    EXPECT_DOUBLE_EQ(state->viewportSpan(), 5.5);
}

TEST_F(TimingState, ARemovedSelectionFallsBackToTheFirstAndTheWordIndexIsClamped)
{
    const QList<CaptionWord> three{{"a", 0, 0.3}, {"b", 0.3, 0.6}, {"c", 0.6, 1}};
    document.setDesign(withCaptions({caption(1, 0, 1, "a b", {{"a", 0, 0.5}, {"b", 0.5, 1}}), caption(2, 2, 3, "a b c", three)}));
    auto state = make(idNumber(2));
    state->select(state->captions()[1], 2, false);
    // The editor's undo takes the selected caption away.
    document.setDesign(withCaptions({caption(1, 0, 1, "a b", {{"a", 0, 0.5}, {"b", 0.5, 1}})}));
    // The stored id is not rewritten when its caption disappears; title falls back to the first
    // caption, and the index 2 is held to 1, the last of that caption's two words.
    EXPECT_EQ(state->selected(), idNumber(2));
    ASSERT_TRUE(state->title());
    EXPECT_EQ(state->title()->id, idNumber(1));
    EXPECT_EQ(state->wordIndex(), 1);
}

TEST_F(TimingState, StepsZoomHistoryAndPlayback)
{
    const struct {
        int fps;
        int frames;
        double moved;
    } steps[] = {{30, 1, 1.0 / 30}, {30, -10, -10.0 / 30}, {60, 1, 1.0 / 60}, {1, 1, 1}, {0, -1, -1}};
    for (const auto& s : steps) {
        VideoDesign design = withCaptions({caption(1, 5, 6, "x")});
        design.timelineFPS = s.fps;
        document.setDesign(design);
        auto state = make();
        controller.clear();
        // Steps are taken from the player's position, not from the selected caption.
        controller.setPosition(5);
        state->step(s.frames);
        EXPECT_EQ(controller.calls, (QStringList{"pause", "seek"})) << s.fps;
        EXPECT_DOUBLE_EQ(controller.seeks.last(), 5 + s.moved) << s.fps;
    }

    // Zoom in by 1.4 and out by 0.7142857142857143, held to 70…600.
    auto state = make();
    QList<double> zoomsIn;
    for (int i = 0; i < 5; ++i) {
        state->zoomBy(1);
        zoomsIn.append(state->zoom());
    }
    EXPECT_DOUBLE_EQ(zoomsIn[0], 252);
    EXPECT_DOUBLE_EQ(zoomsIn[2], 180 * 1.4 * 1.4 * 1.4); // 493.92
    // 493.92 * 1.4 is about 691, so the fourth step lands on the limit and the fifth stays there.
    EXPECT_EQ(zoomsIn[3], 600);
    EXPECT_EQ(zoomsIn[4], 600);
    // A new state starts at the default zoom of 180 again, so zooming out is measured from there.
    state = make();
    QList<double> zoomsOut;
    for (int i = 0; i < 4; ++i) {
        state->zoomBy(-1);
        zoomsOut.append(state->zoom());
    }
    EXPECT_DOUBLE_EQ(zoomsOut[0], 180 * 0.7142857142857143);
    EXPECT_DOUBLE_EQ(zoomsOut[1], 180 * 0.7142857142857143 * 0.7142857142857143); // 91.8
    // 91.8 times the factor is about 65.6, below the lower limit.
    EXPECT_EQ(zoomsOut[2], 70);
    EXPECT_EQ(zoomsOut[3], 70);

    state->history(false);
    state->history(true);
    EXPECT_EQ(history, (QList<bool>{false, true}));
    state->close();
    EXPECT_EQ(closes, 1);

    controller.clear();
    document.setDesign(withCaptions({caption(1, 0.2, 1, "early"), caption(2, 5, 6, "late")}));
    auto playing = make(idNumber(2));
    playing->playFromCaption();
    // The order matters: the player is paused and placed before toggle, which starts it only if it
    // is not already playing.
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek", "toggle"}));
    // Playback starts 0.3 s ahead of the caption: 5 - 0.3 = 4.7. For the caption at 0.2 that would
    // be -0.1, so 0 is used.
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 4.7);
    playing->select(playing->captions()[0], 0, false);
    controller.clear();
    playing->playFromCaption();
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 0); // never before the start
    playing->scrub(2.5, true);
    EXPECT_EQ(controller.scrubs.last(), qMakePair(2.5, true));
}

TEST_F(TimingState, TextsAndThePreviewsShape)
{
    auto state = make();
    EXPECT_EQ(state->footer(),
              "One row per word · 30 fps · Timing uses the shared timeline; style follows format links.");
    EXPECT_EQ(CaptionTimingWorkspaceState::timeRange(caption(1, 1, 2.5, "x")), "1.00 – 2.50 s");
    EXPECT_EQ(CaptionTimingWorkspaceState::positionText(1.23456), "1.235 s");
    EXPECT_DOUBLE_EQ(state->aspectRatio(), 9.0 / 16);
    CaptionTimingWorkspaceState::Inputs unknown;
    unknown.profileID = QStringLiteral("no-such-output");
    // An id that matches no output falls back to 16:9. This state never appears, so the ratio must
    // not depend on that.
    EXPECT_DOUBLE_EQ(CaptionTimingWorkspaceState(document, controller, unknown).aspectRatio(), 1.7777777777777777);
    // The picture is fitted inside the given size. At 1000 by 400 the height decides, 400 * 0.5625
    // = 225; at 320 by 400 the width does, 320 * 9 / 16 = 180.
    EXPECT_EQ(CaptionTimingWorkspaceState::pictureSize(0.5625, {1000, 400}), QSizeF(225, 400));
    EXPECT_EQ(CaptionTimingWorkspaceState::pictureSize(16.0 / 9, {320, 400}), QSizeF(320, 180));
}

TEST_F(TimingState, ACaptionCutToItsClipIsListedAsStoredSoEditsAddressItsWords)
{
    VideoDesign design = project();
    VideoClip clip;
    clip.id = QUuid(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    clip.source.path = QStringLiteral("/media/take.mov");
    clip.position = 1;
    clip.inPoint = 0;
    clip.outPoint = 6;
    design.clips = {clip};
    // The caption runs from 0 to 2 with its words split at 1 s, just where the clip begins, so the
    // output cuts "early" away.
    VideoTitle cut = caption(1, 0, 2, "early words", {{"early", 0, 0.5}, {"words", 0.5, 1}});
    cut.captionSourceID = clip.id;
    design.titles = {cut};
    // Confirms that the cut takes place; without it the checks below would pass for any caption.
    ASSERT_EQ(design.visibleTitles(design.profiles().first().id()).first().text, "words"); // cut in the output
    document.setDesign(design);
    auto state = make();
    ASSERT_EQ(state->captions().size(), 1);
    // In the cut copy "words" would have index 0, but in the stored caption it is 1. Listing the
    // stored one keeps the indexes that edits use pointing at the right word.
    EXPECT_EQ(state->captions()[0].text, "early words");
    EXPECT_EQ(CaptionAnimation::words(state->captions()[0]).size(), 2);
    EXPECT_EQ(state->captions()[0].start, 0);
}

} // namespace

namespace {

class TimingEdits : public TimingState {
protected:
    // Two words, a one-word caption and a caption on another track, one hidden on the same track.
    VideoDesign edits() const
    {
        // The words fall at 1 to 1.8 and 2 to 3 s, leaving a gap of 0.2 s in which the second can
        // start earlier.
        VideoTitle a = caption(1, 1, 3, "hello there", {{"hello", 0, 0.4}, {"there", 0.5, 1}});
        a.titleTrackID = QStringLiteral("track-a");
        VideoTitle b = caption(2, 4, 5, "again", {{"again", 0, 1}});
        b.titleTrackID = QStringLiteral("track-a");
        VideoTitle hidden = caption(3, 6, 7, "hidden");
        hidden.titleTrackID = QStringLiteral("track-a");
        hidden.captionHidden = true;
        VideoTitle other = caption(4, 8, 9, "other");
        other.titleTrackID = QStringLiteral("track-b");
        return withCaptions({a, b, hidden, other});
    }

    // Keyed by id, so starts before and after an edit can be compared whatever the order of the
    // titles.
    QMap<QUuid, double> starts() const
    {
        QMap<QUuid, double> found;
        for (const VideoTitle& each : document.design().titles)
            found[each.id] = each.start;
        return found;
    }
};

TEST_F(TimingEdits, ShiftsMoveTheCaptionOrItsListedTrackByOneFrame)
{
    const double f = 1.0 / 30;
    // moved lists the captions that must shift, and by is the distance; the others must stay.
    // Caption 3 shares the track but is hidden, so it is not moved with it. At 0 and 1 fps a frame
    // lasts one second, so the deltas there are whole seconds.
    const struct {
        const char* name;
        int fps;
        bool wholeTrack;
        double delta;
        QList<quint32> moved;
        double by;
    } cases[] = {
        {"earlier alone", 30, false, -f, {1}, -f},
        {"later with the track: not hidden, not another track", 30, true, f, {1, 2}, f},
        {"one second at 0 fps", 0, false, 1, {1}, 1},
        {"one second at 1 fps", 1, true, -1, {1, 2}, -1},
    };
    for (const auto& c : cases) {
        VideoDesign design = edits();
        design.timelineFPS = c.fps;
        document.setDesign(design);
        const QMap<QUuid, double> before = starts();
        auto state = make(idNumber(1));
        state->setWholeTrack(c.wholeTrack);
        controller.clear();
        committed.clear();
        state->shift(c.delta);
        EXPECT_EQ(controller.calls, QStringList{"pause"}) << c.name;
        // A shift of several captions is written as a single commit.
        EXPECT_EQ(committed.size(), 1) << c.name;
        const QMap<QUuid, double> after = starts();
        for (quint32 n = 1; n <= 4; ++n)
            EXPECT_NEAR(after[idNumber(n)] - before[idNumber(n)], c.moved.contains(n) ? c.by : 0, 1e-9)
                << c.name << " caption " << n;
    }

    // Two captions without a title track count as one track.
    document.setDesign(withCaptions({caption(1, 1, 2, "one"), caption(2, 3, 4, "two")}));
    auto state = make(idNumber(2));
    state->setWholeTrack(true);
    state->shift(1.0 / 30);
    EXPECT_NEAR(document.design().titles[0].start, 1 + 1.0 / 30, 1e-9);
    EXPECT_NEAR(document.design().titles[1].start, 3 + 1.0 / 30, 1e-9);
}

TEST_F(TimingEdits, TextAndAnimationChangeOnlyTheirCaption)
{
    document.setDesign(edits());
    auto state = make(idNumber(1));
    const VideoDesign before = document.design();
    controller.clear();
    // Caption 1 is selected while caption 2 is edited: the id that is passed decides, not the
    // selection.
    state->setCaptionText(idNumber(2), QStringLiteral("agai"));
    state->setCaptionText(idNumber(2), QStringLiteral("again!"));
    EXPECT_EQ(committed.size(), 2); // one per keystroke
    EXPECT_EQ(document.design().titles[1].text, "again!");
    EXPECT_EQ(controller.calls, (QStringList{"pause", "pause"}));

    state->setCaptionStyle(idNumber(2), CaptionStyle::wordPop);
    EXPECT_EQ(document.design().titles[1].captionStyle, CaptionStyle::wordPop);
    for (int i : {0, 2, 3})
        EXPECT_EQ(document.design().titles[i], before.titles[i]) << i;
}

TEST_F(TimingEdits, NudgesEditTheSelectedWord)
{
    document.setDesign(edits());
    auto state = make(idNumber(1));
    state->select(state->captions()[0], 1, false);
    ASSERT_TRUE(state->selectedWord());
    EXPECT_EQ(state->selectedWord()->text, "there");
    // "there" starts halfway through a caption from 1 to 3, so selectedWord gives 2 and 3: seconds
    // on the timeline, not the stored fractions.
    EXPECT_DOUBLE_EQ(state->selectedWord()->start, 2);
    EXPECT_DOUBLE_EQ(state->selectedWord()->end, 3);
    controller.clear();
    committed.clear();
    state->adjust(CaptionTimingEdit::start, -1.0 / 30);
    EXPECT_EQ(controller.calls, QStringList{"pause"});
    ASSERT_EQ(committed.size(), 1);
    // The expected design comes from applying CaptionTimingEditing::word to a fresh copy, so this
    // checks that the state passes on the right caption, word, edge and output; the arithmetic has
    // its own tests.
    VideoDesign expected = edits();
    CaptionTimingEditing::word(idNumber(1), 1, CaptionTimingEdit::start, -1.0 / 30, portrait(), expected);
    EXPECT_EQ(committed.first(), expected);
    EXPECT_NEAR(state->selectedWord()->start, 2 - 1.0 / 30, 1e-9);

    // A word index past the words names no word; nudges then leave the project as it is.
    document.setDesign(withCaptions({caption(1, 1, 3, "two words", {{"two", 0, 0.5}, {"words", 0.5, 1}})}));
    state->select(state->captions()[0], 5, false);
    EXPECT_FALSE(state->selectedWord());
    committed.clear();
    state->adjust(CaptionTimingEdit::move, 1.0 / 30);
    // The nudge is still committed once, with a design equal to the current one.
    ASSERT_EQ(committed.size(), 1);
    EXPECT_EQ(committed.first(), document.design());
}

TEST_F(TimingEdits, LanesSelectBeginAndCommitWordEdits)
{
    document.setDesign(edits());
    auto state = make(idNumber(2));
    // The caption runs from 4 to 5, so the viewport starts at 3.5 and takes the least span of 4 s.
    EXPECT_DOUBLE_EQ(state->viewportOrigin(), 3.5);
    // Only caption 2 (4 … 5) overlaps 3.5 … 7.5 among the listed ones; caption 3 is hidden.
    ASSERT_EQ(state->nearby().size(), 1);
    controller.setPosition(4.2);
    QList<CaptionWordLane> lanes = state->lanes(720);
    ASSERT_EQ(lanes.size(), 1);
    EXPECT_TRUE(lanes[0].selected);
    EXPECT_DOUBLE_EQ(lanes[0].position, 4.2);
    EXPECT_EQ(lanes[0].fps, 30);

    // The first caption's words, after a phrase-list selection recentres on it.
    state->select(state->captions()[0], 0, true);
    lanes = state->lanes(720);
    ASSERT_EQ(lanes.size(), 3); // hello, there, again (4 < 0.5 + 4)
    controller.clear();
    // A lane names both a caption and a word, so selecting it sets both. It seeks to the word's
    // start at 2 s but leaves the viewport where it is, so the lanes do not move under the
    // pointer.
    state->selectWord(lanes[1]);
    EXPECT_EQ(state->wordIndex(), 1);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek"}));
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 2);
    EXPECT_DOUBLE_EQ(state->viewportOrigin(), 0.5); // not recentred

    // A drag's start pauses only a playing controller and selects without seeking.
    controller.clear();
    // lanes[2] belongs to the other caption, so the selection changes although the idle player
    // gets no call.
    state->beginWordEdit(lanes[2]);
    EXPECT_TRUE(controller.calls.isEmpty());
    EXPECT_EQ(state->selected(), idNumber(2));
    EXPECT_EQ(state->wordIndex(), 0);
    controller.setPlaying(true);
    state->beginWordEdit(lanes[0]);
    EXPECT_EQ(controller.calls, QStringList{"pause"});
    EXPECT_EQ(state->selected(), idNumber(1));

    // The commit selects, pauses with a redraw and writes the word edit once.
    state->select(state->captions()[1], 0, false);
    controller.clear();
    committed.clear();
    // Copied before commitWord changes the document; a later copy would already hold the edit and
    // apply it twice.
    VideoDesign expected = document.design();
    CaptionTimingEditing::word(idNumber(1), 1, CaptionTimingEdit::end, -0.1, portrait(), expected);
    state->commitWord(lanes[1], CaptionTimingEdit::end, -0.1);
    EXPECT_EQ(state->selected(), idNumber(1));
    EXPECT_EQ(state->wordIndex(), 1);
    EXPECT_EQ(controller.calls, QStringList{"pause"});
    ASSERT_EQ(committed.size(), 1);
    EXPECT_EQ(committed.first(), expected);
    // -0.1 s is three frames at 30 fps, so the end goes from 3 to 2.9.
    EXPECT_NEAR(state->lanes(720)[1].end, 2.9, 1e-9); // the lanes follow the document
}

TEST_F(TimingEdits, TheZoomButtonsAndSliderStayWithinRange)
{
    auto state = make();
    const struct {
        double from;
        bool in;
        // 80 / 1.4 is about 57 and is held at 70, and 500 * 1.4 = 700 is held at 600; the other
        // two steps stay inside the range.
        double to;
    } cases[] = {{80, false, 70}, {100, false, 100 / 1.4}, {500, true, 600}, {180, true, 252}};
    for (const auto& c : cases) {
        state->setZoom(c.from);
        c.in ? state->zoomIn() : state->zoomOut();
        EXPECT_DOUBLE_EQ(state->zoom(), c.to) << c.from;
    }
    // setZoom limits its own value, so a slider cannot leave the range that the buttons keep.
    state->setZoom(20);
    EXPECT_EQ(state->zoom(), 70);
    state->setZoom(9000);
    EXPECT_EQ(state->zoom(), 600);
}

} // namespace
