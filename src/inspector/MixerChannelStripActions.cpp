#include "inspector/MixerChannelStripActions.h"

#include "inspector/MixerGainScale.h"

namespace MixerChannelStripActions {

void commitGain(double decibels, const EditorBinding<double>& gain, std::optional<double>& draftDB)
{
    gain.setValue(MixerGainScale::gain(decibels));
    draftDB.reset();
}

void reset(const EditorBinding<double>& gain, const EditorBinding<double>& pan, std::optional<double>& draftDB,
           std::optional<double>& draftPan)
{
    gain.setValue(1);
    pan.setValue(0);
    draftDB.reset();
    draftPan.reset();
}

} // namespace MixerChannelStripActions
