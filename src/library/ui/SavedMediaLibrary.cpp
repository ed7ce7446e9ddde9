/*
 * Lists finished media files with a search field and turns clicks on an entry into requests to
 * SavedMediaLibraryState. The state holds the data: the search text goes in through setSearch,
 * entriesChanged rebuilds the rows, and changed updates the error line and opens the dialogs the
 * state asks for. Dialog results go back to the state, so the widget keeps no record of its own of
 * what is being attached or removed. Rows and dialogs use a raw pointer to the state, which makes
 * the order of destruction matter.
 */
#include "library/ui/SavedMediaLibrary.h"

#include "library/ui/CreationAlerts.h"
#include "library/ui/CreationAttachSheet.h"
#include "library/ui/CreationViews.h"

#include "library/CreationAttachState.h"
#include "library/SavedMediaLibraryState.h"

#include "planner/ui/ContentPostMediaRow.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

SavedMediaLibrary::SavedMediaLibrary(CreationStore& store, ContentStore& content,
                                     std::function<void(const QUuid&)> openPost,
                                     std::shared_ptr<DesktopServices> desktop, QWidget* parent)
    : QWidget(parent)
    , m_state(std::make_unique<SavedMediaLibraryState>(store, content, std::move(openPost)))
    , m_desktop(std::move(desktop))
{
    // The state is also the context object of the connections made to it, so Qt drops them when
    // m_state is destroyed. That happens before the QWidget base deletes the child widgets that
    // emit the signals.
    SavedMediaLibraryState* state = m_state.get();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(CreationViews::label(QStringLiteral("Saved media"), AppStyle::TextStyle::title2, this));
    QLabel* explanation = CreationViews::label(
        QStringLiteral("Finished videos and graphics, including exports from deleted projects. One file can serve "
                       "several platforms and posts. Show in file manager opens its folder."),
        AppStyle::TextStyle::callout, this);
    AppStyle::setSecondary(explanation);
    layout->addWidget(explanation);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Find a video or graphic"));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, state, &SavedMediaLibraryState::setSearch);
    layout->addWidget(m_search);
    m_empty = CreationViews::label(QStringLiteral("Your finished exports and post attachments appear here."),
                                   AppStyle::TextStyle::body, this);
    AppStyle::setSecondary(m_empty);
    layout->addWidget(m_empty);

    m_scroll = CreationViews::rowList(this, 16, m_listLayout);
    m_list = m_scroll->widget();
    layout->addWidget(m_scroll, 1);

    m_error = CreationViews::label({}, AppStyle::TextStyle::caption, this);
    CreationViews::setWarning(m_error, true);
    layout->addWidget(m_error);

    connect(state, &SavedMediaLibraryState::entriesChanged, this, &SavedMediaLibrary::rebuildEntries);
    connect(state, &SavedMediaLibraryState::changed, this, &SavedMediaLibrary::refresh);
    // The signals report later changes only, so what the state already holds is filled in by hand.
    rebuildEntries();
    refresh();
}

// Members are destroyed before the QWidget base deletes its children, so without the explicit
// delete the sheet, a child of this widget, would outlive m_state. A dialog that is already gone
// reads as null through its QPointer, and deleting null does nothing.
SavedMediaLibrary::~SavedMediaLibrary()
{
    // The sheet and the alert hold the state; they go first.
    delete m_attachSheet;
    delete m_removal;
}

QList<QWidget*> SavedMediaLibrary::entries() const
{
    QList<QWidget*> widgets;
    for (int index = 0; index < m_listLayout->count(); ++index)
        if (QWidget* widget = m_listLayout->itemAt(index)->widget())
            widgets.append(widget);
    return widgets;
}

void SavedMediaLibrary::rebuildEntries()
{
    // Entries go in by position instead of being appended, so whatever clearRows leaves in the
    // layout stays below them.
    CreationViews::clearRows(m_listLayout, 1);
    const qsizetype count = m_state->entries().size();
    for (qsizetype index = 0; index < count; ++index)
        m_listLayout->insertWidget(int(index), makeEntry(index, m_list));
    m_empty->setVisible(count == 0);
}

