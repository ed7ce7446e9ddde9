/*
 * Shows the artist's songs in a dialog and passes each choice on to ArtistMusicPickerState, which
 * holds the data and the rules. Control runs in a circle: a widget calls the state, the state
 * emits changed, and refresh copies the whole state back into the widgets. The song rows have no
 * widgets of their own; the delegate paints the text and button and recognises clicks by position.
 * A click carries only a row number, so the model's rows must keep the order of the library's
 * songs.
 */
#include "session/ui/ArtistMusicPicker.h"

#include "ui/AppStyle.h"
#include "session/ArtistMusicPickerState.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int rowPadding = 6;

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    // Plain text keeps QLabel from detecting markup and rendering it as rich text.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ArtistSongRowDelegate::ArtistSongRowDelegate(QString buttonTitle, QObject* parent)
    : QStyledItemDelegate(parent), m_buttonTitle(std::move(buttonTitle))
{
}

// Both painting and click handling take the button's place from here, so the visible button and
// the clickable area cannot drift apart. In a row 400 wide starting at 0, right() is 399; a title
// 80 pixels wide gives a button 104 wide whose left edge is 399 - 6 - 104 = 289. An empty title
// gives an invalid rectangle, which paint reads as no button.
QRect ArtistSongRowDelegate::buttonRect(const QRect& row) const
{
    if (m_buttonTitle.isEmpty())
        return {};
    const QFontMetrics metrics(QApplication::font());
    const int width = metrics.horizontalAdvance(m_buttonTitle) + 24;
    const int height = metrics.height() + 10;
    return QRect(row.right() - rowPadding - width, row.center().y() - height / 2, width, height);
}

void ArtistSongRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption fills in the title, so it is cleared afterwards; the style then draws only
    // the background, and the two text lines are painted below without doubling.
    background.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const QRect button = buttonRect(option.rect);
    QRect text = option.rect.adjusted(rowPadding + 4, rowPadding, -rowPadding, -rowPadding);
    // With a button, the text ends before it; without one, it runs to the row's padding.
    if (button.isValid())
        text.setRight(button.left() - rowPadding);
    const QFont titleFont = AppStyle::font(AppStyle::TextStyle::body);
    const QFont captionFont = AppStyle::font(AppStyle::TextStyle::caption);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics captionMetrics(captionFont);
    const bool selected = option.state & QStyle::State_Selected;
    // The view uses the same painter for other rows, so font and pen are restored after the texts.
    painter->save();
    painter->setFont(titleFont);
    painter->setPen(selected ? option.palette.highlightedText().color() : AppStyle::colors().text);
    const QRect titleRect(text.left(), text.top(), text.width(), titleMetrics.height());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    painter->setFont(captionFont);
    painter->setPen(selected ? option.palette.highlightedText().color() : AppStyle::colors().secondaryText);
    const QRect artistRect(text.left(), titleRect.bottom() + 2, text.width(), captionMetrics.height());
    painter->drawText(artistRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      captionMetrics.elidedText(index.data(artistRole).toString(), Qt::ElideRight, text.width()));
    painter->restore();

    if (button.isValid()) {
        QStyleOptionButton push;
        push.rect = button;
        push.text = m_buttonTitle;
        push.state = QStyle::State_Raised;
        push.palette = option.palette;
        // The button looks enabled only when both the delegate's own switch and the view allow it.
        // The palette group is set as well, so that the colours match the state.
        if (m_buttonsEnabled && (option.state & QStyle::State_Enabled))
            push.state |= QStyle::State_Enabled;
        else
            push.palette.setCurrentColorGroup(QPalette::Disabled);
        style->drawControl(QStyle::CE_PushButton, &push, painter, option.widget);
    }
}

QSize ArtistSongRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    // The row is as high as the taller of the text block and the button, plus padding. With font
    // heights 20 and 15 the text needs 20 + 2 + 15 = 37; a button of 26 is lower, so the row gets
    // 37 + 12 = 49.
    const int text = QFontMetrics(AppStyle::font(AppStyle::TextStyle::body)).height() + 2 +
                     QFontMetrics(AppStyle::font(AppStyle::TextStyle::caption)).height();
    // The button's height depends only on the font, so the size of this sample row does not
    // matter.
    const int button = m_buttonTitle.isEmpty() ? 0 : buttonRect(QRect(0, 0, 400, 10)).height();
    return {option.rect.width(), std::max(text, button) + 2 * rowPadding};
}

bool ArtistSongRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    // The button acts on release of the left mouse button. Other events, and clicks while the
    // buttons are disabled, go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && m_buttonsEnabled && !m_buttonTitle.isEmpty()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            emit buttonClicked(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Replaces all rows and keeps the order of the list, so that row n is song n; the picker relies on
// this when a button is clicked. The model takes ownership of each item.
void ArtistSongRowDelegate::fill(QStandardItemModel& model, const QList<ArtistSong>& songs)
{
    model.clear();
    for (const ArtistSong& song : songs) {
        auto* item = new QStandardItem(song.title);
        // A song without an artist name still gets a second line.
        item->setData(song.artist_name.value_or(QStringLiteral("Your music")), artistRole);
        item->setData(song.id, idRole);
        item->setEditable(false);
        model.appendRow(item);
    }
}

