/*
 * Shows one attachment as a row and loads its thumbnail with a coroutine. setFile stores the
 * attachment, resolves its location and calls load when the key changed; refresh then decides what
 * is visible from the location, the finished flag and the image. Each load gets its own cancel
 * flag, shared with its coroutine, so a result that comes after a newer load or after the row is
 * gone is dropped. The widgets are built once in the constructor and afterwards only change text,
 * visibility and icon.
 */
#include "planner/ui/ContentPostMediaRow.h"

#include "planner/ui/ContentPostThumbnailCache.h"
#include "planner/ui/PlannerLabels.h"

#include "ui/AppStyle.h"
#include "ui/DisclosureGroup.h"
#include "ui/SymbolIcons.h"

#include "base/DesktopServices.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace {

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's variables would dangle after the first suspension.
QCoro::Task<void> fetch(QPointer<ContentPostMediaRow> row, QUrl location, std::shared_ptr<std::atomic_bool> cancelled,
                        std::function<void(std::optional<QImage>)> store)
{
    // The task is made in a statement of its own: g++ 12 destroys temporaries of a co_await
    // expression twice.
    QCoro::Task<std::optional<QImage>> loading
        = ContentPostThumbnailCache::shared().image(location, [cancelled] { return cancelled->load(); });
    std::optional<QImage> image = co_await std::move(loading);
    // Both checks must follow the wait: the pointer is null once the widget is gone, and the flag
    // is set once a newer load took over. The store callback holds a bare pointer to the row, so
    // it may not run otherwise. An empty result is still passed on, which ends the attempt without
    // an image.
    if (row && !cancelled->load())
        store(std::move(image));
}

} // namespace

// The file name and the title are left out, so changing just those keeps the thumbnail. A missing
// reason and an empty one give the same key.
QString ContentPostMediaRow::loadKey(const ContentAttachment& file)
{
    return file.id.toString(QUuid::WithoutBraces).toUpper() + QString::fromLatin1(file.bookmark.toBase64())
        + file.unavailableReason.value_or(QString());
}

QString ContentPostMediaRow::symbolName(const ContentAttachment& file, bool available)
{
    if (!available)
        return QStringLiteral("exclamationmark.triangle");
    // Only the last extension counts, in lower case: "trip.cut.MOV" is looked up as "mov".
    if (ContentAttachment::videoExtensions().contains(QFileInfo(file.name).suffix().toLower()))
        return QStringLiteral("film");
    return QStringLiteral("photo");
}

ContentPostMediaRow::ContentPostMediaRow(const ContentAttachment& file, const QString& title,
                                         std::shared_ptr<DesktopServices> desktop, QWidget* parent)
    : QWidget(parent)
    , m_file(file)
    , m_desktop(std::move(desktop))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);

    m_tile = new QToolButton(this);
    m_tile->setAutoRaise(true);
    m_tile->setFixedSize(tileSize);
    m_tile->setIconSize(tileSize);
    m_tile->setObjectName(QStringLiteral("mediaTile"));
    m_tile->setStyleSheet(QStringLiteral("QToolButton#mediaTile { border: none; padding: 0; background: transparent; }"));
    row->addWidget(m_tile, 0, Qt::AlignTop);

    // The column has no parent until addLayout hands it to the row's layout further down.
    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    m_title = new LineLimitedLabel(title, 2, this);
    AppStyle::setTextStyle(m_title, AppStyle::TextStyle::callout);
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_title);

    m_missing = new QLabel(this);
    // The text can be the attachment's own reason, so it is shown literally and not read as
    // markup.
    m_missing->setTextFormat(Qt::PlainText);
    m_missing->setWordWrap(true);
    AppStyle::setTextStyle(m_missing, AppStyle::TextStyle::caption);
    AppStyle::setWarning(m_missing);
    column->addWidget(m_missing);

    // Both buttons sit in one widget, so refresh hides or shows them with a single call.
    m_buttons = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_preview = new QPushButton(QStringLiteral("Preview"), m_buttons);
    m_reveal = new QPushButton(QStringLiteral("Show in file manager"), m_buttons);
    for (QPushButton* button : {m_preview, m_reveal}) {
        AppStyle::setTextStyle(button, AppStyle::TextStyle::caption);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addWidget(m_buttons);

    m_unavailable = PlannerLabels::label(thumbnailUnavailable(), AppStyle::TextStyle::caption, true, this);
    m_unavailable->setWordWrap(true);
    column->addWidget(m_unavailable);

    m_details = new DisclosureGroup(QStringLiteral("File details"), this);
    AppStyle::setTextStyle(m_details->header(), AppStyle::TextStyle::caption);
    m_name = PlannerLabels::label(QString(), AppStyle::TextStyle::caption, true, m_details);
    m_name->setWordWrap(true);
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->content()->addWidget(m_name);
    column->addWidget(m_details);
    column->addStretch(1);
    row->addLayout(column, 1);

    // Both open the file with its default application, resolved when pressed.
    const auto open = [this] {
        // Resolves again instead of using m_location, which dates from the last setFile. A file
        // that no longer resolves makes the press do nothing.
        if (const std::optional<QUrl> url = m_file.resolvedURL(); url && m_desktop)
            m_desktop->openUrl(*url);
    };
    connect(m_tile, &QToolButton::clicked, this, open);
    connect(m_preview, &QPushButton::clicked, this, open);
    connect(m_reveal, &QPushButton::clicked, this, [this] {
        if (const std::optional<QUrl> url = m_file.resolvedURL(); url && m_desktop)
            m_desktop->revealFiles({*url});
    });

    // Comes last because it writes to the widgets made above. No cancel flag exists yet, so the
    // first load runs whatever the key is.
    setFile(file, title);
}

