#pragma once

#include "model/EmbeddedAudioTrack.h"

#include "base/StoredJson.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// A media file held by path and bookmark, with what was learned about it.
struct VideoMediaReference {
    std::optional<QList<EmbeddedAudioTrack>> audioTracks; // absent when never inspected
    std::optional<QString> managedCopyFolder;             // the import's own copy folder, if any
    QString path;                                          // absolute path when the reference was made
    QByteArray bookmark;                                   // opaque bookmark bytes

    VideoMediaReference() = default;
    // A reference to an existing local file or folder; throws VideoEditorError
    // "Choose a local media file." for any other URL.
    explicit VideoMediaReference(const QUrl& url);

    bool operator==(const VideoMediaReference&) const = default;

    // A readable file URL: the bookmark's file, else the stored path, provided it is a non-empty
    // regular file. Throws VideoEditorError "Missing media: …" otherwise.
    QUrl resolve() const;

    // File name of the stored path, from the path alone.
    QString name() const;
    bool isRED() const;
    // The stored path ends in ".gif", in any letter case.
    bool isGIF() const;
    bool isHookStillImage() const;

    static VideoMediaReference fromJson(const JsonReader& reader);
    Json toJson() const;
};
