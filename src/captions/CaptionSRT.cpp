#include "captions/CaptionSRT.h"

#include "model/VideoEditorError.h"

#include "base/Numeric.h"
#include "base/TextGraphemes.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace CaptionSRT {

namespace {

constexpr qsizetype maximumCues = 1000;
constexpr qsizetype maximumCharacters = 2000;

[[noreturn]] void fail(const QString& sentence)
{
    throw VideoEditorError(sentence);
}

const QString sizeSentence = QStringLiteral("Choose a UTF-8 SRT file smaller than 2 MB.");

[[noreturn]] void failTiming(qsizetype lineNumber)
{
    fail(QStringLiteral("Invalid caption timing near line %1. Use HH:MM:SS,mmm --> HH:MM:SS,mmm.").arg(lineNumber));
}

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmedSpacesAndTabs(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isSpaceOrTab(text[first]))
        ++first;
    while (last > first && isSpaceOrTab(text[last - 1]))
        --last;
    return text.sliced(first, last - first);
}

bool isBlank(QStringView line)
{
    return trimmedSpacesAndTabs(line).isEmpty();
}

// An optional sign and decimal digits within the 64-bit range.
bool isCueNumber(QStringView line)
{
    const QStringView text = trimmedSpacesAndTabs(line);
    const qsizetype digits = !text.isEmpty() && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (text.size() == digits)
        return false;
    for (qsizetype i = digits; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    bool ok = false;
    static_cast<void>(text.toLongLong(&ok, 10));
    return ok;
}

// A number that fills the whole field: toDouble would also accept white space around it.
std::optional<double> wholeNumber(QStringView field)
{
    if (field.isEmpty() || field.front().isSpace() || field.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double value = field.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// "HH:MM:SS,mmm", also with a full stop and with fewer digits, in seconds.
std::optional<double> time(QStringView text)
{
    const QString field = trimmedSpacesAndTabs(text).toString().replace(u',', u'.');
    const QList<QStringView> parts = QStringView(field).split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    const auto hours = wholeNumber(parts[0]);
    const auto minutes = wholeNumber(parts[1]);
    const auto seconds = wholeNumber(parts[2]);
    if (!hours || !minutes || !seconds)
        return std::nullopt;
    if (!(*hours >= 0 && *hours < 24) || !(*minutes >= 0 && *minutes < 60) || !(*seconds >= 0 && *seconds < 60))
        return std::nullopt;
    return *hours * 3600 + *minutes * 60 + *seconds;
}

// Removes every "<" followed by one or more characters other than ">" and then ">" (line feeds
// included), as formatting tags are written.
QString withoutTags(const QString& text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'<') {
            const qsizetype close = text.indexOf(u'>', i + 1);
            if (close < 0) {
                result.append(QStringView(text).sliced(i));
                break;
            }
            if (close > i + 1) {
                i = close + 1;
                continue;
            }
        }
        result.append(text[i]);
        ++i;
    }
    return result;
}

// The lines of `text` that hold more than spaces and tabs, joined with line feeds.
QString withoutBlankLines(const QString& text)
{
    QStringList kept;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (!isBlank(line))
            kept.append(line.toString());
    }
    return kept.join(u'\n');
}

// The largest time a file can hold: hours stay below 24.
constexpr qint64 lastMillisecond = 24 * 3'600'000 - 1;

QString timeText(qint64 ms)
{
    return QString::asprintf("%02lld:%02lld:%02lld,%03lld", ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60,
                             ms % 1000);
}

// The time in whole milliseconds, half away from zero, within what a file can hold.
qint64 milliseconds(double seconds)
{
    const double rounded = Numeric::roundHalfAwayFromZero(seconds * 1000);
    return std::isfinite(rounded) && rounded > 0 ? qint64(std::min(rounded, double(lastMillisecond))) : 0;
}

QList<CaptionCue> sortedByStart(QList<CaptionCue> cues)
{
    std::stable_sort(cues.begin(), cues.end(),
                     [](const CaptionCue& a, const CaptionCue& b) { return a.start < b.start; });
    return cues;
}

} // namespace

QList<CaptionCue> parse(const QByteArray& data, double frameDuration)
{
    if (data.size() > maximumBytes)
        fail(sizeSentence);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        fail(sizeSentence);

    text.remove(QChar(0xFEFF));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const QList<QStringView> lines = QStringView(text).split(u'\n');

    QList<CaptionCue> cues;
    qsizetype at = 0;
    while (at < lines.size()) {
        if (isBlank(lines[at])) {
            ++at;
            continue;
        }
        qsizetype timingLine = at;
        if (isCueNumber(lines[at])) {
            timingLine = at + 1;
            if (timingLine >= lines.size())
                fail(QStringLiteral("A caption is missing its time range."));
        }
        const QList<QStringView> range = lines[timingLine].split(QStringLiteral("-->"));
        if (range.size() != 2)
            failTiming(timingLine + 1);
        const auto start = time(range[0]);
        const auto end = time(range[1]);
        if (!start || !end || !(*end > *start))
            failTiming(timingLine + 1);

        at = timingLine + 1;
        QStringList textLines;
        while (at < lines.size() && !isBlank(lines[at]))
            textLines.append(lines[at++].toString());
        // A line that held only tags is no line of the caption; a cue of nothing else keeps its
        // blank text, which makes no caption.
        const QString untagged = withoutTags(textLines.join(u'\n'));
        QString cueText = withoutBlankLines(untagged);
        if (cueText.isEmpty())
            cueText = untagged;
        if (cueText.isEmpty() || cues.size() >= maximumCues || TextGraphemes::count(cueText) > maximumCharacters)
            fail(QStringLiteral("Use up to 1,000 captions with 1–2,000 characters each."));
        cues.append({*start, std::max(*end, *start + frameDuration), cueText});
    }
    // Cues that are blank once their tags are gone make no caption.
    if (std::all_of(cues.cbegin(), cues.cend(), [](const CaptionCue& cue) { return isBlank(withoutBlankLines(cue.text)); }))
        fail(QStringLiteral("This SRT file contains no captions."));
    return sortedByStart(std::move(cues));
}

QList<CaptionCue> readFile(const QString& path, double frameDuration)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The caption file could not be opened."));
    const QByteArray data = file.read(maximumBytes + 1);
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("The caption file could not be read."));
    if (data.size() > maximumBytes)
        fail(sizeSentence);
    return parse(data, frameDuration);
}

QString encode(const QList<CaptionCue>& cues)
{
    QStringList blocks;
    int number = 0;
    for (const CaptionCue& cue : sortedByStart(cues)) {
        // Written as parse reads it back: no tag and no blank line inside a cue, an end after the start.
        QString text = cue.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        text = withoutBlankLines(withoutTags(text));
        if (text.isEmpty())
            continue;
        qint64 start = milliseconds(cue.start);
        qint64 end = milliseconds(cue.end);
        if (end <= start) {
            start = std::min(start, lastMillisecond - 1);
            end = start + 1;
        }
        blocks.append(QString::number(++number) + u'\n' + timeText(start) + QStringLiteral(" --> ") + timeText(end)
                      + u'\n' + text + u'\n');
    }
    return blocks.join(u'\n');
}

} // namespace CaptionSRT
