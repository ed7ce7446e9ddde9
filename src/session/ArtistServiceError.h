#pragma once

#include "base/UserFacingError.h"

#include <QString>

// A failure of a call to the music service, with the kind of failure beside its sentence.
class ArtistServiceError : public UserFacingError {
public:
    enum class Code {
        userAuthenticationRequired, // nobody signed in, or the session changed while the call waited
        badServerResponse,          // an answer without an HTTP status
        transferFailed,             // the network or the transfer failed
        cannotDecodeContent,        // a song list page that does not decode
    };

    ArtistServiceError(Code code, const QString& message);

    static ArtistServiceError userAuthenticationRequired();
    static ArtistServiceError badServerResponse();
    static ArtistServiceError transferFailed(const QString& reason);
    static ArtistServiceError cannotDecodeContent();

    Code code() const noexcept { return m_code; }

private:
    Code m_code;
};
