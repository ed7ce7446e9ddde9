/*
 * Shows the creations of a CreationWorkspaceState as a filtered grid of cards. Input goes one way,
 * from the search field, checkbox and cards into the state; the state's signals come back and
 * update the widgets. A change of creations rebuilds the grid, while filter and deletion changes
 * touch only the existing widgets. Cards are cached by creation id, so one that stays in view
 * keeps its widget across rebuilds.
 */
#include "library/ui/CreationLibrarySection.h"

#include "library/ui/AdaptiveGridLayout.h"
#include "library/ui/CreationCard.h"
#include "library/ui/CreationViews.h"

#include "library/CreationWorkspaceState.h"

#include "ui/AppStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

CreationLibrarySection::CreationLibrarySection(CreationWorkspaceState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);

    auto* headline = new QVBoxLayout;
    headline->setSpacing(6);
    QLabel* title = CreationViews::label(QStringLiteral("Make something worth sharing."), AppStyle::TextStyle::title, this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    headline->addWidget(title);
    QLabel* subtitle = CreationViews::label(
        QStringLiteral("Graphics and videos, saved on this computer. Start here or from a planned post."),
        AppStyle::TextStyle::body, this);
    AppStyle::setSecondary(subtitle);
    headline->addWidget(subtitle);
    layout->addLayout(headline);

    auto* filters = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Find a creation"));
    m_search->setAccessibleName(QStringLiteral("Find a creation"));
    m_search->setMaximumWidth(320);
    m_search->setClearButtonEnabled(true);
    // Typing sets the state's search, and the state's changed signal leads back to refreshFilters.
    // The comparison there ends the round trip.
    connect(m_search, &QLineEdit::textChanged, &m_state, &CreationWorkspaceState::setSearch);
    filters->addWidget(m_search, 1);
    filters->addStretch(1);
    m_archived = new QCheckBox(QStringLiteral("Show archived"), this);
    connect(m_archived, &QCheckBox::toggled, &m_state, &CreationWorkspaceState::setShowArchived);
    filters->addWidget(m_archived);
    layout->addLayout(filters);

    m_empty = new QWidget(this);
    auto* empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(70, 70, 70, 70);
    empty->setSpacing(14);
    auto* symbol = new QLabel(m_empty);
    symbol->setPixmap(CreationViews::symbol(QStringLiteral("square.and.pencil"), 42, brand(), this));
    empty->addWidget(symbol, 0, Qt::AlignHCenter);
    m_emptyTitle = CreationViews::label({}, AppStyle::TextStyle::title2, m_empty);
    m_emptyTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_emptyTitle->setAlignment(Qt::AlignHCenter);
    empty->addWidget(m_emptyTitle);
    QLabel* hint = CreationViews::label(QStringLiteral("Start a video or graphic, or choose a visual template."),
                                        AppStyle::TextStyle::body, m_empty);
    hint->setAlignment(Qt::AlignHCenter);
    AppStyle::setSecondary(hint);
    empty->addWidget(hint);
    m_browse = new QPushButton(QStringLiteral("Browse templates"), m_empty);
    connect(m_browse, &QPushButton::clicked, this,
            [this] { m_state.setTab(CreationWorkspaceState::templatesTab()); });
    empty->addWidget(m_browse, 0, Qt::AlignHCenter);
    layout->addWidget(m_empty);

    m_grid = new QWidget(this);
    m_gridLayout = new AdaptiveGridLayout(columnMinimum, columnMaximum, gridSpacing, m_grid);
    layout->addWidget(m_grid);
    layout->addStretch(1);

    connect(&m_state, &CreationWorkspaceState::creationsChanged, this, &CreationLibrarySection::rebuild);
    connect(&m_state, &CreationWorkspaceState::changed, this, &CreationLibrarySection::refreshFilters);
    connect(&m_state, &CreationWorkspaceState::libraryStateChanged, this, &CreationLibrarySection::refreshDeletable);
    // The signals cover later changes only, so both are run once here to show the state as it
    // already is.
    refreshFilters();
    rebuild();
}

CreationCard* CreationLibrarySection::card(const QUuid& id) const
{
    // Gives null for an unknown id and also for a creation that is filtered out, because only
    // shown creations have a card.
    return m_cards.value(id);
}

void CreationLibrarySection::rebuild()
{
    const QList<CreationProject> shown = m_state.shownCreations();
    // Deleting a layout item does not delete its widget, so the cards survive in m_cards and can
    // be added again below in the new order.
    while (QLayoutItem* item = m_gridLayout->takeAt(0))
        delete item;
    QSet<QUuid> kept;
    m_shown.clear();
    for (const CreationProject& project : shown) {
        // Reuses the card if there is one. With cards for A and B and a new list of C, A, this
        // loop creates C, updates A and leaves B to the cleanup below.
        CreationCard* card = m_cards.value(project.id);
        if (!card) {
            card = new CreationCard(project, m_grid);
            connect(card, &CreationCard::openRequested, &m_state, [this](const QUuid& id) { m_state.select(id); });
            connect(card, &CreationCard::deletionRequested, &m_state, &CreationWorkspaceState::requestDeletion);
            m_cards.insert(project.id, card);
        } else {
            // A graphic's cover is read from disk again; a video's is made again for a new revision.
            card->setProject(project);
        }
        m_gridLayout->addWidget(card);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        card->show();
        kept.insert(project.id);
        m_shown.append(card);
    }
    // The iterator advances in the loop body, since erase invalidates the current position and
    // returns the next one; a step in the loop header would skip an entry.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->hide();
        // Deletion waits for the event loop because a signal from this very card may have led
        // here. Hiding it first takes it off the screen at once.
        it.value()->deleteLater();
        it = m_cards.erase(it);
    }
    m_emptyTitle->setText(m_state.emptyTitle());
    m_empty->setVisible(shown.isEmpty());
    m_grid->setVisible(!shown.isEmpty());
    // Cards made above have not yet been told whether they can be deleted. Running this after the
    // cleanup reaches just the cards that remain.
    refreshDeletable();
}

void CreationLibrarySection::refreshFilters()
{
    // Setting the text moves the cursor to the end and clears the undo history, even for equal
    // text. Without this test, editing in the middle of the search would be disturbed at each
    // keystroke.
    if (m_search->text() != m_state.search())
        m_search->setText(m_state.search());
    // Needs no such test: setting the value the box already has emits no toggled signal.
    m_archived->setChecked(m_state.showArchived());
}

void CreationLibrarySection::refreshDeletable()
{
    // as_const keeps the loop from detaching the hash, which could copy it if it were shared.
    for (CreationCard* card : std::as_const(m_cards))
        card->setDeletable(m_state.canDelete());
}
