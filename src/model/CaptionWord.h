#pragma once

#include "base/StoredJson.h"

#include <QString>

// One timed word of a caption. Times are fractions of the title's span (0 = start, 1 = end).
struct CaptionWord {
    QString text{};
    double start = 0;
    double end = 0;

    bool operator==(const CaptionWord&) const = default;

    // Every key is required.
    static CaptionWord fromJson(const JsonReader& reader);
    Json toJson() const;
};
