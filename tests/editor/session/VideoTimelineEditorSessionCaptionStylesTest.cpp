/*
 * Checks how a session picks the title track that a caption style applies to, and what applying,
 * repeating or mixing styles does to that lane. Tests start from one three-lane design, drive the
 * session through its setters and actions, then read the outcome from the session and from the
 * design in `binding`. `writes` counts changes to the design, which is how a test proves that an
 * action left it alone. Styles are judged for the profile being edited, so the lookups pass
 * `editedProfileID()`.
 */
#include "EditorSessionFixture.h"

#include "model/CaptionStyles.h"

namespace {

using S = VideoTimelineSelection;
using TimelineTestProject::uid;

// Track "A" ("Lyrics") holds titles 1 and 2, track "B" ("Words") the caption 3, track "C" nothing.
VideoDesign lanes(bool withCaption = true)
{
    VideoDesign design = EditorSessionFixture::initialDesign();
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A"), QStringLiteral("Lyrics")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"), QStringLiteral("Words")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("C"), QStringLiteral("Spare"))};
    // Title n is appended as `titles[n - 1]` and runs from second n - 1 to n, so title 3 is
    // `titles[2]` and lasts from 2 to 3 s. Later tests index by this order.
    for (auto [n, track] : {std::pair{1, "A"}, std::pair{2, "A"}, std::pair{3, "B"}}) {
        VideoTitle title = TimelineTestProject::title(n, n - 1, n);
        title.titleTrackID = QString::fromLatin1(track);
        title.font = QStringLiteral("Georgia");
        title.size = 40;
        // The other titles leave `isCaption` unset rather than false, so readers of the flag need
        // a default.
        if (n == 3 && withCaption)
            title.isCaption = true;
        design.titles.append(title);
    }
    return design;
}

} // namespace

class EditorCaptionStyles : public EditorSessionFixture {
protected:
    void SetUp() override { makeSession(lanes()); }

    // Looks the lane up in the same profile the session edits. An id without a lane gives an empty
    // string, which the caller has to rule out.
    QString laneLabel(const QString& id) const
    {
        for (const TitleTimelineLane& lane : binding->value().titleTimelineLanes(session->editedProfileID()))
            if (lane.id == id)
                return lane.label;
        return {};
    }
};

TEST_F(EditorCaptionStyles, TargetIsTheSelectedTitlesLaneElseTheFirstLaneOfEitherTrackID)
{
    // An empty `target` means no lane is expected. The row with title 77, which the design lacks,
    // shows that a selected title without a lane does not fall back to overlay track "B". With
    // overlay "B" and title track "A", lane A wins because it comes first in the design.
    const struct {
        const char* name;
        std::optional<S> selection;
        std::optional<QString> overlay;
        std::optional<QString> titleTrack;
        std::optional<QString> target;
    } table[] = {
        {"nothing chosen", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"selected caption", S::title(uid(3)), std::nullopt, std::nullopt, "B"},
        {"the selection wins over the track ids", S::title(uid(1)), "B", "B", "A"},
        {"a selected title on no lane", S::title(uid(77)), "B", std::nullopt, std::nullopt},
        {"overlay track", std::nullopt, "B", std::nullopt, "B"},
        {"selected title track", std::nullopt, std::nullopt, "B", "B"},
        {"either id, in lane order", std::nullopt, "B", "A", "A"},
        {"an id of no lane", std::nullopt, "graphics", std::nullopt, std::nullopt},
    };
    for (const auto& row : table) {
        // All three inputs are set for each row, even to nothing, so no choice is left over from
        // the row before.
        session->setSelection(row.selection);
        session->setOverlayTrackID(row.overlay);
        session->setSelectedTitleTrackID(row.titleTrack);
        const std::optional<TitleTimelineLane> target = session->captionStyleTarget();
        // Stops the test on a mismatch, so `*row.target` below is read only when it holds a value.
        ASSERT_EQ(target.has_value(), row.target.has_value()) << row.name;
        if (!target) {
            EXPECT_EQ(session->captionStyleTargetText(), "Select a title track to apply a style by clicking.")
                << row.name;
            continue;
        }
        EXPECT_EQ(target->id, *row.target) << row.name;
        EXPECT_EQ(session->captionStyleTargetText(), "Selected track: " + laneLabel(*row.target)) << row.name;
        // Without this, a lane with an empty label would let the text comparison above pass on the
        // bare prefix.
        EXPECT_FALSE(laneLabel(*row.target).isEmpty());
    }
}

