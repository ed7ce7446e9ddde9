#pragma once

#include <QList>
#include <QSslCertificate>
#include <QStringList>
#include <QUrl>

// Where the service lives and whom its pages may involve. The values are fixed by the build: the
// product's, or in a build made for trying the application, those of the local stand-in; tests
// make their own for theirs.
struct ArtistServiceConfiguration {
    QUrl origin;              // https, scheme and host (and the https port when not 443), empty path
    QStringList paymentHosts; // the payment provider's checkout and billing hosts, compared exactly
    QString challengeHost;    // the human-verification provider whose frames the pages embed
    int httpsPort = 443;      // a page with an explicit port must use this one
    // Certificates accepted as they are, beside the system's authorities: a presented leaf must
    // equal one of them. The product has none.
    QList<QSslCertificate> trustedCertificates;

    bool operator==(const ArtistServiceConfiguration&) const = default;

    // The values this program was built with.
    static const ArtistServiceConfiguration& product();
};
