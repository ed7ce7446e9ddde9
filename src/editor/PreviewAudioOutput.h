#pragma once

#include "platform/media/MediaAudioOutputs.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

// One sound output that preview audio can be sent to: the id players are routed by and its name.
struct PreviewAudioOutput {
    QString id;
    QString name;

    bool operator==(const PreviewAudioOutput&) const = default;

    // Lists the outputs; throws a UserFacingError when they cannot be listed.
    using Discover = std::function<QCoro::Task<QList<PreviewAudioOutput>>()>;

    // The computer's sound outputs sorted by name, listed off the GUI thread.
    static QCoro::Task<QList<PreviewAudioOutput>> available();

    // The outputs that can be chosen: those without an id left out, a missing name replaced by the id,
    // sorted stably by name, ignoring case, in the user's locale.
    static QList<PreviewAudioOutput> listed(const QList<MediaAudioOutput>& outputs);

    // The failure of a listing.
    static QString listingFailure();
};
