#pragma once

#include <QMessageBox>
#include <QString>

// The alerts of the application's views share one shape.
namespace AppAlerts {

// A window-modal alert, deleted when it closes, whose headline is the title and whose text is
// the message, both shown as plain text as they may hold outside text. Not opened yet.
QMessageBox* plainBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message,
                      QMessageBox::StandardButtons buttons);

} // namespace AppAlerts