ArtistMusicPicker::ArtistMusicPicker(ArtistSession& session, CreationStore& creations,
                                     std::function<void(const QUuid&)> openCreation, QWidget* window)
    : QDialog(window),
      m_state(std::make_unique<ArtistMusicPickerState>(session, creations, std::move(openCreation)))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Use my music in a video"));
    setFixedSize(sheetSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    QLabel* title = plainLabel(QStringLiteral("Use my music in a video"), this);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::title2);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    header->addWidget(title, 1);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    header->addWidget(m_done);
    layout->addLayout(header);

    QLabel* description = plainLabel(
        QStringLiteral("Choose a song you uploaded to Vellumtide. A copy downloads to this project on your computer."),
        this);
    description->setWordWrap(true);
    AppStyle::setSecondary(description);
    layout->addWidget(description);

    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(plainLabel(QStringLiteral("Add to"), this));
    m_targets = new QComboBox(this);
    m_targets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    targetRow->addWidget(m_targets);
    targetRow->addStretch(1);
    layout->addLayout(targetRow);

    m_error = plainLabel(QString(), this);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().warning.name()));
    layout->addWidget(m_error);

    m_spinner = new QProgressBar(this);
    // An empty range makes the bar a busy indicator without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumHeight(6);
    layout->addWidget(m_spinner);

    m_list = new QListView(this);
    m_model = new QStandardItemModel(this);
    m_rows = new ArtistSongRowDelegate(QStringLiteral("Use in video"), this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_rows);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    layout->addWidget(m_list, 1);

    m_empty = plainLabel(ArtistMusicPickerState::emptyLine(), this);
    m_empty->setWordWrap(true);
    AppStyle::setSecondary(m_empty);
    layout->addWidget(m_empty);

    auto* loadRow = new QHBoxLayout;
    m_load = new QPushButton(this);
    loadRow->addWidget(m_load);
    loadRow->addStretch(1);
    layout->addLayout(loadRow);

    // reject is virtual, so this reaches the override below and its check for a running add.
    connect(m_done, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_load, &QPushButton::clicked, this, [this] { m_state->load(); });
    // activated reports only the artist's own choice, so the setCurrentIndex call in refresh does
    // not come back here as a new target.
    connect(m_targets, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_targets->itemData(index);
        // An entry without an id carries an invalid QVariant, which becomes an empty target.
        m_state->setTarget(id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt);
    });
    connect(m_rows, &ArtistSongRowDelegate::buttonClicked, this, [this](int row) {
        // The row is checked against the current songs before at() uses it, and listEnabled is
        // asked again at the moment of the click instead of relying on what was painted.
        if (row >= 0 && row < m_state->library().songs().size() && m_state->listEnabled())
            m_state->add(m_state->library().songs().at(row));
    });
    connect(m_state.get(), &ArtistMusicPickerState::changed, this, &ArtistMusicPicker::refresh);
    // accept is not overridden, so the state can close the sheet even while busy() would make
    // reject refuse.
    connect(m_state.get(), &ArtistMusicPickerState::dismissRequested, this, &QDialog::accept);
    // Nothing has been signalled yet, so the first contents are filled in by hand.
    refresh();
}

// Defined here because the unique_ptr needs the complete ArtistMusicPickerState to delete it.
ArtistMusicPicker::~ArtistMusicPicker() = default;

void ArtistMusicPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the flag lets appeared() run only the first time.
    if (!m_started) {
        m_started = true;
        m_state->appeared();
    }
}

void ArtistMusicPicker::reject()
{
    // QDialog also sends the window's close button through reject, so that is held back as well.
    if (!m_state->busy())
        QDialog::reject();
}

// Runs after each change of the state and can be repeated freely: simple properties are set again
// each time, while the target and song lists are rebuilt only when they differ.
void ArtistMusicPicker::refresh()
{
    const ArtistMusicPickerState& state = *m_state;
    m_done->setEnabled(state.doneEnabled());

    const QList<ArtistMusicPickerState::Target> targets = state.targets();
    // Counts are compared first, then title and id of each entry, so an unchanged list leaves the
    // combo box and an open drop-down alone.
    bool same = m_targets->count() == targets.size();
    for (int i = 0; same && i < targets.size(); ++i)
        same = m_targets->itemText(i) == targets[i].title &&
               m_targets->itemData(i) == (targets[i].id ? QVariant(*targets[i].id) : QVariant());
    if (!same) {
        // Clearing and adding entries moves the current index, so the box's signals are silenced
        // until the rebuild is done.
        const QSignalBlocker blocker(m_targets);
        m_targets->clear();
        for (const auto& target : targets)
            m_targets->addItem(target.title, target.id ? QVariant(*target.id) : QVariant());
    }
    // If no entry matches the state's target, the first one is shown. An empty target matches the
    // entry without an id.
    int current = 0;
    for (int i = 0; i < targets.size(); ++i) {
        if (targets[i].id == state.target())
            current = i;
    }
    m_targets->setCurrentIndex(current);

    const std::optional<QString> error = state.shownError();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_spinner->setVisible(state.spinning());
    // Refilling clears the model and with it the scroll position, so it happens only when the
    // songs differ.
    if (m_shownSongs != state.library().songs()) {
        m_shownSongs = state.library().songs();
        ArtistSongRowDelegate::fill(*m_model, m_shownSongs);
    }
    m_rows->setButtonsEnabled(state.listEnabled());
    // The delegate's switch is not model data, so the view does not notice the change and must be
    // told to repaint.
    m_list->viewport()->update();
    m_empty->setVisible(state.emptyLineShown());
    m_load->setText(state.loadButtonTitle());
    m_load->setVisible(state.loadButtonShown());
    m_load->setEnabled(state.listEnabled());
    // Showing or hiding labels changes the layout; activating it applies the new positions at
    // once.
    layout()->activate();
}
