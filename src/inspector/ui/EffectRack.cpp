/*
 * Runs the subclass's showState() behind a flag that stops nested passes.
 */
#include "inspector/ui/EffectRack.h"

void EffectRack::refresh()
{
    sync();
}

void EffectRack::sync()
{
    if (m_syncing)
        return;
    m_syncing = true;
    showState();
    m_syncing = false;
}
