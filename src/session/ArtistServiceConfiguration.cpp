/*
 * Turns the constants of the build into one typed configuration that the rest of the program
 * shares.
 */
#include "ArtistServiceConfiguration.h"

#include "ArtistServiceBuild.h"

const ArtistServiceConfiguration& ArtistServiceConfiguration::product()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this initialization thread-safe.
    static const ArtistServiceConfiguration configuration = [] {
        ArtistServiceConfiguration made;
        made.origin = QUrl(QString::fromLatin1(ArtistServiceBuild::origin), QUrl::StrictMode);
        for (const char* host : ArtistServiceBuild::paymentHosts)
            made.paymentHosts.append(QString::fromLatin1(host));
        made.challengeHost = QString::fromLatin1(ArtistServiceBuild::challengeHost);
        made.httpsPort = ArtistServiceBuild::httpsPort;
        made.trustedCertificates = QSslCertificate::fromData(ArtistServiceBuild::trustedCertificates, QSsl::Pem);
        return made;
    }();
    return configuration;
}
