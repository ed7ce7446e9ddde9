#include "planner/ui/ContentPostMediaRow.h"

#include "planner/ui/ContentPostThumbnailCache.h"

#include "app/ui/AppStyle.h"
#include "app/ui/SymbolIcons.h"

#include "base/DesktopServices.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

ContentPostMediaRow::ContentPostMediaRow(const ContentAttachment& file, const QString& title,
                                         std::shared_ptr<DesktopServices> desktop, QWidget* parent)
    : QWidget(parent)
    , m_desktop(std::move(desktop))
{
    const std::optional<QUrl> location = file.resolvedURL();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    m_thumbnail = new QLabel(this);
    m_thumbnail->setFixedSize(thumbnailSize, thumbnailSize);
    m_thumbnail->setAlignment(Qt::AlignCenter);
    m_thumbnail->setPixmap(SymbolIcons::icon(QStringLiteral("photo"), 24, AppStyle::colors().secondaryText)
                               .pixmap(24, 24));
    m_thumbnail->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 6px;").arg(AppStyle::colors().alternateBackground.name()));
    row->addWidget(m_thumbnail);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    AppStyle::setTextStyle(m_title, AppStyle::TextStyle::headline);
    column->addWidget(m_title);
    m_missing = new QLabel(missingNotice(), this);
    m_missing->setTextFormat(Qt::PlainText);
    m_missing->setWordWrap(true);
    AppStyle::setTextStyle(m_missing, AppStyle::TextStyle::caption);
    m_missing->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().warning.name()));
    m_missing->setVisible(!location);
    column->addWidget(m_missing);
    column->addStretch(1);
    row->addLayout(column, 1);

    m_preview = new QPushButton(QStringLiteral("Preview"), this);
    m_reveal = new QPushButton(QStringLiteral("Show in file manager"), this);
    for (QPushButton* button : {m_preview, m_reveal}) {
        button->setEnabled(location.has_value());
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    connect(m_preview, &QPushButton::clicked, this, [this, file] {
        if (const auto url = file.resolvedURL(); url && m_desktop)
            m_desktop->openUrl(*url);
    });
    connect(m_reveal, &QPushButton::clicked, this, [this, file] {
        if (const auto url = file.resolvedURL(); url && m_desktop)
            m_desktop->revealFiles({*url});
    });

    if (location)
        loadThumbnail(*location);
    else
        m_loaded = true;
}

void ContentPostMediaRow::loadThumbnail(const QUrl& location)
{
    auto* watcher = new QFutureWatcher<std::optional<QImage>>(this);
    connect(watcher, &QFutureWatcher<std::optional<QImage>>::finished, this, [this, watcher] {
        const std::optional<QImage> image = watcher->result();
        watcher->deleteLater();
        m_loaded = true;
        if (!image || image->isNull())
            return;
        const qreal ratio = devicePixelRatioF();
        QPixmap pixmap = QPixmap::fromImage(image->scaled(QSize(thumbnailSize, thumbnailSize) * ratio,
                                                          Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        m_thumbnail->setPixmap(pixmap);
    });
    watcher->setFuture(QtConcurrent::run([location] { return ContentPostThumbnailCache::shared().image(location); }));
}
