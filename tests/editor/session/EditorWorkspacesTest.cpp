/*
 * Checks how an editor session opens its creative workspaces, what it selects and focuses on the
 * way, and which elements the workspace chooser and the title group panel offer. The fixture tests
 * open a project, act on the session, then compare its state, the count of design writes and the
 * controller's call list. The movement recording writes into that same list, so its steps and the
 * controller's can be put in one order. The entry and title group tests need no session: they pass
 * a plain design to EditorWorkspaceElements.
 */
#include "EditorSessionFixture.h"

#include "editor/EditorMotion.h"
#include "editor/EditorWorkspaceElements.h"

#include <QStringList>

using S = VideoTimelineSelection;
using W = CreatorEditingWorkspace;
using namespace TimelineTestProject;

namespace {

// Movement recording whose playhead alignment and pose refresh leave a mark in the controller's calls.
class MarkingMotion final : public EditorMotion {
public:
    // Keeps a reference to the caller's list, so the list has to outlive this object.
    explicit MarkingMotion(QStringList& calls) : m_calls(calls) {}
    int refreshes = 0;
    void alignWorkspacePlayhead(VideoTimelineEditorSession&) override { m_calls.append(QStringLiteral("align")); }
    void refreshFrameMotion(VideoTimelineEditorSession&) override
    {
        // The count lets a test compare refreshes before and after one action without searching
        // the call list.
        ++refreshes;
        m_calls.append(QStringLiteral("refreshFrameMotion"));
    }

private:
    QStringList& m_calls;
};

// Builds an image graphic that has a file. The chooser test also makes an image graphic without
// this path, to reach the other label.
VideoGraphic imageGraphic(int n, const QString& path)
{
    VideoGraphic made = graphic(n, 0, 2);
    made.kind = VideoGraphicKind::image;
    // The source has to hold a reference before the next line can reach through it to set the
    // path.
    made.source = VideoMediaReference();
    made.source->path = path;
    return made;
}

// Without a pieces id the title stands alone. Titles given the same id form one group.
VideoTitle titled(int n, const QString& text, std::optional<QUuid> pieces = std::nullopt)
{
    VideoTitle made = title(n, 0, 2);
    made.text = text;
    made.pieceLinkID = pieces;
    return made;
}

// Clips 1 (0...4 s) and 2 (4...8 s), sound 3, titles 4 and 5, graphic 6.
VideoDesign fullProject()
{
    VideoDesign design;
    design.clips = {clip(1, 0, 4), clip(2, 4, 4)};
    design.audio = {sound(3, 0, 0, 4)};
    design.titles = {title(4, 0, 2), title(5, 1, 3)};
    design.graphics = {graphic(6, 0, 2)};
    return design;
}

} // namespace

class EditorWorkspaces : public EditorSessionFixture {
protected:
    void SetUp() override { openProject(fullProject()); }
    void openProject(const VideoDesign& design)
    {
        // A new marker for each project starts its refresh count at zero. It is set as the motion
        // before the session is made, and it logs into the controller's own list.
        marking = std::make_shared<MarkingMotion>(controller.calls);
        motion = marking;
        makeSession(design);
        appearAndSettle();
    }
    std::shared_ptr<MarkingMotion> marking;
};

// Each busy state must make opening return without touching anything: workspace, mask drawing,
// selection, controller and design all stay as they were.
TEST_F(EditorWorkspaces, OpeningIsRefusedWhileBusy)
{
    struct Case {
        const char* name;
        std::function<void(VideoTimelineEditorSession&)> busy;
    };
    const QList<Case> cases{
        {"exporting", [](VideoTimelineEditorSession& s) { s.setExporting(true); }},
        {"export queued", [](VideoTimelineEditorSession& s) { s.setExportQueued(true); }},
        {"importing", [](VideoTimelineEditorSession& s) { s.setImporting(true); }},
        {"preparing a take", [](VideoTimelineEditorSession& s) { s.setPreparingMotion(true); }},
        {"take waiting to start",
         [](VideoTimelineEditorSession& s) {
             s.setPendingMotionStart(VideoTimelineEditorSession::PendingMotionStart{
                 CreatorMotionItem::title(uid(4)), QStringLiteral("vertical")});
         }},
    };
    for (const Case& c : cases) {
        // A fresh project for each case keeps the busy state of one case from hiding a missing
        // check in the next.
        openProject(fullProject());
        c.busy(*session);
        // Serves as a tell-tale: an opening that goes through turns mask drawing off, so finding
        // it still on shows that nothing was reset before the refusal.
        session->setMaskDrawing(true);
        // Cleared after the setup, so that calls caused by opening the project or by the busy
        // setters don't count.
        controller.clear();
        session->openCreativeWorkspace(W::mask);
        EXPECT_EQ(session->creativeWorkspace(), W::edit) << c.name;
        EXPECT_TRUE(session->maskDrawing()) << c.name;
        // An accepted opening would have selected a clip here, because the mask workspace picks
        // one when nothing is selected.
        EXPECT_EQ(session->selection(), std::nullopt) << c.name;
        EXPECT_TRUE(controller.calls.isEmpty()) << c.name << ": " << controller.calls.join(", ").toStdString();
        EXPECT_EQ(writes, 0) << c.name;
    }
}

