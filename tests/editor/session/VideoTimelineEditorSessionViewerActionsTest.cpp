/*
 * Exercises what the editor session does with its previews: dropping and stepping them, switching
 * destinations on, linking platforms, editing a format, rebuilding and framing. Each test calls
 * the session and then reads the outcome from the design behind `binding`, from the session's own
 * state or from the calls noted by the recording controller. `writes` counts the writes to the
 * design, which tells one combined change from several and a refusal from a silent rewrite.
 */
#include "RecordingSessionFixture.h"

#include "viewer/PreviewDragPayload.h"

#include "base/EnumRaw.h"

using namespace TimelineTestProject;

class ViewerActions : public RecordingSessionFixture {
protected:
    // A vertical and a wide output.
    static VideoDesign twoOutputs()
    {
        VideoDesign design = initialDesign();
        design.destinations = {VideoDestination::tikTok, VideoDestination::youtube};
        return design;
    }
    void SetUp() override { start(twoOutputs()); }

    // Reads the groups afresh from the current design, so a list taken before a move keeps the old
    // order for comparison.
    QList<VideoPreviewGroup> groups() const { return binding->value().workspaceGroups(); }
};

TEST_F(ViewerActions, DropIsRefusedWhileBusyOrWithoutPayloadOrTarget)
{
    const QList<VideoPreviewGroup> all = groups();
    ASSERT_GE(all.size(), 2);
    // A well-formed payload for the last preview. Where it is used below, the refusal must
    // therefore come from the target or the lock, not from the dragged text.
    const QString payload = PreviewDragPayload::encode(all.last().destinations);

    EXPECT_FALSE(session->dropPreview(std::nullopt, all.first())) << "no item";
    EXPECT_FALSE(session->dropPreview(QStringLiteral("TikTok"), all.first())) << "no prefix";
    VideoPreviewGroup empty = all.first();
    empty.destinations.clear();
    EXPECT_FALSE(session->dropPreview(payload, empty)) << "target without destination";
    session->setExporting(true);
    EXPECT_FALSE(session->dropPreview(payload, all.first())) << "locked";
    // One check covers all the refusals above: they return before the design is written at all,
    // unlike the refusal by the model in the next test.
    EXPECT_EQ(writes, 0);
}

TEST_F(ViewerActions, DropMovesTheKnownDestinationsAndWritesEvenWhenRefusedByTheModel)
{
    const QList<VideoPreviewGroup> all = groups();
    ASSERT_GE(all.size(), 2);
    const QList<VideoDestination> moved = all.last().destinations;
    QString text = PreviewDragPayload::encode(moved);
    // Places an unknown name directly after the prefix, so the text reads prefix, "Nowhere||",
    // then the real destinations. The drop has to skip that name and still move the others.
    text.insert(text.indexOf(QLatin1Char(':')) + 1, QStringLiteral("Nowhere||"));

    // The expected order comes from calling movePreview on a copy, so no order is fixed by hand
    // here. The target group is named by its first destination.
    VideoDesign expected = binding->value();
    ASSERT_TRUE(expected.movePreview(moved, all.first().destinations.first()));
    EXPECT_TRUE(session->dropPreview(text, all.first()));
    EXPECT_EQ(binding->value().workspaceGroups(), expected.workspaceGroups());
    EXPECT_EQ(writes, 1);

    // The prefix alone moves nothing, yet the copy is written back.
    EXPECT_FALSE(session->dropPreview(QStringLiteral("vellumtide-preview:"), groups().first()));
    // Compares the whole design, so writing the copy back must leave the result of the first drop
    // untouched.
    EXPECT_EQ(binding->value(), expected);
}

