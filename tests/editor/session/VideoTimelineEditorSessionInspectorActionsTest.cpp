#include "RecordingSessionFixture.h"

#include <cmath>
#include <limits>

using namespace TimelineTestProject;

namespace {

// A 2 s caption of three words starting at 0, 0.4 and 0.8 of its span.
VideoDesign captionDesign()
{
    VideoDesign design = EditorSessionFixture::initialDesign();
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

    QList<CaptionWord> storedWords() const { return binding->value().titles.first().captionWords.value_or(QList<CaptionWord>{}); }
};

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
    EXPECT_NEAR(session->captionWordTime(uid(7), c.index).value(), c.start * 2, 1e-9);
}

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
    EXPECT_EQ(session->captionWordTime(uid(7), 3).value(), 0);
    edit([](VideoDesign& d) { d.titles.first().end = d.titles.first().start; });
    writes = 0;
    session->captionWordTime(uid(7), 1).setValue(0.5);
    EXPECT_EQ(writes, 0);
}

TEST_F(InspectorActions, WordEndGrowsPastItsStart)
{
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
    EXPECT_EQ(VideoTimelineEditorSession::fillColorText(wide), QStringLiteral("FF0080"));

    session->pickFillColor(uid(8), QColor(Qt::red));
    EXPECT_EQ(binding->value().graphics.first().color, QStringLiteral("FF0000"));
    writes = 0;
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
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(binding->value().brightness, 0);
    EXPECT_EQ(binding->value().contrast, 1);
    EXPECT_EQ(binding->value().saturation, 1);
}

TEST_F(InspectorActions, ResetFramingAppliesTheDefaultFraming)
{
    std::optional<VideoFraming> applied;
    session->setFramingCalls({{}, {}, [&](const QUuid&, const QString&, const VideoFraming& f) { applied = f; }});
    session->resetFraming(uid(1), QStringLiteral("P"));
    ASSERT_TRUE(applied);
    EXPECT_EQ(*applied, VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0));
}

TEST_F(InspectorActions, TitleLaneEffectsMaterialiseTheTracksFirst)
{
    ASSERT_TRUE(binding->value().titleTracks.isEmpty());
    const QString lane = binding->value().compactTitleLanes(session->editedProfileID()).first().id;
    EditorBinding<VideoVisualEffects> effects = session->overlayEffects(lane);
    EXPECT_EQ(effects.value(), VideoVisualEffects{});
    VideoVisualEffects changed;
    changed.brightness = 0.25;
    effects.setValue(changed);
    EXPECT_EQ(writes, 2);
    ASSERT_FALSE(binding->value().titleTracks.isEmpty());
    EXPECT_EQ(session->overlayEffects(binding->value().titleTracks.first().id).value(), changed);

    session->overlayEffects(QStringLiteral("graphics")).setValue(changed);
    EXPECT_EQ(binding->value().graphicsTrackEffects, changed);
}

TEST_F(InspectorActions, LinkControlFaces)
{
    session->setSelection(VideoTimelineSelection::video(uid(1)));
    const auto av = session->avLinkControl();
    EXPECT_EQ(av.label, QStringLiteral("Link video & audio"));
    EXPECT_EQ(av.symbol, QStringLiteral("link.badge.plus"));
    EXPECT_EQ(av.help, QStringLiteral("Link this pair at their current positions"));
    edit([](VideoDesign& d) { d.clips.first().linkedAV = true; });
    EXPECT_EQ(session->avLinkControl().label, QStringLiteral("Linked video & audio"));
    EXPECT_EQ(session->avLinkControl().symbol, QStringLiteral("link"));

    const auto settingsLink = session->clipSettingsLinkControl();
    EXPECT_EQ(settingsLink.label, QStringLiteral("Link clip settings"));
    EXPECT_EQ(settingsLink.symbol, QStringLiteral("link.circle"));
    session->toggleClipSettingsLink();
    EXPECT_EQ(session->clipSettingsLinkControl().label, QStringLiteral("Clip settings linked"));
    EXPECT_EQ(session->clipSettingsLinkControl().symbol, QStringLiteral("link.circle.fill"));
}

TEST_F(InspectorActions, LaneMenuSelectsTheHeaderThenTheTrack)
{
    const QString lane = binding->value().titleTimelineLanes(session->editedProfileID()).first().id;
    session->chooseLane(lane);
    EXPECT_EQ(session->selectedTitleTrackID(), lane);
    EXPECT_TRUE(session->selectedTrackKeys().contains(lane) || !session->selectedTrackKeys().isEmpty());
}
