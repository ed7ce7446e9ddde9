/*
 * Pairs each kind of service failure with the sentence shown to the user, so callers can branch on
 * the code or just catch UserFacingError. Code that throws uses the named makers, which keep code
 * and sentence together; only transferFailed adds a reason to its text.
 */
#include "ArtistServiceError.h"

ArtistServiceError::ArtistServiceError(Code code, const QString& message)
    : UserFacingError(message)
    , m_code(code)
{
}

ArtistServiceError ArtistServiceError::userAuthenticationRequired()
{
    return {Code::userAuthenticationRequired, QStringLiteral("Sign in to Vellumtide again, then retry.")};
}

ArtistServiceError ArtistServiceError::badServerResponse()
{
    return {Code::badServerResponse,
            QStringLiteral("The music service sent an answer this app cannot read. Try again shortly.")};
}

ArtistServiceError ArtistServiceError::transferFailed(const QString& reason)
{
    return {Code::transferFailed, QStringLiteral("Could not reach the music service: ") + reason};
}

ArtistServiceError ArtistServiceError::cannotDecodeContent()
{
    return {Code::cannotDecodeContent, QStringLiteral("The music service sent a song list this app cannot read.")};
}
