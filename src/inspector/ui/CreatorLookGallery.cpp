/*
 * Paints a grid of look previews, lets a click choose one and keeps the texts around it in step.
 * Two paths feed the widgets: sync() carries the settings' preset into the model and the
 * description, and showRun() carries the run's state into the refresh button, the progress row,
 * the failure line and the previews. The delegate takes what it draws from the model's roles, and
 * the model reads the images straight from the run, so the run has to exist before the model does.
 * The constructor loads no frame; showEvent() starts the run.
 */
#include "inspector/ui/CreatorLookGallery.h"

#include "inspector/ui/GalleryGrid.h"
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include "base/EnumRaw.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int margin = 5;
constexpr int gap = 4;
constexpr int rowSpacing = 8;
// Keeps the outline inside the cell: the 2 pixel pen of a selected look is centred on the path and
// so reaches 1 pixel beyond it.
constexpr int outlineInset = 2;

// Used both to paint the name and to measure the row in cellHeight(); with two different fonts the
// text could outgrow its row.
QFont nameFont()
{
    QFont font = AppStyle::font(AppStyle::TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    return font;
}

// One look: the black preview area with the image or the "photo" placeholder, then the name.
class LookCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AppStyle::Colors& colors = AppStyle::colors();
        const bool selected = index.data(CreatorLookGallery::SelectedRole).toBool();
        const QRectF cell = QRectF(option.rect).adjusted(outlineInset, 1, -outlineInset, -1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(cell, 6, 6);
        QColor fill = colors.text;
        fill.setAlphaF(0.035);
        painter->fillPath(shape, fill);
        QColor outline = colors.text;
        if (selected)
            outline = colors.accent;
        else
            outline.setAlphaF(0.12);
        painter->setPen(QPen(outline, selected ? 2 : 1));
        painter->drawPath(shape);

        const QRectF inner = cell.adjusted(margin, margin, -margin, -margin);
        const QRectF preview(inner.left(), inner.top(), inner.width(), CreatorLookGallery::previewHeight);
        painter->fillRect(preview, Qt::black);
        const QImage image = index.data(CreatorLookGallery::PreviewRole).value<QImage>();
        if (!image.isNull()) {
            // Fits the whole image in and centres it, leaving black bars where the shapes differ.
            // A 150 pixel wide cell has a preview area of 136 by 90; a 1920 by 1080 image becomes
            // 136 by 76.5 there, with 6.75 pixels of black above and below.
            const QSizeF size = QSizeF(image.size()).scaled(preview.size(), Qt::KeepAspectRatio);
            const QRectF target(preview.center() - QPointF(size.width() / 2, size.height() / 2), size);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, image);
        } else {
            const int side = 28;
            const QRect symbol(int(preview.center().x()) - side / 2, int(preview.center().y()) - side / 2, side, side);
            SymbolIcons::icon(QStringLiteral("photo"), side, colors.secondaryText).paint(painter, symbol);
        }
        const QFont font = nameFont();
        painter->setFont(font);
        painter->setPen(colors.text);
        const QRectF label(inner.left(), preview.bottom() + gap, inner.width(), QFontMetricsF(font).height());
        const QString name = index.data(Qt::DisplayRole).toString();
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(name, Qt::ElideRight, int(label.width())));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {CreatorLookGallery::minimumCellWidth, cellHeight()};
    }

    // Adds up what paint() stacks vertically: 1 pixel of inset and the margin at both ends, the
    // preview, the gap and the name. That is 2 + 10 + 90 + 4 = 106 plus the font's height, so a
    // change to the layout in paint() has to be made here too.
    static int cellHeight()
    {
        return 2 + 2 * margin + CreatorLookGallery::previewHeight + gap + QFontMetrics(nameFont()).height();
    }
};

