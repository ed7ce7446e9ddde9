/*
 * Builds the overlay library panel and keeps its widgets in step with a panel state object. Edits
 * in the search field, the type segments, the grid and the buttons call the state or its store,
 * and nothing in those handlers touches the other widgets. The state answers with signals: two of
 * them feed the grid model with assets and the selected id, and the third runs refresh(), which
 * rewrites the rest from the state. An event filter on the grid viewport and on the empty page
 * handles drags, and for the viewport also resizing. The state has to exist before build(), and
 * the model has to be filled before refresh().
 */
#include "assets/ui/CreatorAssetLibrary.h"

#include "assets/CreatorAssetLibraryStore.h"
#include "assets/ui/CreatorAssetCardDelegate.h"
#include "assets/ui/CreatorAssetGridModel.h"

#include "ui/AppStyle.h"
#include "ui/QtDesktopServices.h"
#include "ui/QtFileDialogs.h"
#include "ui/SymbolIcons.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString helpText = QStringLiteral(
    "Import MOV/MP4 video overlays, PNG/JPEG images or textures. GIFs use their first frame. Final Cut and Motion "
    "templates (.moti, .moef, .motr) cannot run here: export the finished title or effect as a transparent MOV or PNG, "
    "then import it. Template preview folders are skipped because those clips show examples, not the editable effect. "
    "Import fonts separately in Font library & imports.");
const QString footerText = QStringLiteral(
    "Files stay where you keep them. Adding to the edit uses your import storage choice. Video overlays start at the "
    "playhead with audio off.");

// The asset area: the grid or the empty state, under a rounded outline in the accent colour while
// a drag of files hovers.
class AssetArea final : public QWidget {
public:
    // Keeps a reference and reads it at paint time; nothing here listens to the state, so
    // refresh() has to ask for the repaint.
    AssetArea(const CreatorAssetLibraryPanelState& state, QWidget* parent) : QWidget(parent), m_state(state) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_state.targeted())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // The path runs 1 px inside the edge and the pen is 2 px wide, so the outline covers the
        // outermost 2 px. The layout inset of 3 px (gridInset) keeps the pages from covering it.
        outline.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        painter.strokePath(outline, QPen(AppStyle::colors().accent, 2));
    }

private:
    const CreatorAssetLibraryPanelState& m_state;
};

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    QLabel* label = AppStyle::styledLabel(text, AppStyle::TextStyle::caption, parent);
    AppStyle::setSecondary(label);
    return label;
}

} // namespace

// An empty Services leaves all three pointers null, so the other constructor fills in each
// default.
CreatorAssetLibrary::CreatorAssetLibrary(OnAdd onAdd, QWidget* parent)
    : CreatorAssetLibrary(std::move(onAdd), Services{}, parent)
{
}

// Each service is replaced on its own, so a caller may pass just one of them and get the defaults
// for the others.
CreatorAssetLibrary::CreatorAssetLibrary(OnAdd onAdd, Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    if (!m_services.store)
        m_services.store = &CreatorAssetLibraryStore::shared();
    if (!m_services.desktop)
        m_services.desktop = std::make_shared<QtDesktopServices>();
    if (!m_services.dialogs)
        m_services.dialogs = std::make_shared<QtFileDialogs>();
    // Created before build(), which connects widgets straight to the state and hands it to the
    // asset area.
    m_state = std::make_unique<CreatorAssetLibraryPanelState>(*m_services.store, std::move(onAdd), m_services.desktop);
    build();
    connect(m_state.get(), &CreatorAssetLibraryPanelState::listingChanged, this, [this] {
        m_model->setAssets(m_state->filtered());
    });
    connect(m_state.get(), &CreatorAssetLibraryPanelState::selectionChanged, this,
            [this] { m_model->setSelectedID(m_state->selectedID()); });
    connect(m_state.get(), &CreatorAssetLibraryPanelState::changed, this, &CreatorAssetLibrary::refresh);
    // The connections above only catch later changes, so the first fill is done by hand. The model
    // goes first because refresh() picks the grid or the empty page by its row count.
    m_model->setAssets(m_state->filtered());
    refresh();
}

