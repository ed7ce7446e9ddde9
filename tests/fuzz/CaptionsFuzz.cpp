#include "FuzzTarget.h"

#include "base/UserFacingError.h"
#include "captions/CaptionSRT.h"

#include <cstdio>
#include <cstdlib>

// A SubRip file as the caption import reads it; what encode writes of the cues must read back.
VT_FUZZ_TARGET(captions)
{
    QList<CaptionCue> cues;
    try {
        cues = CaptionSRT::parse(data);
    } catch (const UserFacingError&) {
        return;
    }
    const QByteArray written = CaptionSRT::encode(cues).toUtf8();
    try {
        CaptionSRT::parse(written);
    } catch (const UserFacingError& error) {
        std::fprintf(stderr, "vt_fuzz: the encoded cues do not read back: %s\n%s\n", qPrintable(error.message()), written.constData());
        std::abort();
    }
}
