/*
 * Sets up a Qt file dialog from one request, in one of two filtering modes. Without extra
 * extensions, name filters choose what is listed. With them, a proxy model greys out refused files
 * and accept() checks the selection again before the dialog may close. Both steps use the same
 * m_filter, and its presence tells accept() which mode is on. The message and the storage summary
 * are appended as new rows to the dialog's own grid.
 */
#include "MediaImportFilePanel.h"

#include "import/MediaImportStorageChoice.h"

#include "ui/SymbolIcons.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace {

// Disables the files that the filter refuses; folders stay enabled so that they can be opened.
class RefusedFilesDisabled final : public QSortFilterProxyModel {
public:
    // The filter is borrowed, not copied, so it has to stay where it is for as long as flags() can
    // be called.
    RefusedFilesDisabled(const MediaImportPanelFilter& filter, QObject* parent)
        : QSortFilterProxyModel(parent), m_filter(filter)
    {
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || !index.isValid())
            return flags;
        // The view's index belongs to the proxy, while filePath() understands only indexes of the
        // file system model, hence the mapping.
        const QString path = files->filePath(mapToSource(index));
        // Clearing both flags leaves the file listed but greyed out and impossible to pick.
        if (!m_filter.shouldEnable(path))
            flags &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return flags;
    }

private:
    const MediaImportPanelFilter& m_filter;
};

QLabel* wrappingLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

MediaImportFilePanel::MediaImportFilePanel(const MediaImportPanelRequest& request, QWidget* parent)
    : QFileDialog(parent)
{
    // Has to come first: the proxy model and the grid layout used below exist only in Qt's own
    // dialog, not in a native one.
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(request.title);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::Accept, QStringLiteral("Import"));
    setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    setOption(QFileDialog::ReadOnly); // no folder creation

    if (!request.extraExtensions.isEmpty()) {
        // The filter is created before the proxy, which takes a reference to it. No name filters
        // are set in this mode, since they would hide files that should be listed as disabled.
        m_filter.emplace(request.types, request.extraExtensions);
        setProxyModel(new RefusedFilesDisabled(*m_filter, this));
    } else {
        setNameFilters(MediaContentTypes::nameFilters(request.types));
    }

    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (request.fromAirDrop) {
        setDirectoryUrl(MediaImportPanel::downloadsDirectory());
        m_message = wrappingLabel(
            QStringLiteral("Choose the files you received from your phone. Wait until the transfer finishes."),
            this);
        // Row numbers start at 0, so rowCount() is the first free row. In a grid of four rows this
        // message lands in row 4, and the accessory below, reading the count again, in row 5.
        if (grid)
            grid->addWidget(m_message, grid->rowCount(), 0, 1, grid->columnCount());
    }

    auto* accessory = new QWidget(this);
    accessory->setFixedSize(500, 78);
    auto* stack = new QVBoxLayout(accessory);
    stack->setContentsMargins(0, 8, 0, 8);
    stack->setSpacing(5);
    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(6);
    auto* icon = new QLabel(accessory);
    icon->setPixmap(SymbolIcons::icon(QStringLiteral("internaldrive"), 16, palette().color(QPalette::WindowText)).pixmap(16, 16));
    icon->setAlignment(Qt::AlignTop);
    m_summary = wrappingLabel(request.storageSummary, accessory);
    summaryRow->addWidget(icon);
    summaryRow->addWidget(m_summary, 1);
    stack->addLayout(summaryRow);
    m_reminder = wrappingLabel(
        QStringLiteral("Originals are preserved. Import settings provide defaults for future imports."), accessory);
    QFont small = m_reminder->font();
    // A 10 point font becomes 8.5 points.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_reminder->setFont(small);
    m_reminder->setForegroundRole(QPalette::PlaceholderText);
    stack->addWidget(m_reminder);
    stack->addStretch(1);
    if (grid)
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
}

// Returning without calling the base class is what keeps the dialog open. The check is needed
// although refused files are disabled, because a name can also be typed. The first refused file
// ends the loop, so one message appears per attempt.
void MediaImportFilePanel::accept()
{
    if (m_filter) {
        for (const QString& path : selectedFiles()) {
            // Folders are not validated; the base class deals with them, entering a folder when
            // files are wanted.
            if (QFileInfo(path).isDir())
                continue;
            try {
                m_filter->validate(path);
            } catch (const MediaImportRefusal& refusal) {
                m_refusal = refusal.message();
                auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), m_refusal, QMessageBox::Ok, this);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setWindowModality(Qt::WindowModal);
                // open() returns at once, so accept() ends while the box is still showing. Being
                // window-modal it blocks the panel until dismissed, and then it deletes itself.
                box->open();
                return;
            }
        }
    }
    QFileDialog::accept();
}
