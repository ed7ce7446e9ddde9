/*
 * Both creation overloads have their source build its design with the caller's id source and pass
 * it to one helper, which wraps it in a new video project under the source's title; cardColor
 * reads colour text independently of them.
 */
#include "library/CreatorTemplateChoices.h"

namespace CreatorTemplateChoices {

namespace {

CreationProject videoCreation(const QString& title, VideoDesign design, const Clock& clock)
{
    CreationProject project(title, CreationKind::video, clock);
    project.video = std::move(design);
    return project;
}

} // namespace

CreationProject creation(const CreatorVideoTemplate& source, const Clock& clock, UuidSource& uuids)
{
    return videoCreation(source.title, source.design(uuids), clock);
}

CreationProject creation(const CreatorSignatureStyles::SignatureStyle& style, const Clock& clock, UuidSource& uuids)
{
    return videoCreation(style.title, style.design(uuids), clock);
}

GraphicColor cardColor(const QString& text, quint32 fallback)
{
    bool read = false;
    const uint value = text.toUInt(&read, 16);
    // toUInt also takes a "0x" prefix and surrounding spaces; a plain number of digits only.
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            read = false;
    }
    // The mask drops the top byte, so "FF112233" gives 112233; empty text or more than 32 bits
    // fails in toUInt.
    return GraphicColor::fromHex(read ? quint32(value) & 0xFFFFFF : fallback);
}

} // namespace CreatorTemplateChoices
