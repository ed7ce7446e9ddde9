/*
 * Builds and updates the small widgets that editor sheets have in common: tinted symbols, an error
 * line and the discard question. The functions keep no state of their own; each works on the
 * widget or event it is given. errorLabel() starts the line hidden, and showError() then decides
 * its visibility from the text alone, so an empty message hides it again.
 */
#include "planner/ui/ContentSheet.h"

#include "ui/AppStyle.h"

#include "ui/SymbolIcons.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace ContentSheet {

QLabel* symbol(const QString& name, int size, const QColor& tint, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    setSymbol(label, name, size, tint);
    return label;
}

void setSymbol(QLabel* label, const QString& name, int size, const QColor& tint)
{
    const QIcon icon = SymbolIcons::icon(name, size, tint);
    // Rendered for the label's pixel ratio so that it stays sharp on dense screens; a null icon
    // clears the previous pixmap.
    label->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(QSize(size, size), label->devicePixelRatioF()));
    label->setProperty("symbol", name);
}

QLabel* errorLabel(QWidget* parent)
{
    QLabel* error = AppStyle::styledLabel({}, AppStyle::TextStyle::callout, parent);
    // The label's own style sheet: the application's style sheet overrides its palette.
    error->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().destructive.name()));
    error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error->hide();
    return error;
}

void showError(QLabel* label, const QString& message)
{
    label->setText(message);
    label->setVisible(!message.isEmpty());
}

QMessageBox* askToDiscard(QWidget* sheet, const QString& title, const std::function<void()>& discard,
                          const std::function<void()>& keep)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, title, title, QMessageBox::NoButton, sheet);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* discardButton = box->addButton(QStringLiteral("Discard changes"), QMessageBox::DestructiveRole);
    QPushButton* keepButton = box->addButton(QStringLiteral("Keep editing"), QMessageBox::RejectRole);
    // Keeping is the preset answer to both Return and Escape, so a stray key press loses no edits.
    box->setDefaultButton(keepButton);
    box->setEscapeButton(keepButton);
    // open() returns before the answer, so the lambda holds its own copies of both callbacks; with
    // the sheet as context, it is disconnected if the sheet is destroyed.
    QObject::connect(box, &QMessageBox::buttonClicked, sheet, [=](QAbstractButton* clicked) {
        if (clicked == discardButton)
            discard();
        else
            keep();
    });
    box->open();
    return box;
}

void refuseClose(QCloseEvent* event)
{
    event->ignore();
}

} // namespace ContentSheet
