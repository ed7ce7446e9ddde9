#pragma once

#include "base/EnumRaw.h"

// The kinds of generated opening scene.
enum class CreatorHook { replaceBackground, bigWords, freeze };

template <>
struct EnumTable<CreatorHook> {
    static constexpr std::array<EnumEntry<CreatorHook>, 3> entries{{
        {CreatorHook::replaceBackground, "Replace Background"},
        {CreatorHook::bigWords, "Big Words Intro"},
        {CreatorHook::freeze, "Freeze-frame Hook"},
    }};
};
