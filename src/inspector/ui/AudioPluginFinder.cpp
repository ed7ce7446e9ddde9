/*
 * Fills a searchable list of audio plug-ins from a shared rack state and adds the one the user
 * picks. Typing, picking a row and Done call the state, and refresh() copies the state back into
 * the search field, the rows and the notes below. Each row of m_model stands for the descriptor at
 * the same index in m_shown, so the two must be replaced together. The row delegate draws from the
 * custom roles that refresh() stores in the items. The state is held by reference and must outlive
 * the panel.
 */
#include "inspector/ui/AudioPluginFinder.h"

#include "inspector/AudioEffectRackState.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// These start one above Qt::UserRole because that role itself carries the descriptor's id.
constexpr int nameRole = Qt::UserRole + 1;
constexpr int makerRole = Qt::UserRole + 2;
constexpr int symbolSize = 16;
constexpr int lineGap = 3;

// One finder row: the name in the callout font over the maker in the caption font, a plus at the end.
class FinderRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole row without calling the base class, so whatever a row should show has to be
    // drawn here.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AppStyle::Colors& colors = AppStyle::colors();
        // The view uses one painter for its rows. Without save and restore, the pen, brush, font
        // and antialiasing set here would carry over to the next row.
        painter->save();
        if (option.state & QStyle::State_MouseOver) {
            QColor hover = colors.text;
            hover.setAlphaF(0.06f);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(hover);
            painter->drawRoundedRect(QRectF(option.rect), 6, 6);
        }
        const QRect inner = option.rect.adjusted(AudioPluginFinder::rowPadding, AudioPluginFinder::rowPadding,
                                                 -AudioPluginFinder::rowPadding, -AudioPluginFinder::rowPadding);
        // Leaves room for the symbol and one padding before it, so that long names are cut before
        // they reach the plus.
        const int textWidth = inner.width() - symbolSize - AudioPluginFinder::rowPadding;
        const QFont callout = AppStyle::font(AppStyle::TextStyle::callout);
        const QFont caption = AppStyle::font(AppStyle::TextStyle::caption);
        const QFontMetrics calloutMetrics(callout);
        const QFontMetrics captionMetrics(caption);
        painter->setFont(callout);
        painter->setPen(colors.text);
        const QRect name(inner.left(), inner.top(), textWidth, calloutMetrics.height());
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          calloutMetrics.elidedText(index.data(nameRole).toString(), Qt::ElideRight, textWidth));
        painter->setFont(caption);
        painter->setPen(colors.secondaryText);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. A name at top 10
        // with height 16 has its bottom at 25, so the maker starts at 25 + 1 + 3 = 29.
        const QRect maker(inner.left(), name.bottom() + 1 + lineGap, textWidth, captionMetrics.height());
        painter->drawText(maker, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          captionMetrics.elidedText(index.data(makerRole).toString(), Qt::ElideRight, textWidth));
        // right() is likewise the last column inside. With inner from 0 to 299, the symbol starts
        // at 299 - 16 + 1 = 284 and ends exactly at 299.
        const QRect symbol(inner.right() - symbolSize + 1, inner.center().y() - symbolSize / 2, symbolSize, symbolSize);
        SymbolIcons::icon(QStringLiteral("plus.circle"), symbolSize, colors.secondaryText).paint(painter, symbol);
        painter->restore();
    }

    // The height must match what paint() stacks: two lines, the gap between them and the padding
    // above and below. With lines of 16 and 13 that is 32 plus both paddings. The width is a fixed
    // figure, since paint() shortens the text to the rectangle it gets.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        const int height = QFontMetrics(AppStyle::font(AppStyle::TextStyle::callout)).height() + lineGap +
                           QFontMetrics(AppStyle::font(AppStyle::TextStyle::caption)).height() +
                           2 * AudioPluginFinder::rowPadding;
        return {200, height};
    }
};

} // namespace

