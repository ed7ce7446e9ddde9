/*
 * A trash button that deletes one draft after a question. A click opens a box without blocking;
 * its answer arrives later through a callback, and a choice to delete runs remove(), which hands
 * the post to the creation store. A UserFacingError thrown there is shown in a second box. The
 * button keeps hold of both boxes while they are open and deletes them with itself.
 */
#include "planner/ui/PostDeleteButton.h"

#include "planner/ContentStore.h"

#include "library/CreationStore.h"

#include "ui/AppAlerts.h"
#include "ui/SymbolIcons.h"

#include "base/FileTrash.h"
#include "base/UserFacingError.h"

#include <QMessageBox>
#include <QPushButton>


PostDeleteButton::PostDeleteButton(ContentStore& store, CreationStore& creations, const ContentPost& post,
                                   FileTrash& trash, QWidget* parent)
    : QToolButton(parent)
    , m_store(store)
    , m_creations(creations)
    , m_post(post)
    , m_trash(trash)
{
    setAutoRaise(true);
    setIcon(SymbolIcons::icon(QStringLiteral("trash"), symbolSize));
    setIconSize(QSize(symbolSize, symbolSize));
    setToolTip(QStringLiteral("Delete draft"));
    setAccessibleName(QStringLiteral("Delete ") + post.title);
    setCursor(Qt::ArrowCursor);
    // A post with any posting record was published and is never deleted here.
    setEnabled(!store.readOnly() && post.posted.isEmpty());
    connect(this, &QToolButton::clicked, this, &PostDeleteButton::confirm);
}

PostDeleteButton::~PostDeleteButton()
{
    // The callback of the question holds `this` but is connected with the box as its context, so a
    // box that outlived the button would call into a deleted object.
    delete m_confirmation;
    delete m_errorAlert;
}

// Opens the question and returns at once. The answer is false to delete the draft and keep its
// media, true to trash unused exports as well, and empty to keep the draft.
QMessageBox* PostDeleteButton::confirmDeletion(QWidget* parent, const QString& message,
                                               std::function<void(std::optional<bool>)> answer)
{
    QMessageBox* box = AppAlerts::plainBox(parent, QMessageBox::Warning, QStringLiteral("Delete this draft?"), message,
                                           QMessageBox::NoButton);
    QPushButton* keepMedia = box->addButton(QStringLiteral("Delete draft · keep media"), QMessageBox::DestructiveRole);
    // "&&" shows one ampersand rather than a mnemonic.
    QPushButton* trashUnused =
        box->addButton(QStringLiteral("Delete draft && trash unused exports"), QMessageBox::DestructiveRole);
    QPushButton* keep = box->addButton(QStringLiteral("Keep draft"), QMessageBox::RejectRole);
    // Return and Escape both lead to keeping the draft, so deleting takes a deliberate choice.
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    QObject::connect(box, &QMessageBox::finished, box, [box, keepMedia, trashUnused, answer = std::move(answer)] {
        const QAbstractButton* chosen = box->clickedButton();
        if (chosen && chosen == keepMedia)
            answer(false);
        else if (chosen && chosen == trashUnused)
            answer(true);
        else
            answer(std::nullopt);
    });
    box->open();
    return box;
}

void PostDeleteButton::confirm()
{
    // A click while the question is open does not open a second one.
    if (m_confirmation)
        return;
    m_confirmation = confirmDeletion(
        this, QStringLiteral("The draft will be removed. Original media and linked creations are kept."),
        [this](std::optional<bool> trashUnused) {
            // Cleared before anything else: the box is still emitting its signal, and the
            // destructor must not delete it if the button goes during remove(). It also lets a
            // later click ask again. Nothing follows remove() here, because the button may be gone
            // after it.
            m_confirmation = nullptr;
            if (trashUnused)
                remove(*trashUnused);
        });
}

void PostDeleteButton::remove(bool trashUnused)
{
    try {
        // On success the store publishes the post's removal and the planner rebuilds without
        // this button: nothing of it may be touched afterwards.
        m_creations.deletePostKeepingMedia(m_post, m_store, trashUnused, m_trash);
    } catch (const UserFacingError& error) {
        showError(error.message());
    }
}

void PostDeleteButton::showError(const QString& message)
{
    // The message is held for as long as the alert is open and reset when it closes.
    m_error = message;
    QMessageBox* box =
        AppAlerts::plainBox(this, QMessageBox::Warning, QStringLiteral("Could not delete draft"), message, QMessageBox::Ok);
    m_errorAlert = box;
    // With `this` as the context, the connection ends with the button and the lambda cannot run on
    // a deleted one.
    connect(box, &QMessageBox::finished, this, [this] {
        m_error.reset();
        m_errorAlert = nullptr;
    });
    box->open();
}
