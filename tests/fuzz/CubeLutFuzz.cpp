#include "FuzzTarget.h"

#include "base/StoredJson.h"
#include "base/UserFacingError.h"
#include "model/VideoCubeLUT.h"
#include "platform/image/ColorCube.h"

#include <cstdio>
#include <cstdlib>

// A .cube look-up table as the look import parses it, applied to a frame as the look renders it;
// the table a project stores must read back.
VT_FUZZ_TARGET(cube_lut)
{
    std::optional<VideoCubeLUT> table;
    try {
        table = VideoCubeLUT::parse(data);
    } catch (const UserFacingError&) {
        return;
    }
    try {
        StoredJson::decode<VideoCubeLUT>(StoredJson::encode(*table));
    } catch (const UserFacingError& error) {
        std::fprintf(stderr, "vt_fuzz: the stored table does not read back: %s\n", qPrintable(error.message()));
        std::abort();
    }
    // Colours inside and outside the range, as frames carry them before a look clamps them.
    FrameImage frame(PixelRect{0, 0, 8, 2});
    for (int x = 0; x < 8; ++x) {
        const float level = -0.25f + 0.2f * float(x);
        frame.setPixel(x, 0, Rgba{level, 1 - level, level * level, 1});
        frame.setPixel(x, 1, Rgba{level * 0.5f, level * 0.5f, 0, 0.5f});
    }
    ColorCube(table->dimension(), table->cubeData()).apply(frame, 0.75);
}
