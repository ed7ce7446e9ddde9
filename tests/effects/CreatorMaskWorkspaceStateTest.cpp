/*
 * Drives the mask workspace state through a stand-alone owner that keeps the optional mask and the
 * drawing flag. The state reads both through getter callbacks and hands changes back through
 * setters, so a test can set the owner's fields directly and then see what the state reports.
 * Writes, drawing changes and editing callbacks land in one shared log, which lets the tests
 * compare their order as well as their number. Help text and percent text are also checked
 * straight from their inputs, without an owner.
 */
#include "effects/CreatorMaskWorkspaceState.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

namespace {

using Help = CreatorMaskWorkspaceState::Help;
using Mode = CreatorMaskConfiguration::Mode;
using Mask = std::optional<CreatorMaskConfiguration>;

// The clip's mask and the drawing flag, with every write and callback logged in order.
struct Owner {
    Mask mask;
    bool drawing = false;
    QStringList log;
    // Holds the values handed to the setter, so removing the mask counts as a write of an empty
    // optional.
    QList<Mask> writes;

    // Declared last because its callbacks capture this: the mask, flag, log and write list are
    // built before it and destroyed after it. The captured pointer also ties the state to this one
    // Owner object.
    CreatorMaskWorkspaceState state{
        {[this] { return mask; },
         [this](const Mask& next) {
             log << QStringLiteral("write");
             writes << next;
             mask = next;
         }},
        {[this] { return drawing; },
         [this](const bool& next) {
             log << (next ? QStringLiteral("drawing on") : QStringLiteral("drawing off"));
             drawing = next;
         }},
        QStringLiteral("Take 3.mov"),
        [this](bool editing) { log << (editing ? QStringLiteral("editing") : QStringLiteral("edited")); }};
};

// Enabled, inverted and feather all differ from the fallbacks shown without a mask (true, false,
// 0.005), so an action that leaves a field alone can be told from one that resets it.
CreatorMaskConfiguration triangle()
{
    CreatorMaskConfiguration mask(Mode::polygon);
    mask.enabled = false;
    mask.inverted = true;
    mask.feather = 0.03;
    mask.points = {{0.1, 0.1}, {0.9, 0.2}, {0.5, 0.8}};
    return mask;
}

// The order expected of a mask action started while drawing: the drawing flag is cleared first,
// then the single write falls between the two editing callbacks.
const QStringList bracketed{"drawing off", "editing", "write", "edited"};

TEST(CreatorMaskWorkspaceStateTest, WithNoMaskShowsTheFallbacksAndWritesNothing)
{
    Owner owner;
    CreatorMaskWorkspaceState& state = owner.state;
    EXPECT_FALSE(state.hasConfiguration());
    EXPECT_TRUE(state.enabled());
    EXPECT_FALSE(state.inverted());
    EXPECT_DOUBLE_EQ(state.feather(), 0.005);
    EXPECT_EQ(state.featherText(), "1%");
    EXPECT_EQ(state.targetName(), "Take 3.mov");

    // With nothing to change, none of these five calls may reach the owner. The empty log rules
    // out writes and also an editing bracket opened around no change.
    state.setEnabled(false);
    state.setInverted(true);
    state.setFeather(0.05);
    state.reset();
    state.removeMask();
    EXPECT_TRUE(owner.log.isEmpty());
    EXPECT_FALSE(owner.mask);
}

TEST(CreatorMaskWorkspaceStateTest, TogglesAndSliderWriteTheWholeConfigurationOnce)
{
    Owner owner;
    owner.mask = triangle();
    CreatorMaskWorkspaceState& state = owner.state;
    int changes = 0;
    QObject::connect(&state, &CreatorMaskWorkspaceState::changed, [&changes] { ++changes; });

    // Changes pile up in one expected value, so comparing it with the last write shows that each
    // setter kept the earlier changes and left the outline alone.
    CreatorMaskConfiguration expected = triangle();
    state.setEnabled(true);
    expected.enabled = true;
    state.setInverted(false);
    expected.inverted = false;
    state.setFeather(0.08);
    expected.feather = 0.08;
    // Stops the test here on a wrong count, since last() needs a list that is not empty.
    ASSERT_EQ(owner.writes.size(), 3);
    EXPECT_EQ(owner.writes.last(), expected);
    // A single setter call does not open an editing bracket of its own; only featherEditing or a
    // whole action does.
    EXPECT_EQ(owner.log, QStringList({"write", "write", "write"}));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(state.featherText(), "8%");

    // The slider's press and release bracket its moves.
    owner.log.clear();
    state.featherEditing(true);
    state.setFeather(0.02);
    state.setFeather(0.025);
    state.featherEditing(false);
    EXPECT_EQ(owner.log, QStringList({"editing", "write", "write", "edited"}));
    EXPECT_DOUBLE_EQ(owner.mask->feather, 0.025);
    EXPECT_EQ(owner.mask->points, triangle().points);
}

TEST(CreatorMaskWorkspaceStateTest, ActionsStopDrawingAndWriteOnceInsideTheEditingCallback)
{
    // Keeps the triangle's points, feather and inversion under the other mode, so the person cases
    // show that choosing person mode carries those fields over.
    CreatorMaskConfiguration person = triangle();
    person.mode = Mode::person;
    CreatorMaskConfiguration personOn = person;
    personOn.enabled = true;
    CreatorMaskConfiguration polygonOn = triangle();
    polygonOn.enabled = true;

    // Pairs a starting mask with a member function to call and the mask it must leave; an empty
    // optional means no mask on either side.
    struct Case {
        const char* name;
        Mask before;
        void (CreatorMaskWorkspaceState::*action)();
        Mask after;
    };
    const QList<Case> cases{
        // Only the mode changes, and the mask is switched on.
        {"person on a polygon", triangle(), &CreatorMaskWorkspaceState::chooseAutomaticPerson, personOn},
        {"person with no mask", std::nullopt, &CreatorMaskWorkspaceState::chooseAutomaticPerson,
         CreatorMaskConfiguration(Mode::person)},
        {"person again", person, &CreatorMaskWorkspaceState::chooseAutomaticPerson, personOn},
        // Every field but the mode back to its default, the outline back to the rectangle.
        {"reset a polygon", triangle(), &CreatorMaskWorkspaceState::reset, CreatorMaskConfiguration(Mode::polygon)},
        {"reset a person mask", person, &CreatorMaskWorkspaceState::reset, CreatorMaskConfiguration(Mode::person)},
        {"remove", polygonOn, &CreatorMaskWorkspaceState::removeMask, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new owner for each case keeps the log and write count from carrying over.
        Owner owner;
        owner.mask = c.before;
        // Drawing must be on beforehand, because the expected log begins with it being switched
        // off.
        owner.drawing = true;
        (owner.state.*c.action)();
        EXPECT_EQ(owner.log, bracketed);
        ASSERT_EQ(owner.writes.size(), 1);
        // Compares optionals, so the remove case passes only if the one write was empty.
        EXPECT_EQ(owner.writes.first(), c.after);
        EXPECT_FALSE(owner.drawing);
    }
    // Pins the default outline that the reset cases rely on when they compare with a newly built
    // configuration.
    EXPECT_EQ(CreatorMaskConfiguration(Mode::person).points, CreatorMaskConfiguration::rectangle());
}

TEST(CreatorMaskWorkspaceStateTest, DrawButtonTogglesTheFlagOnly)
{
    Owner owner;
    owner.mask = triangle();
    CreatorMaskWorkspaceState& state = owner.state;
    EXPECT_EQ(state.drawButtonText(), "Draw mask");
    state.toggleDrawing();
    EXPECT_TRUE(owner.drawing);
    EXPECT_EQ(state.drawButtonText(), "Cancel drawing");
    state.toggleDrawing();
    EXPECT_EQ(state.drawButtonText(), "Draw mask");
    // Two entries in all: toggling neither writes the mask nor opens an editing bracket.
    EXPECT_EQ(owner.log, QStringList({"drawing on", "drawing off"}));
    EXPECT_EQ(owner.mask, triangle());
}

TEST(CreatorMaskWorkspaceStateTest, HelpFollowsDrawingThenTheMode)
{
    CreatorMaskConfiguration person(Mode::person);
    // Only the beginning of each help text is compared here; two of the texts are checked in full
    // after the loop.
    struct Case {
        Mask mask;
        bool drawing;
        Help help;
        const char* starts;
    };
    const QList<Case> cases{
        {std::nullopt, false, Help::none, "Choose automatic person cutout or draw an outline in the preview."},
        {person, false, Help::person, "People only \u00B7 processed on this computer."},
        {triangle(), false, Help::polygon, "Drag points in the preview. Alt-click an edge to add a point;"},
        {std::nullopt, true, Help::drawing, "Click around the area to keep."},
        {person, true, Help::drawing, "Click around the area to keep."},
    };
    for (const Case& c : cases) {
        Owner owner;
        owner.mask = c.mask;
        // Set on the owner after the state was built, so the state has to read the flag through
        // its getter to give the right help.
        owner.drawing = c.drawing;
        EXPECT_EQ(owner.state.help(), c.help);
        // The middle dot takes more than one byte in UTF-8, so the expected prefix is decoded
        // before the comparison.
        EXPECT_TRUE(owner.state.helpText().startsWith(QString::fromUtf8(c.starts))) << owner.state.helpText().toStdString();
        // Person mode depends on the mask alone: the last row still reports it while drawing,
        // although the help there is the drawing text. The check for a mask comes first so that an
        // empty optional is not dereferenced.
        EXPECT_EQ(owner.state.personMode(), c.mask && c.mask->mode == Mode::person);
    }
    EXPECT_EQ(CreatorMaskWorkspaceState::helpText(Help::drawing),
              "Click around the area to keep. Click the first point or double-click to finish. Escape cancels. Your "
              "existing mask stays until the new outline is closed.");
    EXPECT_EQ(CreatorMaskWorkspaceState::helpText(Help::polygon),
              "Drag points in the preview. Alt-click an edge to add a point; select a point and press Delete to "
              "remove it. The outline follows clip framing; it does not track a moving subject.");
}

TEST(CreatorMaskWorkspaceStateTest, FeatherPercentRoundsHalvesAwayFromZero)
{
    // 0.025 is 2.5 percent and must give 3%, where rounding halves to even would give 2%. 0.0149
    // is 1.49 percent and stays at 1%.
    const QList<std::pair<double, QString>> cases{
        {0, "0%"}, {0.004, "0%"}, {0.005, "1%"}, {0.0149, "1%"}, {0.015, "2%"}, {0.025, "3%"}, {0.08, "8%"},
    };
    for (const auto& [feather, text] : cases)
        EXPECT_EQ(CreatorMaskWorkspaceState::featherText(feather), text) << feather;
}

} // namespace
