#pragma once

class AudioEffectRack;
class QFrame;
class QScrollArea;
class QWidget;

// Parts the master and channel strips share.
namespace MixerStripParts {

// The scrolling box of a strip's compact effect rack: `height` high, its bar always shown, the
// strip's background showing through.
QScrollArea* rackScroll(AudioEffectRack* rack, int height, QWidget* parent);
// A one-pixel line across the strip in the separator colour.
QFrame* divider(QWidget* parent);

} // namespace MixerStripParts
