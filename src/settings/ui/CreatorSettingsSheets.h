#pragma once

#include "base/EditorBinding.h"

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// The sheets the settings window opens, made by factories the application registers. A sheet that
// is not registered leaves its button disabled.
namespace CreatorSettingsSheets {

// The media import settings: it calls `onDone` on Cancel, and on Save once the preferences are stored.
using ImportSettingsFactory = std::function<QDialog*(QWidget* parent, std::function<void()> onDone)>;
// The font library and imports, given the font selected in it; it closes itself.
using FontLibraryFactory = std::function<QDialog*(QWidget* parent, EditorBinding<QString> selection)>;

void registerImportSettings(ImportSettingsFactory factory);
void registerFontLibrary(FontLibraryFactory factory);
const ImportSettingsFactory& importSettings();
const FontLibraryFactory& fontLibrary();

} // namespace CreatorSettingsSheets
