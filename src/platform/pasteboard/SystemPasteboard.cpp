/*
 * Exchanges data of one type with the clipboard; a write leaves only that type on it.
 */
#include "SystemPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

std::optional<QByteArray> SystemPasteboard::data(const QString& type) const
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Checked first because data() returns an empty array for a missing format, which would look
    // like a format without bytes.
    if (!mime || !mime->hasFormat(type))
        return std::nullopt;
    return mime->data(type);
}

void SystemPasteboard::replaceContents(const QString& type, const QByteArray& data)
{
    auto* mime = new QMimeData;
    mime->setData(type, data);
    // The clipboard takes the object and drops whatever it held before.
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}
