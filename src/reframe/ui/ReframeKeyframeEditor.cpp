/*
 * Builds the collapsible key section and keeps it equal to its state object. User input goes
 * straight to the state, whose changed signal runs sync(), which writes the title, switches, strip
 * and fields back into the widgets. The key strip is a list view with a small model for labels and
 * selection and a delegate that paints the chips. The state is held by reference and has to
 * outlive the editor.
 */
#include "reframe/ui/ReframeKeyframeEditor.h"

#include "reframe/ReframeKeyframeEditorState.h"

#include "ui/AppStyle.h"
#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

// The strip's entries: the label of each listed key and which one is selected.
class ReframeKeyStripModel final : public QAbstractListModel {
public:
    static constexpr int selectedRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    // Takes over the state's labels and selection. A different count resets the model; with an
    // equal count the rows stay and only their data is announced as changed, so the view's indexes
    // remain valid. Unchanged input emits nothing.
    void show(const QStringList& labels, int selected)
    {
        if (labels.size() != m_labels.size()) {
            beginResetModel();
            m_labels = labels;
            m_selected = selected;
            endResetModel();
            return;
        }
        if (labels == m_labels && selected == m_selected)
            return;
        m_labels = labels;
        m_selected = selected;
        // With no labels there is no first or last row to name, so a change of selection alone is
        // stored without a signal.
        if (!m_labels.isEmpty())
            emit dataChanged(index(0), index(int(m_labels.size()) - 1));
    }

    // The list is flat: a valid parent is one of the rows, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_labels.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_labels.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_labels.at(index.row());
        // Selection is served as data because the view's own selection is switched off; the
        // delegate reads this role to pick the tint.
        if (role == selectedRole)
            return index.row() == m_selected;
        return {};
    }

private:
    QStringList m_labels;
    // -1 equals no row, so nothing is drawn as selected until show() sets an index.
    int m_selected = -1;
};

namespace {

constexpr int stripHeight = 32;
constexpr int chipHeight = 24;
constexpr int chipSpacing = 5;

// Each key as a bordered button: tinted with the accent when selected, the secondary colour otherwise.
class KeyChipDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The gap to the next chip is part of the item's width, and paint() takes it off again on
        // the right. A label 40 wide gives 40 + 2 * small + 5, of which the chip fills all but the
        // last 5.
        const int width = option.fontMetrics.horizontalAdvance(index.data().toString()) + 2 * AppStyle::Spacing::small;
        return QSize(width + chipSpacing, stripHeight - 2);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AppStyle::Colors& colors = AppStyle::colors();
        const bool selected = index.data(ReframeKeyStripModel::selectedRole).toBool();
        const QColor tint = selected ? colors.accent : colors.secondaryText;
        // Centres a chip of height 24 in the item. In an item from y 0 with height 30,
        // center().y() is 14, so the chip runs from 2 to 26. setTop() moves only the top edge and
        // so alters the height, which is why setHeight() comes after it.
        QRectF chip = option.rect.adjusted(0, 0, -chipSpacing, 0);
        chip.setTop(option.rect.center().y() - chipHeight / 2.0);
        chip.setHeight(chipHeight);
        // The view uses the same painter for its other items, so pen, brush and render hint are
        // put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QColor fill = tint;
        fill.setAlphaF(selected ? 0.25 : 0.12);
        painter->setBrush(fill);
        painter->setPen(QPen(tint, 1));
        // Half a unit of inset puts the 1 wide outline inside the chip: with the top at 2 the line
        // is centred on 2.5 and covers 2 to 3.
        painter->drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter->setPen(selected ? colors.accent : colors.text);
        painter->drawText(chip, Qt::AlignCenter, index.data().toString());
        painter->restore();
    }
};

} // namespace

