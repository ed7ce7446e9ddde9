#pragma once

#include "platform/plugins/Lv2Plugin.h"

#include <QList>
#include <QString>

#include <optional>

// A bundle whose descriptions ended the reading of them (lilv asserting or crashing on what they
// hold), left out of later readings while its files stay the same.
struct Lv2UnreadableBundle {
    QString bundlePath;
    QString stamp; // Lv2BundleStamp::readFolder(bundlePath).digest() when it failed
    QString message;

    bool operator==(const Lv2UnreadableBundle&) const = default;

    // "The plug-in bundle “<folder name>” could not be read. Its plug-ins are left out until it changes."
    static QString messageFor(const QString& bundlePath);
};

// The effects of a search path and the bundles left out of their reading.
struct Lv2Listing {
    QList<Lv2Plugin> effects;
    QList<Lv2UnreadableBundle> unreadable;
    // Set when the descriptions could not be read at all (the worker is missing, say); the
    // effects are then empty.
    std::optional<QString> failure;

    bool operator==(const Lv2Listing&) const = default;
};
