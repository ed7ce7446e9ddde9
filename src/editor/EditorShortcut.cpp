/*
 * Answers the fixed questions about the editor's shortcuts: their order in the two lists, their
 * symbol, the kind of control behind them and their visible text.
 */
#include "editor/EditorShortcut.h"

namespace EditorShortcuts {

const QList<EditorShortcut>& createList()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    // `settings` is in neither this list nor the workspace one.
    static const QList<EditorShortcut> list{EditorShortcut::media,    EditorShortcut::text,     EditorShortcut::captions,
                                            EditorShortcut::hooks,    EditorShortcut::graphics, EditorShortcut::audio};
    return list;
}

const QList<EditorShortcut>& workspaceList()
{
    static const QList<EditorShortcut> list{EditorShortcut::effects, EditorShortcut::formats, EditorShortcut::mixer};
    return list;
}

QString symbol(EditorShortcut shortcut)
{
    switch (shortcut) {
    case EditorShortcut::media: return QStringLiteral("photo.on.rectangle");
    case EditorShortcut::text: return QStringLiteral("textformat");
    case EditorShortcut::captions: return QStringLiteral("captions.bubble");
    case EditorShortcut::hooks: return QStringLiteral("sparkles.rectangle.stack");
    case EditorShortcut::graphics: return QStringLiteral("square.on.circle");
    case EditorShortcut::audio: return QStringLiteral("waveform");
    case EditorShortcut::effects: return QStringLiteral("slider.horizontal.3");
    case EditorShortcut::formats: return QStringLiteral("aspectratio");
    case EditorShortcut::mixer: return QStringLiteral("slider.vertical.3");
    case EditorShortcut::settings: return QStringLiteral("gearshape");
    }
    // Reached only by a value that is no enumerator. The switch has no default, so compilers can
    // warn when a new shortcut lacks a symbol.
    return {};
}

bool isMenu(EditorShortcut shortcut)
{
    return shortcut == EditorShortcut::media || shortcut == EditorShortcut::text || shortcut == EditorShortcut::graphics
           || shortcut == EditorShortcut::audio;
}

bool hasPopover(EditorShortcut shortcut)
{
    // No shortcut is both this and a menu; effects, formats, mixer and settings are neither, hence
    // plain buttons.
    return shortcut == EditorShortcut::captions || shortcut == EditorShortcut::hooks;
}

QString label(EditorShortcut shortcut, bool sidebar)
{
    // Media reads "Media" with `sidebar` true and "Import" with it false; the other shortcuts
    // ignore the flag.
    if (shortcut == EditorShortcut::media && !sidebar)
        return QStringLiteral("Import");
    return rawValue(shortcut);
}

} // namespace EditorShortcuts
