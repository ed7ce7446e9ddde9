#pragma once

#include "timeline/VideoTimelineViewState.h"

#include "model/VideoAudioEffects.h"
#include "model/VideoEffectKind.h"
#include "model/VideoVisualEffects.h"

#include <QList>
#include <QUuid>

// The edits of a track's effect strip. Each edit reads the chain through its binding and writes a
// whole chain back; the edits that reset several values write once per value.
namespace TimelineEffectChain {

using VisualBinding = TimelineBinding<VideoVisualEffects>;
using AudioBinding = TimelineBinding<VideoAudioEffects>;

// Every effect kind, in declaration order.
QList<VideoEffectKind> allKinds();
// The kinds an add menu offers from `offered`: all of them but the LUT, which needs a file.
QList<VideoEffectKind> addableKinds(const QList<VideoEffectKind>& offered);
bool canAdd(const VideoVisualEffects& effects);

// Appends a new slot of the kind; nothing once the chain is full. True when it was added.
bool add(const VisualBinding& effects, VideoEffectKind kind);
void toggle(const VisualBinding& effects, const QUuid& slotID);
void move(const VisualBinding& effects, const QUuid& slotID, int offset);
// Removes the first slot with the id (the slot's minus button).
void removeFirst(const VisualBinding& effects, const QUuid& slotID);
// Removes every slot with the id (the slot's menu).
void removeAll(const VisualBinding& effects, const QUuid& slotID);
void toggleLegacy(const VisualBinding& effects);
// The five older colour values back to neutral and their switch on, one write each.
void removeLegacy(const VisualBinding& effects);

// The filters are away from their open ends, whatever their switch says.
bool cleanupShown(const VideoAudioEffects& effects);
// The filters on with the cut-offs, one write each.
void setFilters(const AudioBinding& effects, double highPassHz, double lowPassHz);
void toggleFilters(const AudioBinding& effects);
// The filters open and on again, one write each.
void removeCleanup(const AudioBinding& effects);
void togglePlugin(const AudioBinding& effects, const QUuid& pluginID);
void removePlugin(const AudioBinding& effects, const QUuid& pluginID);

} // namespace TimelineEffectChain
