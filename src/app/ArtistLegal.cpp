/*
 * Loads a terms file, digests its exact bytes and keeps one acceptance record per account in the
 * user defaults. accept writes version, digest and time; accepted compares the first two with the
 * given terms and leaves the time alone. The overloads without terms use the shipped file, which
 * is loaded once.
 */
#include "ArtistLegal.h"

#include "base/AppPaths.h"
#include "base/Hashing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <mutex>

namespace ArtistLegal {

namespace {

// A JSON error becomes an absent document, which accept and accepted both treat as terms that
// cannot be accepted.
std::optional<DesktopLegalDocument> decode(const QByteArray& bytes)
{
    try {
        const Json json = StoredJson::parse(bytes);
        const JsonPath root;
        return DesktopLegalDocument::fromJson(JsonReader(json, root));
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

bool holdsString(const QVariantMap& record, const QString& key, const QString& expected)
{
    // The type is checked because toString also converts other types: a stored number 1 would
    // otherwise match the text "1".
    const QVariant value = record.value(key);
    return value.typeId() == QMetaType::QString && value.toString() == expected;
}

} // namespace

Terms load(const QString& path)
{
    Terms terms;
    if (!QFileInfo(path).isFile())
        return terms;
    terms.resource = QUrl::fromLocalFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return terms;
    terms.data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        // After a read error the bytes may be only the start of the file, so they are dropped
        // before anything is decoded or digested.
        terms.data.reset();
        return terms;
    }
    terms.document = decode(*terms.data);
    // Computed even when decoding failed, so a digest alone does not mean there is a document.
    terms.digest = Hashing::sha256Hex(*terms.data);
    return terms;
}

QString resourcePath()
{
    return QDir(AppPaths::resources()).filePath(QStringLiteral("Legal/desktop-legal.json"));
}

const Terms& shipped()
{
    static std::once_flag once;
    static Terms terms;
    // Threads that arrive during the first load wait for it; afterwards nothing changes the terms,
    // so the returned reference can be read without a lock.
    std::call_once(once, [] { terms = load(resourcePath()); });
    return terms;
}

const std::optional<QUrl>& resource()
{
    return shipped().resource;
}

const std::optional<QByteArray>& data()
{
    return shipped().data;
}

const std::optional<DesktopLegalDocument>& document()
{
    return shipped().document;
}

const QString& digest()
{
    return shipped().digest;
}

QString recordKey(const QUuid& user)
{
    return QStringLiteral("desktop.legal.") + StoredJson::uuidText(user);
}

bool accepted(const Terms& terms, const std::optional<QUuid>& user, const UserDefaults& defaults)
{
    if (!user || !terms.document || terms.digest.isEmpty())
        return false;
    const QVariant stored = defaults.value(recordKey(*user));
    if (stored.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap record = stored.toMap();
    return holdsString(record, QStringLiteral("version"), terms.document->version)
        && holdsString(record, QStringLiteral("sha256"), terms.digest);
}

bool accepted(const std::optional<QUuid>& user, const UserDefaults& defaults)
{
    return accepted(shipped(), user, defaults);
}

void accept(const Terms& terms, const QUuid& user, UserDefaults& defaults, const Clock& clock)
{
    if (!terms.document || terms.digest.isEmpty())
        return;
    const QVariantMap record{
        {QStringLiteral("version"), terms.document->version},
        {QStringLiteral("sha256"), terms.digest},
        {QStringLiteral("acceptedAt"), clock.now().toUTC().toString(Qt::ISODate)},
    };
    // The key holds no version, so accepting new terms replaces the account's earlier record.
    defaults.setValue(recordKey(user), record);
}

void accept(const QUuid& user, UserDefaults& defaults)
{
    accept(shipped(), user, defaults);
}

QUrl websitePage(const QUrl& website, const char* path)
{
    QUrl page = website;
    page.setPath(QString::fromLatin1(path));
    return page;
}

} // namespace ArtistLegal
