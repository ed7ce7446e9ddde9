#include "captions/CaptionTimingWorkspaceState.h"

#include "support/RecordingEditorController.h"

#include "model/CaptionAnimation.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using D = VideoDestination;

QUuid idNumber(quint32 n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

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
    QString portrait() const { return document.design().profiles().first().id(); }

    std::unique_ptr<CaptionTimingWorkspaceState> make(std::optional<QUuid> initial = std::nullopt)
    {
        CaptionTimingWorkspaceState::Inputs inputs;
        inputs.profileID = portrait();
        inputs.initialSelection = initial;
        inputs.onHistory = [this](bool redo) { history.append(redo); };
        inputs.onClose = [this] { ++closes; };
        auto state = std::make_unique<CaptionTimingWorkspaceState>(document, controller, std::move(inputs));
        state->appear();
        return state;
    }

    VideoDesign withCaptions(QList<VideoTitle> titles) const
    {
        VideoDesign design = project();
        design.titles = std::move(titles);
        return design;
    }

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
    document.binding().set(next);
    EXPECT_EQ(document.design(), next);
    EXPECT_EQ(committed, QList<VideoDesign>{next});
    EXPECT_EQ(changes.count(), 1);
    next.timelineFPS = 60;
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
    EXPECT_TRUE(controller.calls.isEmpty());

    document.setDesign(project());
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
    state->select(second, 2, false);
    EXPECT_EQ(state->selected(), idNumber(2));
    EXPECT_EQ(state->wordIndex(), 2);
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek"}));
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 13);
    EXPECT_DOUBLE_EQ(state->viewportOrigin(), 0); // not recentred
    state->select(second, 7, true); // no such word: the caption's start
    EXPECT_DOUBLE_EQ(controller.seeks.last(), 10);
    EXPECT_DOUBLE_EQ(state->viewportOrigin(), 9.5);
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
    EXPECT_EQ(zoomsIn[3], 600);
    EXPECT_EQ(zoomsIn[4], 600);
    state = make();
    QList<double> zoomsOut;
    for (int i = 0; i < 4; ++i) {
        state->zoomBy(-1);
        zoomsOut.append(state->zoom());
    }
    EXPECT_DOUBLE_EQ(zoomsOut[0], 180 * 0.7142857142857143);
    EXPECT_DOUBLE_EQ(zoomsOut[1], 180 * 0.7142857142857143 * 0.7142857142857143); // 91.8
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
    EXPECT_EQ(controller.calls, (QStringList{"pause", "seek", "toggle"}));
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
    EXPECT_DOUBLE_EQ(CaptionTimingWorkspaceState(document, controller, unknown).aspectRatio(), 1.7777777777777777);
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
    VideoTitle cut = caption(1, 0, 2, "early words", {{"early", 0, 0.5}, {"words", 0.5, 1}});
    cut.captionSourceID = clip.id;
    design.titles = {cut};
    ASSERT_EQ(design.visibleTitles(design.profiles().first().id()).first().text, "words"); // cut in the output
    document.setDesign(design);
    auto state = make();
    ASSERT_EQ(state->captions().size(), 1);
    EXPECT_EQ(state->captions()[0].text, "early words");
    EXPECT_EQ(CaptionAnimation::words(state->captions()[0]).size(), 2);
    EXPECT_EQ(state->captions()[0].start, 0);
}

} // namespace
