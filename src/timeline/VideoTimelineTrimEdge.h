#pragma once

// The edge of an item that a trim changes.
enum class VideoTimelineTrimEdge { start, end };
