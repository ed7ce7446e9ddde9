#pragma once

#include "base/EditorBinding.h"

#include <optional>

// The channel strip's writes: each goes once through the strip's bindings and clears the drafts it
// ends.
namespace MixerChannelStripActions {

// Writes the gain of the fader value in dB (MixerGainScale::gain: 0 at or below -60 dB or when not
// finite, at most 3), then clears the draft dB.
void commitGain(double decibels, const EditorBinding<double>& gain, std::optional<double>& draftDB);

// Writes gain 1 (0 dB), then pan 0 (centre), and clears both drafts.
void reset(const EditorBinding<double>& gain, const EditorBinding<double>& pan, std::optional<double>& draftDB,
           std::optional<double>& draftPan);

} // namespace MixerChannelStripActions
