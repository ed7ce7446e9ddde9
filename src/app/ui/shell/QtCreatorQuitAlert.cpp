/*
 * Asks the quit question in a modal message box and turns the button pressed into a response.
 */
#include "QtCreatorQuitAlert.h"

#include <QMessageBox>
#include <QPushButton>

QtCreatorQuitAlert::QtCreatorQuitAlert(QWidget* window)
    : m_window(window)
{
}

CreatorQuitAlert::Response QtCreatorQuitAlert::run()
{
    // exec runs its own event loop, in which the window and this child box can be destroyed. The
    // pointer then turns null, and the delete below does nothing.
    QPointer<QMessageBox> box = new QMessageBox(m_window.data());
    box->setIcon(QMessageBox::Warning);
    box->setText(messageText);
    box->setInformativeText(informativeText);
    QPushButton* keep = box->addButton(keepEditingTitle, QMessageBox::RejectRole);
    QPushButton* quit = box->addButton(quitWithoutSavingTitle, QMessageBox::DestructiveRole);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->exec();
    // Only the explicit choice quits; Escape, closing the box or losing it keep the edits.
    const bool quitting = box && box->clickedButton() == quit;
    delete box;
    return quitting ? Response::quitWithoutSaving : Response::keepEditing;
}