ReframeKeyframeEditor::ReframeKeyframeEditor(ReframeKeyframeEditorState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_group = new DisclosureGroup(state.title(), this);
    outer->addWidget(m_group);

    auto* body = new QWidget(m_group);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, AppStyle::Spacing::small, 0, AppStyle::Spacing::small);
    rows->setSpacing(10);
    m_group->content()->addWidget(body);

    m_follow = new QCheckBox(tr("Follow framing keyframes"), body);
    rows->addWidget(m_follow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(AppStyle::Spacing::small);
    m_add = new QPushButton(tr("Add at playhead"), body);
    m_delete = new QPushButton(tr("Delete"), body);
    m_delete->setProperty("destructive", true);
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    rows->addLayout(buttons);

    m_strip = new QListView(body);
    m_strip->setFlow(QListView::LeftToRight);
    m_strip->setWrapping(false);
    m_strip->setFixedHeight(stripHeight);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Clicks are still reported without a selection, and the highlight follows the state's
    // selected index instead of the view's.
    m_strip->setSelectionMode(QAbstractItemView::NoSelection);
    m_strip->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setUniformItemSizes(false);
    // The view does not take ownership of a model or delegate set on it; passing it as their
    // parent ties their lifetime to the strip.
    m_stripModel = new ReframeKeyStripModel(m_strip);
    m_strip->setModel(m_stripModel);
    m_strip->setItemDelegate(new KeyChipDelegate(m_strip));
    rows->addWidget(m_strip);

    m_fields = new QWidget(body);
    auto* fields = new QFormLayout(m_fields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    m_time = new NumberField(m_fields);
    m_time->setFractionDigits(2, 2);
    m_time->setAccessibleName(tr("Time in clip (seconds)"));
    fields->addRow(tr("Time in clip (seconds)"), m_time);
    m_x = new DoubleSlider(m_fields);
    m_x->setRange(0.0, 1.0);
    fields->addRow(tr("Left / right"), m_x);
    m_y = new DoubleSlider(m_fields);
    m_y->setRange(0.0, 1.0);
    fields->addRow(tr("Up / down"), m_y);
    m_zoom = new DoubleSlider(m_fields);
    m_zoom->setRange(ReframeKeyframeEditorState::zoomMinimum, ReframeKeyframeEditorState::zoomMaximum);
    fields->addRow(tr("Zoom"), m_zoom);
    m_hold = new QCheckBox(tr("Hold until next keyframe"), m_fields);
    fields->addRow(m_hold);
    rows->addWidget(m_fields);

    auto* note = AppStyle::styledLabel(
        tr("Select a time to jump to that keyframe. Edit its time to move it. Turn following off to return to "
           "static framing."),
        AppStyle::TextStyle::caption, body);
    AppStyle::setSecondary(note);
    rows->addWidget(note);

    // toggled is also emitted when code changes the box, so sync() blocks signals while it sets
    // this box and the hold box.
    connect(m_follow, &QCheckBox::toggled, this, [this](bool on) { m_state.setFollowing(on); });
    connect(m_add, &QPushButton::clicked, this, [this] { m_state.addAtPlayhead(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { m_state.deleteSelected(); });
    // The clicked row is used as the key's index, so keyLabels(), selectedIndex() and select()
    // have to count the keys in the same order.
    connect(m_strip, &QListView::clicked, this, [this](const QModelIndex& index) { m_state.select(index.row()); });
    connect(m_time, &NumberField::committed, this, [this](double value) { m_state.setKeyTimeInClip(value); });
    connect(m_x, &DoubleSlider::moved, this, [this](double value) { m_state.setKeyX(value); });
    connect(m_y, &DoubleSlider::moved, this, [this](double value) { m_state.setKeyY(value); });
    connect(m_zoom, &DoubleSlider::moved, this, [this](double value) { m_state.setKeyZoom(value); });
    for (DoubleSlider* slider : {m_x, m_y, m_zoom}) {
        // Press and release bracket a slider drag, so the state learns when a run of moved values
        // begins and ends.
        connect(slider, &QSlider::sliderPressed, this, [this] { m_state.touch(true); });
        connect(slider, &QSlider::sliderReleased, this, [this] { m_state.touch(false); });
    }
    connect(m_hold, &QCheckBox::toggled, this, [this](bool on) { m_state.setKeyHold(on); });
    connect(&m_state, &ReframeKeyframeEditorState::changed, this, &ReframeKeyframeEditor::sync);
    // The state may have been filled before the editor existed, so the first values are fetched
    // here without waiting for a signal.
    sync();
}

void ReframeKeyframeEditor::sync()
{
    m_group->header()->setText(m_state.title());
    {
        // Without the blocker, setChecked() would send the state's own value back through
        // setFollowing(). The braces end the block right after this box.
        const QSignalBlocker block(m_follow);
        m_follow->setChecked(m_state.following());
    }
    m_stripModel->show(m_state.keyLabels(), m_state.selectedIndex());
    const std::optional<ReframeKeyframe> key = m_state.key();
    m_delete->setEnabled(key.has_value());
    m_fields->setVisible(key.has_value());
    // Without a selected key the fields are hidden and keep their last values, which are
    // overwritten once a key is selected again.
    if (!key)
        return;
    // The field keeps what the user is typing; it shows the value once it is committed or left.
    m_time->setValue(m_state.keyTimeInClip());
    m_x->setValue(key->x);
    m_y->setValue(key->y);
    m_zoom->setValue(key->zoom);
    // Lasts to the end of the function, so setting the hold box does not call setKeyHold() for the
    // key just shown.
    const QSignalBlocker block(m_hold);
    m_hold->setChecked(key->hold);
}
