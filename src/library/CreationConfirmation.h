#pragma once

#include <QString>

#include <functional>

// A confirmation of a destructive file operation: the message, the informative text, the first
// button (the default, which changes nothing) and the second button, which performs it.
struct CreationConfirmation {
    QString message;
    QString informative;
    QString keep;
    QString perform;

    bool operator==(const CreationConfirmation&) const = default;
};

// Shows the confirmation and answers true only when the second button was chosen.
using CreationConfirm = std::function<bool(const CreationConfirmation&)>;