CreatorAssetLibrary::~CreatorAssetLibrary()
{
    // Detached first, so that no event of these two widgets reaches eventFilter() while the panel
    // is being torn down.
    m_grid->viewport()->removeEventFilter(this);
    m_empty->removeEventFilter(this);
    // The store is not owned here and is not destroyed with the panel, so a running import has to
    // be stopped explicitly. This needs the state, which is still alive in the destructor body.
    m_state->store().cancelImport();
}

// Creates every widget once, from top to bottom, and wires it up. Whatever depends on the state,
// such as texts, visibility and enabled buttons, is left blank here and set by refresh().
void CreatorAssetLibrary::build()
{
    setMinimumSize(minimumPanelSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(AppStyle::Spacing::small);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Search your overlays"));
    m_search->setAccessibleName(QStringLiteral("Search your overlays"));
    // textEdited reports typing but not setText(), so refresh() can write the search back into the
    // field without calling setSearch() again.
    connect(m_search, &QLineEdit::textEdited, m_state.get(), &CreatorAssetLibraryPanelState::setSearch);
    header->addWidget(m_search, 1);
    m_helpButton = new QToolButton(this);
    m_helpButton->setIcon(SymbolIcons::icon(QStringLiteral("questionmark.circle"), 16));
    m_helpButton->setToolTip(QStringLiteral("Supported overlays and Final Cut templates"));
    m_helpButton->setAccessibleName(QStringLiteral("Supported overlays and Final Cut templates"));
    m_helpButton->setAutoRaise(true);
    connect(m_helpButton, &QToolButton::clicked, m_state.get(), &CreatorAssetLibraryPanelState::toggleHelp);
    header->addWidget(m_helpButton);
    column->addLayout(header);

    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(AppStyle::Spacing::small);
    auto* picker = new QWidget(this);
    picker->setAccessibleName(QStringLiteral("Asset type"));
    auto* segmentsRow = new QHBoxLayout(picker);
    segmentsRow->setContentsMargins(0, 0, 0, 0);
    segmentsRow->setSpacing(0);
    m_segments = new QButtonGroup(this);
    m_segments->setExclusive(true);
    // "all" stands beside the raw values of the kinds and has no kind of its own, which is why
    // filters travel as strings.
    QList<std::pair<QString, QString>> segments{{QStringLiteral("All"), QStringLiteral("all")}};
    for (const CreatorAssetKind kind : allCases<CreatorAssetKind>())
        segments.append({label(kind), rawValue(kind)});
    for (const auto& [title, value] : segments) {
        auto* segment = new QPushButton(title, picker);
        segment->setCheckable(true);
        segment->setAutoExclusive(true); // read as a radio button
        segment->setProperty("segment", true);
        // refresh() and filterSegment() find a segment by this value, not by its position or
        // title, so the titles can change freely.
        segment->setProperty("filter", value);
        segmentsRow->addWidget(segment, 1);
        m_segments->addButton(segment);
        // The init-capture copies the string: `value` refers into the local list, which is gone by
        // the time a click arrives.
        connect(segment, &QPushButton::clicked, m_state.get(), [this, value = value] { m_state->setFilter(value); });
    }
    filterRow->addWidget(picker, 1);
    m_count = captionLabel(QString(), this);
    m_count->setWordWrap(false);
    filterRow->addWidget(m_count);
    column->addLayout(filterRow);

    m_help = captionLabel(helpText, this);
    column->addWidget(m_help);

    m_area = new AssetArea(*m_state, this);
    auto* areaLayout = new QVBoxLayout(m_area);
    areaLayout->setContentsMargins(gridInset, gridInset, gridInset, gridInset);
    m_pages = new QStackedWidget(m_area);
    areaLayout->addWidget(m_pages);
    m_model = new CreatorAssetGridModel(this);
    m_grid = new QListView(m_pages);
    m_grid->setObjectName(QStringLiteral("assetGrid"));
    m_grid->setModel(m_model);
    m_delegate = new CreatorAssetCardDelegate(*m_model, m_grid);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setWrapping(true);
    m_grid->setUniformItemSizes(true);
    m_grid->setSpacing(0);
    // The view keeps no selection of its own. A click sets the id in the state, whose
    // selectionChanged signal passes it to the model, so the selection has one source.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->viewport()->setAutoFillBackground(false);
    // Set after setDragDropMode(), which turns drops off for the view. The viewport must accept
    // them for drag events to be delivered to it, where the event filter picks them up.
    m_grid->viewport()->setAcceptDrops(true);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QListView::clicked, m_state.get(), [this](const QModelIndex& index) {
        if (index.isValid())
            m_state->setSelectedID(m_model->card(index.row()).asset.id);
    });
    connect(m_grid, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_grid->indexAt(at);
        if (!index.isValid())
            return;
        // The menu is a child of the panel and exec() runs a nested event loop, so the panel may
        // be destroyed, and the menu with it, before exec() returns. The QPointer is then null and
        // deleting it does nothing; otherwise the menu is freed here.
        QPointer<QMenu> menu = contextMenu(m_model->card(index.row()).asset, this);
        menu->exec(m_grid->viewport()->mapToGlobal(at));
        delete menu.data();
    });
    // Scrolling moves cards out of view without any resize, so it needs its own trigger.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &CreatorAssetLibrary::cancelHiddenThumbnails);
    m_pages->addWidget(m_grid);

    m_empty = new QWidget(m_pages);
    // The empty page covers the grid's place, so it takes drops too and shares the viewport's
    // event filter.
    m_empty->setAcceptDrops(true);
    m_empty->installEventFilter(this);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(32, 32, 32, 32);
    emptyColumn->setSpacing(spacing);
    emptyColumn->addStretch(1);
    auto* symbol = new QLabel(m_empty);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("square.stack.3d.up"), 30, AppStyle::colors().secondaryText)
                          .pixmap(30, 30));
    symbol->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(symbol);
    m_emptyHeadline = AppStyle::styledLabel(QString(), AppStyle::TextStyle::headline, m_empty);
    m_emptyHeadline->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyHeadline);
    m_emptyDetail = AppStyle::styledLabel(QString(), AppStyle::TextStyle::body, m_empty);
    AppStyle::setSecondary(m_emptyDetail);
    m_emptyDetail->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyDetail);
    emptyColumn->addStretch(1);
    m_pages->addWidget(m_empty);
    column->addWidget(m_area, 1);

    m_messageRow = new QWidget(this);
    auto* messageLayout = new QHBoxLayout(m_messageRow);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->setSpacing(AppStyle::Spacing::small);
    m_progress = new QProgressBar(m_messageRow);
    // An empty range makes Qt show a busy indicator, since no share of the work done is passed on
    // to the bar.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(40, 8);
    m_progress->setAccessibleName(QStringLiteral("Importing"));
    messageLayout->addWidget(m_progress, 0, Qt::AlignTop | Qt::AlignLeft);
    m_message = captionLabel(QString(), m_messageRow);
    messageLayout->addWidget(m_message, 1, Qt::AlignTop);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_messageRow);
    AppStyle::setTextStyle(m_cancel, AppStyle::TextStyle::footnote);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_state->store().cancelImport(); });
    messageLayout->addWidget(m_cancel, 0, Qt::AlignTop);
    m_retry = new QPushButton(QStringLiteral("Try again"), m_messageRow);
    AppStyle::setTextStyle(m_retry, AppStyle::TextStyle::footnote);
    connect(m_retry, &QPushButton::clicked, this, [this] { m_state->store().reload(); });
    messageLayout->addWidget(m_retry, 0, Qt::AlignTop);
    column->addWidget(m_messageRow);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(AppStyle::Spacing::small);
    m_addFiles = new QPushButton(QStringLiteral("Add files\u2026"), this);
    // The flag tells files (false) from a folder (true). window() is looked up at the click, so
    // the dialog gets the top-level window the panel sits in at that moment.
    connect(m_addFiles, &QPushButton::clicked, this,
            [this] { m_state->chooseFiles(false, *m_services.dialogs, window()); });
    actions->addWidget(m_addFiles);
    m_addFolder = new QPushButton(QStringLiteral("Add folder\u2026"), this);
    connect(m_addFolder, &QPushButton::clicked, this,
            [this] { m_state->chooseFiles(true, *m_services.dialogs, window()); });
    actions->addWidget(m_addFolder);
    actions->addStretch(1);
    m_remove = new QToolButton(this);
    m_remove->setIcon(SymbolIcons::icon(QStringLiteral("minus.circle"), 16));
    m_remove->setToolTip(QStringLiteral("Remove from library; keep the original file"));
    m_remove->setAccessibleName(QStringLiteral("Remove from library; keep the original file"));
    connect(m_remove, &QToolButton::clicked, m_state.get(), &CreatorAssetLibraryPanelState::removeSelected);
    actions->addWidget(m_remove);
    m_addToEdit = new QPushButton(QStringLiteral("Add to edit"), this);
    m_addToEdit->setProperty("accent", true);
    // Captures the state pointer and not the panel. The asset is a local copy, so it stays valid
    // during the call even if the selection changes, and without a selection the click does
    // nothing.
    connect(m_addToEdit, &QPushButton::clicked, this, [state = m_state.get()] {
        // The edit may close this panel: nothing of it is used after the call.
        if (const std::optional<CreatorLibraryAsset> asset = state->selected())
            state->add(*asset);
    });
    actions->addWidget(m_addToEdit);
    column->addLayout(actions);

    m_footer = captionLabel(footerText, this);
    column->addWidget(m_footer);
}

