/*
 * Drives the preview choice through a selection change and checks its signal and texts. The note
 * is compared before and after the change, because it depends on the selection.
 */
#include "viewer/CreatorPreviewChoiceState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(CreatorPreviewChoiceState, StartsAtMultiplePreviewsAndTheNoteFollows)
{
    CreatorPreviewChoiceState state;
    QSignalSpy changes(&state, &CreatorPreviewChoiceState::selectionChanged);
    EXPECT_EQ(state.selection(), CreatorPreviewPresentation::multiformat);
    EXPECT_EQ(state.note(), QStringLiteral("Each platform has its own framing. You can switch to a single preview "
                                           "later without changing your exports."));

    // Choosing the current value again must stay silent; the signal reports changes, not calls.
    state.select(CreatorPreviewPresentation::multiformat);
    EXPECT_EQ(changes.size(), 0);
    state.select(CreatorPreviewPresentation::guided);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(state.note(),
              QStringLiteral("One preview uses less playback work. Titles and graphics share the widescreen canvas; "
                             "anything outside a platform's guide is cropped from that export."));
    // Both headings are read from the class without an object, so their text cannot vary with the
    // selection.
    EXPECT_EQ(CreatorPreviewChoiceState::heading(), QStringLiteral("How would you like to edit?"));
    EXPECT_EQ(CreatorPreviewChoiceState::subheading(),
              QStringLiteral("Choose your workspace, then select the platforms you want to create for."));
}
