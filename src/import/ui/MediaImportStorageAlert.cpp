/*
 * Asks the user the import's questions in modal dialogs and returns plain values, with an empty
 * optional or list when the user declines. standard() hands out the desktop version unless
 * setStandard() has installed another. exec() runs an event loop in which the parent, and the
 * dialog with it, may be destroyed, so the dialogs created here are held in a QPointer and tested
 * afterwards.
 */
#include "MediaImportStorageAlert.h"

#include "MediaImportFilePanel.h"

#include "ui/QtFileDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

MediaImportStorageAlert::MediaImportStorageAlert(MediaImportStorageItem preselected, QWidget* parent)
    : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Where should imported media live?"));
    auto* column = new QVBoxLayout(this);
    auto* message = new QLabel(windowTitle(), this);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    auto* informative = new QLabel(
        QStringLiteral("Keep the original location, or copy media into a project folder on this computer or another drive."),
        this);
    informative->setWordWrap(true);
    m_menu = new QComboBox(this);
    // The order of the entries must match the values of MediaImportStorageItem, because the index
    // is cast to and from it. Value 1, for instance, selects the copy entry; moving an entry alone
    // would change what an answer means.
    m_menu->addItems({QStringLiteral("Leave files in place"), QStringLiteral("Copy into Vellumtide project folder"),
                      QStringLiteral("Choose another folder or external drive\u2026")});
    m_menu->setFixedSize(430, 30);
    // Has to follow addItems(), as an empty menu has no entry to select.
    m_menu->setCurrentIndex(int(preselected));
    message->setBuddy(m_menu); // a screen reader says the question with the choice
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* proceed = buttons->addButton(QStringLiteral("Continue"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    proceed->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(message);
    column->addWidget(informative);
    column->addWidget(m_menu);
    column->addWidget(buttons);
}

MediaImportStorageItem MediaImportStorageAlert::item() const
{
    return MediaImportStorageItem(m_menu->currentIndex());
}

std::optional<MediaImportStorageItem> QtMediaImportDialogs::askStorage(QWidget* parent,
                                                                       MediaImportStorageItem preselected)
{
    QPointer<MediaImportStorageAlert> alert = new MediaImportStorageAlert(preselected, parent);
    // The choice is read after the dialog has closed, so closing must not delete it.
    alert->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool continued = alert->exec() == QDialog::Accepted;
    // If the alert was destroyed during exec(), the answer is the same as for "Cancel".
    if (!alert)
        return std::nullopt;
    const MediaImportStorageItem item = alert->item();
    delete alert.data();
    return continued ? std::optional(item) : std::nullopt;
}

std::optional<QUrl> QtMediaImportDialogs::chooseFolder(QWidget* parent, const FileDialogRequest& request)
{
    return QtFileDialogs().openFolder(parent, request);
}

void QtMediaImportDialogs::showFailure(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QString(), message);
}

QList<QUrl> QtMediaImportDialogs::chooseFiles(QWidget* parent, const MediaImportPanelRequest& request)
{
    QPointer<MediaImportFilePanel> panel = new MediaImportFilePanel(request, parent);
    const bool confirmed = panel->exec() == QDialog::Accepted;
    // The same guard as in askStorage(): a panel that has gone counts as nothing chosen.
    if (!panel)
        return {};
    // The selection is copied out before the panel is deleted. A rejected panel gives an empty
    // list, whatever was selected in it.
    const QList<QUrl> chosen = confirmed ? panel->selectedUrls() : QList<QUrl>();
    delete panel.data();
    return chosen;
}

namespace {
// Keeping the pointer inside a function creates it on first use, so it is ready even for a call
// made during static initialisation.
std::shared_ptr<MediaImportDialogs>& replaced()
{
    static std::shared_ptr<MediaImportDialogs> dialogs;
    return dialogs;
}
} // namespace

// The reference to an installed replacement holds only while something owns that object; a later
// setStandard() gives up the share kept here.
MediaImportDialogs& MediaImportDialogs::standard()
{
    static QtMediaImportDialogs desktop;
    return replaced() ? *replaced() : desktop;
}

// Passing null brings the desktop version back.
void MediaImportDialogs::setStandard(std::shared_ptr<MediaImportDialogs> dialogs)
{
    replaced() = std::move(dialogs);
}
