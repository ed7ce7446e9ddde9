#pragma once

#include <QString>

namespace TimelineTimecode {

// The playhead time text: whole minutes and seconds with two decimals ("01:15.50", "62:05.00").
// Minutes are not wrapped into hours; a negative or non-finite time reads "00:00.00".
QString timecode(double seconds);

} // namespace TimelineTimecode
