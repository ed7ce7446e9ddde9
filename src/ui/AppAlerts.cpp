/*
 * Builds the alert on the heap and leaves opening it to the caller.
 */
#include "ui/AppAlerts.h"

#include <QLabel>

namespace AppAlerts {

namespace {

constexpr int messageWidth = 340;

} // namespace

QMessageBox* plainBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message,
                      QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(icon, title, {}, buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setTextFormat(Qt::PlainText);
    box->setText(title);
    box->setInformativeText(message);
    // Qt makes this inner label only when a non-empty informative text is set, so the lookup has
    // to follow that call; an empty message leaves nothing to adjust.
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        // A sentence reads on a few wide lines, not a narrow column.
        informative->setMinimumWidth(messageWidth);
    }
    return box;
}

} // namespace AppAlerts
