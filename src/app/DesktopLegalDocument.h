#pragma once

#include "base/StoredJson.h"

#include <QList>
#include <QString>

// The desktop terms as shipped: the terms' sections, then the privacy notice's.
struct DesktopLegalDocument {
    struct Section {
        QString title;
        QString text;

        bool operator==(const Section&) const = default;

        static Section fromJson(const JsonReader& reader);
        Json toJson() const; // for the list coding
    };

    QString version;
    QString title; // decoded, never shown
    QList<Section> sections;
    QList<Section> privacySections;

    bool operator==(const DesktopLegalDocument&) const = default;

    // Every key is required; other keys are ignored.
    static DesktopLegalDocument fromJson(const JsonReader& reader);
};
