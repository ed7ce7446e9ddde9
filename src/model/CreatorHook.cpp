/*
 * Gives each kind of hook its symbol name and sentence, and turns a kind into drag text and back.
 * dragValue and fromDrag share one prefix, so changing it changes both directions together.
 */
#include "CreatorHook.h"

namespace {

const QString dragPrefix = QStringLiteral("vellumtide-hook:");

} // namespace

QString symbol(CreatorHook kind)
{
    switch (kind) {
    case CreatorHook::replaceBackground: return QStringLiteral("person.crop.rectangle");
    case CreatorHook::bigWords: return QStringLiteral("textformat.size");
    case CreatorHook::freeze: return QStringLiteral("pause.rectangle");
    }
    return {};
}

QString detail(CreatorHook kind)
{
    switch (kind) {
    case CreatorHook::replaceBackground: return QStringLiteral("Keep the person moving over your chosen image or video.");
    case CreatorHook::bigWords: return QStringLiteral("Turn speech from your chosen section into bold, timed words.");
    case CreatorHook::freeze:
        return QStringLiteral("Hold a frame, cut out the artist and add a background and headline.");
    }
    return {};
}

QString dragValue(CreatorHook kind)
{
    return dragPrefix + rawValue(kind);
}

std::optional<CreatorHook> fromDrag(const QString& text)
{
    // Plain text can come from any drag, so text without the prefix is turned away before the
    // lookup.
    if (!text.startsWith(dragPrefix))
        return std::nullopt;
    // Only the part after the prefix is looked up: for bigWords that is "Big Words Intro", so
    // rewording that raw value also changes the payload.
    return fromRaw<CreatorHook>(text.mid(dragPrefix.size()));
}