// Compares with the stored filter value, so "all" finds the first segment, and a value that no
// segment carries gives null.
QAbstractButton* CreatorAssetLibrary::filterSegment(const QString& filter) const
{
    for (QAbstractButton* segment : m_segments->buttons()) {
        if (segment->property("filter").toString() == filter)
            return segment;
    }
    return nullptr;
}

// The caller shows the menu and deletes it; the parent frees it only if it goes first. Each action
// holds its own copy of the asset, so the listing may change while the menu is open.
QMenu* CreatorAssetLibrary::contextMenu(const CreatorLibraryAsset& asset, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Queued on the state: the menu has closed (and may be gone) when an action runs.
    CreatorAssetLibraryPanelState* state = m_state.get();
    QAction* add = menu->addAction(QStringLiteral("Add to edit"));
    // A direct call could close the panel while the menu's exec() is still running. With the state
    // as the connection's context, Qt also drops the queued call if the state is destroyed first.
    connect(add, &QAction::triggered, state, [state, asset] { state->add(asset); }, Qt::QueuedConnection);
    QAction* reveal = menu->addAction(QStringLiteral("Show in file manager"));
    connect(reveal, &QAction::triggered, state, [state, asset] { state->reveal(asset); }, Qt::QueuedConnection);
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("Remove from library"));
    // Read once, when the menu is built; an open menu does not follow later changes.
    remove->setEnabled(state->editingEnabled());
    connect(remove, &QAction::triggered, state, [state, asset] { state->remove(asset); }, Qt::QueuedConnection);
    return menu;
}

