#pragma once

#include "library/CreationConfirmation.h"

#include <QMessageBox>
#include <QString>

#include <functional>

// The alerts of the Create area, window-modal and deleted when they close. Titles and messages
// are shown as plain text, as they may hold outside text.
namespace CreationAlerts {

// An alert whose headline is the title and whose text is the message; `finished` runs once it
// closes, whichever way.
QMessageBox* alert(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message,
                   std::function<void()> finished);

// What the deletion confirmation's buttons do; cancel also runs for any other way of closing.
struct DeletionActions {
    std::function<void()> keepFiles;
    std::function<void()> trashCopies;
    std::function<void()> cancel;
};

// "Delete this creation?" with the message and the buttons "Delete creation · keep files",
// "Delete creation & trash copied media" (only when offered) and "Cancel" (default and Escape).
QMessageBox* deletion(QWidget* parent, const QString& message, bool offerTrashingCopies, DeletionActions actions);

// Runs the confirmation application-modal until answered: the first button is the default and
// Escape; true only when the second one was chosen.
bool confirm(QWidget* parent, const CreationConfirmation& question);

// The window-modal confirmation with a destructive button and a cancel button, opened at once;
// `finished` receives whether the destructive one was chosen, once, however the box closes.
QMessageBox* confirmRemoval(QWidget* parent, const QString& title, const QString& message, const QString& perform,
                            const QString& keep, std::function<void(bool)> finished);

} // namespace CreationAlerts
