#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One song of the artist's library at the service, as the song list sends it.
struct ArtistSong {
    QUuid id;
    QString title;
    std::optional<QString> artist_name;

    bool operator==(const ArtistSong&) const = default;

    // "<base>-<suffix>.<extension>": the base is the title without path separators, control and
    // format characters (each run gives "-"), trimmed of white space and dots, "Song" when empty,
    // at most 80 user-perceived characters and short enough for the whole name to fit in 255
    // UTF-8 bytes. The default suffix is the first 8 characters of a new UUID.
    QString localFilename(const QString& extension, const std::optional<QString>& suffix = std::nullopt) const;

    // The first 8 characters of a new random UUID, upper-case.
    static QString newSuffix();
};

// One page of the song list.
struct ArtistSongsPage {
    QList<ArtistSong> songs;
    bool hasMore = false;

    bool operator==(const ArtistSongsPage&) const = default;

    // Strict: "songs" (an array) and "hasMore" (a Boolean) are required; each song needs "id" as
    // a 36-character UUID and "title" as a string, and may have "artist_name" as a string or
    // null. Any fault fails the whole page with ArtistServiceError::cannotDecodeContent.
    static ArtistSongsPage decode(const QByteArray& body);
};
