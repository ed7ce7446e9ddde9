#pragma once

#include "base/StoredJson.h"

#include <QString>

// A two-colour text fill.
struct VideoTextGradient {
    QString first = QStringLiteral("A855F7"); // hexadecimal digits
    QString second = QStringLiteral("22D3EE");
    double angle = 90; // degrees

    bool operator==(const VideoTextGradient&) const = default;

    // Every key is required.
    static VideoTextGradient fromJson(const JsonReader& reader);
    Json toJson() const;
};
