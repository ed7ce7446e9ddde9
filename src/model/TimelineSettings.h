#pragma once

#include <array>

// Allowed timeline sizes and rates, and the ones new projects start with.
namespace TimelineSettings {

// Allowed short edges of the timeline format, in pixels.
inline constexpr std::array<int, 3> resolutions{720, 1080, 2160};
// Allowed timeline frame rates.
inline constexpr std::array<int, 3> rates{24, 30, 60};

// The user default "creator.timelineShortEdge" when it is an allowed short edge, else 1080.
int defaultShortEdge();
// The user default "creator.timelineFPS" when it is an allowed rate, else 30.
int defaultFPS();

} // namespace TimelineSettings
