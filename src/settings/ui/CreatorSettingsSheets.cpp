/*
 * Stores the two sheet factories in function-local statics made on first use; registering again
 * replaces the earlier factory, and the getters return references to the stored objects, empty
 * until something is registered.
 */
#include "settings/ui/CreatorSettingsSheets.h"

namespace CreatorSettingsSheets {
namespace {

ImportSettingsFactory& importFactory()
{
    static ImportSettingsFactory factory;
    return factory;
}

FontLibraryFactory& fontFactory()
{
    static FontLibraryFactory factory;
    return factory;
}

} // namespace

void registerImportSettings(ImportSettingsFactory factory)
{
    importFactory() = std::move(factory);
}

void registerFontLibrary(FontLibraryFactory factory)
{
    fontFactory() = std::move(factory);
}

const ImportSettingsFactory& importSettings()
{
    return importFactory();
}

const FontLibraryFactory& fontLibrary()
{
    return fontFactory();
}

} // namespace CreatorSettingsSheets
