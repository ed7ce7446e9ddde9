/*
 * Checks how the editor session adds titles, graphics, templates and hooks to a project, and how
 * its import guide, style frame and raw panel behave. A test takes the fixture's design or hands
 * its own to remake(), moves the playhead on the controller, calls the session and reads the
 * result back from session->design(). A test with its own design must remake the session before it
 * acts. The fixture's counter writes shows how often the project was written. Selection and
 * inspector state are checked beside the design, because adding an overlay changes them too.
 */
#include "EditorSessionFixture.h"

#include "support/AwaitedTask.h"

#include "model/VideoEditorError.h"

#include <QDir>
#include <QImage>
#include <QTemporaryFile>

namespace {

using D = VideoDestination;
const QString anton = QStringLiteral("Anton-Regular");
const QString helvetica = QStringLiteral("HelveticaNeue-Bold");

VideoDesign tenSeconds()
{
    VideoDesign design;
    design.clips.append(TimelineTestProject::clip(1, 0, 10));
    return design;
}

class OverlaysTest : public EditorSessionFixture {
protected:
    void SetUp() override
    {
        EditorSessionFixture::SetUp();
        // The lambda reads fonts when the session asks, so a test can change the list after the
        // session exists. While the list is empty, new titles get HelveticaNeue-Bold.
        session->setFontNames([this] { return fonts; });
    }
    // Starts again on another project. The font provider is set once more because it belongs to
    // the session, and makeSession() puts a new one in place.
    void remake(const VideoDesign& start)
    {
        makeSession(start);
        session->setFontNames([this] { return fonts; });
    }

    QStringList fonts;
};

struct TitleTimeCase {
    double duration;
    double playhead;
    double start;
};

class AddTitleTime : public OverlaysTest, public ::testing::WithParamInterface<TitleTimeCase> {};

// The title lasts 3 seconds from its start and is not cut at the project's end: with a 10 second
// clip and the playhead at 20 it runs from 9.9 to 12.9.
TEST_P(AddTitleTime, StartsAtThePlayheadKeptInsideTheProject)
{
    VideoDesign start;
    if (GetParam().duration > 0)
        start.clips.append(TimelineTestProject::clip(1, 0, GetParam().duration));
    remake(start);
    controller.setPosition(GetParam().playhead);
    session->addTitle();

    ASSERT_EQ(session->design().titles.size(), 1);
    const VideoTitle& title = session->design().titles.first();
    EXPECT_DOUBLE_EQ(title.start, GetParam().start);
    EXPECT_DOUBLE_EQ(title.end, GetParam().start + 3);
    EXPECT_EQ(title.titleTrackID, std::nullopt);
    EXPECT_EQ(title.text, QStringLiteral("Your story starts here"));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->selection(), VideoTimelineSelection::title(title.id));
    EXPECT_TRUE(session->inspectorVisible());
}

// The expected start is the playhead held between 0 and the duration less 0.1: 20 becomes 9.9, 4
// stays and -2 becomes 0. A duration of 0 means no clips; the upper bound would then be -0.1, so 0
// wins and the playhead at 5 is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, AddTitleTime,
                         ::testing::Values(TitleTimeCase{10, 20, 9.9}, TitleTimeCase{10, 4, 4},
                                           TitleTimeCase{0, 5, 0}, TitleTimeCase{10, -2, 0}));

TEST_F(OverlaysTest, TitleFontIsAntonOnlyWhenListed)
{
    session->addTitle();
    fonts = {QStringLiteral("Arial"), anton};
    session->addTitle();
    ASSERT_EQ(session->design().titles.size(), 2);
    EXPECT_EQ(session->design().titles[0].font, helvetica);
    EXPECT_EQ(session->design().titles[1].font, anton);
}

// A selected title track follows other rules than the default title: the playhead at 20 is kept
// although the clip ends at 10, giving 20 to 23, and the font stays Helvetica even with Anton
// listed.
TEST_F(OverlaysTest, TitleOnTheSelectedTrackStartsAtThePlayheadWithTheDefaultFont)
{
    VideoDesign start = tenSeconds();
    const QString track = start.addTitleTrack(std::nullopt, std::nullopt);
    remake(start);
    fonts = {anton};
    session->setSelectedTitleTrackID(track);
    controller.setPosition(20);
    session->addTitle();

    ASSERT_EQ(session->design().titles.size(), 1);
    const VideoTitle& title = session->design().titles.first();
    EXPECT_DOUBLE_EQ(title.start, 20);
    EXPECT_DOUBLE_EQ(title.end, 23);
    EXPECT_EQ(title.titleTrackID, track);
    EXPECT_EQ(title.font, helvetica);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->selection(), VideoTimelineSelection::title(title.id));
}

