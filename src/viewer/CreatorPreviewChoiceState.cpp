/*
 * Holds which preview presentation is picked and supplies the fixed wording around that choice;
 * the member note() looks its text up through the static overload.
 */
#include "CreatorPreviewChoiceState.h"

void CreatorPreviewChoiceState::select(CreatorPreviewPresentation presentation)
{
    // Picking the current value again emits nothing, so slots hear only real changes.
    if (presentation == m_selection)
        return;
    // Stored before the signal, so a slot that reads selection() or note() already gets the new
    // choice.
    m_selection = presentation;
    emit selectionChanged(presentation);
}

QString CreatorPreviewChoiceState::note() const
{
    return note(m_selection);
}

QString CreatorPreviewChoiceState::note(CreatorPreviewPresentation presentation)
{
    switch (presentation) {
    case CreatorPreviewPresentation::multiformat:
        return QStringLiteral(
            "Each platform has its own framing. You can switch to a single preview later without changing your exports.");
    case CreatorPreviewPresentation::guided:
        return QStringLiteral("One preview uses less playback work. Titles and graphics share the widescreen canvas; "
                              "anything outside a platform's guide is cropped from that export.");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString CreatorPreviewChoiceState::heading()
{
    return QStringLiteral("How would you like to edit?");
}

QString CreatorPreviewChoiceState::subheading()
{
    return QStringLiteral("Choose your workspace, then select the platforms you want to create for.");
}
