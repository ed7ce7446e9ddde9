#include "inspector/InspectorPanelState.h"

#include "editor/session/RecordingSessionFixture.h"

#include "base/StoredJson.h"

#include <QSignalSpy>

#include <algorithm>

using namespace TimelineTestProject;

namespace {

// The graphics track has this fixed word as its key, where video tracks use their id text. It
// serves as an overlay track id, as a selected track key and as the key of a page.
const QString graphics = QStringLiteral("graphics");

// A clip (1) with its linked audio (3), a second video track, a title (5) and a graphic (6).
VideoDesign panelDesign()
{
    VideoDesign design;
    VideoClip first = clip(1, 0, 4);
    VideoAudioClip sound = TimelineTestProject::sound(3, 0, 0, 4);
    // Pairing has to come before the lists are filled. The braces below copy both clips, so a link
    // made afterwards would not reach the copies in the design.
    pair(first, sound);
    design.clips = {first};
    design.audio = {sound};
    // Appended rather than assigned, so the tracks a new design starts with stay in front. The
    // tests rely on the primary video track being there and on "Video 2" being the last menu
    // entry.
    design.tracks.append(VideoTimelineTrack(uid(30), QStringLiteral("Video 2"), VideoTrackKind::video));
    design.titles = {title(5, 0, 2)};
    design.graphics = {graphic(6, 0, 2)};
    return design;
}

// QUuid writes its hex digits in lower case and here without braces, which is the text a page key
// is compared with. Where the exact key of a track header matters, the tests use
// StoredJson::uuidText instead.
QString key(int n)
{
    return uid(n).toString(QUuid::WithoutBraces);
}

} // namespace

class InspectorPanelStateTest : public RecordingSessionFixture {
protected:
    // Also called by hand from test bodies, so it must cope with a fixture that already holds a
    // session and a state.
    void SetUp() override
    {
        state.reset(); // before the session it follows
        start(panelDesign());
        // Reports no held key whatever the real keyboard does, so a header click counts as a plain
        // one. The range test swaps in Shift.
        session->setKeyboardModifiers([] { return Qt::NoModifier; });
        state = std::make_unique<InspectorPanelState>(*session);
    }

    // Declared in the derived class, so it is destroyed before the members of the base fixture.
    std::unique_ptr<InspectorPanelState> state;
};

