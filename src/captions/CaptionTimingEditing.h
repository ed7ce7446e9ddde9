#pragma once

#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

struct VideoDesign;

// Which part of a timed item an edit moves.
enum class CaptionTimingEdit { start, end, move };

// Timing edits of captions and caption words on the timeline's frame grid. An edit keeps at least
// one frame of length, stays between its neighbours, and changes nothing when it cannot be made.
namespace CaptionTimingEditing {

// The change that may be applied to an item spanning start to end, within lower to upper, on the
// frame grid of the rate; 0 when the change is not finite or the bounds are less than a frame apart.
double constrainedDelta(double start, double end, double lower, double upper, CaptionTimingEdit edge, double delta,
                        int fps);

// The time on the frame grid of the rate (a rate below 1 counts as 1), halves away from zero.
double quantize(double time, int fps);

// Moves the captions by the change on the frame grid, no caption starting before 0.
void shift(const QSet<QUuid>& titleIDs, double delta, VideoDesign& design);

// Moves an edge (or both) of the caption's word at the index within its neighbours, as shown in the
// profile's output; a one-word caption's own span is edited instead, its word spanning all of it.
void word(const QUuid& titleID, qsizetype index, CaptionTimingEdit edge, double delta,
          const std::optional<QString>& profileID, VideoDesign& design);

} // namespace CaptionTimingEditing
