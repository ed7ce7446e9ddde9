#include "library/ui/CreationAlerts.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace CreationAlerts {

namespace {

constexpr int messageWidth = 340;

QMessageBox* plainBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message,
                      QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(icon, title, {}, buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setTextFormat(Qt::PlainText);
    box->setText(title);
    box->setInformativeText(message);
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        // A sentence reads on a few wide lines, not a narrow column.
        informative->setMinimumWidth(messageWidth);
    }
    return box;
}

} // namespace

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
    QObject::connect(box, &QMessageBox::finished, box, [box, keep, trash, actions = std::move(actions)] {
        const QAbstractButton* chosen = box->clickedButton();
        const std::function<void()>& action = chosen && chosen == keep    ? actions.keepFiles
                                              : chosen && chosen == trash ? actions.trashCopies
                                                                          : actions.cancel;
        if (action)
            action();
    });
    box->open();
    return box;
}

} // namespace CreationAlerts