TEST_F(OverlaysTest, StaleTitleTrackWritesTwiceAndSelectsTheDefaultTitle)
{
    // A title on an implicit lane, so that making the tracks explicit changes the project.
    VideoDesign start = tenSeconds();
    start.titles.append(VideoTitle());
    remake(start);
    // No track has this ID, so the title is added as if none were selected: clamped to 9.9 and
    // without a titleTrackID. The write for the explicit tracks comes on top of the one for the
    // title, hence two.
    session->setSelectedTitleTrackID(QStringLiteral("gone"));
    controller.setPosition(20);
    session->addTitle();

    EXPECT_EQ(writes, 2);
    ASSERT_EQ(session->design().titles.size(), 2);
    const VideoTitle& title = session->design().titles.last();
    EXPECT_DOUBLE_EQ(title.start, 9.9);
    EXPECT_EQ(title.titleTrackID, std::nullopt);
    EXPECT_EQ(session->selection(), VideoTimelineSelection::title(title.id));
}

TEST_F(OverlaysTest, GraphicStartsAtThePlayheadUnclampedAndIsSelected)
{
    session->setSelectedTrackID(session->design().clips.first().trackID);
    controller.setPosition(30);
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/logo-XXXXXX.png"));
    // A QTemporaryFile gets its real name when it is opened, so this must come before fileName().
    // The file is deleted with the object, so it stays on disk until the test ends.
    ASSERT_TRUE(file.open());
    const VideoMediaReference image(QUrl::fromLocalFile(file.fileName()));
    session->addGraphic(VideoGraphicKind::image, image);

    ASSERT_EQ(session->design().graphics.size(), 1);
    const VideoGraphic& graphic = session->design().graphics.first();
    EXPECT_EQ(graphic.kind, VideoGraphicKind::image);
    EXPECT_EQ(graphic.source, image);
    EXPECT_DOUBLE_EQ(graphic.start, 30);
    EXPECT_DOUBLE_EQ(graphic.end, 33);
    EXPECT_EQ(graphic.destinationScope, std::nullopt);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->selection(), VideoTimelineSelection::graphic(graphic.id));
    EXPECT_EQ(session->selectedTrackID(), std::nullopt);
    EXPECT_TRUE(session->inspectorVisible());
}

TEST_F(OverlaysTest, NewOverlaysTakeTheScopeOfTheViewersOutput)
{
    VideoDesign start = tenSeconds();
    start.destinations = {D::tikTok, D::instagramReels, D::youtubeShorts};
    start.separateDestinations = {D::youtubeShorts};
    start.unlinkedDestinations = {D::youtubeShorts};
    remake(start);
    session->setProfileID(session->design().profiles().first().id());
    // The expected scope is taken before any overlay is added, for the profile the session says it
    // edits. The test thus checks that both add methods pass this scope on, not which destinations
    // it holds.
    const std::optional<QSet<D>> expected = session->design().newOverlayScope(session->editedProfileID());
    // Without a scope here, the comparisons below would also pass for overlays that simply have
    // none.
    ASSERT_NE(expected, std::nullopt);

    session->addGraphic(VideoGraphicKind::ellipse, std::nullopt);
    session->addTitle();
    EXPECT_EQ(session->design().graphics.first().destinationScope, expected);
    EXPECT_EQ(session->design().titles.first().destinationScope, expected);
}

