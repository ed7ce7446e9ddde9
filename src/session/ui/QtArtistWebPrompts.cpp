/*
 * Answers a web page's requests for files and confirmation with desktop dialogs. Both calls block
 * until the user has answered and return the result directly.
 */
#include "QtArtistWebPrompts.h"

#include "base/FileDialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWebEngineView>

QtArtistWebPrompts::QtArtistWebPrompts(std::shared_ptr<FileDialogs> dialogs)
    : m_dialogs(std::move(dialogs))
{
}

QStringList QtArtistWebPrompts::chooseFiles(bool multiple)
{
    FileDialogRequest request;
    request.multipleSelection = multiple;
    QStringList files;
    // URLs that do not name a local file are dropped, so the list can be shorter than the choice,
    // or empty.
    for (const QUrl& chosen : m_dialogs->openFiles(nullptr, request)) {
        if (chosen.isLocalFile())
            files.append(chosen.toLocalFile());
    }
    return files;
}

// Returns false without asking when the page has no view or its window is not visible. Only a
// click on Continue gives true; Cancel or closing the box counts as no.
bool QtArtistWebPrompts::confirm(QWebEnginePage& page, const QString& message)
{
    QWebEngineView* view = QWebEngineView::forPage(&page);
    QWidget* window = view ? view->window() : nullptr;
    if (!window || !window->isVisible())
        return false;

    // exec runs its own event loop, in which the parent window can delete the box; the QPointer
    // then becomes null.
    QPointer<QMessageBox> box = new QMessageBox(window);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Question);
    box->setText(QStringLiteral("Vellumtide account"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(message);
    // The page's message is shown as it is written, never as markup.
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    QPushButton* proceed = box->addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(proceed);
    box->exec();
    // The window may close while the box is up; the box goes with it.
    const bool confirmed = box && box->clickedButton() == proceed;
    // Does nothing if the box has already gone with its window.
    delete box;
    return confirmed;
}
