/*
 * Derives the labels, choices and enabled flags of the voiceover panel from the recorder's
 * getters, without changing the recorder. The result is a snapshot, so it has to be built again
 * after the recorder changes.
 */
#include "inspector/VoiceoverPanelState.h"

#include "inspector/VoiceoverRecorder.h"

#include <cmath>

VoiceoverPanelState VoiceoverPanelState::of(const VoiceoverRecorder& recorder)
{
    VoiceoverPanelState state;
    const bool undecided = recorder.microphoneAuthorization() == VoiceoverAuthorization::notDetermined;
    state.microphones = recorder.inputs();
    if (state.microphones.isEmpty())
        state.microphones.append(
            {QString(), undecided ? QStringLiteral("Available after permission") : QStringLiteral("No input found")});
    const bool busy = recorder.busy();
    state.microphoneEnabled = !busy;
    state.level = recorder.level();
    state.levelHigh = recorder.level() > 0.9;
    // Whole seconds, cut and not rounded: 12.9 shows as "12s".
    if (recorder.recording())
        state.levelText = QString::number(qint64(std::trunc(recorder.elapsed()))) + QStringLiteral("s");
    else if (recorder.countdown() >= 1)
        state.levelText = QString::number(recorder.countdown()) + QStringLiteral("\u2026");
    else
        state.levelText = QStringLiteral("Level");
    state.countdownToggleEnabled = !busy;
    // While busy, the one button ends whatever is under way: it cancels a take still preparing or
    // counting down and stops one that records. During finishing it is disabled, as the file is
    // already being completed.
    if (busy) {
        state.action = Action::stop;
        if (recorder.finishing())
            state.actionTitle = QStringLiteral("Saving\u2026");
        else if (recorder.recording())
            state.actionTitle = QStringLiteral("Stop recording");
        else
            state.actionTitle = QStringLiteral("Cancel");
        state.actionEnabled = !recorder.finishing();
    } else {
        state.action = Action::record;
        state.actionTitle = recorder.lastRecording() ? QStringLiteral("Record another take")
                                                     : QStringLiteral("Record voiceover");
        // Without authorization this holds even with no inputs, since starting a take is what asks
        // for permission.
        state.actionEnabled = recorder.canStartRecording();
    }
    state.preparing = recorder.preparing();
    state.permissionHint = undecided;
    state.error = recorder.error();
    if (const std::optional<QUrl>& last = recorder.lastRecording())
        state.saved = QStringLiteral("Saved locally: ") + last->fileName();
    return state;
}