// The first cases set two selections that compete, and the expected page shows which one wins:
// several track keys before a clip, an overlay track before a track, a track before a graphic. The
// later ones set a single selection, where the kind of the element decides. An id that the design
// does not hold gives the prompt page with an empty key, the same as no selection.
TEST_F(InspectorPanelStateTest, PageAndHeaderFollowTheSelectionFirstMatchWinning)
{
    struct Case {
        const char* what;
        // Run after the SetUp call in the loop. The lambdas reach the session through the fixture,
        // so they act on the one just made and not on the one that existed when the table was
        // built.
        std::function<void()> select;
        InspectorPage page;
        QString title;
    };
    const QString primary = VideoTimelineTrack::primaryVideoID.toString(QUuid::WithoutBraces);
    const QList<Case> cases{
        {"nothing", [] {}, {InspectorPageKind::prompt, {}}, QStringLiteral("Inspector")},
        {"two tracks over a clip",
         [&] {
             session->setSelection(VideoTimelineSelection::video(uid(1)));
             // The session hands its track keys back as a QSet, which has no order, yet the page
             // key is expected as one text with the video track first and "graphics" after the
             // comma. The page must therefore join them in a fixed order, or equal selections
             // would look like different pages.
             session->setSelectedTrackKeys({key(30), graphics});
         },
         {InspectorPageKind::tracks, key(30) + QLatin1Char(',') + graphics}, QStringLiteral("2 tracks")},
        {"an overlay track over a track",
         [&] {
             session->setSelectedTrackID(VideoTimelineTrack::primaryVideoID);
             session->setOverlayTrackID(graphics);
         },
         {InspectorPageKind::overlayTrack, graphics}, QStringLiteral("Track")},
        {"a track over a graphic",
         [&] {
             session->setSelection(VideoTimelineSelection::graphic(uid(6)));
             session->setSelectedTrackID(VideoTimelineTrack::primaryVideoID);
         },
         {InspectorPageKind::track, primary}, QStringLiteral("Track")},
        {"a graphic", [&] { session->setSelection(VideoTimelineSelection::graphic(uid(6))); },
         {InspectorPageKind::graphic, key(6)}, QStringLiteral("Graphic")},
        {"a video clip", [&] { session->setSelection(VideoTimelineSelection::video(uid(1))); },
         {InspectorPageKind::video, key(1)}, QStringLiteral("Clip")},
        {"an audio clip", [&] { session->setSelection(VideoTimelineSelection::audio(uid(3))); },
         {InspectorPageKind::audio, key(3)}, QStringLiteral("Audio clip")},
        {"a title", [&] { session->setSelection(VideoTimelineSelection::title(uid(5))); },
         {InspectorPageKind::title, key(5)}, QStringLiteral("Text")},
        {"a removed clip", [&] { session->setSelection(VideoTimelineSelection::video(uid(99))); },
         {InspectorPageKind::prompt, {}}, QStringLiteral("Inspector")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a new session the selections of one case would meet those of the next, and two
        // leftover track keys could outrank a single clip.
        SetUp();
        c.select();
        EXPECT_EQ(state->page(), c.page);
        EXPECT_EQ(state->inspectorTitle(), c.title);
        // The prefix is put before the title in every case, so a clip reads "Inspector · Clip" and
        // an empty selection reads "Inspector · Inspector".
        EXPECT_EQ(state->header(), QStringLiteral("Inspector · ") + c.title);
    }
}

// Two signals are told apart: pageChanged for a page of another kind or element, changed for new
// values on the page already shown. If a value edit also sent pageChanged, the page would be
// rebuilt while the user works in it.
TEST_F(InspectorPanelStateTest, APageIsMadeAnewOnlyForAnotherKindOrElement)
{
    QSignalSpy made(state.get(), &InspectorPanelState::pageChanged);
    QSignalSpy reread(state.get(), &InspectorPanelState::changed);
    session->setSelection(VideoTimelineSelection::video(uid(1)));
    EXPECT_EQ(made.count(), 1);
    made.clear();
    reread.clear();
    session->video(uid(1), &VideoClip::opacity).setValue(0.5);
    session->setSpeedPercent(150);
    EXPECT_EQ(made.count(), 0);
    // Two edits must give at least one signal each. It is a lower bound because one edit may be
    // announced more than once.
    EXPECT_GE(reread.count(), 2);
    // Sound 3 is the linked partner of clip 1, but it is still another element with its own kind
    // of page, so the link does not spare the rebuild.
    session->setSelection(VideoTimelineSelection::audio(uid(3)));
    EXPECT_EQ(made.count(), 1);
}

// The button depends on the region inspected last, not on the current selection. Showing the clip
// restores that region as the selection and drops the selected track, which would otherwise win
// over the clip.
TEST_F(InspectorPanelStateTest, ClipButtonNeedsAnInspectedRegionThatStillExists)
{
    EXPECT_FALSE(state->clipEnabled());
    state->showClip(); // nothing to show
    EXPECT_EQ(session->selection(), std::nullopt);

    session->setRegionSelection(VideoTimelineSelection::video(uid(1)));
    EXPECT_TRUE(state->clipEnabled());
    session->setSelectedTrackID(uid(30));
    // Now nothing is selected except the track, so the clip that comes back can only stem from the
    // remembered region.
    session->setSelection(std::nullopt);
    state->showClip();
    EXPECT_EQ(session->selection(), VideoTimelineSelection::video(uid(1)));
    EXPECT_EQ(session->selectedTrackID(), std::nullopt);

    session->setSelection(std::nullopt);
    // Only the clip list is emptied and the region is not touched here, so the flag has to come
    // from looking the id up in the current design.
    edit([](VideoDesign& d) { d.clips.clear(); });
    EXPECT_FALSE(state->clipEnabled());
}

// Two independent flags are covered. Navigation goes off while motion is prepared, while a motion
// start is pending and during a take; the content goes off during an export or an import.
TEST_F(InspectorPanelStateTest, RowWaitsForATakeAndThePageForTheLock)
{
    EXPECT_TRUE(state->navigationEnabled());
    session->setPreparingMotion(true);
    EXPECT_FALSE(state->navigationEnabled());
    // Each cause is lifted before the next one is set, so every refusal below is owed to a single
    // cause.
    session->setPreparingMotion(false);
    session->setPendingMotionStart(
        VideoTimelineEditorSession::PendingMotionStart{CreatorMotionItem::title(uid(5)), QStringLiteral("P")});
    EXPECT_FALSE(state->navigationEnabled());
    session->setPendingMotionStart(std::nullopt);
    // Setting this flag on the recorder announces nothing by itself, which is why a speed change
    // follows it. The two speeds, 120 and 100, differ so that the second call is a change as well.
    recordingMotion->take = true;
    session->setSpeedPercent(120); // any change reads the take again
    EXPECT_FALSE(state->navigationEnabled());
    recordingMotion->take = false;
    session->setSpeedPercent(100);
    EXPECT_TRUE(state->navigationEnabled());

    EXPECT_TRUE(state->contentEnabled());
    session->setExporting(true);
    EXPECT_FALSE(state->contentEnabled());
    session->setExporting(false);
    session->setImporting(true);
    EXPECT_FALSE(state->contentEnabled());
}

// A region selection opens the inspector and asks for a scroll. While the preview is being
// manipulated the request is kept in the session and not sent.
TEST_F(InspectorPanelStateTest, ARevealScrollsUnlessTheViewerIsDragged)
{
    QSignalSpy reveals(state.get(), &InspectorPanelState::revealRequested);
    session->setRegionSelection(VideoTimelineSelection::video(uid(1)));
    EXPECT_GT(reveals.count(), 0);
    EXPECT_TRUE(session->inspectorVisible());

    reveals.clear();
    session->setPreviewManipulating(true);
    session->setRegionSelection(VideoTimelineSelection::graphic(uid(6)));
    // Only the scroll is held back: the selection moves to the graphic at once, and the pending
    // reveal names that same graphic.
    EXPECT_EQ(reveals.count(), 0);
    EXPECT_EQ(session->selection(), VideoTimelineSelection::graphic(uid(6)));
    EXPECT_EQ(session->pendingInspectorReveal(), VideoTimelineSelection::graphic(uid(6)));
    // The drag ends: the waiting reveal happens.
    session->setPreviewManipulating(false);
    EXPECT_EQ(reveals.count(), 1);
    EXPECT_EQ(session->pendingInspectorReveal(), std::nullopt);
}

// The expected list is built from the design in menu order: title lanes, one graphics entry, then
// the tracks. Choosing an entry has to act by its kind, since lanes and graphics become the
// overlay track while a video track becomes the selected track.
TEST_F(InspectorPanelStateTest, TracksMenuListsLanesGraphicsAndTracks)
{
    const QList<TitleTimelineLane> lanes = session->design().titleTimelineLanes(session->editedProfileID());
    // Guards the calls to first() below, which need at least one lane.
    ASSERT_FALSE(lanes.isEmpty());
    using Entry = InspectorPanelState::TrackEntry;
    QList<Entry> expected;
    for (const TitleTimelineLane& lane : lanes)
        expected.append({Entry::Kind::titleLane, lane.label, lane.id});
    expected.append({Entry::Kind::graphics, QStringLiteral("Graphics"), graphics});
    for (const VideoTimelineTrack& track : session->design().tracks)
        expected.append({Entry::Kind::track, track.name, StoredJson::uuidText(track.id)});
    const QList<Entry> entries = state->trackEntries();
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(entries.last().label, QStringLiteral("Video 2"));

    state->chooseTrack(entries.first());
    EXPECT_EQ(session->overlayTrackID(), lanes.first().id);
    EXPECT_EQ(session->selectedTitleTrackID(), lanes.first().id);

    // The graphics entry follows directly after the lanes, so its index equals their number: with
    // one lane it is entry 1.
    state->chooseTrack(entries[lanes.size()]);
    EXPECT_EQ(session->overlayTrackID(), graphics);
    EXPECT_EQ(session->selectedTitleTrackID(), lanes.first().id); // only lanes set it
    EXPECT_EQ(state->inspectorTitle(), QStringLiteral("Track"));

    state->chooseTrack(entries.last());
    EXPECT_EQ(session->selectedTrackID(), uid(30));
    EXPECT_EQ(state->page(), (InspectorPage{InspectorPageKind::track, key(30)}));
}

TEST_F(InspectorPanelStateTest, ATrackChosenFromTheMenuIsKeyedAsItsHeader)
{
    const QList<InspectorPanelState::TrackEntry> entries = state->trackEntries();
    // The lookup ignores letter case on purpose, so it finds the entry even if its key is spelt
    // differently. The exact spelling is then tested by looking that key up in the session's track
    // order.
    const auto entryFor = [&entries](const QUuid& id) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&id](const InspectorPanelState::TrackEntry& e) {
            return e.key.compare(id.toString(QUuid::WithoutBraces), Qt::CaseInsensitive) == 0;
        });
        return found == entries.end() ? std::optional<InspectorPanelState::TrackEntry>() : *found;
    };
    const QStringList order = session->trackOrder();
    for (const VideoTimelineTrack& track : session->design().tracks) {
        const std::optional<InspectorPanelState::TrackEntry> entry = entryFor(track.id);
        ASSERT_TRUE(entry) << track.name.toStdString();
        EXPECT_TRUE(order.contains(entry->key)) << entry->key.toStdString();
    }

    // The chosen video track is the header's selection and stays it through a design change.
    const std::optional<InspectorPanelState::TrackEntry> second = entryFor(uid(30));
    ASSERT_TRUE(second);
    state->chooseTrack(*second);
    const QString header = StoredJson::uuidText(uid(30));
    EXPECT_EQ(session->selectedTrackKeys(), QSet<QString>{header});
    VideoDesign next = session->design();
    // The edit touches a title only. All tracks are still there afterwards, so the selected header
    // has no reason to drop out.
    next.titles[0].text = QStringLiteral("Moved on");
    session->setDesign(next);
    EXPECT_EQ(session->selectedTrackKeys(), QSet<QString>{header});
    EXPECT_EQ(session->selectedTrackID(), uid(30));

    // Shift-click on another header selects the range from the chosen one.
    const QString primary = StoredJson::uuidText(VideoTimelineTrack::primaryVideoID);
    const qsizetype from = order.indexOf(header);
    const qsizetype to = order.indexOf(primary);
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    session->setKeyboardModifiers([] { return Qt::ShiftModifier; });
    session->selectTrackHeader(primary);
    QSet<QString> range;
    // Both ends belong to the range, and min and max make the loop work whichever header comes
    // first. With the chosen header at 0 and the primary at 1, it collects rows 0 and 1.
    for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
        range.insert(order[i]);
    EXPECT_GE(range.size(), 2);
    EXPECT_EQ(session->selectedTrackKeys(), range);
}

