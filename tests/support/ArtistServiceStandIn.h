#pragma once

#include "session/ArtistServiceConfiguration.h"
#include "standin/ArtistServiceStandIn.h"
#include "standin/HttpsStandIn.h"

// The service configuration that points at the stand-in and trusts its certificate.
inline ArtistServiceConfiguration standInService(const HttpsStandIn& https)
{
    ArtistServiceConfiguration service;
    service.origin = https.origin();
    service.httpsPort = https.port();
    service.trustedCertificates = {https.certificate()};
    return service;
}