// Rewrites all varying parts from the state without asking what changed, so it can run any number
// of times with the same result.
void CreatorAssetLibrary::refresh()
{
    // Setting the text moves the cursor to the end, so an equal text is left alone; otherwise
    // typing in the middle of a word would throw the cursor out of place.
    if (m_search->text() != m_state->search())
        m_search->setText(m_state->search());
    // Qt ignores unchecking the checked button of an exclusive group, so the old segment gives way
    // when the new one is checked, in whichever order they come. setChecked() does not emit
    // clicked, so setFilter() is not called from here.
    for (QAbstractButton* segment : m_segments->buttons())
        segment->setChecked(segment->property("filter").toString() == m_state->filter());
    m_count->setText(QString::number(m_state->count()));
    m_help->setVisible(m_state->showingHelp());

    // Taken from the model and not from the state, so the page matches what the grid would really
    // show.
    const bool empty = m_model->rowCount() == 0;
    if (empty) {
        const CreatorAssetLibraryPanelState::EmptyText text = m_state->emptyText();
        m_emptyHeadline->setText(text.headline);
        m_emptyDetail->setText(text.detail);
    }
    m_pages->setCurrentWidget(empty ? m_empty : static_cast<QWidget*>(m_grid));

    const CreatorAssetLibraryStore& store = m_state->store();
    // The progress bar and the Cancel and Try again buttons sit in this row, so they can be seen
    // only while the store has a message, whatever their own visibility below.
    m_messageRow->setVisible(store.message().has_value());
    m_message->setText(store.message().value_or(QString()));
    if (store.loadFailed())
        m_message->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().orange.name()));
    else
        AppStyle::setWarning(m_message, false);
    m_progress->setVisible(store.importing());
    m_cancel->setVisible(store.importing());
    m_retry->setVisible(store.loadFailed());

    m_addFiles->setEnabled(m_state->addingEnabled());
    m_addFolder->setEnabled(m_state->addingEnabled());
    const bool selected = m_state->selected().has_value();
    // Without a selection both buttons disappear; with one, they stay visible but are greyed out
    // while editing is not enabled.
    m_remove->setVisible(selected);
    m_addToEdit->setVisible(selected);
    m_remove->setEnabled(m_state->editingEnabled());
    m_addToEdit->setEnabled(m_state->editingEnabled());
    // The drag outline depends on the state's targeted flag, and this is what makes the area draw
    // or drop it.
    m_area->update();
}

