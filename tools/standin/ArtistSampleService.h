#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <string>

class ArtistServiceStandIn;
class HttpsStandIn;

// The service of one sample account on a stand-in: the website's pages (the sign-in form that
// sets the session cookie, the dashboard, music, albums, account and support pages), the account's
// identity and a few songs, paged, whose audio is made at start. Made before the stand-in starts.
class ArtistSampleService {
public:
    struct Song {
        QUuid id;
        std::string title;
        std::optional<std::string> artist;
        std::string extension; // "m4a" (AAC) or "wav" (float PCM)
        double frequency;      // of the first note of its tune
    };

    static constexpr int pageSize = 2;
    static constexpr double songSeconds = 4;
    static constexpr const char* email = "sample.artist@localhost";

    // The account the stand-in program signs in.
    static QUuid sampleAccount();
    static QList<Song> songs();

    // Installs the routes and writes each song's audio into the folder. Throws std::runtime_error
    // when the audio cannot be made.
    ArtistSampleService(HttpsStandIn& https, ArtistServiceStandIn& api, const QString& folder,
                        const QUuid& account = sampleAccount());

    // The page of the song list, as the service answers it.
    static std::string songsPage(int page);

private:
    static void writeSong(const Song& song, const QString& path);
};