// Both mixer commands show the mixer, but openAudioMixer also returns to the edit workspace while
// openMixer leaves the workspace as it is.
TEST_F(InspectorPanelStateTest, FormatAndMixerButtons)
{
    session->setSelectedTrackID(uid(30));
    session->setOverlayTrackID(graphics);
    state->showFormat();
    EXPECT_EQ(session->selectedTrackID(), std::nullopt);
    EXPECT_EQ(session->overlayTrackID(), std::nullopt);
    EXPECT_TRUE(session->destinationsVisible());

    session->setCreativeWorkspace(CreatorEditingWorkspace::animation);
    state->openAudioMixer();
    EXPECT_EQ(session->creativeWorkspace(), CreatorEditingWorkspace::edit);
    EXPECT_TRUE(session->mixerVisible());

    // The command before left the mixer visible. It is hidden again so that the next check can
    // fail if openMixer does nothing.
    session->setMixerVisible(false);
    session->setCreativeWorkspace(CreatorEditingWorkspace::animation);
    state->openMixer();
    EXPECT_TRUE(session->mixerVisible());
    EXPECT_EQ(session->creativeWorkspace(), CreatorEditingWorkspace::animation);

    state->close();
    EXPECT_FALSE(session->inspectorVisible());
}

TEST_F(InspectorPanelStateTest, GraphicsTrackEffectsOpenTheGraphicsTrack)
{
    session->setRegionSelection(VideoTimelineSelection::graphic(uid(6)));
    ASSERT_EQ(state->inspectorTitle(), QStringLiteral("Graphic"));
    // Reset after the selection, so that only writes made by the command are counted. The graphics
    // track needs no stored entry, hence none is expected.
    writes = 0;
    state->showGraphicsTrack();
    EXPECT_EQ(session->selection(), std::nullopt);
    EXPECT_EQ(state->page(), (InspectorPage{InspectorPageKind::overlayTrack, graphics}));
    EXPECT_EQ(state->inspectorTitle(), QStringLiteral("Track"));
    EXPECT_EQ(writes, 0);
}

