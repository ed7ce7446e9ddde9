#pragma once

#include "assets/GraphicFontNotifier.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

struct GraphicAsset;

// The process-wide font service: registers the application's own fonts and the artist's imported
// fonts for this process, lists the PostScript names that exist and imports font files into the
// font library folder. Every operation may be called from any thread.
namespace GraphicFonts {

// Largest importable font file in bytes.
inline constexpr qint64 largestFontFile = qint64(1) << 25;

// The imported fonts' folder (not created here).
QUrl libraryURL();

// The PostScript name of every face of the file, in file order; empty for a non-font.
QStringList fontNames(const QUrl& url);

// The friendly name of a few faces (exact, case-sensitive match), else the name itself.
QString displayName(const QString& postScriptName);

// The entries directly inside the library folder with a font file extension.
QList<QUrl> importedURLs();

// Registers one font file for the process, once per path.
void registerURL(const QUrl& url);

// Registers the file of a design's font asset when it resolves.
void registerAsset(const GraphicAsset& asset);

// Once per process: every imported font, then every font of the application's resources. A caller
// that comes while the first registration runs returns after it.
void registerBundled();

// Every PostScript name available to the process, sorted without case.
QStringList names();

// The PostScript names of the imported fonts, without duplicates, in code-point order.
QStringList importedNames();

// Copies a font file into `directory` (else the library folder) under its SHA-256 name, registers
// it, announces the import and returns the copy. Throws GraphicError.
QUrl importLocal(const QUrl& source, const std::optional<QUrl>& directory = std::nullopt);

// Emits imported() after every successful import.
GraphicFontNotifier& notifier();

} // namespace GraphicFonts
