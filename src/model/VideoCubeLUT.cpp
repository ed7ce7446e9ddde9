/*
 * Guards the making of a colour table: the private constructor checks name, dimension, length and
 * every float, and both the JSON reader and the .cube parser end in it. The reader runs the cheap
 * checks first, so a bad name or size is refused before the table's text is decoded.
 */
#include "VideoCubeLUT.h"

#include "model/VideoEffectError.h"

#include <QTextBoundaryFinder>
#include <QtEndian>

#include <cmath>

namespace {

constexpr int maximumNameCharacters = 240;

[[noreturn]] void failInvalid()
{
    throw VideoEffectError(QStringLiteral("The saved LUT is invalid. Import the original .cube file again."));
}

bool hasControlOrFormatCharacter(const QString& text)
{
    // Works on whole code points: a character above U+FFFF is two surrogates in a QString, and
    // each half would report the surrogate category instead.
    for (const char32_t scalar : text.toUcs4()) {
        const QChar::Category category = QChar::category(scalar);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

// At most `limit` user-perceived characters.
bool fitsCharacters(const QString& text, int limit)
{
    // Each character takes at least one UTF-16 unit, so a text this short must fit and needs no
    // boundary search.
    if (text.size() <= limit)
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) {
        if (++count > limit)
            return false;
    }
    return true;
}

bool validName(const QString& name)
{
    return !name.isEmpty() && fitsCharacters(name, maximumNameCharacters) && !hasControlOrFormatCharacter(name);
}

bool validDimension(qint64 dimension)
{
    return dimension >= 2 && dimension <= VideoCubeLUT::maximumDimension;
}

qsizetype byteCount(qint64 dimension)
{
    // Four floats of 4 bytes per entry: dimension 2 gives 128 bytes, 64 gives 4,194,304. Callers
    // check the dimension first, which keeps the product from overflowing.
    return qsizetype(dimension) * dimension * dimension * 16;
}

} // namespace

VideoCubeLUT::VideoCubeLUT(QString name, int dimension, QByteArray cubeData)
    : m_name(std::move(name)), m_dimension(dimension), m_cubeData(std::move(cubeData))
{
    if (!validName(m_name) || !validDimension(m_dimension) || m_cubeData.size() != byteCount(m_dimension))
        failInvalid();
    const char* bytes = m_cubeData.constData();
    const qsizetype floats = m_cubeData.size() / 4;
    for (qsizetype i = 0; i < floats; ++i) {
        const float value = qFromLittleEndian<float>(bytes + i * 4);
        // Every fourth float is alpha. Colours may leave 0 to 1, as far as 16 either way.
        const bool alpha = i % 4 == 3;
        if (!std::isfinite(value) || std::abs(value) > 16 || (alpha && value != 1.0f))
            throw VideoEffectError(QStringLiteral("The saved LUT contains invalid color values."));
    }
}

VideoCubeLUT VideoCubeLUT::fromJson(const JsonReader& reader)
{
    const QString name = reader.read<QString>("name");
    // Kept at 64 bits until the range check, so a huge number cannot wrap into an accepted size in
    // the int cast.
    const qint64 dimension = reader.read<qint64>("dimension");
    if (!reader.contains("cubeData"))
        StoredJson::failMissing(JsonPath(&reader.path(), "cubeData"));
    if (!validName(name) || !validDimension(dimension))
        failInvalid();
    // The text's length follows from the dimension; a wrong length fails before any decoding.
    const Json& encoded = *reader.find("cubeData");
    // Padded base64 uses 4 characters for each 3 bytes begun: dimension 2 gives (128 + 2) / 3 * 4
    // = 172.
    const qsizetype expectedText = (byteCount(dimension) + 2) / 3 * 4;
    if (encoded.is_string() && qsizetype(encoded.get_ref<const std::string&>().size()) != expectedText)
        failInvalid();
    return VideoCubeLUT(name, int(dimension), reader.read<QByteArray>("cubeData"));
}

Json VideoCubeLUT::toJson() const
{
    JsonWriter writer;
    writer.put("name", m_name).put("dimension", m_dimension).put("cubeData", m_cubeData);
    return writer.take();
}
