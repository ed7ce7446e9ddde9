#pragma once

#include <QString>
#include <stdexcept>

// A failure that carries one complete sentence meant for the user. Callers show it unchanged.
class UserFacingError : public std::runtime_error {
public:
    explicit UserFacingError(const QString& message);

    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};
