// The .cube reader and file import of VideoCubeLUT.

#include "VideoCubeLUT.h"

#include "model/VideoEffectError.h"

#include "base/PathText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringTokenizer>
#include <QVarLengthArray>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// One line for each entry of the largest table, 262,144, plus 512 for headers, comments and blank
// lines.
constexpr qsizetype maximumLines = 64 * 64 * 64 + 512;
constexpr qsizetype maximumLineBytes = 1024;

[[noreturn]] void fail(const char* message)
{
    throw VideoEffectError(QString::fromUtf8(message));
}

// Counts from the UTF-16 units without encoding the line again, so the line limit holds in bytes
// as in the file.
qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80)
            bytes += 1;
        else if (unit < 0x800)
            bytes += 2;
        else if (QChar::isSurrogate(unit))
            bytes += 2; // a pair makes one four-byte sequence
        else
            bytes += 3;
    }
    return bytes;
}

// A whole token in the C locale: an optional sign, then a decimal number, "inf" or "nan".
template <typename T>
std::optional<T> parseNumber(QStringView token)
{
    std::string ascii;
    ascii.reserve(size_t(token.size()));
    for (const QChar c : token) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
        ascii.push_back(char(c.unicode()));
    }
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    // from_chars takes a minus but no plus, so a plus is skipped here. The inner test keeps "+-1"
    // from being read as -1.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && (*begin == '+' || *begin == '-'))
            return std::nullopt;
    }
    T value{};
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole token must be used up, so "0.5x" is refused rather than read as 0.5.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<int> parseInteger(QStringView token)
{
    if (token.isEmpty())
        return std::nullopt;
    qsizetype index = 0;
    bool negative = false;
    if (token[0] == u'+' || token[0] == u'-') {
        negative = token[0] == u'-';
        index = 1;
    }
    if (index == token.size())
        return std::nullopt;
    qint64 value = 0;
    for (; index < token.size(); ++index) {
        const char16_t unit = token[index].unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        value = value * 10 + (unit - u'0');
        // Tested after each digit, so value cannot overflow however long the token is, and the int
        // cast below is exact.
        if (value > 1'000'000'000)
            return std::nullopt; // far outside any accepted size
    }
    return int(negative ? -value : value);
}

// start is the index of the open token, or -1 between tokens, so runs of separators give no empty
// tokens. The results are views into text, which must outlive them.
QVarLengthArray<QStringView, 8> tokens(QStringView text)
{
    QVarLengthArray<QStringView, 8> result;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // The loop goes one step past the last character to close a final token; the end test
        // comes first so that text[i] is not read there.
        const bool separator = i == text.size() || text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r';
        if (separator) {
            if (start >= 0)
                result.append(text.mid(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return result;
}

[[noreturn]] void failReading(const QString& fileName, const QString& reason)
{
    throw VideoEffectError(QStringLiteral("“%1” could not be read: %2.").arg(fileName, reason));
}

} // namespace

// Goes through the text line by line, taking headers first and then colour rows, each packed into
// data as one 16-byte entry. Once rows is above 0 no header is accepted. The constructor then
// checks the finished table, including its name.
VideoCubeLUT VideoCubeLUT::parse(const QByteArray& bytes, const QString& name)
{
    const char* const encodingMessage = "The LUT must be a UTF-8 .cube file no larger than 20 MB.";
    if (bytes.isEmpty() || bytes.size() > maximumFileBytes)
        fail(encodingMessage);
    // Stateless makes a sequence cut off at the end of the input an error. ConvertInitialBom keeps
    // a byte order mark in the text, and it is removed below.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        fail(encodingMessage);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CRLF must go first; in the other order each one would become two line ends and count twice
    // toward the line limit.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.count(QLatin1Char('\n')) + 1 > maximumLines)
        fail("The LUT contains too many lines.");

    // Optional, so that an empty quoted title still counts as seen and a second TITLE is refused;
    // the empty text gives way to name at the end.
    std::optional<QString> title;
    int size = 0; // 0 until declared
    bool seenDomainMin = false;
    bool seenDomainMax = false;
    qsizetype rows = 0;
    qsizetype expectedRows = 0;
    QByteArray data;

    for (const QStringView line : QStringTokenizer(text, u'\n')) {
        // Measured before trimming, so comments and surrounding blanks count too.
        if (utf8Length(line) > maximumLineBytes)
            fail("A LUT line is too long.");
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;

        // Titles are handled before comments are cut off, so a # inside the quotes stays part of
        // the title.
        if (trimmed.startsWith(u"TITLE")) {
            if (rows > 0 || title)
                fail("LUT headers must appear once, before color values.");
            const QStringView rest = trimmed.mid(5).trimmed();
            // close is -1 when either quote is missing. There are no escapes: the next quote ends
            // the title.
            const qsizetype close = rest.startsWith(u'"') ? rest.indexOf(u'"', 1) : -1;
            if (close < 0)
                fail("The LUT title must be quoted.");
            title = rest.mid(1, close - 1).toString();
            const QStringView after = rest.mid(close + 1).trimmed();
            if (!after.isEmpty() && !after.startsWith(u'#'))
                fail("Unexpected text after the LUT title.");
            continue;
        }

        const qsizetype hash = trimmed.indexOf(u'#');
        const auto parts = tokens(hash < 0 ? trimmed : trimmed.left(hash));
        if (parts.isEmpty())
            continue;
        const QStringView keyword = parts[0];

        if (keyword == u"LUT_3D_SIZE") {
            const std::optional<int> declared = parts.size() == 2 ? parseInteger(parts[1]) : std::nullopt;
            if (rows > 0 || size != 0 || !declared || *declared < 2 || *declared > maximumDimension)
                fail("Use a 3D LUT with a size from 2 to 64.");
            size = *declared;
            // Size 33 expects 35,937 rows, for which 574,992 bytes are reserved at once.
            expectedRows = qsizetype(size) * size * size;
            data.reserve(expectedRows * 16);
        } else if (keyword == u"DOMAIN_MIN" || keyword == u"DOMAIN_MAX") {
            const bool isMin = keyword == u"DOMAIN_MIN";
            // A reference, so the assignment below marks the flag of this header; the two may come
            // in either order.
            bool& seen = isMin ? seenDomainMin : seenDomainMax;
            if (rows > 0 || seen || parts.size() != 4)
                fail("Invalid LUT domain header.");
            seen = true;
            const double required = isMin ? 0 : 1;
            for (qsizetype i = 1; i < 4; ++i) {
                // Compared as numbers, so "0.0" passes for 0. With only 0 and 1 accepted, the
                // domain need not be stored.
                const std::optional<double> value = parseNumber<double>(parts[i]);
                if (!value || *value != required)
                    fail("This LUT uses a custom input domain. Use a normalized 0–1 3D .cube LUT.");
            }
        } else {
            // Whatever is not a known keyword must be a colour row, so LUT_1D_SIZE 32 stops the
            // import here, as does a row before the size.
            if (parts.size() != 3 || size == 0)
                fail("Only a 3D .cube LUT is supported; 1D LUTs, shapers and extra directives cannot be imported.");
            if (rows == expectedRows)
                fail("The LUT has more color rows than its declared size.");
            float entry[4] = {0, 0, 0, 1};
            for (qsizetype i = 0; i < 3; ++i) {
                const std::optional<float> value = parseNumber<float>(parts[i]);
                // parseNumber accepts "nan", and a comparison with NaN is false, so the limit of
                // 16 alone would let it in.
                if (!value || !std::isfinite(*value) || std::abs(*value) > 16)
                    fail("The LUT contains an invalid or out-of-range color value.");
                entry[i] = *value;
            }
            char bytesOut[16];
            for (int i = 0; i < 4; ++i)
                qToLittleEndian<float>(entry[i], bytesOut + i * 4);
            data.append(bytesOut, 16);
            ++rows;
        }
    }

    // Surplus rows were refused in the loop, which leaves a missing size or a shortfall.
    if (size == 0 || rows < expectedRows)
        fail("The LUT is incomplete: its color row count does not match its size.");
    const QString tableName = title && !title->isEmpty() ? *title : name;
    return VideoCubeLUT(tableName, size, std::move(data));
}

VideoCubeLUT VideoCubeLUT::importFile(const QUrl& url)
{
    // A URL that is not local leaves path empty and fails the test below.
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    const QString fileName = PathText::lastComponent(path);
    if (path.isEmpty() || PathText::extension(fileName).toLower() != QLatin1String("cube"))
        fail("Choose a local .cube LUT file.");

    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists())
        failReading(fileName, QStringLiteral("the file does not exist"));
    if (!info.isFile() || info.size() < 1 || info.size() > maximumFileBytes)
        fail("Choose a .cube file no larger than 20 MB.");

    if (!file.open(QIODevice::ReadOnly))
        failReading(fileName, file.errorString());
    QByteArray bytes;
    // One byte over the maximum: if the file grows after the size test, parse() sees too many
    // bytes and refuses it instead of working on a cut-off text.
    const qint64 limit = maximumFileBytes + 1;
    while (bytes.size() < limit) {
        const QByteArray chunk = file.read(limit - bytes.size());
        // An empty chunk means the end or a failure; the file's error state tells which.
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                failReading(fileName, file.errorString());
            break;
        }
        bytes += chunk;
    }
    file.close();

    return parse(bytes, PathText::stem(fileName));
}
