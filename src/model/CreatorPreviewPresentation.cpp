/*
 * Supplies the label, symbol name and description of each preview presentation. The three
 * functions switch separately and without a default, so a new presentation needs a case in each; a
 * value without one gives a null string. The label is separate from the raw value in the enum
 * table, so rewording it leaves the raw value alone.
 */
#include "CreatorPreviewPresentation.h"

QString label(CreatorPreviewPresentation presentation)
{
    switch (presentation) {
    case CreatorPreviewPresentation::multiformat: return QStringLiteral("Multiple previews");
    case CreatorPreviewPresentation::guided: return QStringLiteral("Guided canvas");
    }
    return {};
}

QString symbol(CreatorPreviewPresentation presentation)
{
    switch (presentation) {
    case CreatorPreviewPresentation::multiformat: return QStringLiteral("rectangle.split.3x1");
    case CreatorPreviewPresentation::guided: return QStringLiteral("rectangle.dashed");
    }
    return {};
}

QString detail(CreatorPreviewPresentation presentation)
{
    switch (presentation) {
    case CreatorPreviewPresentation::multiformat:
        return QStringLiteral(
            "See and frame your selected platforms side by side. Link their edits or adjust each version.");
    case CreatorPreviewPresentation::guided:
        return QStringLiteral(
            "Compose on one widescreen canvas. Platform guides show the center crops that will be exported.");
    }
    return {};
}
