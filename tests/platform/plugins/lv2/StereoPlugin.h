#pragma once

// Scaffolding shared by the project's stereo test plug-ins: ports 0 and 1 are the left and right
// inputs, ports 2 and 3 the left and right outputs, further ports belong to each plug-in.

#include <lv2/core/lv2.h>

#include <cstdint>
#include <cstring>

struct StereoPorts {
    const float* input[2] = {nullptr, nullptr};
    float* output[2] = {nullptr, nullptr};

    // Takes an audio port; returns false for any other index.
    bool connect(uint32_t port, void* data)
    {
        if (port < 2) {
            input[port] = static_cast<const float*>(data);
            return true;
        }
        if (port < 4) {
            output[port - 2] = static_cast<float*>(data);
            return true;
        }
        return false;
    }

    void passThrough(uint32_t frames) const
    {
        for (int channel = 0; channel < 2; ++channel) {
            if (input[channel] != output[channel])
                std::memmove(output[channel], input[channel], frames * sizeof(float));
        }
    }
};