TEST_F(ViewerActions, MoveLeftAndRightAreDisabledAtTheEnds)
{
    const QList<VideoPreviewGroup> all = groups();
    ASSERT_GE(all.size(), 2);
    EXPECT_FALSE(session->canMovePreview(all.first().id(), -1));
    EXPECT_TRUE(session->canMovePreview(all.first().id(), 1));
    EXPECT_FALSE(session->canMovePreview(all.last().id(), 1));
    // An id that matches no group is refused too, whatever the step.
    EXPECT_FALSE(session->canMovePreview(QStringLiteral("unknown"), 1));

    // With groups A and B, a step of 1 gives B, A, so A's destinations are then found at index 1.
    session->movePreviewStep(all.first().id(), 1);
    EXPECT_EQ(groups().at(1).destinations, all.first().destinations);
}

TEST_F(ViewerActions, TurningADestinationOnShowsItsPreviewInOneWrite)
{
    // Which profile serves the new destination is known only once that destination is on. It is
    // switched on in a copy first and the id of the serving profile is read from there.
    VideoDesign enabled = binding->value();
    enabled.setDestination(VideoDestination::instagramFeed, true, session->editedProfileID());
    QString served;
    for (const VideoOutputProfile& p : enabled.profiles())
        if (p.destinations.contains(VideoDestination::instagramFeed)) {
            served = p.id();
            break;
        }
    ASSERT_FALSE(served.isEmpty());
    // Hides that preview in advance; otherwise the later check that it is no longer hidden would
    // pass without the session doing anything.
    edit([&](VideoDesign& d) { d.hiddenPreviewProfiles.insert(served); });
    // Counting restarts after the setup edit, so the single write expected below belongs to the
    // row alone.
    writes = 0;

    EditorBinding<bool> row = session->destinationEnabled(VideoDestination::instagramFeed);
    EXPECT_FALSE(row.value());
    row.setValue(true);
    EXPECT_TRUE(row.value());
    EXPECT_FALSE(binding->value().hiddenPreviewProfiles.contains(served));
    EXPECT_EQ(writes, 1) << "one undo step takes the whole change back";
}

TEST_F(ViewerActions, PlatformLinkPanel)
{
    // Without variations made nothing is written and the popover stays open.
    session->setPlatformLinksVisible(true);
    session->useSelectedPlatforms();
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(session->platformLinksVisible());

    session->linkSelectedPlatforms();
    // Both destinations are linked in a single write, not one write each.
    EXPECT_EQ(writes, 1);
    for (const VideoDestination destination : binding->value().destinations)
        EXPECT_TRUE(session->platformLinked(destination).value()) << rawValue(destination).toStdString();
}

TEST_F(ViewerActions, UseSelectedPlatformsMakesVariationsAndClosesThePopover)
{
    VideoDesign shared = initialDesign();
    shared.destinations = {VideoDestination::sharedVertical};
    // Replaces the two outputs from SetUp, since the variation form is offered here for a design
    // that has just the shared vertical output.
    start(shared);
    ASSERT_TRUE(session->platformVariationForm());
    EXPECT_FALSE(session->variationChoices().contains(VideoDestination::youtube));
    session->setPlatformLinksVisible(true);
    session->setSingleViewer(true);
    // Empties the chosen set first, so tikTok is the only variation that can be made.
    session->setVariationDestinations({});
    session->variationChosen(VideoDestination::tikTok).setValue(true);
    session->useSelectedPlatforms();
    // The new destination and its place in the combined preview arrive in the same write.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(binding->value().destinations.contains(VideoDestination::tikTok));
    EXPECT_TRUE(binding->value().combinedPreviewPlatforms.contains(VideoDestination::tikTok));
    // The profiles are read again after the write, because the change of destinations also changes
    // which profile comes first.
    EXPECT_EQ(session->profileID(), binding->value().profiles().first().id());
    EXPECT_FALSE(session->singleViewer());
    EXPECT_FALSE(session->platformLinksVisible());
}

