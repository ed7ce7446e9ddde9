#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

// The design's system symbol names mapped to the bundled icon set, drawn in one colour. Icons are
// cached per name, size and colour. Used on the GUI thread.
namespace SymbolIcons {

// Every mapped symbol name, sorted.
QStringList names();

// The installed SVG file of the symbol; empty for a name that is not mapped.
QString filePath(const QString& name);

// The symbol at a size in device-independent pixels (with a 2x variant), tinted with the
// application palette's text colours for the normal, disabled and selected modes. An unknown name
// or a missing file gives a null icon.
QIcon icon(const QString& name, int size);

// The same in one colour for every mode.
QIcon icon(const QString& name, int size, const QColor& tint);

} // namespace SymbolIcons
