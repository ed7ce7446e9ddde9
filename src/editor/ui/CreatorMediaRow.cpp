/*
 * Builds a row for one media file and looks up the file's size on a worker thread. Both the
 * constructor and setSource() fill the labels through showSource() and then start check(), which
 * hands the path to the thread pool. The answer comes back on the GUI thread through a future
 * watcher and ends in showResult(). A generation counter ties each answer to the check that asked
 * for it, so only the latest one reaches the labels.
 */
#include "editor/ui/CreatorMediaRow.h"

#include "ui/AppStyle.h"

#include "base/DesktopServices.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QLabel* captionLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Plain text keeps a file name or path with angle brackets from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(label);
    return label;
}

} // namespace

QString CreatorMediaRow::sizeText(qint64 bytes)
{
    // SI units count in thousands: 1500000 bytes become 1.5 MB with an English locale.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

CreatorMediaRow::CreatorMediaRow(const VideoMediaReference& source, std::function<void()> relink,
                                 std::shared_ptr<DesktopServices> desktop, QWidget* parent)
    : QWidget(parent), m_relinkAction(std::move(relink)), m_desktop(std::move(desktop))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(5);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_name = new QLabel(this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    AppStyle::setTextStyle(m_name, AppStyle::TextStyle::headline);
    header->addWidget(m_name, 1);
    m_relink = new QPushButton(QStringLiteral("Relink\u2026"), this);
    m_reveal = new QPushButton(QStringLiteral("Reveal"), this);
    header->addWidget(m_relink, 0, Qt::AlignVCenter);
    header->addWidget(m_reveal, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_storage = captionLabel(this);
    m_details = captionLabel(this);
    m_path = captionLabel(this);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_storage);
    column->addWidget(m_details);
    column->addWidget(m_path);

    connect(m_relink, &QPushButton::clicked, this, [this] {
        if (m_relinkAction)
            m_relinkAction();
    });
    connect(m_reveal, &QPushButton::clicked, this, [this] {
        if (m_desktop)
            m_desktop->revealFiles({QUrl::fromLocalFile(m_source.path)});
    });
    // The order matters, since check() reads the path that showSource() stores.
    showSource(source);
    check();
}

void CreatorMediaRow::setSource(const VideoMediaReference& source)
{
    // Compared before showSource() overwrites the stored source; afterwards the paths would always
    // be equal and no new check would start.
    const bool newPath = source.path != m_source.path;
    showSource(source);
    if (newPath)
        check();
}

void CreatorMediaRow::showSource(const VideoMediaReference& source)
{
    m_source = source;
    m_name->setText(source.name());
    m_storage->setText(source.managedCopyFolder ? QStringLiteral("App-managed local copy")
                                                : QStringLiteral("Referenced in place"));
    m_path->setText(source.path);
}

void CreatorMediaRow::check()
{
    // If path A starts check 1 and path B then starts check 2, a late answer for A carries 1,
    // differs from m_generation and is dropped.
    const int generation = ++m_generation;
    m_checked = false;
    m_missing = false;
    m_details->setText(checking());
    showMissing(false);
    m_reveal->setEnabled(true);
    // As a child of the row, the watcher goes away with it, so a check still running then reports
    // to nobody.
    auto* watcher = new QFutureWatcher<std::optional<qint64>>(this);
    connect(watcher, &QFutureWatcher<std::optional<qint64>>::finished, this, [this, watcher, generation] {
        const std::optional<qint64> size = watcher->result();
        watcher->deleteLater();
        if (generation == m_generation)
            showResult(size);
    });
    // The worker gets its own copy of the path and touches no member or widget. The finished
    // signal is connected before this call so that even an immediate answer is noticed.
    watcher->setFuture(QtConcurrent::run([path = m_source.path]() -> std::optional<qint64> {
        const QFileInfo info(path);
        // A folder or an empty path counts as missing. An empty file does not: it yields a size of
        // 0, which is still a value.
        if (path.isEmpty() || !info.isFile())
            return std::nullopt;
        return info.size();
    }));
}

void CreatorMediaRow::showResult(const std::optional<qint64>& size)
{
    m_checked = true;
    m_missing = !size;
    m_details->setText(size ? sizeText(*size) : missingText());
    showMissing(m_missing);
    m_reveal->setEnabled(!m_missing);
}

void CreatorMediaRow::showMissing(bool missing)
{
    const QColor& colour = missing ? AppStyle::colors().orange : AppStyle::colors().secondaryText;
    m_details->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

void CreatorMediaRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = AppStyle::colors().text;
    fill.setAlphaF(0.04f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), AppStyle::Spacing::cornerRadius, AppStyle::Spacing::cornerRadius);
}
