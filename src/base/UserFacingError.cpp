/*
 * Keeps the sentence as UTF-8 for what() and as QString.
 */
#include "UserFacingError.h"

UserFacingError::UserFacingError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}