TEST_F(InspectorPanelStateTest, TitleTrackEffectsMaterialiseTheTracksOnce)
{
    session->setRegionSelection(VideoTimelineSelection::title(uid(5)));
    // Precondition of the test: the design stores no title track yet, so the command has to create
    // one and link the title to it before it can open its page. Both changes must arrive in a
    // single write.
    ASSERT_TRUE(session->design().titleTracks.isEmpty());
    writes = 0;
    state->showTitleTrack();
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(session->design().titleTracks.size(), 1);
    const std::optional<QString> track = session->design().titles.first().titleTrackID;
    ASSERT_TRUE(track);
    EXPECT_EQ(session->overlayTrackID(), track);
    EXPECT_EQ(session->selection(), std::nullopt);
    EXPECT_EQ(state->page(), (InspectorPage{InspectorPageKind::overlayTrack, *track}));

    // The title has gone meanwhile: the design is still written once and the prompt shows.
    SetUp();
    // No title has this id, so there is no track to open, and both the overlay track and the
    // selection end up empty.
    session->setSelection(VideoTimelineSelection::title(uid(99)));
    writes = 0;
    state->showTitleTrack();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->overlayTrackID(), std::nullopt);
    EXPECT_EQ(session->selection(), std::nullopt);
    EXPECT_EQ(state->page().kind, InspectorPageKind::prompt);
}