TEST_F(OverlaysTest, CinematicTemplateAddsItsTextPiecesAsOneLinkedGroup)
{
    const auto& all = CreatorVideoTemplate::all();
    const auto preset = std::find_if(all.begin(), all.end(), [](const auto& t) { return !t.subtitle.isEmpty(); });
    ASSERT_NE(preset, all.end());
    session->setSelectedTrackID(session->design().clips.first().trackID);
    controller.setPosition(2);
    session->addCinematicTitle(*preset);

    const QList<VideoTitle> titles = session->design().titles;
    ASSERT_EQ(titles.size(), 3);
    EXPECT_TRUE(session->design().graphics.isEmpty());
    QSet<VideoTimelineSelection> items;
    for (const VideoTitle& title : titles) {
        EXPECT_DOUBLE_EQ(title.start, 2);
        EXPECT_DOUBLE_EQ(title.end - title.start, CreatorVideoTemplate::length);
        EXPECT_EQ(title.titleTrackID, titles.first().titleTrackID);
        // Checked apart from the equality below, since pieces without any link would also be equal
        // to each other.
        EXPECT_NE(title.pieceLinkID, std::nullopt);
        EXPECT_EQ(title.pieceLinkID, titles.first().pieceLinkID);
        items.insert(VideoTimelineSelection::title(title.id));
    }
    EXPECT_EQ(titles.first().text, preset->headline);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->timelineSelection(), items);
    EXPECT_EQ(session->selection(), VideoTimelineSelection::title(titles.first().id));
    EXPECT_EQ(session->selectedTrackID(), std::nullopt);
    EXPECT_TRUE(session->inspectorVisible());
    EXPECT_EQ(session->notice(), QStringLiteral("Template added to one title track. Its text pieces are selected "
                                                "together; Shift-click changes the selection."));
}

// ---- sheets ----

CreatorHookResult hookOn(const VideoDesign& before, int layers)
{
    // Both designs start out equal: the first is the project the hook was made for, the second
    // receives the titles. With layers at 0 the result therefore changes nothing and has no items
    // to select.
    CreatorHookResult result{before, before, {}};
    for (int i = 0; i < layers; ++i) {
        VideoTitle title;
        result.after.titles.append(title);
        result.items.insert(VideoTimelineSelection::title(title.id));
    }
    return result;
}

TEST_F(OverlaysTest, HookAppliesInOneUndoableWrite)
{
    appearAndSettle();
    const VideoDesign before = session->design();
    const CreatorHookResult result = hookOn(before, 2);
    // The session takes over result.after in a single write, so one undo has to bring back the
    // project exactly as it was.
    session->applyHook(result);

    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->design(), result.after);
    EXPECT_EQ(session->timelineSelection(), result.items);
    // The items are a set without a fixed order, so any member is accepted as the primary
    // selection.
    ASSERT_TRUE(session->selection().has_value());
    EXPECT_TRUE(result.items.contains(*session->selection()));
    EXPECT_TRUE(session->inspectorVisible());

    session->restoreHistory(false);
    EXPECT_EQ(session->design(), before);
}

TEST_F(OverlaysTest, HookWithoutItemsSelectsNothingAndShowsTheInspector)
{
    session->applyHook(hookOn(session->design(), 0));
    EXPECT_EQ(session->selection(), std::nullopt);
    EXPECT_TRUE(session->timelineSelection().isEmpty());
    EXPECT_TRUE(session->inspectorVisible());
}

TEST_F(OverlaysTest, HookIsRefusedAfterAnEditOrWhileLocked)
{
    const QString sentence =
        QStringLiteral("The project changed while preparing this hook. Preview it again before applying.");
    // Compares the state around one refusal: applyHook() must throw and leave the design, the
    // write count and the hidden inspector as they were. ADD_FAILURE records a call that returns
    // normally, and the checks after the try block still run.
    const auto refused = [&](const CreatorHookResult& result) {
        const VideoDesign current = session->design();
        const int before = writes;
        try {
            session->applyHook(result);
            ADD_FAILURE() << "applied";
        } catch (const VideoEditorError& error) {
            EXPECT_EQ(error.message(), sentence);
        }
        EXPECT_EQ(writes, before);
        EXPECT_EQ(session->design(), current);
        EXPECT_FALSE(session->inspectorVisible());
    };

    // Made before the edit, so its base no longer equals the session's design.
    const CreatorHookResult stale = hookOn(session->design(), 1);
    edit([](VideoDesign& design) { design.clips.first().outPoint = 3; });
    refused(stale);

    const std::function<void(bool)> locks[] = {
        [this](bool on) { session->setExporting(on); },
        [this](bool on) { session->setExportQueued(on); },
        [this](bool on) { session->setImporting(on); },
    };
    // These hooks are built from the current design, so the lock alone can cause the refusal. Each
    // lock is released before the next is set.
    for (const auto& lock : locks) {
        lock(true);
        refused(hookOn(session->design(), 1));
        lock(false);
    }
}

