/*
 * Lists the captions held by the workspace state. The model reads rows straight from that state
 * and keeps no copy, the delegate wraps and paints each row, and the view passes clicks to the
 * state. The selection travels back through selectionChanged: the model then has the highlight
 * redrawn, and the view scrolls to the selected row.
 */
#include "captions/ui/CaptionTimingPhraseList.h"

#include "captions/CaptionTimingWorkspaceState.h"
#include "ui/AppStyle.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int maximumLines = 3;

} // namespace

CaptionTimingPhraseModel::CaptionTimingPhraseModel(CaptionTimingWorkspaceState& state, QObject* parent)
    : QAbstractListModel(parent), m_state(state)
{
    // The signal does not say which captions changed, so all rows are reset and the view drops its
    // old indexes.
    connect(&state, &CaptionTimingWorkspaceState::captionsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&state, &CaptionTimingWorkspaceState::selectionChanged, this, [this] {
        // Both the row that loses the highlight and the one that gains it must repaint, so the
        // range covers all rows. With no rows, index(-1) would be invalid.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {currentRole});
    });
}

int CaptionTimingPhraseModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows themselves have no children.
    return parent.isValid() ? 0 : int(m_state.captions().size());
}

QVariant CaptionTimingPhraseModel::data(const QModelIndex& index, int role) const
{
    // The list in the state may be shorter than when the index was made, so the row is checked
    // before use.
    if (!index.isValid() || index.row() >= m_state.captions().size())
        return {};
    const VideoTitle& caption = m_state.captions()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return caption.text;
    case rangeRole:
        return CaptionTimingWorkspaceState::timeRange(caption);
    case currentRole: {
        const std::optional<VideoTitle> title = m_state.title();
        return title && title->id == caption.id;
    }
    default:
        return {};
    }
}

void CaptionTimingPhraseDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const AppStyle::Colors& colors = AppStyle::colors();
    // The gap below the row stays unpainted and separates neighbouring highlights; sizeHint() adds
    // the same rowGap to the height.
    const QRectF row = QRectF(option.rect).adjusted(0, 0, 0, -rowGap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(CaptionTimingPhraseModel::currentRole).toBool()) {
        QColor fill = colors.accent;
        fill.setAlphaF(0.2);
        QPainterPath shape;
        shape.addRoundedRect(row, 5, 5);
        painter->fillPath(shape, fill);
    }
    const QRectF content = row.adjusted(padding, padding, -padding, -padding);
    const QFont textFont = AppStyle::font(AppStyle::TextStyle::body);
    QTextLayout layout(index.data(Qt::DisplayRole).toString(), textFont);
    layout.beginLayout();
    qreal y = 0;
    // Text beyond the third line is never laid out, so it is not drawn. Afterwards `y` is the
    // height of the lines used, and the time range is placed under it.
    for (int count = 0; count < maximumLines; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(content.width());
        line.setPosition({0, y});
        y += line.height();
    }
    layout.endLayout();
    painter->setPen(colors.text);
    layout.draw(painter, content.topLeft());
    QFont rangeFont = AppStyle::font(AppStyle::TextStyle::caption);
    rangeFont.setStyleHint(QFont::Monospace);
    painter->setFont(rangeFont);
    painter->setPen(colors.secondaryText);
    const QRectF range(content.left(), content.top() + y + spacing, content.width(), QFontMetricsF(rangeFont).height());
    painter->drawText(range, Qt::AlignLeft | Qt::AlignVCenter, index.data(CaptionTimingPhraseModel::rangeRole).toString());
    painter->restore();
}

// Must wrap as paint() does, with the same body font, line limit and side padding, or rows would
// be too tall or cut off. Example: a width of 200 leaves 182 for text; two lines of 17 and a range
// of 14 give 34 + 4 + 14 = 52, plus 18 for padding and 3 for the gap, so 73.
QSize CaptionTimingPhraseDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = std::max(option.rect.width(), 1);
    const int textWidth = std::max(width - 2 * padding, 1);
    QTextLayout layout(index.data(Qt::DisplayRole).toString(), AppStyle::font(AppStyle::TextStyle::body));
    layout.beginLayout();
    qreal height = 0;
    for (int count = 0; count < maximumLines; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textWidth);
        height += line.height();
    }
    layout.endLayout();
    QFont rangeFont = AppStyle::font(AppStyle::TextStyle::caption);
    const qreal range = QFontMetricsF(rangeFont).height();
    return {width, int(std::ceil(height + spacing + range)) + 2 * padding + rowGap};
}

CaptionTimingPhraseList::CaptionTimingPhraseList(CaptionTimingWorkspaceState& state, QWidget* parent)
    : QListView(parent), m_state(state), m_model(new CaptionTimingPhraseModel(state, this)),
      m_scroll(new QPropertyAnimation(verticalScrollBar(), "value", this))
{
    setModel(m_model);
    setItemDelegate(new CaptionTimingPhraseDelegate(this));
    // Row heights vary with the number of lines, so the view must ask for each row's size.
    setUniformItemSizes(false);
    // Wrapping depends on the width, so rows are laid out again when the view is resized.
    setResizeMode(QListView::Adjust);
    // centredValue() calculates in pixels, which holds only while the scroll bar counts pixels and
    // not items.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The state owns the selection and currentRole paints it; a second one in the view could
    // differ from it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(6, 6, 6, 6);
    setAccessibleName(QStringLiteral("Captions"));
    m_scroll->setDuration(120);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() < m_state.captions().size())
            m_state.select(m_state.captions()[index.row()], 0, true);
    });
    connect(&state, &CaptionTimingWorkspaceState::selectionChanged, this, &CaptionTimingPhraseList::scrollToSelected);
}

int CaptionTimingPhraseList::centredValue(int row) const
{
    // visualRect() is relative to the viewport, so adding the scroll value gives the position in
    // the whole list. With a centre at 250, a scroll value of 100 and a viewport 300 high, the
    // result is 350 - 150 = 200. The clamp matters for rows near either end, which cannot reach
    // the middle.
    const QRect rect = visualRect(m_model->index(row));
    const int centre = rect.center().y() + verticalScrollBar()->value();
    const int value = centre - viewport()->height() / 2;
    return std::clamp(value, verticalScrollBar()->minimum(), verticalScrollBar()->maximum());
}

void CaptionTimingPhraseList::scrollToSelected()
{
    if (!m_state.selected())
        return;
    const QList<VideoTitle>& captions = m_state.captions();
    for (int row = 0; row < captions.size(); ++row) {
        if (captions[row].id != *m_state.selected())
            continue;
        // Stopping first lets a new selection during a running scroll start from where the bar is
        // now. If no caption has the selected id, this point is not reached and the list stays
        // put.
        m_scroll->stop();
        m_scroll->setStartValue(verticalScrollBar()->value());
        m_scroll->setEndValue(centredValue(row));
        m_scroll->start();
        return;
    }
}
