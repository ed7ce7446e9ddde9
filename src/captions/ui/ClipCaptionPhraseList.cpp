/*
 * Shows caption phrases as a two-column table and sends text edits back to the shared
 * ClipCaptionSheetState. The model holds no copy of the cues: it reads them from the state on
 * demand and turns the state's signals into model signals. A keystroke runs from the line edit
 * through commitData, setModelData and setData to setPhraseText. When the state reports the phrase
 * as changed, dataChanged brings the view, and an open editor, up to date. The delegate paints an
 * idle cell to look like the editor that replaces it.
 */
#include "captions/ui/ClipCaptionPhraseList.h"

#include "captions/ClipCaptionSheetState.h"

#include "ui/AppStyle.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

const QString ClipCaptionPhraseDelegate::placeholder = QStringLiteral("Caption");

ClipCaptionPhraseModel::ClipCaptionPhraseModel(ClipCaptionSheetState& state, QObject* parent)
    : QAbstractTableModel(parent), m_state(state)
{
    // A reset makes the view drop its open editors, so it suits a replaced cue list. Changes to a
    // single text take the narrower phraseChanged path below, which keeps the field and its
    // cursor.
    connect(&state, &ClipCaptionSheetState::cuesChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&state, &ClipCaptionSheetState::phraseChanged, this, [this](qsizetype row) {
        const QModelIndex changed = index(int(row), textColumn);
        emit dataChanged(changed, changed);
    });
}

// Both times are rounded to two decimals: 1.234 and 2.5 give 1.23–2.50s.
QString ClipCaptionPhraseModel::timeRange(double start, double end)
{
    return QString::asprintf("%.2f\u2013%.2fs", start, end);
}

int ClipCaptionPhraseModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must report zero here and in columnCount.
    return parent.isValid() ? 0 : int(m_state.cues().size());
}

int ClipCaptionPhraseModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ClipCaptionPhraseModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the current cues because the model has no list of its own; an
    // index past the end yields an empty value.
    if (!index.isValid() || index.row() >= m_state.cues().size())
        return {};
    const CaptionCue& cue = m_state.cues()[index.row()];
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole)
        return {};
    // The time has no edit value, only display and accessible text. The text column returns the
    // same string for all three accepted roles.
    if (index.column() == timeColumn)
        return role == Qt::EditRole ? QVariant() : QVariant(timeRange(cue.start, cue.end));
    return cue.text;
}

// Emits no dataChanged of its own: the state's phraseChanged signal, forwarded in the constructor,
// does that. Anything but an edit of the text column is refused with false.
bool ClipCaptionPhraseModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != textColumn || role != Qt::EditRole)
        return false;
    m_state.setPhraseText(index.row(), value.toString());
    return true;
}

Qt::ItemFlags ClipCaptionPhraseModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (index.column() == textColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

namespace {

// The painted field and the live editor both take their rectangle from here, so the text does not
// jump when editing starts. The left edge is not inset: a cell 400 wide and 30 high gives a field
// 397 by 24, starting 3 below the cell's top.
QRect fieldRect(const QRect& cell)
{
    const int inset = ClipCaptionPhraseDelegate::fieldInset;
    return cell.adjusted(0, inset, -inset, -inset);
}

} // namespace

// The base class paint is not called, so no selection or focus highlight is drawn. The painter is
// shared between cells, hence the save and restore around the changes to font, pen and render
// hint.
void ClipCaptionPhraseDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const AppStyle::Colors& colors = AppStyle::colors();
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->save();
    if (index.column() == ClipCaptionPhraseModel::timeColumn) {
        // The caption face's figures are tabular, so the ranges line up.
        painter->setFont(AppStyle::font(AppStyle::TextStyle::caption));
        painter->setPen(colors.text);
        painter->drawText(option.rect.adjusted(2, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        const QRect field = fieldRect(option.rect);
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-pixel inset centres the 1-pixel border on the pixels, which keeps it sharp and
        // inside the field.
        shape.addRoundedRect(QRectF(field).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        painter->fillPath(shape, colors.controlBackground);
        painter->setPen(QPen(colors.separator, 1));
        painter->drawPath(shape);
        painter->setFont(AppStyle::font(AppStyle::TextStyle::body));
        const QRect inner = field.adjusted(7, 0, -7, 0);
        const bool empty = text.isEmpty();
        painter->setPen(empty ? colors.secondaryText : colors.text);
        // The body font must already be set on the painter, since its metrics decide where the
        // text is cut.
        const QString shown = empty ? placeholder : painter->fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
        painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    painter->restore();
}

QSize ClipCaptionPhraseDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
}

QWidget* ClipCaptionPhraseDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                 const QModelIndex& index) const
{
    // A null editor keeps the time column read-only, in line with flags().
    if (index.column() != ClipCaptionPhraseModel::textColumn)
        return nullptr;
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setFont(AppStyle::font(AppStyle::TextStyle::body));
    auto* self = const_cast<ClipCaptionPhraseDelegate*>(this);
    // textEdited fires for the user's typing but not for setText, so the refresh in setEditorData
    // cannot start another commit. The const_cast is needed because this method is const while
    // emitting the signal is not.
    connect(field, &QLineEdit::textEdited, self, [self, field] { emit self->commitData(field); });
    return field;
}

void ClipCaptionPhraseDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* field = qobject_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // The field itself wrote this text: setting it again would move the cursor.
    if (field && field->text() != text)
        field->setText(text);
}

void ClipCaptionPhraseDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* field = qobject_cast<QLineEdit*>(editor))
        model->setData(index, field->text(), Qt::EditRole);
}

void ClipCaptionPhraseDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                     const QModelIndex&) const
{
    editor->setGeometry(fieldRect(option.rect));
}

ClipCaptionPhraseList::ClipCaptionPhraseList(ClipCaptionSheetState& state, QWidget* parent)
    : QTableView(parent), m_model(new ClipCaptionPhraseModel(state, this))
{
    // The model has to be set before the per-column header calls below, which need the two
    // sections to exist.
    setModel(m_model);
    setItemDelegate(new ClipCaptionPhraseDelegate(this));
    setAccessibleName(QStringLiteral("Phrases"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(ClipCaptionPhraseDelegate::rowHeight);
    horizontalHeader()->setSectionResizeMode(ClipCaptionPhraseModel::timeColumn, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(ClipCaptionPhraseModel::textColumn, QHeaderView::Stretch);
    setColumnWidth(ClipCaptionPhraseModel::timeColumn, timeWidth);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFixedHeight(listHeight);
    // A click in a text edits it, also when that row is already current.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == ClipCaptionPhraseModel::textColumn)
            edit(index);
    });
}
