/*
 * Decodes the service's song list from JSON and builds local file names from song titles. Decoding
 * goes from the page to its songs to their fields, and the first fault throws, so no partial page
 * comes back. Naming cleans the title, puts in a default when nothing is left, then cuts it to
 * size before adding the ending.
 */
#include "ArtistSong.h"

#include "session/ArtistServiceError.h"
#include "session/ArtistText.h"

#include <nlohmann/json.hpp>

#include <unicode/uchar.h>

namespace {

constexpr int baseCharacters = 80;
constexpr qsizetype nameBytes = 255;

bool separates(char32_t character)
{
    if (character == U'/' || character == U'\\' || character == U':')
        return true;
    const int8_t category = u_charType(UChar32(character));
    return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR;
}

bool trimmed(char32_t character)
{
    return character == U'.' || u_isUWhiteSpace(UChar32(character));
}

// The title with each separator replaced by "-", then trimmed.
QString cleanTitle(const QString& title)
{
    QList<char32_t> characters;
    for (const char32_t character : title.toUcs4())
        characters.append(separates(character) ? U'-' : character);
    // Trimming follows the replacement: "../A:B. " first becomes "..-A-B. " and then "-A-B". A
    // title of only dots and spaces ends up empty.
    qsizetype start = 0;
    qsizetype end = characters.size();
    while (start < end && trimmed(characters[start]))
        ++start;
    while (end > start && trimmed(characters[end - 1]))
        --end;
    return QString::fromUcs4(characters.constData() + start, end - start);
}

QString requiredString(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        throw ArtistServiceError::cannotDecodeContent();
    return QString::fromStdString(found->get<std::string>());
}

ArtistSong decodeSong(const nlohmann::json& value)
{
    if (!value.is_object())
        throw ArtistServiceError::cannotDecodeContent();
    ArtistSong song;
    const auto id = ArtistText::uuid(requiredString(value, "id"));
    if (!id)
        throw ArtistServiceError::cannotDecodeContent();
    song.id = *id;
    song.title = requiredString(value, "title");
    // A missing or null name leaves artist_name unset, while a number, for example, fails the
    // page.
    if (const auto artist = value.find("artist_name"); artist != value.end() && !artist->is_null()) {
        if (!artist->is_string())
            throw ArtistServiceError::cannotDecodeContent();
        song.artist_name = QString::fromStdString(artist->get<std::string>());
    }
    return song;
}

} // namespace

QString ArtistSong::localFilename(const QString& extension, const std::optional<QString>& suffix) const
{
    const QString ending = QLatin1Char('-') + suffix.value_or(newSuffix()) + QLatin1Char('.') + extension;
    QString base = cleanTitle(title);
    if (base.isEmpty())
        base = QStringLiteral("Song");
    base = ArtistText::firstCharacters(base, baseCharacters);
    // The character limit alone is not enough, since 80 four-byte characters take 320 bytes. With
    // the ending "-1A2B3C4D.mp3" of 13 bytes, the base may take 255 - 13 = 242.
    base = ArtistText::firstBytes(base, nameBytes - ending.toUtf8().size());
    return base + ending;
}

QString ArtistSong::newSuffix()
{
    // Without braces the text opens with a group of eight hexadecimal digits, so the cut takes in
    // no hyphen.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(8);
}

ArtistSongsPage ArtistSongsPage::decode(const QByteArray& body)
{
    // With exceptions off, malformed JSON yields a discarded value, which is not an object and so
    // fails the next check.
    const nlohmann::json document = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!document.is_object())
        throw ArtistServiceError::cannotDecodeContent();
    const auto songs = document.find("songs");
    const auto hasMore = document.find("hasMore");
    if (songs == document.end() || !songs->is_array() || hasMore == document.end() || !hasMore->is_boolean())
        throw ArtistServiceError::cannotDecodeContent();
    ArtistSongsPage page;
    page.hasMore = hasMore->get<bool>();
    for (const auto& song : *songs)
        page.songs.append(decodeSong(song));
    return page;
}