TEST_F(ViewerActions, ToolChangeAndViewfinder)
{
    const VideoOutputProfile first = binding->value().profiles().at(0);
    const VideoOutputProfile second = binding->value().profiles().at(1);
    session->setProfileID(first.id());
    // Choosing transform opens format editing for the current profile, and choosing another tool
    // ends it.
    session->setTool(EditorTool::transform);
    EXPECT_EQ(session->editingFormatID(), first.id());
    session->setTool(EditorTool::blade);
    EXPECT_EQ(session->editingFormatID(), std::nullopt);

    session->toggleFormatEditing(second);
    EXPECT_EQ(session->editingFormatID(), second.id());
    // Toggling a different format moves the editing over to it; only toggling the one being edited
    // switches it off.
    session->toggleFormatEditing(first);
    EXPECT_EQ(session->editingFormatID(), first.id());
    session->toggleFormatEditing(first);
    EXPECT_EQ(session->editingFormatID(), std::nullopt);
}

TEST_F(ViewerActions, RebuildPreviewsPreparesOnlyWithoutATake)
{
    session->setPreviewRefreshNeeded(true);
    session->setPreparingMotion(true);
    session->rebuildPreviews();
    EXPECT_EQ(controller.count(QStringLiteral("prepare")), 0);
    // Ends the preparation before the take begins, so each of the two states is shown to block the
    // rebuild by itself.
    session->setPreparingMotion(false);
    recordingMotion->take = true;
    session->rebuildPreviews();
    EXPECT_EQ(controller.count(QStringLiteral("prepare")), 0);
    recordingMotion->take = false;
    session->rebuildPreviews();
    EXPECT_EQ(controller.count(QStringLiteral("prepare")), 1);
    EXPECT_FALSE(session->previewRefreshNeeded());
    EXPECT_EQ(session->rebuildPreviewsLabel(), QStringLiteral("Update previews"));
}

TEST_F(ViewerActions, PreviewModeAndOverlayClick)
{
    session->setSingleViewer(true);
    session->choosePreviewMode(CreatorPreviewPresentation::guided);
    EXPECT_EQ(binding->value().previewPresentation, CreatorPreviewPresentation::guided);
    EXPECT_FALSE(session->singleViewer());

    const QString id = binding->value().profiles().at(1).id();
    // During a take a click on the overlay must not pause playback.
    recordingMotion->take = true;
    session->overlaySelect(id);
    EXPECT_EQ(controller.count(QStringLiteral("pause")), 0);
    recordingMotion->take = false;
    // Starts with a selected region, so the empty selection below proves that the click cleared
    // it.
    session->setTimelineSelection({VideoTimelineSelection::video(uid(1))});
    session->overlaySelect(id);
    EXPECT_EQ(session->profileID(), id);
    EXPECT_TRUE(session->timelineSelection().isEmpty());
    EXPECT_EQ(controller.count(QStringLiteral("pause")), 1);

    session->setSelection(VideoTimelineSelection::video(uid(1)));
    EXPECT_EQ(session->overlaySelection(id).value(), session->selection());

    // Writing goes through the region selection: clearing it drops a pending inspector reveal.
    session->setPendingInspectorReveal(VideoTimelineSelection::video(uid(1)));
    session->overlaySelection(id).setValue(std::nullopt);
    EXPECT_FALSE(session->selection());
    EXPECT_FALSE(session->pendingInspectorReveal());
}

TEST_F(ViewerActions, TileFramingGoesThroughTheFramingCalls)
{
    QStringList calls;
    session->setFramingCalls({[&](const QUuid&, const QString& p) { calls << QStringLiteral("begin ") + p; },
                              [&] { calls << QStringLiteral("end"); }, {}});
    // "P" matches no profile of the design: the session takes the id as given, makes it current
    // and passes it on to the begin call.
    session->beginTileFraming(uid(1), QStringLiteral("P"));
    session->endTileFraming();
    EXPECT_EQ(session->profileID(), QStringLiteral("P"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("begin P"), QStringLiteral("end")}));
}
