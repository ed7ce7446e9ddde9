/*
 * Reads the desktop terms and their sections from JSON and writes a section back; Section's two
 * functions must keep using the same keys, or a written section could not be read again.
 */
#include "DesktopLegalDocument.h"

DesktopLegalDocument::Section DesktopLegalDocument::Section::fromJson(const JsonReader& reader)
{
    return {.title = reader.read<QString>("title"), .text = reader.read<QString>("text")};
}

Json DesktopLegalDocument::Section::toJson() const
{
    return JsonWriter().put("title", title).put("text", text).take();
}

DesktopLegalDocument DesktopLegalDocument::fromJson(const JsonReader& reader)
{
    return {
        .version = reader.read<QString>("version"),
        .title = reader.read<QString>("title"),
        .sections = reader.read<QList<Section>>("sections"),
        .privacySections = reader.read<QList<Section>>("privacySections"),
    };
}

