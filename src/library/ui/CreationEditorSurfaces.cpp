/*
 * Supplies the widgets that the creation editor embeds. Videos and graphics get a centred text
 * notice, posts get a ContentPostEditor, and callers reach both through one shared object.
 */
#include "library/ui/CreationEditorSurfaces.h"

#include "planner/ui/ContentPostEditor.h"

#include "ui/AppStyle.h"

#include <QLabel>

namespace {

QWidget* notice(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppStyle::setSecondary(label);
    return label;
}

class StandardSurfaces final : public CreationEditorSurfaces {
public:
    QWidget* videoEditor(const VideoEditorSetup&, QWidget* parent) override
    {
        return notice(QStringLiteral("The video editor opens here."), parent);
    }
    QWidget* graphicEditor(const GraphicEditorSetup&, QWidget* parent) override
    {
        return notice(QStringLiteral("The graphic editor opens here."), parent);
    }
};

} // namespace

PostDraftEditor* CreationEditorSurfaces::postEditor(const PostEditorSetup& setup, QWidget* parent)
{
    // Both pointers are dereferenced below, so a setup lacking either one gives null, which the
    // caller has to handle.
    if (!setup.store || !setup.creations)
        return nullptr;
    return new ContentPostEditor(*setup.store, *setup.creations, setup.post, setup.exportingCreation, setup.onSave,
                                 parent);
}

CreationEditorSurfaces& CreationEditorSurfaces::standard()
{
    // Built on the first call and kept until the program exits, so callers may hold on to the
    // reference.
    static StandardSurfaces surfaces;
    return surfaces;
}
