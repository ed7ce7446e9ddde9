#pragma once

#include "model/VideoDesign.h"

#include <gtest/gtest.h>

// The workspace group serving the destination; a failure, and the first group, when none does.
inline VideoPreviewGroup groupOf(const VideoDesign& design, VideoDestination destination)
{
    for (const VideoPreviewGroup& group : design.workspaceGroups())
        if (group.destinations.contains(destination))
            return group;
    ADD_FAILURE() << "no group serves the destination";
    return design.workspaceGroups().first();
}