// Adaptive columns of at least the minimum width sharing the width; as tall as its rows.
class LookGrid final : public QListView {
public:
    explicit LookGrid(QWidget* parent) : QListView(parent)
    {
        setUpGalleryGrid(*this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Whole columns only, and at least one: 449 pixels give 2, 450 give 3, and 100 still give 1,
    // which also keeps heightForWidth() from dividing by zero.
    static int columns(int width) { return std::max(1, width / CreatorLookGallery::minimumCellWidth); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int count = model() ? model()->rowCount() : 0;
        // Rounds up so that a part-filled last row counts: 10 looks in 3 columns give (10 + 2) / 3
        // = 4 rows. An empty model gives 0 rows.
        const int rows = (count + columns(width) - 1) / columns(width);
        return rows * (LookCellDelegate::cellHeight() + rowSpacing);
    }
    QSize sizeHint() const override
    {
        const int width = 3 * CreatorLookGallery::minimumCellWidth;
        return {width, heightForWidth(width)};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QListView::resizeEvent(event);
        const int width = std::max(CreatorLookGallery::minimumCellWidth, viewport()->width());
        // The columns share the viewport's width: 500 pixels hold 3 columns of 166, and the 2
        // pixels left over stay empty.
        setGridSize(QSize(width / columns(width), LookCellDelegate::cellHeight() + rowSpacing));
        const int wanted = heightForWidth(this->width());
        // Setting the height causes another resize. The check ends that loop once the height fits
        // the width; setFixedHeight() sets the minimum height, so that is the value to compare.
        if (minimumHeight() != wanted)
            setFixedHeight(wanted);
    }
};

} // namespace

// The ten looks in order, which one is the preset, and their previews once the run has them.
class CreatorLookGallery::Model final : public QAbstractListModel {
public:
    // Keeps a reference to the run, not a copy, so the run must outlive any call to data().
    Model(const LookGalleryRun& run, QObject* parent) : QAbstractListModel(parent), m_run(run), m_looks(allCases<VideoLook>()) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_looks.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_looks.size())
            return {};
        const VideoLook look = m_looks[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            return rawValue(look);
        case Qt::ToolTipRole:
            return detail(look);
        case Qt::AccessibleTextRole:
            return QStringLiteral("Apply ") + rawValue(look) + QStringLiteral(" look");
        case SelectedRole:
            return look == m_preset;
        case PreviewRole:
            // A look whose image has not arrived yields a null image, and the delegate then paints
            // the placeholder.
            return m_run.images().value(look);
        default:
            return {};
        }
    }

    VideoLook look(int row) const { return m_looks.value(row); }
    void setPreset(VideoLook preset)
    {
        if (preset == m_preset)
            return;
        m_preset = preset;
        // Two cells change, the one that loses the mark and the one that gains it; naming the
        // whole range covers both without looking up their rows.
        emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
    }
    void imagesChanged() { emit dataChanged(index(0), index(rowCount() - 1), {PreviewRole}); }

private:
    const LookGalleryRun& m_run;
    QList<VideoLook> m_looks;
    VideoLook m_preset = VideoLook::original;
};

// Initialises the run ahead of the model, which refers to it, and ends with showRun() and sync()
// because these write to the widgets built before them.
CreatorLookGallery::CreatorLookGallery(EditorBinding<VideoLookSettings> settings, LookGalleryRun::LoadFrame loadFrame,
                                       QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_run(new LookGalleryRun(std::move(loadFrame), this))
    , m_model(new Model(*m_run, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppStyle::Spacing::small);

    auto* header = new QHBoxLayout;
    header->setSpacing(AppStyle::Spacing::small);
    auto* caption = new QLabel(QStringLiteral("Your frame · looks at full strength"), this);
    AppStyle::setTextStyle(caption, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(caption);
    header->addWidget(caption);
    header->addStretch(1);
    m_refresh = new QToolButton(this);
    m_refresh->setIcon(SymbolIcons::icon(QStringLiteral("arrow.clockwise"), 16));
    m_refresh->setToolTip(QStringLiteral("Refresh previews from the playhead"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh previews from the playhead"));
    m_refresh->setAutoRaise(true);
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_run->refresh(); });
    header->addWidget(m_refresh);
    column->addLayout(header);

    m_progress = new QWidget(this);
    auto* progress = new QHBoxLayout(m_progress);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(AppStyle::Spacing::small);
    auto* busy = new QProgressBar(m_progress);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(48, 6);
    progress->addWidget(busy);
    auto* preparing = new QLabel(QStringLiteral("Preparing frame previews…"), m_progress);
    AppStyle::setTextStyle(preparing, AppStyle::TextStyle::caption);
    progress->addWidget(preparing);
    progress->addStretch(1);
    column->addWidget(m_progress);

    m_failure = new QLabel(this);
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    AppStyle::setTextStyle(m_failure, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(m_failure);
    column->addWidget(m_failure);

    m_grid = new LookGrid(this);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new LookCellDelegate(m_grid));
    // The choice is written through the binding, then read back, so the mark and the description
    // show what the settings hold after the click rather than what was clicked.
    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            LookGalleryRun::choose(m_settings, m_model->look(index.row()));
        sync();
    });
    column->addWidget(m_grid);

    m_detail = new QLabel(this);
    m_detail->setWordWrap(true);
    AppStyle::setTextStyle(m_detail, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(m_detail);
    column->addWidget(m_detail);

    connect(m_run, &LookGalleryRun::changed, this, &CreatorLookGallery::showRun);
    showRun();
    sync();
}

CreatorLookGallery::~CreatorLookGallery() = default;

QAbstractItemModel* CreatorLookGallery::looks() const
{
    return m_model;
}

QRect CreatorLookGallery::cellRect(int row) const
{
    return m_grid->visualRect(m_model->index(row));
}

void CreatorLookGallery::sync()
{
    // One reading serves both, so the marked cell and the description cannot name different looks.
    const VideoLookSettings settings = m_settings.value();
    m_model->setPreset(settings.preset);
    m_detail->setText(detail(settings.preset));
}

void CreatorLookGallery::showRun()
{
    m_refresh->setEnabled(m_run->canRefresh());
    m_progress->setVisible(m_run->loading());
    m_failure->setText(m_run->failure().value_or(QString()));
    m_failure->setVisible(m_run->failure().has_value());
    m_model->imagesChanged();
}

void CreatorLookGallery::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Reached on each show, not just the first, so start() is called again when the gallery is
    // hidden and brought back.
    m_run->start();
}