TEST_F(EditorWorkspaces, OpeningSetsTheViewerAndInspectorForTheWorkspace)
{
    // Most of these values are the opposite of what opening must leave, so a reset that is skipped
    // shows up below.
    session->setInspectorVisible(true);
    session->setMaskDrawing(true);
    session->setEditingFormatID(QStringLiteral("vertical"));
    session->setTool(EditorTool::blade);
    session->setSingleViewer(true);
    session->setExpandedViewer(true);
    // Nothing is selected at this point, so opening also picks the default element, title 4. The
    // check after the return to Edit relies on that.
    session->openCreativeWorkspace(W::animation);
    EXPECT_EQ(session->creativeWorkspace(), W::animation);
    EXPECT_FALSE(session->inspectorVisible()) << "the inspector is hidden and not reopened by the default element";
    EXPECT_TRUE(session->singleViewer());
    EXPECT_FALSE(session->expandedViewer());
    EXPECT_FALSE(session->maskDrawing());
    EXPECT_EQ(session->editingFormatID(), std::nullopt);
    EXPECT_EQ(session->tool(), EditorTool::select);

    // Set again because the first opening cleared it. Going back to Edit has to clear it too.
    session->setEditingFormatID(QStringLiteral("vertical"));
    session->openCreativeWorkspace(W::edit);
    EXPECT_EQ(session->creativeWorkspace(), W::edit);
    EXPECT_FALSE(session->singleViewer());
    EXPECT_FALSE(session->inspectorVisible()) << "Edit opens no inspector of its own";
    EXPECT_EQ(session->selection(), S::title(uid(4))) << "returning to Edit keeps the selection";
    EXPECT_EQ(session->editingFormatID(), std::nullopt);
}

TEST_F(EditorWorkspaces, OpeningPausesThenAlignsRefreshesAndFocusesInThatOrder)
{
    // The draft equals the stored design, yet it still counts as a draft that has to be discarded
    // and redrawn.
    session->setMotionDraft(session->design());
    controller.clear();
    session->openCreativeWorkspace(W::animation);
    ASSERT_FALSE(controller.calls.isEmpty());
    EXPECT_EQ(controller.calls.first(), QStringLiteral("pause"));
    // The first redraw is compared with the last align, refresh and focus, since the steps in
    // between may log the same call more than once. A missing call gives -1. The check for -1
    // below is needed because a missing redraw would otherwise pass as earlier than the align,
    // while a missing later call fails its own comparison.
    const qsizetype visuals = controller.calls.indexOf(QStringLiteral("updateVisuals"));
    const qsizetype align = controller.calls.lastIndexOf(QStringLiteral("align"));
    const qsizetype refresh = controller.calls.lastIndexOf(QStringLiteral("refreshFrameMotion"));
    const qsizetype focus = controller.calls.lastIndexOf(QStringLiteral("setGuidedReferencePreview"));
    EXPECT_NE(visuals, -1) << "the previewed pose is taken off the preview";
    EXPECT_LT(visuals, align);
    EXPECT_LT(align, refresh);
    EXPECT_LT(refresh, focus) << controller.calls.join(", ").toStdString();
    EXPECT_EQ(session->motionDraft(), std::nullopt) << "the unsaved pose is discarded";
    EXPECT_EQ(writes, 0);

    controller.clear();
    // The first opening already dropped the draft, so this one has no previewed pose to take back.
    session->openCreativeWorkspace(W::edit);
    EXPECT_FALSE(controller.calls.contains(QStringLiteral("updateVisuals"))) << "no draft, no redraw";
}