AudioPluginFinder::AudioPluginFinder(AudioEffectRackState& state, QWidget* parent)
    : EditorPanelContent(parent), m_state(state)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(this);
    frame->setFixedSize(contentSize);
    outer->addWidget(frame, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    header->setSpacing(AppStyle::Spacing::small);
    m_heading = new QLabel(QStringLiteral("Audio plug-ins on this computer"), frame);
    AppStyle::setTextStyle(m_heading, AppStyle::TextStyle::headline);
    header->addWidget(m_heading);
    header->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"), frame);
    // Done does not close anything itself; it tells the state that the picker is no longer wanted.
    connect(m_done, &QPushButton::clicked, this, [this] { m_state.setPluginPicker(false); });
    header->addWidget(m_done);
    column->addLayout(header);

    m_search = new QLineEdit(frame);
    m_search->setPlaceholderText(QStringLiteral("Find an audio effect"));
    m_search->setAccessibleName(QStringLiteral("Find an audio effect"));
    m_search->setClearButtonEnabled(false);
    // textEdited is sent for the user's typing but not for setText(), so refresh() can write the
    // field without calling setSearch() again.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.setSearch(text); });
    column->addWidget(m_search);

    m_model = new QStandardItemModel(this);
    m_list = new QListView(frame);
    m_list->setModel(m_model);
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted.
    m_list->setItemDelegate(new FinderRowDelegate(m_list));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows act like buttons: a click adds the effect at once and leaves nothing selected.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Lets the view measure one row and use that size for the rest. This holds because sizeHint()
    // ignores the index; a row height that depends on the content would need this turned off.
    m_list->setUniformItemSizes(true);
    m_list->setSpacing(1);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setAccessibleName(QStringLiteral("Audio effects"));
    m_list->viewport()->setAutoFillBackground(false);
    // A click adds; so does Return on the current row.
    const auto add = [this](const QModelIndex& index) {
        // The row is used as an index into m_shown, so it is checked against that list before the
        // lookup.
        if (index.isValid() && index.row() < m_shown.size())
            m_state.add(m_shown[index.row()]);
    };
    connect(m_list, &QListView::clicked, this, add);
    connect(m_list, &QListView::activated, this, add);
    column->addWidget(m_list, 1);

    m_empty = AppStyle::styledLabel(QStringLiteral("No audio plug-in effects found."), AppStyle::TextStyle::body, frame);
    AppStyle::setSecondary(m_empty);
    column->addWidget(m_empty);

    m_progress = AppStyle::styledLabel(QStringLiteral("Finding the audio plug-ins on this computer…"),
                                       AppStyle::TextStyle::body, frame);
    AppStyle::setSecondary(m_progress);
    column->addWidget(m_progress);

    // Each sentence in a paragraph of its own, wrapped; a folder too long for a line is shortened
    // in the middle.
    m_unreadable = AppStyle::styledLabel(QString(), AppStyle::TextStyle::caption, frame);
    m_unreadable->setTextFormat(Qt::PlainText);
    m_unreadable->setWordWrap(true);
    AppStyle::setSecondary(m_unreadable);
    column->addWidget(m_unreadable);

    m_footnote = AppStyle::styledLabel(
        QStringLiteral("Installed audio plug-in effects only. Plugins must support offline stereo audio."),
        AppStyle::TextStyle::caption, frame);
    AppStyle::setSecondary(m_footnote);
    column->addWidget(m_footnote);

    // Sets the first rows and hides the notes that do not apply. It must come last, as it uses
    // every widget that shows state.
    refresh();
}

void AudioPluginFinder::refresh()
{
    // Writing the same text again would move the cursor to the end while the user is typing in the
    // middle of a word, so equal text is left alone.
    if (m_search->text() != m_state.search())
        m_search->setText(m_state.search());
    const QList<AudioPluginDescriptor> listed = m_state.listed();
    // Refilling the model loses the scroll position and the current row, so that is done only when
    // the list has really changed.
    if (listed != m_shown) {
        m_shown = listed;
        m_model->clear();
        for (const AudioPluginDescriptor& descriptor : m_shown) {
            auto* item = new QStandardItem;
            item->setData(descriptor.name, nameRole);
            item->setData(descriptor.manufacturer, makerRole);
            // The name and maker sit in custom roles that assistive tools do not know. This gives
            // them one text, in the form "name, maker".
            item->setData(descriptor.name + QStringLiteral(", ") + descriptor.manufacturer, Qt::AccessibleTextRole);
            item->setData(descriptor.id(), Qt::UserRole);
            m_model->appendRow(item);
        }
    }
    m_progress->setVisible(m_state.finding());
    // Goes by what is available, not by the rows in m_shown, and waits for the search of the
    // computer to end so that it never stands beside the progress line.
    m_empty->setVisible(!m_state.finding() && m_state.available().isEmpty());
    const QStringList& unreadable = m_state.unreadable();
    QStringList lines;
    const QFontMetrics metrics(m_unreadable->font());
    // The width inside the frame's padding, worked out from constants because the label may not
    // have been laid out yet when the constructor calls this.
    const int width = contentSize.width() - 2 * padding;
    for (const QString& sentence : unreadable) {
        QStringList words = sentence.split(QLatin1Char(' '));
        // Word wrap breaks at spaces, so one long folder name could still run past the edge. With
        // a width of 400, a word measuring 520 is shortened in its middle to fit, and one of 90
        // stays whole. Splitting keeps empty parts, so double spaces survive the join.
        for (QString& word : words)
            word = metrics.elidedText(word, Qt::ElideMiddle, width);
        lines.append(words.join(QLatin1Char(' ')));
    }
    m_unreadable->setText(lines.join(QLatin1Char('\n')));
    // The tooltip and the accessible name carry the full sentences, so a folder shortened in the
    // label can still be read.
    m_unreadable->setToolTip(unreadable.join(QLatin1Char('\n')));
    m_unreadable->setAccessibleName(unreadable.join(QLatin1Char(' ')));
    m_unreadable->setVisible(!m_state.finding() && !unreadable.isEmpty());
}