TEST_F(OverlaysTest, ImportGuideChoosesOnlyAfterDismissAndWhileActive)
{
    QList<std::pair<bool, bool>> imports;
    session->setFootageImporter([&](bool phone, bool overlay) { imports.append({phone, overlay}); });

    session->setEditorActive(true);
    session->setAirDropVisible(true);
    // Choosing hides the guide and remembers the choice. The importer runs later, from
    // importGuideDismissed(), which also clears the choice.
    session->chooseFromImportGuide();
    EXPECT_FALSE(session->airDropVisible());
    EXPECT_TRUE(imports.isEmpty());
    session->importGuideDismissed();
    EXPECT_EQ(imports, (QList<std::pair<bool, bool>>{{true, false}}));
    EXPECT_FALSE(session->chooseAirDropAfterDismiss());

    // Closing, or a dismissal once the editor has gone, opens nothing.
    session->setAirDropVisible(true);
    session->closeImportGuide();
    session->importGuideDismissed();
    // The choice is made while the editor is active, and the editor goes inactive before the
    // dismissal. That must drop the choice as well as skip the import.
    session->chooseFromImportGuide();
    session->setEditorActive(false);
    session->importGuideDismissed();
    EXPECT_EQ(imports.size(), 1);
    EXPECT_FALSE(session->chooseAirDropAfterDismiss());
}

TEST_F(OverlaysTest, StyleFrameFollowsTheOutputAtTheCallWithoutOverlays)
{
    VideoDesign start = tenSeconds();
    start.destinations = {D::tikTok, D::youtube};
    remake(start);
    const QList<VideoOutputProfile> profiles = session->design().profiles();
    ASSERT_GE(profiles.size(), 2);
    controller.styleFrame = QImage(4, 4, QImage::Format_RGB32);

    session->setProfileID(profiles[1].id());
    const auto frame = TestTasks::await(session->loadStyleFrame());
    EXPECT_EQ(frame.value->size(), QSize(4, 4));
    session->setProfileID(profiles[0].id());
    controller.styleFrameFailure = QStringLiteral("No preview is loaded.");
    EXPECT_EQ(TestTasks::await(session->loadStyleFrame()).failure, QStringLiteral("No preview is loaded."));

    using Request = QPair<std::optional<QString>, bool>;
    // Each entry pairs the profile ID with the overlay flag. The failed request is listed too, and
    // the second profile comes first, so a fixed default profile would not match.
    EXPECT_EQ(controller.styleFrameRequests,
              (QList<Request>{{profiles[1].id(), false}, {profiles[0].id(), false}}));
}

TEST_F(OverlaysTest, RawPanelEditsTheClipAndItsLinkedAudio)
{
    VideoDesign start = tenSeconds();
    VideoClip& clip = start.clips.first();
    VideoAudioClip audio;
    audio.id = QUuid::createUuid();
    audio.companionVideoID = clip.id;
    audio.linkedAV = true;
    clip.companionAudioID = audio.id;
    clip.linkedAV = true;
    start.audio.append(audio);
    remake(start);
    const QUuid id = clip.id;

    session->setRawControlsID(id);
    EXPECT_TRUE(session->rawControlsShown());
    ASSERT_TRUE(session->rawControlsClip().has_value());
    // value() is copied and changed locally; the project sees the new ISO when setValue() is
    // called.
    REDRawSettings raw = session->rawSettings(id).value();
    raw.iso = 1600;
    session->rawSettings(id).setValue(raw);
    EXPECT_EQ(session->design().clips.first().raw, raw);
    EXPECT_EQ(session->design().audio.first().raw, raw);
    // One setValue() accounts for both writes, and the linked audio has to end with the same
    // settings as the clip.
    EXPECT_EQ(writes, 2);

    session->setRawControlsShown(true);
    EXPECT_EQ(session->rawControlsID(), id);
    edit([](VideoDesign& design) { design.clips.clear(); });
    EXPECT_EQ(session->rawControlsClip(), std::nullopt);
    session->setRawControlsShown(false);
    EXPECT_EQ(session->rawControlsID(), std::nullopt);
}

} // namespace