ContentPostMediaRow::~ContentPostMediaRow()
{
    // The coroutine shares ownership of the flag and can still read it after the row is destroyed.
    if (m_cancelled)
        m_cancelled->store(true);
}

void ContentPostMediaRow::setFile(const ContentAttachment& file, const QString& title)
{
    m_file = file;
    m_title->setFullText(title);
    m_tile->setAccessibleName(QStringLiteral("Preview ") + title);
    m_name->setText(file.name);
    // Resolved even when the key is unchanged, so the availability shown follows this call.
    m_location = file.resolvedURL();
    const QString key = loadKey(file);
    if (key != m_key || !m_cancelled) {
        m_key = key;
        load();
    }
    refresh();
}

void ContentPostMediaRow::load()
{
    // Stops the running request before its flag is replaced. A new flag is needed: setting the old
    // one back to false would let the old request deliver its image.
    if (m_cancelled)
        m_cancelled->store(true);
    m_thumbnail.reset();
    m_finished = false;
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    // With nothing to load the attempt counts as ended at once, without thumbnailChanged; setFile
    // does the refresh.
    if (!m_location) {
        m_finished = true;
        return;
    }
    // The state is reset before this call because a QCoro task starts running immediately and may
    // deliver before load returns. The returned task is dropped, yet the coroutine runs on.
    fetch(this, *m_location, m_cancelled, [this](std::optional<QImage> image) {
        m_thumbnail = std::move(image);
        m_finished = true;
        refresh();
        emit thumbnailChanged();
    });
}

void ContentPostMediaRow::refresh()
{
    const bool availableNow = available();
    m_missing->setText(m_file.unavailableReason.value_or(missingNotice()));
    m_missing->setVisible(!availableNow);
    m_buttons->setVisible(availableNow);
    m_tile->setEnabled(availableNow);
    // Stays hidden while the thumbnail is loading, and also when the file is missing, as the other
    // notice then covers it.
    m_unavailable->setVisible(availableNow && m_finished && !m_thumbnail);
    paintTile();
}

void ContentPostMediaRow::paintTile()
{
    // The pixmap is made in device pixels but painted in logical ones: at a ratio of 2 it holds
    // 224 by 152 pixels, while the drawing below still works in 112 by 76.
    const qreal ratio = devicePixelRatioF();
    QPixmap tile(tileSize * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(QPointF(0, 0), QSizeF(tileSize));
    QPainterPath shape;
    shape.addRoundedRect(bounds, 6, 6);
    // The clip also rounds the corners of the image; the translucent fill shows where the image
    // leaves the tile uncovered.
    painter.setClipPath(shape);
    painter.fillPath(shape, QColor(0, 0, 0, 64));
    if (m_thumbnail && !m_thumbnail->isNull()) {
        // Fits the whole image and centres it. A 1600 by 900 image is scaled by 0.07 to 112 by 63,
        // leaving 6.5 above and below.
        const QSizeF fitted = QSizeF(m_thumbnail->size()).scaled(bounds.size(), Qt::KeepAspectRatio);
        const QRectF target(QPointF((bounds.width() - fitted.width()) / 2, (bounds.height() - fitted.height()) / 2),
                            fitted);
        painter.drawImage(target, *m_thumbnail);
    } else {
        const int side = 26;
        const QIcon symbol = SymbolIcons::icon(symbolName(m_file, available()), side, AppStyle::colors().secondaryText);
        // The 26-pixel symbol is centred at x = (112 - 26) / 2 = 43 and y = (76 - 26) / 2 = 25.
        symbol.paint(&painter, QRect((tileSize.width() - side) / 2, (tileSize.height() - side) / 2, side, side));
    }
    // Painting ends before the pixmap is shared with the icon.
    painter.end();
    m_tile->setIcon(QIcon(tile));
}
