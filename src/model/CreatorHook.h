#pragma once

#include "base/EnumRaw.h"

#include <QString>

#include <optional>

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

// Name of the symbol shown for the kind.
QString symbol(CreatorHook kind);

// One sentence on what the kind builds.
QString detail(CreatorHook kind);

// Plain-text drag payload of a hook card.
QString dragValue(CreatorHook kind);

// The kind named by a drag payload, or none.
std::optional<CreatorHook> fromDrag(const QString& text);