// Derives the cell and card size from the width at hand. It starts from the maximum viewport size,
// which ignores whether the scroll bar shows, so the bar coming or going cannot change the column
// count.
void CreatorAssetLibrary::updateGrid()
{
    // The list lays its items out as if the scroll bar were shown, with or without it.
    int available = m_grid->maximumViewportSize().width() - 1;
    if (m_grid->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
        available -= m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid->verticalScrollBar());
    const double column = CreatorAssetLibraryPanelState::columnWidth(available);
    const double gap = CreatorAssetLibraryPanelState::columnGap;
    // n columns need n widths and n - 1 gaps, hence the extra gap in the dividend. If the column
    // were 140, the gap 10 and 440 px available, this gives floor(450 / 150) = 3 columns. Each
    // cell is then 440 / 3 = 146 px wide, the card is min(140, 136) = 136, and the three cells
    // take 438 px. The lower bound of 1 avoids a division by zero in a very narrow view.
    const int columns = std::max(1, int(std::floor((available + gap) / (column + gap))));
    // Each cell holds a card and one gap, so the cells of a row never outgrow the view.
    const int cellWidth = std::max(1, available / columns);
    m_delegate->setCardWidth(std::max(1, std::min(int(std::floor(column)), cellWidth - int(gap))));
    const QSize cell(cellWidth, m_delegate->cardHeight() + int(gap));
    // Setting the grid size lays out all items again, so a resize that leaves the cell unchanged
    // skips it.
    if (m_grid->gridSize() != cell)
        m_grid->setGridSize(cell);
}

// Tells the model which cards still count as visible, after a scroll or a resize of the viewport.
void CreatorAssetLibrary::cancelHiddenThumbnails()
{
    const QRect shown = m_grid->viewport()->rect();
    m_model->cancelHidden([this, shown](int row) {
        // visualRect() is in viewport coordinates, so it can be compared with the viewport's own
        // rectangle. A negative row counts as hidden, and so does every card while the empty page
        // is in front.
        return row >= 0 && m_pages->currentWidget() == m_grid && m_grid->visualRect(m_model->index(row)).intersects(shown);
    });
}

bool CreatorAssetLibrary::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize) {
        // The grid is laid out for the new width first, as visibility is then judged by the new
        // card positions. The event is not consumed, so the view still does its own resize work.
        updateGrid();
        cancelHiddenThumbnails();
    }
    if (watched == m_grid->viewport() || watched == m_empty) {
        // A consumed drag event stops here and does not reach the view, whose own drag and drop is
        // switched off.
        if (handleDrag(event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true for the four drag events, which ends their delivery, and false for anything else.
bool CreatorAssetLibrary::handleDrag(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const bool files = drag->mimeData() && CreatorAssetLibraryPanelState::carriesFiles(drag->mimeData()->urls());
        if (files)
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Follows the answer given to the drag, so the outline appears only for content that would
        // be accepted.
        m_state->setTargeted(files);
        return true;
    }
    case QEvent::DragLeave:
        m_state->setTargeted(false);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Qt sends no leave event after a drop, so the outline has to be cleared here as well.
        m_state->setTargeted(false);
        const QList<QUrl> urls = drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>();
        // The state decides whether the drop is taken, and the drag's source learns the outcome.
        // Missing mime data counts as an empty list.
        if (m_state->acceptDrop(urls))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return false;
    }
}
