/*
 * Reads and writes saved JSON strictly, reporting bad data as a JsonError whose message names the
 * place. A JsonPath is a chain of nodes linked to their parents, and it is turned into text when a
 * message needs it. Readers check the shape of an object before its fields are looked up, and the
 * fail functions all throw, so code after a call to one is not reached.
 */
#include "StoredJson.h"

#include "AtomicFile.h"

#include <QRegularExpression>

QString JsonPath::text() const
{
    QList<const JsonPath*> nodes;
    // The chain runs from the innermost node outwards, so prepending puts the root first.
    for (const JsonPath* node = this; node; node = node->m_parent)
        nodes.prepend(node);
    QString out;
    for (const JsonPath* node : nodes) {
        // An index attaches without a dot and a key with one, as in "clips[2].name". A node with
        // neither adds nothing, so a bare root gives empty text.
        if (node->m_index >= 0) {
            out += QStringLiteral("[%1]").arg(node->m_index);
        } else if (node->m_key || node->m_qkey) {
            if (!out.isEmpty())
                out += QLatin1Char('.');
            out += node->m_key ? QString::fromUtf8(node->m_key) : *node->m_qkey;
        }
    }
    return out;
}

JsonReader::JsonReader(const Json& value, const JsonPath& path) : m_value(value), m_path(path)
{
    if (!value.is_object())
        StoredJson::failType(path, "an object");
    if (path.depth() > StoredJson::maximumDepth)
        StoredJson::failValue(path, QStringLiteral("is nested too deeply"));
}

const Json* JsonReader::find(const char* key) const
{
    const auto it = m_value.find(key);
    // An explicit null is treated like an absent key, so callers have one case to handle.
    if (it == m_value.end() || it->is_null())
        return nullptr;
    return &*it;
}

namespace StoredJson {

namespace {

QString describe(const JsonPath& path)
{
    const QString text = path.text();
    return text.isEmpty() ? QStringLiteral("the document") : QStringLiteral("“%1”").arg(text);
}

} // namespace

void failType(const JsonPath& path, const char* expected)
{
    // Both arguments go into one arg() call, so a "%2" inside a key from the data is not taken for
    // a placeholder.
    throw JsonError(QStringLiteral("The saved data could not be read: %1 should be %2.")
                        .arg(describe(path), QString::fromUtf8(expected)));
}

void failMissing(const JsonPath& path)
{
    throw JsonError(QStringLiteral("The saved data could not be read: %1 is missing.").arg(describe(path)));
}

void failValue(const JsonPath& path, const QString& detail)
{
    throw JsonError(QStringLiteral("The saved data could not be read: %1 %2.").arg(describe(path), detail));
}

void failNotFinite()
{
    throw JsonError(QStringLiteral("This could not be saved because one of its numbers is not finite."));
}

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parseUuid(const QString& text)
{
    // The pattern comes first because QUuid::fromString also accepts other spellings, such as
    // braces, and answers unreadable text with a null UUID instead of an error.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

// Accepts only the exact text that encoding the bytes would give. "QR==" carries the same byte as
// "QQ==" but does not encode back to itself, so it is refused. Empty text gives empty bytes, not
// nothing.
std::optional<QByteArray> decodeBase64Strict(const QString& text)
{
    const QByteArray ascii = text.toLatin1();
    // toLatin1 replaces characters it cannot hold, so converting back and comparing exposes them.
    if (ascii.size() % 4 != 0 || QString::fromLatin1(ascii) != text)
        return std::nullopt;
    auto result = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    // Canonical form only: no stray bits after the last byte.
    if (result.decoded.toBase64() != ascii)
        return std::nullopt;
    return result.decoded;
}

static constexpr qint64 referenceDateMSecsSinceEpoch = 978307200000LL; // 2001-01-01 00:00 UTC

double secondsSinceReferenceDate(const QDateTime& date)
{
    // Dates before the reference give negative seconds; the fraction keeps milliseconds.
    return double(date.toMSecsSinceEpoch() - referenceDateMSecsSinceEpoch) / 1000.0;
}

QDateTime dateFromReferenceSeconds(double seconds)
{
    // Rounds to the nearest millisecond, since truncating would lose one whenever the product
    // lands just below a whole number.
    return QDateTime::fromMSecsSinceEpoch(referenceDateMSecsSinceEpoch + qint64(std::llround(seconds * 1000.0)),
                                          Qt::UTC);
}

QString readString(const Json& value, const JsonPath& path)
{
    if (!value.is_string())
        failType(path, "text");
    return QString::fromStdString(value.get_ref<const std::string&>());
}

Json parse(const QByteArray& bytes)
{
    try {
        return Json::parse(bytes.cbegin(), bytes.cend());
    } catch (const Json::exception&) {
        // The library's exception is replaced so that callers see the same error type as for wrong
        // content.
        throw JsonError(QStringLiteral("The saved data could not be read because it is not valid JSON."));
    }
}

QByteArray serialize(const Json& value, int indent)
{
    try {
        // A negative indent gives compact text on one line. The strict handler throws on invalid
        // UTF-8 rather than replacing or dropping bytes.
        const std::string text = value.dump(indent < 0 ? -1 : indent, ' ', false, Json::error_handler_t::strict);
        return QByteArray::fromStdString(text);
    } catch (const Json::exception&) {
        throw JsonError(QStringLiteral("This could not be saved because it holds text that is not valid."));
    }
}

void writeFile(const QString& path, const Json& value, int indent)
{
    // Serializing finishes before the write is called, so a value that cannot be serialized throws
    // without touching the file.
    AtomicFile::write(path, serialize(value, indent));
}

} // namespace StoredJson