// Animation keeps whatever element is selected and otherwise takes the first title, then graphic,
// then clip. Mask keeps only a video clip; otherwise it takes the clip under the playhead, then
// the first clip, then the first title.
TEST_F(EditorWorkspaces, TheSelectionStaysOrTheDefaultElementIsChosen)
{
    VideoDesign clipsOnly;
    clipsOnly.clips = {clip(1, 0, 4)};
    VideoDesign graphicsAndClips = clipsOnly;
    graphicsAndClips.graphics = {graphic(6, 0, 2)};
    VideoDesign titlesOnly;
    titlesOnly.titles = {title(4, 0, 2), title(5, 0, 2)};
    VideoDesign hiddenTop = fullProject();
    // Clip 7 covers the same 4...8 s as clip 2 and comes later in the list, so at 5 s both are
    // framed and the later one counts as the topmost.
    hiddenTop.clips.append(clip(7, 4, 4));
    struct Case {
        const char* name;
        VideoDesign design;
        W workspace;
        std::optional<S> selected;
        double playhead;
        std::optional<S> expected;
    };
    // Playheads are in seconds. In the full project 1 falls in clip 1 (0...4), 5 falls in clip 2
    // (4...8) and 20 lies past both, which forces the fallback to the first clip.
    const QList<Case> cases{
        {"animation keeps an audio clip", fullProject(), W::animation, S::audio(uid(3)), 0, S::audio(uid(3))},
        {"animation keeps a graphic", fullProject(), W::animation, S::graphic(uid(6)), 0, S::graphic(uid(6))},
        {"animation without selection: first title", fullProject(), W::animation, std::nullopt, 0, S::title(uid(4))},
        {"animation, graphics and clips: first graphic", graphicsAndClips, W::animation, std::nullopt, 0,
         S::graphic(uid(6))},
        {"animation, clips only: first clip", clipsOnly, W::animation, std::nullopt, 0, S::video(uid(1))},
        {"animation, empty project: none", VideoDesign{}, W::animation, std::nullopt, 0, std::nullopt},
        {"mask keeps a video clip", fullProject(), W::mask, S::video(uid(2)), 0, S::video(uid(2))},
        {"mask replaces a title by the framed clip", fullProject(), W::mask, S::title(uid(4)), 5, S::video(uid(2))},
        {"mask replaces audio by the framed clip", fullProject(), W::mask, S::audio(uid(3)), 1, S::video(uid(1))},
        {"mask frames the topmost clip", hiddenTop, W::mask, std::nullopt, 5, S::video(uid(7))},
        {"mask past every clip: first clip", fullProject(), W::mask, S::title(uid(4)), 20, S::video(uid(1))},
        {"mask without clips: first title", titlesOnly, W::mask, std::nullopt, 0, S::title(uid(4))},
        {"mask without clips replaces a title by the first", titlesOnly, W::mask, S::title(uid(5)), 0,
         S::title(uid(4))},
    };
    for (const Case& c : cases) {
        openProject(c.design);
        // Selection and playhead must be in place before the opening, which reads both to choose
        // the element.
        session->setSelection(c.selected);
        controller.setPosition(c.playhead);
        session->openCreativeWorkspace(c.workspace);
        EXPECT_EQ(session->selection(), c.expected) << c.name;
        EXPECT_FALSE(session->inspectorVisible()) << c.name;
    }
}

