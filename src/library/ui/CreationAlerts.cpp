/*
 * Builds message boxes on top of plainBox and turns the way each one closes into a callback or a
 * bool. Most functions open their box and return at once, so the answer arrives later through
 * QMessageBox::finished; confirm instead blocks in exec() and returns the answer. Where something
 * destructive is offered, the button that keeps things is both the default and the Escape button.
 */
#include "library/ui/CreationAlerts.h"

#include "ui/AppAlerts.h"

#include <QPointer>
#include <QPushButton>

namespace CreationAlerts {

using AppAlerts::plainBox;

QMessageBox* alert(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message,
                   std::function<void()> finished)
{
    QMessageBox* box = plainBox(parent, icon, title, message, QMessageBox::Ok);
    QObject::connect(box, &QMessageBox::finished, box, [finished = std::move(finished)] {
        if (finished)
            finished();
    });
    box->open();
    return box;
}

QMessageBox* deletion(QWidget* parent, const QString& message, bool offerTrashingCopies, DeletionActions actions)
{
    QMessageBox* box =
        plainBox(parent, QMessageBox::Warning, QStringLiteral("Delete this creation?"), message, QMessageBox::NoButton);
    QPushButton* keep = box->addButton(QStringLiteral("Delete creation · keep files"), QMessageBox::DestructiveRole);
    QPushButton* trash = nullptr;
    if (offerTrashingCopies)
        // "&&" shows one ampersand rather than a mnemonic.
        trash = box->addButton(QStringLiteral("Delete creation && trash copied media"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The box is its own receiver, so the captured buttons, which are its children, are valid
    // whenever this runs.
    QObject::connect(box, &QMessageBox::finished, box, [box, keep, trash, actions = std::move(actions)] {
        const QAbstractButton* chosen = box->clickedButton();
        // A null `chosen` has to be ruled out first: when trashing is not offered, `trash` is null
        // too, and a bare comparison would take a box closed without a button for the trash
        // choice.
        const std::function<void()>& action = chosen && chosen == keep    ? actions.keepFiles
                                              : chosen && chosen == trash ? actions.trashCopies
                                                                          : actions.cancel;
        if (action)
            action();
    });
    box->open();
    return box;
}

bool confirm(QWidget* parent, const CreationConfirmation& question)
{
    QPointer<QMessageBox> box = plainBox(parent, QMessageBox::Warning, question.message, question.informative,
                                         QMessageBox::NoButton);
    // The box must survive its own closing, as clickedButton() is read after exec() returns; it is
    // deleted by hand below.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowModality(Qt::ApplicationModal);
    QPushButton* keep = box->addButton(question.keep, QMessageBox::RejectRole);
    QPushButton* perform = box->addButton(question.perform, QMessageBox::DestructiveRole);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->exec();
    // exec() runs a nested event loop in which the parent, and the box with it, may be destroyed.
    // The QPointer is then null, the answer is false and the delete does nothing.
    const bool performed = box && box->clickedButton() == perform;
    delete box;
    return performed;
}

QMessageBox* confirmRemoval(QWidget* parent, const QString& title, const QString& message, const QString& perform,
                            const QString& keep, std::function<void(bool)> finished)
{
    QMessageBox* box = plainBox(parent, QMessageBox::Warning, title, message, QMessageBox::NoButton);
    QPushButton* performButton = box->addButton(perform, QMessageBox::DestructiveRole);
    QPushButton* keepButton = box->addButton(keep, QMessageBox::RejectRole);
    box->setDefaultButton(keepButton);
    box->setEscapeButton(keepButton);
    QObject::connect(box, &QMessageBox::finished, box, [box, performButton, finished = std::move(finished)] {
        if (finished)
            finished(box->clickedButton() == performButton);
    });
    box->open();
    return box;
}

} // namespace CreationAlerts
