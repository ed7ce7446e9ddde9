#pragma once

#include "render/compositor/VideoFrameSnapshot.h"
#include "render/compositor/VideoGradeTable.h"

#include "platform/media/MediaPixelBuffer.h"

#include <QSize>

#include <optional>

// The short way to a Y'CbCr 4:2:0 frame: when a frame is one decoded 8-bit 4:2:0 BT.709 picture
// (or a 4:2:0 one of 10 bits or other colours, drawn from its BT.709 planes, made once per decoded
// frame: MediaVideoFrame::toRec709Planes), cropped and scaled (by at most half) over the whole
// canvas, its planes are resampled straight into the buffer: luma in linear light, as the general
// path resamples, chroma in its codes. A frame with pixels whose R'G'B' lies more than half a code
// past white or black (super-whites, which phones record, and saturated colours past the gamut) is
// drawn from its planes with those clipped, made once per decoded frame (unless it is graded and
// shown sample for sample: its grade's table clips each pixel as the general path does). Where that would part from
// the general path, each 2 × 2 block is made again as the general path makes it from the decoded
// samples (R'G'B' of each tap in linear light, blended with exact weights, graded pixel by pixel,
// written as the frame writer writes): enlarged or reduced, blocks that read both sides of a
// colour edge (neighbouring chroma more than 8 codes apart, or luma more than 40 apart in colours
// more than 16 from grey, within a sample's block too), and blocks that read a decoded sample past white or black at such an edge or at luma
// more than 40 apart in any colour; and blocks whose planes read past them, by more than half a
// code where the planes are the decoded frame's, by more than 4 where they were converted. The
// plain way takes frames with nothing that changes their colours (no effects, colour controls,
// opacity, blend mode, look, graphics or master effects) and lays the titles over. The graded way
// also takes colour stages that work on each pixel alone (colour controls, colour wheels,
// exposure, white balance, highlights and shadows, sepia, LUTs and looks, in the layer's and
// track's effects, the project's colour controls, the look and, where no overlay shows, the master
// effects), folded into one table of codes that grades the resampled frame, and lays the graphics
// and titles over. Overlays are laid over in linear light only in the blocks they cover. Shown at
// the source's size the pixels agree with the general path's to within a code value (7 under a 3D
// title), super-whites and sub-blacks clipped alike. Enlarged or reduced (0.51 to 4.5 times tested),
// coloured hard edges (red against green, blue against yellow, red on black) agree to within a
// code value, plain or graded, steps of colour below those limits to within 3, neutral hard edges
// and one-pixel detail to within 6, and smooth pictures to within 2 on the plain way; graded, to
// within 25 on single samples (means below 1.5), most under stages that saturate: the general path
// grades each pixel with chroma of its own, the graded way each 2 × 2 block with one. Blocks made
// again cost about what the general path costs for them; footage with few edges pays a pass over
// the source's samples (about 0.5 ms a 1080p frame on one core).
namespace VideoDirectPlanes {

// Where each buffer pixel reads the source, per axis: the sample position (top-down pixel
// indices of the luma plane) of buffer pixel i is (i + 0.5) × step + origin − 0.5.
struct Scaling {
    double stepX = 1;
    double stepY = 1;
    double originX = 0;
    double originY = 0;

    bool operator==(const Scaling&) const = default;
};

enum class Ways { plain, graded };

// How the short way draws a frame: where the source lands and, on the graded way, the table of
// its colour stages (none when they change nothing).
struct Drawing {
    Scaling scaling;
    std::shared_ptr<const VideoGradeTable> grade;
};

// A graded frame's table lives while frames, or the compositor threads that drew the latest few
// grades, use it. While the handle lives, the tables of the latest few grades also stay between
// compositors (an export run holds one, so that its outputs one after another make each row once);
// once the last handle goes, so does that hold.
std::shared_ptr<void> keepGradeTables();

// How the snapshot's one decoded frame lands on a canvas of `size` buffer pixels; none when the
// frame needs the general path. Throws the errors the general path throws for the same layer,
// track and finishing checks.
std::optional<Drawing> drawing(const VideoFrameSnapshot& snapshot, QSize size, Ways ways);
// The plain way's scaling.
std::optional<Scaling> scaling(const VideoFrameSnapshot& snapshot, QSize size);

// The 8-bit 4:2:0 planes of `frame` resampled (bilinear, edges repeated; luma in linear light,
// blocks at colour edges and past white or black made again as the general path makes them) into
// the buffer.
void resample(const MediaVideoFrame& frame, const Scaling& scaling, MediaPixelBuffer& buffer);

// Where a drawing's rows run: on the calling thread alone, for frames composed side by side that
// fill the cores between them, or spread over every core, for a frame composed alone.
enum class Rows { callingThread, spread };

// Draws the snapshot, then the pictures `over` (premultiplied linear light, in drawing order), into
// the 4:2:0 or BGRA buffer, its rows where `rows` says, and answers true, or answers false having
// written nothing when the frame needs the general path. A BGRA buffer is drawn in 4:2:0 planes
// first (the thread keeps one set of them) and then written as the general path writes them.
bool draw(const VideoFrameSnapshot& snapshot, MediaPixelBuffer& buffer, Ways ways = Ways::graded,
          const QList<FrameImage>& over = {}, Rows rows = Rows::callingThread);

} // namespace VideoDirectPlanes