TEST(EditorWorkspaceEntries, ChooserListsTitlesGraphicsAndVideosButNoAudio)
{
    VideoDesign design;
    // 35 characters, so the label must drop the last three and end in 123456.
    const QString longText = QStringLiteral("Abcdefghijklmnopqrstuvwxyz123456789");
    // 32 clusters, the last made of a letter and a combining accent, then more.
    const QString accented = QStringLiteral("0123456789012345678901234567890e\u0301 tail");
    // The accented title has 31 digits and then the accented letter as cluster 32. Its label keeps
    // the accent and loses the tail; a cut after 32 code units would split the letter from its
    // accent.
    design.titles = {titled(1, longText), titled(2, QStringLiteral("Hi")), titled(3, accented)};
    VideoGraphic rectangle = graphic(4, 0, 2);
    rectangle.kind = VideoGraphicKind::rectangle;
    VideoGraphic ellipse = graphic(5, 0, 2);
    ellipse.kind = VideoGraphicKind::ellipse;
    VideoGraphic noFile = graphic(6, 0, 2);
    noFile.kind = VideoGraphicKind::image;
    // The image comes first although its id is the highest, which shows that entries follow the
    // list and not the ids. Its label is the file name without the folder, with the angle brackets
    // left as they are. The image without a file falls back to the name of its kind.
    design.graphics = {imageGraphic(7, QStringLiteral("/art/logo <b>.png")), rectangle, ellipse, noFile};
    VideoClip again = clip(9, 4, 4);
    // Two clips of one source get the same label, so only the selection they carry tells them
    // apart.
    again.source = clip(8, 0, 4).source;
    design.clips = {clip(8, 0, 4), again};
    design.audio = {sound(10, 0, 0, 4)};

    using E = EditorWorkspaceElements::Entry;
    const QList<E> animation{
        {QStringLiteral("Choose an element"), std::nullopt},
        {QStringLiteral("Title · Abcdefghijklmnopqrstuvwxyz123456"), S::title(uid(1))},
        {QStringLiteral("Title · Hi"), S::title(uid(2))},
        {QStringLiteral("Title · 0123456789012345678901234567890e\u0301"), S::title(uid(3))},
        {QStringLiteral("Graphic · logo <b>.png"), S::graphic(uid(7))},
        {QStringLiteral("Graphic · rectangle"), S::graphic(uid(4))},
        {QStringLiteral("Graphic · ellipse"), S::graphic(uid(5))},
        {QStringLiteral("Graphic · image"), S::graphic(uid(6))},
        {QStringLiteral("Video · take-8.mov"), S::video(uid(8))},
        {QStringLiteral("Video · take-8.mov"), S::video(uid(9))},
    };
    EXPECT_EQ(EditorWorkspaceElements::entries(design, W::animation), animation);
    EXPECT_EQ(EditorWorkspaceElements::entries(design, W::edit), animation);
    // Position 0 is the prompt, 1 to 3 are titles, 4 to 7 graphics, and 8 and 9 the two clips.
    const QList<E> mask{animation.first(), animation[8], animation[9]};
    EXPECT_EQ(EditorWorkspaceElements::entries(design, W::mask), mask);

    VideoDesign titlesOnly;
    titlesOnly.titles = {titled(1, QStringLiteral("Only"))};
    // The mask chooser leaves titles out even when there is no clip, although opening the mask
    // workspace on such a design does select the first title.
    EXPECT_EQ(EditorWorkspaceElements::entries(titlesOnly, W::mask), QList<E>{animation.first()});
}