QWidget* SavedMediaLibrary::makeEntry(qsizetype index, QWidget* parent)
{
    SavedMediaLibraryState* state = m_state.get();
    // This reference points into the state's list and serves only while the row is built. The
    // click handlers copy the file or the post id, since the list may have changed by the time of
    // a click.
    const SavedMediaLibraryState::Entry& entry = state->entries().at(index);
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("savedMediaEntry"));
    QColor fill = AppStyle::colors().text;
    fill.setAlphaF(0.04f);
    // The selector names this one object because a style sheet also reaches child widgets and
    // QLabel is a QFrame: a bare QFrame rule would paint the fill behind the labels in the row as
    // well.
    frame->setStyleSheet(QStringLiteral("QFrame#savedMediaEntry { background: rgba(%1, %2, %3, %4); border-radius: 10px; }")
                             .arg(fill.red())
                             .arg(fill.green())
                             .arg(fill.blue())
                             .arg(fill.alphaF()));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(new ContentPostMediaRow(entry.file.file, entry.title, m_desktop, frame));

    if (entry.posts.isEmpty()) {
        QLabel* none = CreationViews::label(QStringLiteral("Not attached to a post"), AppStyle::TextStyle::caption, frame);
        AppStyle::setSecondary(none);
        layout->addWidget(none);
    }
    for (const ContentPost& post : entry.posts) {
        // Button text is plain; "&&" keeps an ampersand in a title from becoming a mnemonic.
        auto* link = new QPushButton(SymbolIcons::icon(QStringLiteral("link"), 14),
                                     QString(SavedMediaLibraryState::postLabel(post)).replace(QLatin1Char('&'),
                                                                                              QStringLiteral("&&")),
                                     frame);
        link->setFlat(true);
        link->setObjectName(QStringLiteral("postLink"));
        link->setStyleSheet(QStringLiteral("text-align: left;"));
        connect(link, &QPushButton::clicked, state, [state, id = post.id] { state->openPost(id); });
        layout->addWidget(link, 0, Qt::AlignLeft);
    }

    auto* controls = new QHBoxLayout;
    auto* attach = new QPushButton(QStringLiteral("Attach to a post…"), frame);
    attach->setEnabled(state->canAttach(entry));
    connect(attach, &QPushButton::clicked, state, [state, file = entry.file] { state->requestAttach(file); });
    controls->addWidget(attach, 0, Qt::AlignVCenter);
    controls->addStretch(1);
    // An entry with no managed flag counts as a managed export and gets the button; only an
    // explicit false leads to the label instead.
    if (entry.file.isManagedExport.value_or(true)) {
        auto* trash = new QPushButton(SymbolIcons::icon(QStringLiteral("trash"), 14, AppStyle::colors().destructive),
                                      QStringLiteral("Move to Trash"), frame);
        trash->setEnabled(entry.canTrash);
        trash->setToolTip(SavedMediaLibraryState::removalHelp());
        connect(trash, &QPushButton::clicked, state, [state, file = entry.file] { state->requestTrash(file); });
        controls->addWidget(trash, 0, Qt::AlignVCenter);
    } else {
        QLabel* kept = CreationViews::label(QStringLiteral("Original · kept in place"), AppStyle::TextStyle::caption, frame);
        kept->setWordWrap(false);
        AppStyle::setSecondary(kept);
        controls->addWidget(kept, 0, Qt::AlignVCenter);
    }
    layout->addLayout(controls);
    return frame;
}

void SavedMediaLibrary::refresh()
{
    SavedMediaLibraryState* state = m_state.get();
    m_error->setVisible(state->error().has_value());
    m_error->setText(state->error().value_or(QString()));

    // The null check keeps a second sheet from opening when changed arrives again while one is up.
    // WA_DeleteOnClose deletes the sheet after closing, which sets the QPointer back to null and
    // lets a later request open a new one. finished covers accepting and rejecting alike.
    if (state->attachment() && !m_attachSheet) {
        auto attach = std::make_unique<CreationAttachState>(
            state->store(), state->content(), std::nullopt, *state->attachment(), std::nullopt,
            [state](const QUuid& postID) { state->openPost(postID); });
        m_attachSheet = new CreationAttachSheet(std::move(attach), this);
        m_attachSheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_attachSheet, &QDialog::finished, state, [state] { state->closeAttach(); });
        m_attachSheet->open();
    }
    // The same guard allows one alert at a time. The callback passes back only the answer; which
    // file is meant stays with the state.
    if (state->trashTarget() && !m_removal) {
        m_removal = CreationAlerts::confirmRemoval(
            this, SavedMediaLibraryState::removalTitle(),
            SavedMediaLibraryState::removalMessage(SavedMediaLibraryState::displayTitle(*state->trashTarget())),
            QStringLiteral("Move file to Trash"), QStringLiteral("Keep file"), [state](bool confirmed) {
                if (confirmed)
                    state->confirmTrash();
                else
                    state->keepFile();
            });
    }
}
