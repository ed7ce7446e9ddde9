#pragma once

#include "base/EnumRaw.h"

#include <QList>
#include <QString>

// The editor's shortcuts to bringing material in and to its panels. The raw value is the visible
// text and the accessible name.
enum class EditorShortcut { media, text, captions, hooks, graphics, audio, effects, formats, mixer, settings };

template <>
struct EnumTable<EditorShortcut> {
    static constexpr std::array<EnumEntry<EditorShortcut>, 10> entries{{
        {EditorShortcut::media, "Media"},
        {EditorShortcut::text, "Text"},
        {EditorShortcut::captions, "Captions"},
        {EditorShortcut::hooks, "Hooks"},
        {EditorShortcut::graphics, "Graphics"},
        {EditorShortcut::audio, "Audio"},
        {EditorShortcut::effects, "Effects"},
        {EditorShortcut::formats, "Formats"},
        {EditorShortcut::mixer, "Mixer"},
        {EditorShortcut::settings, "Settings"},
    }};
};

namespace EditorShortcuts {

// The "Create" and "Workspace" lists, in the order they are shown.
const QList<EditorShortcut>& createList();
const QList<EditorShortcut>& workspaceList();

// The symbol name.
QString symbol(EditorShortcut shortcut);
// The control behind the shortcut is a menu (else a button).
bool isMenu(EditorShortcut shortcut);
// The button shows a popover.
bool hasPopover(EditorShortcut shortcut);
// The visible text: the raw value, "Import" for media in the toolbar.
QString label(EditorShortcut shortcut, bool sidebar);

} // namespace EditorShortcuts