// The group is worked out from the selected element, while the set of timeline selections only
// decides whether a lone title can be grouped.
TEST(EditorWorkspaceEntries, TitleGroupCountsMembersAndOffersWhatFits)
{
    const QUuid pieces = uid(100);
    VideoDesign design;
    design.titles = {titled(1, QStringLiteral("a"), pieces), titled(2, QStringLiteral("b"), pieces),
                     titled(3, QStringLiteral("c"), pieces), titled(4, QStringLiteral("alone")),
                     titled(5, QStringLiteral("other"))};
    design.clips = {clip(6, 0, 4)};
    using G = EditorWorkspaceElements::TitleGroup;
    struct Case {
        const char* name;
        std::optional<S> selected;
        QSet<S> timeline;
        std::optional<G> expected;
    };
    // The first flag is true only for a lone title with two titles selected in the timeline; a
    // clip as the second element is not enough. The second is true only for linked pieces. In the
    // first case two titles are selected as well, but title 2 is already one of three pieces, so
    // the first flag stays false.
    const QList<Case> cases{
        {"three linked pieces", S::title(uid(2)), {S::title(uid(4)), S::title(uid(5))},
         G{3, QStringLiteral("Group · 3"), QStringLiteral("3 linked title pieces"), false, true}},
        {"alone, two titles selected", S::title(uid(4)), {S::title(uid(4)), S::title(uid(5))},
         G{1, QStringLiteral("Group"), QStringLiteral("1 linked title pieces"), true, false}},
        {"alone, a title and a clip selected", S::title(uid(4)), {S::title(uid(4)), S::video(uid(6))},
         G{1, QStringLiteral("Group"), QStringLiteral("1 linked title pieces"), false, false}},
        {"alone, one title selected", S::title(uid(4)), {S::title(uid(4))},
         G{1, QStringLiteral("Group"), QStringLiteral("1 linked title pieces"), false, false}},
        {"a clip selected", S::video(uid(6)), {}, std::nullopt},
        {"a vanished title", S::title(uid(42)), {}, std::nullopt},
        {"nothing selected", std::nullopt, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorWorkspaceElements::titleGroup(design, c.selected, c.timeline), c.expected) << c.name;
}

TEST_F(EditorWorkspaces, RemovingATitleFromItsGroupClearsOnlyItsLinkInOneWrite)
{
    const QUuid pieces = uid(100);
    VideoDesign design;
    design.titles = {titled(1, QStringLiteral("a"), pieces), titled(2, QStringLiteral("b"), pieces),
                     titled(3, QStringLiteral("c"), pieces)};
    // Replaces the project that SetUp opened, so the session under test sees just these three
    // linked titles.
    openProject(design);
    session->setSelection(S::title(uid(2)));
    session->removeTitleFromGroup();
    EXPECT_EQ(writes, 1);
    // Comparing the whole design shows that pieces 1 and 3 keep their link and that nothing else
    // changed.
    VideoDesign expected = design;
    expected.titles[1].pieceLinkID = std::nullopt;
    EXPECT_EQ(session->design(), expected);

    session->removeTitleFromGroup(); // no longer in a group
    session->setSelection(S::title(uid(42)));
    session->removeTitleFromGroup(); // gone
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->design(), expected);

    // Titles 1 and 3 are still linked. Ungrouping from either one clears both links in a single
    // write.
    session->setSelection(S::title(uid(1)));
    session->ungroupTitlePieces();
    EXPECT_EQ(writes, 2);
    for (const VideoTitle& each : session->design().titles)
        EXPECT_EQ(each.pieceLinkID, std::nullopt);
}

TEST_F(EditorWorkspaces, ChoosingAnElementSelectsItAndRefreshesThePose)
{
    // Opening selects title 4, so choosing the graphic next is a real change of selection.
    session->openCreativeWorkspace(W::animation);
    session->chooseWorkspaceElement(S::graphic(uid(6)));
    EXPECT_EQ(session->selection(), S::graphic(uid(6)));
    EXPECT_FALSE(session->inspectorVisible());
    // Choosing the selected element again changes no selection but still refreshes the pose.
    const int before = marking->refreshes;
    session->chooseWorkspaceElement(S::graphic(uid(6)));
    // With the selection unchanged, the one extra refresh can only come from the choice itself.
    EXPECT_EQ(marking->refreshes, before + 1);

    // Stands for a reveal still waiting for this graphic. Choosing no element must drop it along
    // with the selection.
    session->setPendingInspectorReveal(S::graphic(uid(6)));
    session->chooseWorkspaceElement(std::nullopt);
    EXPECT_EQ(session->selection(), std::nullopt);
    EXPECT_EQ(session->pendingInspectorReveal(), std::nullopt);
    // Only a lower bound, because this time the selection changes as well and may bring refreshes
    // of its own.
    EXPECT_GT(marking->refreshes, before + 1);
}

// The target names the selected clip, the edited output's profile and the clip's file name. It is
// empty when the selection is not a video clip or the design has no output.
TEST_F(EditorWorkspaces, MaskTargetNeedsAVideoClipAndAnOutput)
{
    session->setSelection(S::title(uid(4)));
    EXPECT_EQ(session->maskTarget(), std::nullopt);
    session->setSelection(S::video(uid(2)));
    const std::optional<VideoTimelineEditorSession::MaskTarget> target = session->maskTarget();
    // Stops the test here if there is no target, since the lines below read through it.
    ASSERT_TRUE(target);
    EXPECT_EQ(target->clipID, uid(2));
    EXPECT_EQ(target->profileID, session->editedProfileID().value_or(QString()));
    EXPECT_EQ(target->targetName, QStringLiteral("take-2.mov"));

    // Clip 2 stays selected, so the missing output alone makes the target go away.
    edit([](VideoDesign& design) { design.destinations.clear(); });
    EXPECT_EQ(session->profile(), std::nullopt);
    EXPECT_EQ(session->maskTarget(), std::nullopt) << "without an output the panel asks for a video";
}