TEST_F(EditorCaptionStyles, ClickStylesTheWholeLaneAndAgainRestoresIt)
{
    // A copy, so it still holds the unstyled fonts after the two writes below.
    const VideoDesign before = binding->value();
    session->applyCaptionStyle(CaptionStyle::wordPop);
    EXPECT_EQ(writes, 0) << "no target: a click changes nothing";
    EXPECT_FALSE(session->activeCaptionStyle());

    session->setSelectedTitleTrackID(QStringLiteral("A"));
    EXPECT_FALSE(session->activeCaptionStyle());
    session->applyCaptionStyle(CaptionStyle::wordPop);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->activeCaptionStyle(), CaptionStyle::wordPop);
    const QSet<QUuid> laneA{uid(1), uid(2)};
    EXPECT_EQ(CaptionStyles::appliedTrackCaptionStyle(binding->value(), laneA, session->editedProfileID()),
              CaptionStyle::wordPop);
    EXPECT_FALSE(CaptionStyles::appliedTrackCaptionStyle(binding->value(), {uid(3)}, session->editedProfileID()))
        << "other lanes keep their look";

    // Applying the style that is already active takes it off again. That is a second write, not an
    // undo of the first.
    session->applyCaptionStyle(CaptionStyle::wordPop);
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(session->activeCaptionStyle());
    for (int n : {1, 2}) {
        // Reads the title as the edited profile shows it, since a style can live in a profile's
        // variant while the base title stays as it was.
        const VideoTitle shown = CaptionStyles::editedTitle(binding->value(), binding->value().titles[n - 1],
                                                            session->editedProfileID());
        EXPECT_EQ(shown.font, before.titles[n - 1].font);
        EXPECT_EQ(shown.size, 40);
        EXPECT_FALSE(shown.appliedCaptionStyle);
    }
}

TEST_F(EditorCaptionStyles, MixedStylesOnTheLaneShowNoActiveStyle)
{
    // Styles one title directly in a copy of the design, because `applyCaptionStyle` would style
    // the whole lane and could not produce a mixed one.
    VideoDesign next = binding->value();
    CaptionStyles::applyTitleStyle(next, CaptionStyle::wordRise, {uid(1)}, session->editedProfileID());
    binding->write(next);
    // Title 2 is still plain, but selecting it makes lane A the target. Once it has the same style
    // as title 1, the lane reports that style without a new selection.
    session->setSelection(S::title(uid(2)));
    EXPECT_FALSE(session->activeCaptionStyle());

    next = binding->value();
    CaptionStyles::applyTitleStyle(next, CaptionStyle::wordRise, {uid(2)}, session->editedProfileID());
    binding->write(next);
    EXPECT_EQ(session->activeCaptionStyle(), CaptionStyle::wordRise);
}

TEST_F(EditorCaptionStyles, EditLabelFollowsTheSelectedTitleAndTimingNeedsACaption)
{
    EXPECT_FALSE(session->captionStylesEditLabel());
    session->setSelection(S::title(uid(1)));
    EXPECT_EQ(session->captionStylesEditLabel(), "Edit selected title");
    session->setSelection(S::title(uid(3)));
    EXPECT_EQ(session->captionStylesEditLabel(), "Edit selected caption");
    // This has the same id as title 1, so the missing label shows that the kind of selection
    // counts, not the id alone.
    session->setSelection(S::video(uid(1)));
    EXPECT_FALSE(session->captionStylesEditLabel());

    // Still true with a video clip selected: the answer depends on the design holding a caption,
    // not on the selection.
    EXPECT_TRUE(session->captionTimingAvailable());
    makeSession(lanes(false));
    EXPECT_FALSE(session->captionTimingAvailable());
    // A preset marks the variants it styles as captions.
    edit([&](VideoDesign& next) {
        CaptionStyles::applyTitleStyle(next, CaptionStyle::wordPop, {uid(3)}, session->editedProfileID());
    });
    // The base title stays unmarked, so the timing check must have found the mark on the styled
    // variant.
    EXPECT_FALSE(binding->value().titles[2].isCaption.value_or(false));
    EXPECT_TRUE(session->captionTimingAvailable());
    makeSession(EditorSessionFixture::initialDesign());
    EXPECT_FALSE(session->captionTimingAvailable()) << "no titles at all";
}

TEST_F(EditorCaptionStyles, PanelActionsCloseThePanelFirst)
{
    session->setSelection(S::title(uid(3)));
    // Hidden beforehand so that the check below proves the action reveals the inspector.
    session->setInspectorVisible(false);
    session->setCaptionStylesVisible(true);
    session->captionStylesEditSelected();
    EXPECT_FALSE(session->captionStylesVisible());
    EXPECT_EQ(session->inspectorClip(), S::title(uid(3)));
    EXPECT_TRUE(session->inspectorVisible()) << "the reveal is forced";

    session->setCaptionStylesVisible(true);
    session->captionStylesGenerate();
    EXPECT_FALSE(session->captionStylesVisible());
    EXPECT_TRUE(session->captionsVisible());
}
