#include "FuzzTarget.h"

#include "session/ArtistServiceConfiguration.h"
#include "session/ArtistServiceError.h"
#include "session/ArtistServiceRequests.h"
#include "session/ArtistSong.h"

// What the service sends back: a page of the song list, each song then named as a download, and
// the same bytes as a download's Location header and as a site path.
VT_FUZZ_TARGET(service_answers)
{
    try {
        const ArtistSongsPage page = ArtistSongsPage::decode(data);
        for (const ArtistSong& song : page.songs) {
            song.localFilename(QStringLiteral("mp3"), QStringLiteral("0A1B2C3D"));
            song.localFilename(QStringLiteral("wav"));
        }
    } catch (const ArtistServiceError&) {
    }
    const QUrl& origin = ArtistServiceConfiguration::product().origin;
    ArtistServiceRequests::downloadLocation(data, origin);
    ArtistServiceRequests::serviceUrl(QString::fromUtf8(data), origin);
}
