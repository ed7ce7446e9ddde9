/*
 * Hands the sentence to REDMediaError and keeps the code beside it.
 */
#include "REDSourceError.h"

REDSourceError::REDSourceError(qint64 code, const QString& message)
    : REDMediaError(message)
    , m_code(code)
{
}
